/*
 * Tests TSearchFrm, which gives each pack a search combo box and shows a translation memo below
 * it. The tests check that only the current pack's box is visible and that typing fills the memo.
 * They check the list shown by the search button and by Enter, and that Escape hands focus back.
 * They also check the collapsed state, chosen from the screen height or taken from "ShowSearch",
 * the left-to-right layout and the reading direction of the memo. The fixture loads the packs and
 * builds the frame in a 186×228 panel. Start runs Setup, FillPacks and LoadCaptions in that order,
 * and the tests call it before they use the boxes.
 */
#include "learn/frames/search_frame.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "core/word.h"
#include "platform/registry_ini_file.h"
#include "tests/learn/frame_fixture.h"
#include "ui/component.h"
#include "ui/n_button.h"

namespace zabko::test {
namespace {

class SearchFrameTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    LoadPacks();
    panel.resize(186, 228);
    frame = new TSearchFrm(&panel, &manager, &host);
    frame->SetSizeChanged([this](QWidget*) { ++sizeChanges; });
  }
  // An 800-px screen is above the 660-px height at which the frame starts collapsed when nothing
  // is stored.
  void Start(int screenHeight = 800) {
    frame->Setup(screenHeight);
    frame->FillPacks();
    frame->LoadCaptions();
  }
  void ShowEnglish() {
    // The current language id is set before ShowPack, so the words the box looks up come from the
    // English list.
    central_->CurrentLanguageId = 1;
    frame->ShowPack(kEnglishCode);
  }
  QComboBox* Box(const char* name) { return FindComponent<QComboBox>(frame, name); }
  QString Memo() { return FindComponent<QPlainTextEdit>(frame, "ExplainMemo")->toPlainText(); }
  QString Text(const char* key) { return central_->Strings().GetString(key); }

  QWidget panel;
  TSearchFrm* frame = nullptr;
  int sizeChanges = 0;
};

