// Grabs of every frame with the demo skin, the Hebrew texts and the Qt measure, saved under
// build/frames for a person to look at; each grab is checked to be painted, and the details of
// the skin that a person sees at once are checked on the grabs.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScreen>

#include "core/data_packet.h"
#include "core/language_pack.h"
#include "core/word.h"
#include "learn/frames/follow_frame.h"
#include "learn/frames/footer_frame.h"
#include "learn/frames/header_frame.h"
#include "learn/frames/hot_words_frame.h"
#include "learn/frames/letter_frame.h"
#include "learn/frames/search_frame.h"
#include "learn/frames/word_frame.h"
#include "tests/learn/frame_fixture.h"
#include "ui/anchors.h"
#include "ui/component.h"
#include "ui/n_button.h"
#include "ui/n_manager.h"
#include "ui/tnt_label.h"

namespace zabko::test {
namespace {

class FrameGrabsTest : public FrameTest {
 protected:
  // Each test starts with the strings of language 0, and text is measured by canvas, a measure
  // built on the application's font.
  void SetUp() override {
    FrameTest::SetUp();
    central_->Strings().LoadLanguage(0);
    // canvas is built with the fixture, before SetUp runs, so the pointer handed over here stays
    // valid for the whole test.
    SetMeasureCanvas(&canvas);
  }
  // Shows the widget, lets it paint, saves it and checks it is not one flat colour.
  void Grab(QWidget& widget, const QString& name) {
    widget.show();
    QApplication::processEvents();
    const QImage image = widget.grab().toImage();
    // Every third pixel in each direction is compared with the top-left one, stopping at the first
    // that differs. A 186×149 grab, for example, samples at most 62 × 50 pixels.
    bool painted = false;
    for (int y = 0; y < image.height() && !painted; y += 3)
      for (int x = 0; x < image.width() && !painted; x += 3)
        painted = image.pixel(x, y) != image.pixel(0, 0);
    // The grab's name goes into the message, so a failure says which frame came out flat.
    EXPECT_TRUE(painted) << name.toStdString();
    EXPECT_TRUE(SaveFrameGrab(widget, name)) << name.toStdString();
    // Run on a real X server ("-platform xcb"), the screen with the window as shown there.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
      QElapsedTimer shown;
      shown.start();
      while (shown.elapsed() < 400) QApplication::processEvents(QEventLoop::AllEvents, 50);
      // The screen grab goes into the frames folder of the build directory, with an "x_" prefix
      // before the grab's name.
      const QString folder = QDir(ZABKO_BUILD_DIR).filePath("frames");
      QGuiApplication::primaryScreen()->grabWindow(0).save(
          QDir(folder).filePath("x_" + name + ".png"));
    }
  }
  // Gives every letter counts in three statuses. Not known cycles from 10 to 13 with i % 4, partly
  // known is 4 for the first six letters, and known is 6 for the first four. Letter 5, for
  // example, gets 11, 4 and 0.
  void LetterCounts(TLanguagePack& pack) {
    for (int i = 0; i < pack.AlphabetSize(); ++i) {
      pack.SetCount(i, kStatusNotKnown, 10 + i % 4);
      pack.SetCount(i, kStatusPartlyKnown, i < 6 ? 4 : 0);
      pack.SetCount(i, kStatusKnown, i < 4 ? 6 : 0);
    }
  }

  TCanvasTextMeasure canvas{QApplication::font()};
};

TEST_F(FrameGrabsTest, Bars) {
  THeaderFrm header(nullptr, &manager);
  header.ApplyAppType();
  header.SetLogo();
  header.LoadCaptions();
  Grab(header, "header");
  // The mirrored header gets its type and logo first, then captions loaded in language 1, and only
  // after those captions is it turned left to right.
  THeaderFrm mirrored(nullptr, &manager);
  mirrored.ApplyAppType();
  mirrored.SetLogo();
  central_->Strings().LoadLanguage(1);
  mirrored.LoadCaptions();
  mirrored.ApplyLeftToRight();
  Grab(mirrored, "header_mirrored");
  // Language 0 is restored so that the footer below gets the same captions as the first header.
  central_->Strings().LoadLanguage(0);

  TFotterFrm footer(nullptr, &manager);
  footer.ApplyAppType();
  footer.SetLogo();
  footer.LoadCaptions();
  Grab(footer, "footer");
}

TEST_F(FrameGrabsTest, LettersBar) {
  // The right-to-left pass runs first, and the break ends the loop after the mirrored grab, so the
  // narrow English part runs only in the first pass.
  for (const bool leftToRight : {false, true}) {
    if (leftToRight) central_->Strings().LoadLanguage(1);
    TLetterFrm frame(nullptr, &manager, &host);
    frame.SetupPanels();
    frame.ShowInfoButton();
    frame.SetupLetters();
    if (leftToRight) frame.ApplyLeftToRight();
    frame.LoadCaptions();
    // Both packs get the same pattern of counts, but only pack 0 is refreshed before this grab.
    LetterCounts(*central_->LanguagePacks()[0]);
    LetterCounts(*central_->LanguagePacks()[1]);
    central_->LanguagePacks()[0]->RefreshCounts(kAllLetters);
    Grab(frame, leftToRight ? "letters_mirrored" : "letters_hebrew");
    if (leftToRight) break;
    // English in a narrow window: two rows.
    frame.SwitchBtnClick();
    central_->CurrentLanguageId = 1;
    central_->LanguagePacks()[1]->ClickLetter(2);
    // The frame is narrowed and the anchors are applied again, so its children follow the new
    // 700-px width.
    frame.resize(700, 53);
    ApplyAnchors(&frame);
    Grab(frame, "letters_english_narrow");
    // A new frame makes the packs again.
    central_->CurrentLanguageId = 0;
    frame.hide();
  }
  // The mirrored pass left language 1 loaded.
  central_->Strings().LoadLanguage(0);
}

TEST_F(FrameGrabsTest, WordRows) {
  LoadPacks();
  TWord& word = *central_->LanguagePacks()[0]->WordList().GetWord(0);
  word.SetMeanings("father; dad; daddy");
  TWordFrm small(nullptr, &manager);
  small.SetWord(&word);
  Grab(small, "word_small");
  TWordFrm marked(nullptr, &manager);
  marked.SetWord(&word);
  marked.SetMarked(true);
  Grab(marked, "word_marked");
  TWordFrm large(nullptr, &manager);
  // The size is set before the word.
  large.resize(1000, 150);
  large.SetWord(&word);
  Grab(large, "word_large");
  // longWord belongs to no word list. It is declared before twoLines, so it is destroyed after the
  // frame that points to it.
  TWord longWord;
  longWord.Headword = QString::fromUtf8("אבא אמא סבא סבתא דוד דודה בן דוד");
  longWord.SetMeanings(
      "the whole family, from the parents to the cousins, as one long translation of many words");
  TWordFrm twoLines(nullptr, &manager);
  twoLines.SetWord(&longWord);
  Grab(twoLines, "word_two_lines");
}

TEST_F(FrameGrabsTest, SidePanels) {
  LoadPacks();
  QWidget searchPanel;
  searchPanel.resize(186, 228);
  TSearchFrm search(&searchPanel, &manager, &host);
  // An 800-px screen leaves the search panel open.
  search.Setup(800);
  search.FillPacks();
  search.LoadCaptions();
  central_->LanguagePacks()[0]->WordList().GetWord(1)->SetMeanings(
      "house; home; a building where people live");
  search.ShowPack(kHebrewCode);
  // Putting the word's search text into the box makes the memo show the word's translation.
  search.CurrentBox()->setEditText(central_->LanguagePacks()[0]->WordList().GetWord(1)->SearchText);
  Grab(searchPanel, "search");

  QWidget hotPanel;
  hotPanel.resize(186, 149);
  THotWordsFrm hot(&hotPanel, &manager, &host);
  hot.Init();
  hot.LoadCaptions();
  TDataPacket packet;
  // The two counts 1234000 and 567 make the total 1,234,567.
  packet.AddNewPacket()->AddInteger(1234000);
  packet.GetPacket(0)->AddInteger(567);
  TDataPacket* hebrewIds = packet.AddNewPacket();
  for (int i = 0; i < 3; ++i)
    hebrewIds->AddInteger(central_->LanguagePacks()[0]->WordList().GetWord(i)->Id);
  // The English pack gets an empty sub-packet, so it has no hot words.
  packet.AddNewPacket();
  hot.SetPacket(packet);
  hot.PackChanged();
  Grab(hotPanel, "hot_words");

  TLanguagePack& hebrew = *central_->LanguagePacks()[0];
  LetterCounts(hebrew);
  for (const bool mirrored : {false, true}) {
    for (const bool dates : {true, false}) {
      // NoDatesYet is written before the frame is made, and both of its values are grabbed in each
      // direction.
      central_->Settings().WriteBool("Main", "NoDatesYet", dates);
      // Language 0 is loaded again at the start of each round, because the mirrored rounds end
      // with language 1.
      central_->Strings().LoadLanguage(0);
      QWidget followPanel;
      followPanel.resize(186, 195);
      TFollowFrm follow(&followPanel, &manager, &host);
      if (mirrored) {
        // The Hebrew captions stand for the layout's own, whose sizes the mirroring uses.
        central_->Strings().LoadLanguage(0);
        follow.LoadCaptions();
        follow.ApplyLeftToRight();
        central_->Strings().LoadLanguage(1);
      }
      follow.LoadCaptions();
      // Flooring makes now a whole value, so the start written 30 before it is whole too, and the
      // grab does not depend on the time of the run.
      clock_.now = std::floor(clock_.now);
      follow.SetStartDate(clock_.now - 30);
      central_->Settings().WriteDateTime("Main", "Start", clock_.now - 30);
      follow.Init();
      Grab(followPanel,
           QString("follow_") + (dates ? "dates" : "summary") + (mirrored ? "_mirrored" : ""));
    }
  }
  central_->Strings().LoadLanguage(0);
}

// The side panels' titles, in both interfaces: the orange accent of the bar shows, beside the
// caption's first letter and two pixels clear of it.
TEST_F(FrameGrabsTest, TheTitleAccentStandsClearOfTheCaption) {
  LoadPacks();
  for (const bool leftToRight : {false, true}) {
    central_->Strings().LoadLanguage(leftToRight ? 1 : 0);
    QWidget searchPanel, hotPanel, followPanel;
    searchPanel.resize(186, 228);
    hotPanel.resize(186, 149);
    followPanel.resize(186, 195);
    // Each frame is parented to its panel, and the panel deletes it at the end of the round.
    auto* search = new TSearchFrm(&searchPanel, &manager, &host);
    auto* hot = new THotWordsFrm(&hotPanel, &manager, &host);
    auto* follow = new TFollowFrm(&followPanel, &manager, &host);
    if (leftToRight) {
      search->ApplyLeftToRight();
      hot->ApplyLeftToRight();
      follow->ApplyLeftToRight();
    }
    search->LoadCaptions();
    hot->LoadCaptions();
    follow->LoadCaptions();
    for (QWidget* frame : {static_cast<QWidget*>(search), static_cast<QWidget*>(hot),
                           static_cast<QWidget*>(follow)}) {
      SCOPED_TRACE(testing::Message()
                   << frame->objectName().toStdString() << (leftToRight ? " ltr" : " rtl"));
      auto* bar = FindComponent<TNStatic>(frame, "NStatic1");
      auto* caption = FindComponent<TTntLabel>(bar, "CaptionLbl");
      ASSERT_TRUE(bar && caption);
      ASSERT_FALSE(caption->Caption().isEmpty());
      frame->parentWidget()->show();
      QApplication::processEvents();
      // The bar is grabbed with its caption and again with the caption hidden. Pixels that differ
      // by more than 60 between the two grabs are the caption's ink, and the accent is looked for
      // only in the plain grab, so caption ink can't be taken for it.
      const QImage withCaption = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
      caption->hide();
      const QImage plain = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
      caption->show();
      // Starting at the width and at -1 marks "nothing found", which the two asserts below check
      // for.
      int accentLeft = plain.width(), accentRight = -1, inkLeft = plain.width(), inkRight = -1;
      for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
          const QRgb p = plain.pixel(x, y);
          // Orange here means red above 200, green between 111 and 189 and blue under 120; (255,
          // 150, 0), for example, passes.
          if (qRed(p) > 200 && qGreen(p) > 110 && qGreen(p) < 190 && qBlue(p) < 120) {
            accentLeft = std::min(accentLeft, x);
            accentRight = std::max(accentRight, x);
          }
          if (ColoursDiffer(withCaption.pixel(x, y), p, 60)) {
            inkLeft = std::min(inkLeft, x);
            inkRight = std::max(inkRight, x);
          }
        }
      }
      ASSERT_GE(accentRight, 0) << "no accent shows";
      ASSERT_GE(inkRight, 0) << "no caption painted";
      // The accent stands where the caption starts: at its right in Hebrew, at its left in English.
      if (leftToRight) {
        // If the accent spans 4 to 7, for example, the caption must not start before 9.
        EXPECT_LE(accentRight + 2, inkLeft)
            << "accent " << accentLeft << ".." << accentRight << ", caption from " << inkLeft;
      } else {
        EXPECT_GE(accentLeft, inkRight + 2)
            << "accent " << accentLeft << ".." << accentRight << ", caption to " << inkRight;
      }
      // The panel is hidden before the next frame's panel is shown.
      frame->parentWidget()->hide();
    }
  }
  central_->Strings().LoadLanguage(0);
}