TEST_F(SearchFrameTest, ABoxPerPackAndOnlyTheCurrentPacksShows) {
  Start();
  frame->ShowPack(kHebrewCode);
  EXPECT_TRUE(Box("QuickSearch1")->isVisibleTo(frame));
  EXPECT_FALSE(Box("QuickSearch2")->isVisibleTo(frame));
  EXPECT_FALSE(Box("QuickSearch3")->isVisibleTo(frame));
  EXPECT_EQ(frame->CurrentBox(), Box("QuickSearch1"));
  EXPECT_EQ(Box("QuickSearch1")->count(), 3);
  EXPECT_EQ(Box("QuickSearch1")->layoutDirection(), Qt::RightToLeft);
  ShowEnglish();
  EXPECT_FALSE(Box("QuickSearch1")->isVisibleTo(frame));
  EXPECT_TRUE(Box("QuickSearch2")->isVisibleTo(frame));
  EXPECT_EQ(Box("QuickSearch2")->layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(Box("QuickSearch2")->itemText(0), "apple");
  // The widest headword (5 characters of 10 px), the scroll bar and 10 px.
  EXPECT_GE(frame->DropDownWidth(1), 60);
  EXPECT_EQ(Box("QuickSearch2")->view()->minimumWidth(), frame->DropDownWidth(1));
  EXPECT_EQ(FindComponent<QPlainTextEdit>(frame, "ExplainMemo")->geometry(),
            QRect(8, 32, 169, 169));
}

TEST_F(SearchFrameTest, TypingShowsTheTranslationOfAWordOnly) {
  Start();
  ShowEnglish();
  QComboBox* box = Box("QuickSearch2");
  struct TCase {
    const char* typed;
    QString memo;
  } cases[] = {
      {"BoOk", "m"},
      {"bo", Text("NoSearchItem")},
      {"", ""},
  };
  for (const auto& c : cases) {
    box->setEditText(c.typed);
    EXPECT_EQ(Memo(), c.memo) << c.typed;
  }
  // Choosing an item from the list is passed on through the change handler, called here by hand.
  // Item 2 of apple, book, cat is "cat".
  box->setCurrentIndex(2);
  frame->QuickSearch1Change();
  EXPECT_EQ(frame->FindCurrentWord(false)->Headword, "cat");
}

TEST_F(SearchFrameTest, SearchButtonListsTheWordsContainingTheText) {
  Start();
  ShowEnglish();
  QComboBox* box = Box("QuickSearch2");
  // Among apple, book and cat, only "book" contains "o".
  box->setEditText("o");
  frame->QSearchBtnClick();
  EXPECT_EQ(host.calls, QStringList{"ShowWords " + Text("SearchFrm.SearchResultCaption")});
  ASSERT_EQ(host.shown.size(), 1);
  EXPECT_EQ(host.shown[0].Word->Headword, "book");
  // A meaning matches too: every word means "m".
  box->setEditText("M");
  frame->QSearchBtnClick();
  EXPECT_EQ(host.shown.size(), 3);
  // A whole word selects its item and lists nothing.
  host.calls.clear();
  box->setEditText("CAT");
  frame->QSearchBtnClick();
  EXPECT_TRUE(host.calls.isEmpty());
  EXPECT_EQ(box->currentIndex(), 2);
  EXPECT_EQ(Memo(), "m");
}

// Typed as a keyboard types: every key goes to the focused widget of the active window.
TEST_F(SearchFrameTest, EnterSearchesAndEscapeLeavesTheBox) {
  Start();
  ShowEnglish();
  panel.show();
  panel.activateWindow();
  // Key events reach a widget only in the active window, so the test waits for activation before
  // typing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
  QComboBox* box = Box("QuickSearch2");
  box->setFocus();
  // Focus is read anew before each key, because the focused widget may be the box's line edit
  // rather than the box itself.
  const auto focused = [] { return QApplication::focusWidget(); };
  ASSERT_TRUE(focused());
  QTest::keyClicks(focused(), "a");
  EXPECT_EQ(box->currentText(), "a");
  host.calls.clear();
  QTest::keyClick(focused(), Qt::Key_Return);
  EXPECT_EQ(host.calls.value(0), "ShowWords " + Text("SearchFrm.SearchResultCaption"));
  // "a" is contained in "apple" and "cat" but not in "book".
  EXPECT_EQ(host.shown.size(), 2);  // apple, cat
  QTest::keyClick(focused(), Qt::Key_Enter);
  EXPECT_EQ(host.calls.count("ShowWords " + Text("SearchFrm.SearchResultCaption")), 2)
      << "the keypad's Enter too";
  // Escape hands focus back to the current view, and that must be the last call.
  QTest::keyClick(focused(), Qt::Key_Escape);
  EXPECT_EQ(host.calls.value(host.calls.size() - 1), "FocusCurrentView");
}

TEST_F(SearchFrameTest, StartsCollapsedOnLowScreensUnlessStored) {
  struct TCase {
    int screen;
    int stored;  // -1: no value
    int height;
  } cases[] = {{660, -1, 24}, {661, -1, 228}, {600, 1, 228}, {800, 0, 24}};
  for (const auto& c : cases) {
    TRegistryIniFile& settings = central_->Settings();
    if (c.stored < 0) {
      // Writing before deleting makes sure the key is gone, whatever an earlier case stored.
      settings.WriteBool("Main", "ShowSearch", true);
      settings.DeleteKey("Main", "ShowSearch");
    } else {
      settings.WriteBool("Main", "ShowSearch", c.stored == 1);
    }
    // Each case starts from the full height again, since an earlier case may have collapsed the
    // panel.
    panel.resize(186, 228);
    frame->Setup(c.screen);
    EXPECT_EQ(panel.height(), c.height) << c.screen << " stored " << c.stored;
  }
}

TEST_F(SearchFrameTest, CollapseTogglesStoresAndRestacks) {
  Start();
  auto* mini = FindComponent<TNButton>(frame, "MiniBtn");
  frame->MiniBtnClick();
  EXPECT_EQ(panel.height(), 24);
  EXPECT_EQ(mini->X(), 0);
  EXPECT_FALSE(central_->Settings().ReadBool("Main", "ShowSearch", true));
  frame->MiniBtnClick();
  EXPECT_EQ(panel.height(), 228);
  EXPECT_EQ(mini->X(), 25);
  EXPECT_TRUE(central_->Settings().ReadBool("Main", "ShowSearch", false));
  // Each of the two clicks reports one size change.
  EXPECT_EQ(sizeChanges, 2);
  EXPECT_EQ(mini->toolTip(), Text("SearchFrm.MiniBtn.Hint"));
}

TEST_F(SearchFrameTest, LeftToRightMovesTheButtonsAndTheBoxes) {
  Start();
  frame->ApplyLeftToRight();
  auto* mini = FindComponent<TNButton>(frame, "MiniBtn");
  EXPECT_EQ(mini->x(), 0);
  EXPECT_EQ(mini->X(), 75);
  EXPECT_EQ(Box("QuickSearch1")->x(), 11);
  // 11 + 136 + 7 = 154.
  EXPECT_EQ(FindComponent<TNButton>(frame, "QSearchBtn")->x(), 11 + 136 + 7);
  frame->MiniBtnClick();
  EXPECT_EQ(mini->X(), 50);
}

// The translation reads in the direction of the window unless its first strong letter reads the
// other way: English meanings left to right with "1." at the left, Hebrew ones right to left with
// "1." at the right, in both interfaces.
TEST_F(SearchFrameTest, TheTranslationReadsInTheDirectionOfItsFirstStrongLetter) {
  struct TCase {
    bool leftToRightInterface;
    int code;              // the pack
    const char* meanings;  // ";"-separated, numbered when more than one
    bool rightToLeft;
  } cases[] = {
      {false, kHebrewCode, "recruitment; draft", false},
      {false, kEnglishCode, "שופע, רב; בשפע", true},
      {false, kHebrewCode, "1990; 2000", true},
      {true, kHebrewCode, "recruitment; draft", false},
      {true, kEnglishCode, "שופע, רב; בשפע", true},
      {true, kEnglishCode, "1990; 2000", false},
  };
  auto* memo = FindComponent<QPlainTextEdit>(frame, "ExplainMemo");
  bool leftToRight = false;
  Start();
  panel.show();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.leftToRightInterface ? "ltr " : "rtl ") << c.code << " " << c.meanings);
    // The interface is switched only once, at the first left-to-right case, so the cases list
    // every right-to-left one first.
    if (c.leftToRightInterface && !leftToRight) {
      central_->Strings().LoadLanguage(1);
      frame->ApplyLeftToRight();
      leftToRight = true;
    }
    central_->CurrentLanguageId = c.code == kHebrewCode ? 0 : 1;
    frame->ShowPack(c.code);
    QComboBox* box = frame->CurrentBox();
    TWord* word = central_->CurrentWordList()->GetWord(0);
    const QString meanings = QString::fromUtf8(c.meanings);
    // Splitting on ";" and trimming gives the meanings list, and NumberMeanings makes MeaningsLine
    // put "1." and "2." before them.
    word->Meanings = meanings.split(u';');
    for (QString& m : word->Meanings) m = m.trimmed();
    word->NumberMeanings = true;
    // Clearing the box first means the next call is a change even when the box already held this
    // word's text.
    box->setEditText(QString());
    box->setEditText(word->SearchText);
    ASSERT_EQ(memo->toPlainText(), word->MeaningsLine());
    // Events are processed so that the memo is laid out and painted before it is grabbed.
    QApplication::processEvents();
    const QTextBlock block = memo->document()->firstBlock();
    EXPECT_EQ(block.textDirection(), c.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // The text stands at the side it starts from, as painted.
    const QImage painted = memo->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int inkLeft = painted.width(), inkRight = -1;
    for (int y = 0; y < painted.height(); ++y) {
      for (int x = 0; x < painted.width(); ++x) {
        // Any pixel darker than mid grey counts as ink.
        if (qGray(painted.pixel(x, y)) < 128)
          inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
      }
    }
    ASSERT_GE(inkRight, 0) << "nothing painted";
    if (c.rightToLeft) {
      // Right-to-left text must reach within 10 px of the right edge and leave more than 10 px
      // clear at the left. Left-to-right text must do the mirror of this.
      EXPECT_GE(inkRight, painted.width() - 10) << "ink " << inkLeft << ".." << inkRight;
      EXPECT_GT(inkLeft, 10) << "ink " << inkLeft << ".." << inkRight;
    } else {
      EXPECT_LE(inkLeft, 10) << "ink " << inkLeft << ".." << inkRight;
      EXPECT_LT(inkRight, painted.width() - 10) << "ink " << inkLeft << ".." << inkRight;
    }
    // And "1." stands at that end: the text's first position lies at the line's start.
    const QTextLine line = block.layout()->lineAt(0);
    const QRectF drawn = line.naturalTextRect();
    const qreal first = line.cursorToX(0);
    if (c.rightToLeft) {
      EXPECT_GT(first, drawn.center().x());
    } else {
      EXPECT_LT(first, drawn.center().x());
    }
  }
}

}  // namespace
}  // namespace zabko::test