// The footer's buttons in each state: their rounded corners show the footer behind them, not a
// light square.
TEST_F(FrameGrabsTest, FooterButtonCornersShowTheFooter) {
  TFotterFrm footer(nullptr, &manager);
  footer.ApplyAppType();
  footer.SetLogo();
  footer.LoadCaptions();
  footer.show();
  QApplication::processEvents();
  // The footer's tile drawer is looked up by the tile's file name, and the cast fails the test if
  // that drawer is not a bitmap drawer.
  const auto* tile = dynamic_cast<const TNBitmapDrawer*>(
      manager.Drawer(manager.GetDrawer("main\\FotterTile.bmp")));
  ASSERT_NE(tile, nullptr);
  const QList<TNButton*> buttons = footer.findChildren<TNButton*>();
  ASSERT_GE(buttons.size(), 5);
  for (const bool down : {false, true}) {
    // All buttons are set to one state together, and events are processed so they repaint before
    // the footer is grabbed.
    for (TNButton* button : buttons) button->SetDown(down);
    QApplication::processEvents();
    const QImage grab = footer.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (TNButton* button : buttons) {
      // Buttons hidden in this footer are skipped.
      if (!button->isVisibleTo(&footer)) continue;
      const QRect r = button->geometry();
      // For QRect, topRight and bottomRight are x + width − 1, so all four points are the button's
      // own corner pixels.
      for (const QPoint corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
        // The expected colour is read from column 0 of the tile at the corner's row, so only the
        // row is used to pick the footer's colour.
        const QRgb ground = tile->Bitmap().pixel(0, corner.y());
        EXPECT_FALSE(ColoursDiffer(grab.pixel(corner), ground, 40))
            << button->objectName().toStdString() << (down ? " down" : "") << " at (" << corner.x()
            << ", " << corner.y() << "): " << QColor(grab.pixel(corner)).name().toStdString()
            << " on the footer's " << QColor(ground).name().toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace zabko::test
