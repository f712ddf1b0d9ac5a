// The game's dialogs on a connected main window over the stand-in server: the custom game's
// letters, the top-10 table, the result page, the send-to dialog and the floating menu's ways
// out, driven with the mouse and keys inside their modal loops.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <map>
#include <set>

#include "core/word.h"
#include "core/zabkolex_strings.h"
#include "game/custom_game_form.h"
#include "game/end_game_form.h"
#include "game/floating_menu.h"
#include "game/instructions_form.h"
#include "game/play/game_utils.h"
#include "game/send_to_form.h"
#include "game/top10_form.h"
#include "game/zabko_game_main_form.h"
#include "net/flow_ui.h"
#include "tests/common/test_util.h"
#include "tests/game/game_server_fixture.h"
#include "tests/ui/dialog_fixture.h"
#include "ui/component.h"
#include "ui/my_shape.h"
#include "ui/n_button.h"
#include "ui/tnt_label.h"
#include "ui/win_font.h"

namespace zabko::test {
namespace {

// Implements IFileListDownload by answering true for every request without transferring anything.
// It is handed to the main form as options.download, so any file-list step the form runs reports
// success.
class TNoDownload : public IFileListDownload {
 public:
  bool DownloadFilesWithProgress(const QString&, const QString&, const TDataPacket&, const QString&,
                                 const QString&, const QString&, bool) override {
    return true;
  }
};

// Clicks the widget's centre with the left button. ASSERT_TRUE in a void helper only returns from
// Click, so a null control records a fatal failure while the calling test keeps running.
void Click(QWidget* control) {
  ASSERT_TRUE(control);
  QTest::mouseClick(control, Qt::LeftButton, {},
                    QPoint(control->width() / 2, control->height() / 2));
}

// One recorded OnStartGame call: first and last letter index, whether the server is updated, and
// whether the alphabet is English. The defaulted == lets EXPECT_EQ compare whole vectors of games.
struct TGame {
  int first, last;
  bool update, english;
  bool operator==(const TGame&) const = default;
};
// Lets gtest print a failing TGame as {first, last, update, english} instead of raw bytes.
void PrintTo(const TGame& g, std::ostream* os) {
  *os << "{" << g.first << ", " << g.last << ", " << g.update << ", " << g.english << "}";
}

// Each test gets a connected, shown main form whose callbacks write into the fields below. Tests
// then check the questions asked, messages shown, games started or ended and terminations, instead
// of real boxes and screens.
class GameDialogsTest : public GameServerTest {
 protected:
  // Order matters here. The base SetUp brings up the server before the options point at it, and
  // CreateDialogs runs before any dialog is reached. FormActivate runs the connect job before
  // show. The run record and server log are cleared last, so tests count only their own requests.
  void SetUp() override {
    GameServerTest::SetUp();
    TZabkoGameMainForm::TOptions options;
    // The program name, then the base URL of server member 0.
    options.arguments = {"Zabkoplay",
                         QString::fromUtf8(server_->BaseUrl(dev::TDevServer::MemberName(0)))};
    // Every client the form makes talks to server_ through an in-process channel.
    options.makeClient = [this] {
      return std::make_unique<TGameClient>(std::make_unique<TInProcessChannel>(*server_));
    };
    options.progress = &runner_;
    options.programFolder = QStringLiteral(ZABKO_DATA_OUT "/Game");
    options.download = &download_;
    // Records every question and answers from answers_, front first, false once it is empty. With
    // answers_ {true}, the first question gets true and any second one gets false.
    options.confirm = [this](const QString& text) {
      questions_ << text;
      if (answers_.empty()) return false;
      const bool answer = answers_.front();
      answers_.erase(answers_.begin());
      return answer;
    };
    options.showMessage = [this](const QString& text) { messages_ << text; };
    options.terminate = [this] { ++terminated_; };
    main_ = std::make_unique<TZabkoGameMainForm>(options);
    main_->CreateDialogs();
    // The play screen's stand-in: docked at each start, as the play screen is.
    play_ = new QWidget;
    play_->setObjectName(QStringLiteral("ActionForm"));
    // Records the start and puts play_ in the main area, so the result page and start screen give
    // way to it.
    main_->OnStartGame = [this](int first, int last, bool update, bool english) {
      games_.push_back({first, last, update, english});
      main_->ShowPage(play_);
    };
    main_->OnEndGame = [this] { ++endGames_; };
    // Looks up words_ by id and answers nullptr for an unknown id. The pointer stays valid while
    // the entry exists, since std::map nodes do not move on insertion.
    main_->FindWord = [this](qint32 id) -> TWord* {
      const auto found = words_.find(id);
      return found == words_.end() ? nullptr : &found->second;
    };
    main_->FormActivate();  // the connect job, before the window shows
    // A fatal assert in SetUp skips the test body if connecting already ended the form.
    ASSERT_FALSE(main_->Ended());
    main_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_.get()));
    // Forgets the connect job's run and requests, so counts in the tests start at zero.
    runner_.runs.clear();
    server_->ClearLog();
  }

  // play_ is deleted first and only if nothing adopted it. The form is reset before the base
  // TearDown, while the server it was connected to still exists.
  void TearDown() override {
    if (play_ && !play_->parent()) delete play_;
    main_.reset();
    GameServerTest::TearDown();
  }

  // Reads a caption from the main form's string table, the same source the dialogs use.
  QString Text(const QString& key) const { return main_->Strings().GetString(key); }

  // A missing control records a non-fatal failure naming it and returns null. A following Click
  // then stops on its own assert.
  template <class T>
  T* Find(QWidget* form, const QString& name) {
    T* control = FindComponent<T>(form, name);
    EXPECT_TRUE(control) << name.toStdString();
    return control;
  }

  // Shows the top-10 table once, closes it when its fetch is done, and returns the rows shown.
  QStringList ShowTop10() {
    TTop10Form& form = *main_->Top10Form();
    // Runs counted before showing. The loop callback waits up to 5000 ms for a new run, the fetch,
    // before pressing NButton1, so the rows are read only after the fetch finished or failed.
    const size_t runs = runner_.runs.size();
    WhenLoopRuns(&form, [&] {
      EXPECT_TRUE(PumpEventsUntil([&] { return runner_.runs.size() > runs; }, 5000)) << "no fetch";
      Click(Find<TNButton>(&form, "NButton1"));
    });
    // Opens the table; this returns only after the modal loop armed above has closed it.
    Click(main_->Button("Top10Btn"));
    QStringList rows;
    // Each row reads as "name score", rows 1 to 10.
    for (int row = 1; row <= 10; ++row) {
      rows << Find<TTntLabel>(&form, QStringLiteral("NameLbl%1").arg(row))->Caption() + " " +
                  Find<TTntLabel>(&form, QStringLiteral("ScoreLbl%1").arg(row))->Caption();
    }
    return rows;
  }

  TNoDownload download_;
  std::unique_ptr<TZabkoGameMainForm> main_;
  QPointer<QWidget> play_;
  QStringList questions_, messages_;
  std::vector<bool> answers_;
  std::vector<TGame> games_;
  std::map<qint32, TWord> words_;
  int terminated_ = 0, endGames_ = 0;
};

// --- start screen ------------------------------------------------------------------------------

// The language switch: one press chooses English, the next Hebrew again; the switch shows the
// choice and a new game takes the whole alphabet of the chosen language.
TEST_P(GameDialogsTest, TheLanguageSwitchChoosesTheNewGamesAlphabet) {
  // X is the switch's image column: 24 shows Hebrew, 0 English.
  TNButton* lang = main_->LangBtn();
  EXPECT_EQ(lang->X(), 24) << "Hebrew at the start";
  // A game before any switch, then ShowPage(nullptr) returns to the start screen so the next
  // NewGameBtn is reachable.
  Click(main_->Button("NewGameBtn"));
  main_->ShowPage(nullptr);
  // The first press moves to English (column 0), the second back to Hebrew (24).
  const int columns[] = {0, 24};
  for (int column : columns) {
    Click(lang);
    EXPECT_EQ(lang->X(), column);
    Click(main_->Button("NewGameBtn"));
    main_->ShowPage(nullptr);
  }
  // Hebrew has 22 letters, so the whole range is 0..21; English has 26, so 0..25. A new game from
  // the start screen always updates the server.
  EXPECT_EQ(games_,
            (std::vector<TGame>{{0, 21, true, false}, {0, 25, true, true}, {0, 21, true, false}}));
}

// --- custom game -------------------------------------------------------------------------------

TEST_P(GameDialogsTest, CustomGameOffersTheWholeAlphabetAndStartsOnlyOnOk) {
  TCustomGameForm& form = *main_->CustomGameForm();
  // Cancel starts nothing; the first showing selects the whole Hebrew alphabet.
  WhenLoopRuns(&form, [&] {
    EXPECT_EQ(form.FromLetterCB()->currentIndex(), 0);
    EXPECT_EQ(form.ToLetterCB()->currentIndex(), 21);
    EXPECT_EQ(form.ToLetterCB()->count(), 22);
    Click(Find<TNButton>(&form, "NButton2"));
  });
  // CustomGame answers false when the dialog is cancelled.
  EXPECT_FALSE(main_->CustomGame());
  EXPECT_TRUE(games_.empty());

  WhenLoopRuns(&form, [&] {
    // Unchecking the update box before OK shows up as update false in the recorded game.
    form.UpdateServerCB()->setChecked(false);
    Click(Find<TNButton>(&form, "NButton1"));
  });
  EXPECT_TRUE(main_->CustomGame());
  EXPECT_EQ(games_, (std::vector<TGame>{{0, 21, false, false}}));
  // The language class stays Hebrew after a Hebrew custom game.
  EXPECT_EQ(&main_->LanguageClass(), &THebrewLanguage::LanguageClass());
}

// English lists A..Z (26 items), Hebrew 22 items from its first to its last letter.
TEST_P(GameDialogsTest, ChoosingALanguageRefillsBothListsAtTheFirstLetter) {
  TCustomGameForm& form = *main_->CustomGameForm();
  struct TCase {
    const char* radio;
    int count;
    QString first, last;
  } cases[] = {
      {"EnglishRB", 26, "A", "Z"},
      {"HebrewRB", 22, QString::fromUtf8("א'"), QString::fromUtf8("ת'")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.radio);
    // Off-zero picks made before showing let the test see that choosing a language puts both lists
    // back at index 0.
    form.FromLetterCB()->setCurrentIndex(3);
    form.ToLetterCB()->setCurrentIndex(9);
    WhenLoopRuns(&form, [&] {
      Click(Find<QRadioButton>(&form, c.radio));
      Click(Find<TNButton>(&form, "NButton1"));
    });
    // Opens the dialog; its callback picks the language and presses OK.
    main_->CustomGame();
    for (QComboBox* combo : {form.FromLetterCB(), form.ToLetterCB()}) {
      ASSERT_EQ(combo->count(), c.count);
      EXPECT_EQ(combo->itemText(0), c.first);
      EXPECT_EQ(combo->itemText(c.count - 1), c.last);
      EXPECT_EQ(combo->currentIndex(), 0);
    }
  }
  // One game per case, in case order: English, then Hebrew.
  ASSERT_EQ(games_.size(), 2u);
  EXPECT_TRUE(games_[0].english);
  EXPECT_FALSE(games_[1].english);
}

// Picking a first letter past the last moves the last up to it, and picking a last letter before
// the first moves the first down. From 2..5, picking first 8 gives 8..8; from 6..9, picking last 3
// gives 3..3.
TEST_P(GameDialogsTest, TheLetterRangeNeverRunsBackwards) {
  TCustomGameForm& form = *main_->CustomGameForm();
  struct TCase {
    const char* what;
    int from, to;
    bool pickFirst;  // the first letter is picked (else the last)
    int picked;
    int wantFrom, wantTo;
  } cases[] = {
      {"first after the last moves the last", 2, 5, true, 8, 8, 8},
      {"first before the last keeps it", 2, 5, true, 4, 4, 5},
      {"last before the first moves the first", 6, 9, false, 3, 3, 3},
      {"last after the first keeps it", 6, 9, false, 12, 6, 12},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    form.FromLetterCB()->setCurrentIndex(c.from);
    form.ToLetterCB()->setCurrentIndex(c.to);
    QComboBox* picked = c.pickFirst ? form.FromLetterCB() : form.ToLetterCB();
    picked->setCurrentIndex(c.picked);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user pick, so it is
    // emitted by hand to reach the form's handler.
    emit picked->activated(c.picked);  // what a pick in the open list sends
    EXPECT_EQ(form.FirstLetter(), c.wantFrom);
    EXPECT_EQ(form.LastLetter(), c.wantTo);
  }
}

// One message holds both help paragraphs joined by "\n\r".
TEST_P(GameDialogsTest, TheHelpOnTheUpdateChoiceShowsBothParagraphs) {
  Click(Find<TNButton>(main_->CustomGameForm(), "QuestionMarkBtn"));
  EXPECT_EQ(messages_, QStringList{Text("CustomGameForm.QuestionMark1") + "\n\r" +
                                   Text("CustomGameForm.QuestionMark2")});
}

// --- top 10 --------------------------------------------------------------------------------------

TEST_P(GameDialogsTest, TopTenIsFetchedAtEachShowingAndRowsNotReceivedKeepTheirTexts) {
  // player i scores 1000 - i, so player1 ranks first and player4 has 996.
  const auto addScores = [this](int from, int to) {
    server_->WithState([&](dev::TDevProtocol& p) {
      for (int i = from; i <= to; ++i)
        p.Store().AddScore(QStringLiteral("player%1").arg(i), 1000 - i);
    });
  };
  struct TCase {
    const char* what;
    int addFrom, addTo;
    bool refused;
    QStringList rows;
  } cases[] = {
      {"four rows fill rows 1-4",
       1,
       4,
       false,
       {"player1 999", "player2 998", "player3 997", "player4 996", "(\?\?\?) 0", "(\?\?\?) 0",
        "(\?\?\?) 0", "(\?\?\?) 0", "(\?\?\?) 0", "(\?\?\?) 0"}},
      {"twelve rows show the first ten",
       5,
       12,
       false,
       {"player1 999", "player2 998", "player3 997", "player4 996", "player5 995", "player6 994",
        "player7 993", "player8 992", "player9 991", "player10 990"}},
      {"a refused fetch keeps what was shown",
       0,
       -1,
       true,
       {"player1 999", "player2 998", "player3 997", "player4 996", "player5 995", "player6 994",
        "player7 993", "player8 992", "player9 991", "player10 990"}},
  };
  int fetches = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    addScores(c.addFrom, c.addTo);
    // Faults Game.GetTop10 with an HTTP 500 so this showing's fetch is refused.
    if (c.refused) Fault("Game.GetTop10", dev::TFaultKind::Http500);
    EXPECT_EQ(ShowTop10(), c.rows);
    // Each showing sends exactly one GetTop10, the refused one included, so the log grows by one
    // per case.
    EXPECT_EQ(server_->LogOf("Game.GetTop10").size(), size_t(++fetches));
    EXPECT_EQ(runner_.runs.back().caption, Text("Top10Form.LoadingData"));
    // Only the refused fetch leaves an exception on the runner, with this text.
    EXPECT_EQ(runner_.exceptions,
              c.refused ? QStringList{"Failed to get Top10 list"} : QStringList{});
  }
}

// A name longer than its row shows its beginning and an ellipsis at its end, in whole glyphs
// within the label, in either reading direction; a name that fits shows whole.
TEST_P(GameDialogsTest, ALongTopTenNameIsShortenedAtItsEnd) {
  // Two names too long for a row, one left to right and one right to left, and one short name.
  // Scores 900, 899 and 898 place them in rows 1 to 3 in this order.
  const QString names[] = {
      QStringLiteral("Maximiliana Wolfeschlegelsteinhausenbergerdorff the Third"),
      QString::fromUtf8("אלכסנדרה בת-שבע רוזנבלום-גולדשטיין מרמת השרון שליד תל אביב"),
      QStringLiteral("dana")};
  server_->WithState([&](dev::TDevProtocol& p) {
    for (int i = 0; i < 3; ++i) p.Store().AddScore(names[i], 900 - i);
  });
  ShowTop10();
  TTop10Form& form = *main_->Top10Form();
  for (int row = 1; row <= 3; ++row) {
    const QString& name = names[row - 1];
    SCOPED_TRACE(name.toStdString());
    TTntLabel* label = Find<TTntLabel>(&form, QStringLiteral("NameLbl%1").arg(row));
    const QString shown = label->Caption();
    // The shown text must fit inside the label's content width.
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(shown), label->contentsRect().width())
        << "cut by its label";
    if (name == "dana") {
      EXPECT_EQ(shown, name);
      continue;
    }
    // U+2026 is the horizontal ellipsis. Without it the text is a prefix of the name, and more
    // than 10 characters means the name was not cut to nothing.
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_GT(shown.size(), 10);
    EXPECT_TRUE(name.startsWith(shown.chopped(1))) << shown.toStdString();
  }
}

// --- result page ---------------------------------------------------------------------------------

TEST_P(GameDialogsTest, TheResultPageListsTheFirstFiveMissedWords) {
  // Headwords word1..word7 for ids 1 to 7. Any other id is unknown to FindWord.
  for (qint32 id = 1; id <= 7; ++id) words_[id].Headword = QStringLiteral("word%1").arg(id);
  struct TCase {
    const char* what;
    QList<qint32> missed;
    QStringList shown;
  } cases[] = {
      {"seven missed", {1, 2, 3, 4, 5, 6, 7}, {"word1", "word2", "word3", "word4", "word5"}},
      {"none missed", {}, {"", "", "", "", ""}},
      {"two, one unknown", {7, 99}, {"word7", "", "", "", ""}},
  };
  // In the third case id 99 gets nullptr from FindWord, and its label is expected empty while
  // word7 fills the first.
  TEndGameForm& page = *main_->EndGameForm();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TIntegerList missed;
    for (qint32 id : c.missed) missed.Add(id);
    // Back to the start screen first, so each case checks that ShowResult itself docks the page
    // into the main area.
    main_->ShowPage(nullptr);
    // Points 120, correct 9, the missed count, then the missed ids.
    main_->ShowResult(120, 9, int(c.missed.size()), missed);
    EXPECT_TRUE(main_->MainArea()->isVisible());
    EXPECT_EQ(page.parentWidget(), main_->MainArea());
    EXPECT_TRUE(page.isVisible());
    QStringList shown;
    for (int i = 1; i <= 5; ++i)
      shown << Find<TTntLabel>(&page, QStringLiteral("WrongLbl%1").arg(i))->Caption();
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(Find<TTntLabel>(&page, "PointsLbl")->Caption(), "120");
    EXPECT_EQ(Find<TTntLabel>(&page, "CorrectLbl")->Caption(), "9");
    EXPECT_EQ(Find<TTntLabel>(&page, "MissedLbl")->Caption(), QString::number(c.missed.size()));
    // The missed-word labels use the font WinFont maps for David at size 10.
    EXPECT_EQ(Find<TTntLabel>(&page, "WrongLbl1")->font().family(),
              WinFont(QStringLiteral("David"), 10).family());
  }
}

// One result page is reused across games; its name field and send button keep state between
// results.
TEST_P(GameDialogsTest, ASentResultDisablesTheNameForGoodButTheButtonComesBackNextGame) {
  TEndGameForm& page = *main_->EndGameForm();
  EXPECT_EQ(page.NameEdt()->text(), Text("EndGameForm.NameText"));
  TIntegerList none;
  main_->ShowResult(340, 12, 0, none);
  page.NameEdt()->setText(QStringLiteral("Dana"));

  // A refused send leaves both as they were, for another try.
  Fault("Game.SendStats", dev::TFaultKind::Http500, 1);
  Click(page.SendResult());
  EXPECT_TRUE(page.NameEdt()->isEnabled());
  EXPECT_TRUE(page.SendResult()->isVisible());

  Click(page.SendResult());
  // Progress caption of the send job.
  EXPECT_EQ(runner_.runs.back().caption, Text("EndGameForm.SendingInfo"));
  EXPECT_FALSE(page.NameEdt()->isEnabled());
  EXPECT_FALSE(page.SendResult()->isVisible());
  std::vector<std::pair<QString, qint32>> scores;
  server_->WithState([&](dev::TDevProtocol& p) { scores = p.Store().TopScores(10); });
  // The server now holds exactly one score, Dana's 340.
  EXPECT_EQ(scores, (std::vector<std::pair<QString, qint32>>{{"Dana", 340}}));

  // Another game, then its result.
  Click(Find<TNButton>(&page, "AnotherGameBtn"));
  EXPECT_EQ(games_.size(), 1u);
  EXPECT_FALSE(page.isVisible()) << "the play screen took the main area";
  // The next result shows the send button again, but the name stays disabled and keeps "Dana".
  main_->ShowResult(10, 1, 0, none);
  EXPECT_TRUE(page.SendResult()->isVisible());
  EXPECT_FALSE(page.NameEdt()->isEnabled());
  EXPECT_EQ(page.NameEdt()->text(), "Dana");

  // Exit hides the main area, leaving the start screen.
  Click(Find<TNButton>(&page, "ExitBtn"));
  EXPECT_FALSE(main_->MainArea()->isVisible()) << "back to the start screen";
}

// --- send to a friend ----------------------------------------------------------------------------

TEST_P(GameDialogsTest, SendingClosesWithOkAndMailsOnlyAnAddress) {
  TSendToForm& form = *main_->SendToForm();
  const QByteArray base = server_->BaseUrl(dev::TDevServer::MemberName(0));
  // The mail link is the base URL cut before "/app/" plus the mail script, so mail requests reach
  // the same server and land in its log.
  form.SetMailLink(base.left(base.indexOf("/app/")) + "/aplication_mail.php");
  struct TCase {
    const char* address;
    bool mailed;
  } cases[] = {{"friend.example.org", false}, {"friend@example.org", true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.address);
    server_->ClearLog();
    // Inside the modal loop, the address is typed and NButton2, the OK button here, is pressed.
    WhenLoopRuns(&form, [&] {
      form.EmailEdt()->setText(QString::fromLatin1(c.address));
      Click(Find<TNButton>(&form, "NButton2"));
    });
    Click(main_->Button("SendToBtn"));
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_EQ(runner_.runs.back().caption, Text("SendToForm.SendingMail"));
    // A mail request carries the address, subject and message as its first three UTF strings.
    const std::vector<dev::TLoggedRequest> mails = server_->LogOf("mail");
    ASSERT_EQ(mails.size(), c.mailed ? 1u : 0u);
    if (!c.mailed) continue;
    EXPECT_EQ(mails[0].arguments->GetUTFString(0), c.address);
    EXPECT_EQ(mails[0].arguments->GetUTFString(1), Text("SendToForm.SubjectCaption"));
    EXPECT_EQ(mails[0].arguments->GetUTFString(2), Text("SendToForm.MsgCaption"));
  }
  // NButton1 closes as cancel, and nothing is checked about mail.
  WhenLoopRuns(&form, [&] { Click(Find<TNButton>(&form, "NButton1")); });
  main_->SendToBtnClick();
  EXPECT_EQ(form.ModalResult(), mrCancel);
}

// Each field shows a prompt until first entered; entering empties it once, and later entries keep
// what was typed.
TEST_P(GameDialogsTest, ThePromptsClearOnTheFirstEntryOnly) {
  TSendToForm& form = *main_->SendToForm();
  EXPECT_EQ(form.MsgMemo()->toPlainText(), Text("SendToForm.MsgCaption"));
  EXPECT_EQ(form.EmailEdt()->text(), "(enter email here)");
  WhenLoopRuns(&form, [&] {
    // Makes the form the active window so clicks and setFocus deliver focus events inside the
    // loop.
    QApplication::setActiveWindow(&form);
    Click(form.EmailEdt());
    EXPECT_EQ(form.EmailEdt()->text(), "");
    QTest::keyClicks(form.EmailEdt(), "a@b.c");
    Click(form.EmailEdt());
    EXPECT_EQ(form.EmailEdt()->text(), "a@b.c") << "a second click keeps the address";

    form.MsgMemo()->setFocus();
    EXPECT_EQ(form.MsgMemo()->toPlainText(), "");
    QTest::keyClicks(form.MsgMemo(), "come and play");
    // Focus leaves and returns; the second entry must keep the typed text.
    form.EmailEdt()->setFocus();
    form.MsgMemo()->setFocus();
    EXPECT_EQ(form.MsgMemo()->toPlainText(), "come and play");
    Click(Find<TNButton>(&form, "NButton1"));
  });
  // Opens the dialog, which runs the callback above.
  main_->SendToBtnClick();
}

// Grabs the memo's viewport and finds each line of text by scanning for dark pixels.
TEST_P(GameDialogsTest, TheMemoReadsRightToLeftFlushRightWithARaggedLeftEdge) {
  TSendToForm& form = *main_->SendToForm();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QWidget* page = form.MsgMemo()->viewport();
  const QImage shot = page->grab().toImage();
  form.hide();
  shot.save(QStringLiteral(ZABKO_BUILD_DIR "/test-shots/send-to-memo.png"));
  // The lines of dark ink, each with its leftmost and rightmost inked column.
  struct TLine {
    int top, left, right;
  };
  std::vector<TLine> lines;
  bool inLine = false;
  // For each pixel row, the leftmost and rightmost pixel with grey below 128. A row with none ends
  // the current line, and consecutive inked rows merge into one line whose extents widen. Rows
  // 5..16 inked make one line with top 5.
  for (int y = 0; y < shot.height(); ++y) {
    int left = shot.width(), right = -1;
    for (int x = 0; x < shot.width(); ++x) {
      if (qGray(shot.pixel(x, y)) >= 128) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
    if (right < 0) {
      inLine = false;
      continue;
    }
    if (!inLine) lines.push_back({y, left, right});
    inLine = true;
    lines.back().left = std::min(lines.back().left, left);
    lines.back().right = std::max(lines.back().right, right);
  }
  ASSERT_GE(lines.size(), 2u) << "the prompt wraps";
  for (const TLine& line : lines) {
    SCOPED_TRACE(line.top);
    // Every line ends within 12 pixels of the right edge.
    EXPECT_LT(shot.width() - 1 - line.right, 12) << "flush right";
  }
  // The last, shorter line starts more than 30 pixels from the left, so it is not justified to
  // full width.
  EXPECT_GT(lines.back().left, 30) << "the last line ends short of the left edge";
}

// --- floating menu -------------------------------------------------------------------------------

TEST_P(GameDialogsTest, MenuWaysOut) {
  TFloatingMenu& menu = *main_->FloatingMenu();
  // The quit question: the no-points note and the quit question, joined by one "\n".
  const QString quit = Text("FloatingMenu.NoPoints") + "\n" + Text("FloatingMenu.Quit");
  const QString newGame = Text("FloatingMenu.NewGame");
  // Whether the custom game dialog opens over the menu and, if so, which button closes it.
  enum TCustom { NoCustom, CustomCancelled, CustomOk };
  struct TCase {
    const char* button;  // empty: Esc
    std::vector<bool> answers;
    TCustom custom;
    bool staysOpen, runsOn;
    QStringList questions;
    size_t games;
    int endGames, terminated;
  } cases[] = {
      {"", {}, NoCustom, false, true, {}, 0, 0, 0},
      {"CloseBtn", {false}, NoCustom, true, true, {quit}, 0, 0, 0},
      {"NewGameBtn", {false}, NoCustom, true, true, {newGame}, 0, 0, 0},
      {"NewGameBtn", {true}, NoCustom, false, false, {newGame}, 1, 0, 0},
      {"CustomGameBtn", {true}, CustomCancelled, true, true, {newGame}, 0, 0, 0},
      {"CustomGameBtn", {true}, CustomOk, false, false, {newGame}, 1, 0, 0},
      {"ExitGameBtn", {}, NoCustom, false, false, {}, 0, 1, 0},
      {"CloseBtn", {true}, NoCustom, false, false, {quit}, 0, 0, 1},
  };
  // A running game from letters 1 to 4 with update, Hebrew; a New Game from the menu repeats
  // these. This start is recorded in games_ but cleared before the first case.
  main_->StartGame(1, 4, true, false);
  for (const TCase& c : cases) {
    SCOPED_TRACE(*c.button ? c.button : "Esc");
    // Each case's confirm answers and counters start fresh. terminated_ is not reset, so only the
    // last case, which counts 1, may terminate, and it must stay last.
    answers_ = c.answers;
    questions_.clear();
    games_.clear();
    endGames_ = 0;
    bool stayedOpen = false;
    // Esc alone for the first case. For a custom case the nested dialog's callback is armed before
    // the click that opens it. A ModalResult still mrNone after the click means the menu stayed
    // open, and Esc then closes it.
    WhenLoopRuns(&menu, [&] {
      if (!*c.button) {
        QTest::keyClick(&menu, Qt::Key_Escape);
        return;
      }
      if (c.custom != NoCustom) {
        WhenLoopRuns(main_->CustomGameForm(), [&] {
          TCustomGameForm& custom = *main_->CustomGameForm();
          EXPECT_TRUE(custom.InModalLoop()) << "the custom game dialog over the menu";
          Click(Find<TNButton>(&custom, c.custom == CustomOk ? "NButton1" : "NButton2"));
        });
      }
      Click(Find<TNButton>(&menu, c.button));
      stayedOpen = menu.ModalResult() == mrNone;
      if (stayedOpen) QTest::keyClick(&menu, Qt::Key_Escape);
    });
    // ShowMenu answers whether the game runs on after the menu closes.
    EXPECT_EQ(main_->ShowMenu(), c.runsOn);
    EXPECT_EQ(stayedOpen, c.staysOpen);
    EXPECT_EQ(questions_, c.questions);
    ASSERT_EQ(games_.size(), c.games);
    // Only a plain New Game is checked for the last settings; a custom game takes its letters from
    // the dialog.
    if (c.games && c.custom == NoCustom) {
      EXPECT_EQ(games_[0], (TGame{1, 4, true, false})) << "the last settings";
    }
    EXPECT_EQ(endGames_, c.endGames);
    EXPECT_EQ(terminated_, c.terminated);
  }
  // The last case quit, which closed the main window without a second question.
  EXPECT_FALSE(main_->isVisible()) << "quitting closed the window without asking again";
}

// The quit question in the game's box reads as its two sentences, one under the other, with no
// empty line between them.
TEST_P(GameDialogsTest, TheQuitQuestionTakesTwoLines) {
  // A "no" to the quit question keeps the menu open; the following Esc closes it and leaves the
  // text in questions_.
  answers_ = {false};
  WhenLoopRuns(main_->FloatingMenu(), [&] {
    Click(Find<TNButton>(main_->FloatingMenu(), "CloseBtn"));
    QTest::keyClick(main_->FloatingMenu(), Qt::Key_Escape);
  });
  main_->ShowMenu();
  ASSERT_EQ(questions_.size(), 1);
  int height = 0, lineSpacing = 0;
  // The callback runs inside the box's loop under main_: it finds the box's text label, measures
  // it and rejects the box.
  WhenLoopRuns(main_.get(), [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_TRUE(box);
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_TRUE(label);
    height = label->height();
    lineSpacing = QFontMetrics(label->font()).lineSpacing();
    box->reject();
  });
  // Shows the recorded question in the game's box with Yes and No.
  PlainBox(main_.get(), questions_[0], QMessageBox::Yes | QMessageBox::No);
  ASSERT_GT(lineSpacing, 0);
  // Integer division counts lines. A 36-pixel label with 17-pixel spacing gives 2, while an empty
  // line between the sentences would make it 3.
  EXPECT_EQ(height / lineSpacing, 2) << height << " pixels, lines of " << lineSpacing;
}

// --- instructions and the look of each window ----------------------------------------------------

TEST_P(GameDialogsTest, InstructionHeadersSitInBoxesThatKeepTheirRightEdge) {
  // Section n has box MyShape n, header Label(2n-1) and text Label(2n); for n = 2 these are Label3
  // and Label4. Each box ends 17 pixels from the form's right edge and pads its header 8 pixels on
  // each side, and the text ends 5 pixels left of the box.
  TInstructionsForm& form = *main_->InstructionsForm();
  for (int n = 1; n <= TInstructionsForm::kSections; ++n) {
    SCOPED_TRACE(n);
    const auto* box = Find<TMyShape>(&form, QStringLiteral("MyShape%1").arg(n));
    const auto* header = Find<TTntLabel>(&form, QStringLiteral("Label%1").arg(2 * n - 1));
    const auto* text = Find<TTntLabel>(&form, QStringLiteral("Label%1").arg(2 * n));
    EXPECT_EQ(header->Caption(), Text(QStringLiteral("InstructionsForm.Header%1").arg(n)));
    EXPECT_EQ(text->Caption(), Text(QStringLiteral("InstructionsForm.Text%1").arg(n)));
    EXPECT_FALSE(header->Caption().isEmpty());
    EXPECT_EQ(box->geometry().right(), form.width() - 17);
    EXPECT_EQ(box->width(), header->width() + 16);
    EXPECT_EQ(header->x(), box->x() + 8);
    EXPECT_EQ(text->x() + text->width(), box->x() - 5);
  }
}

// For every dialog Esc gives mrCancel, the same result as its close or cancel button.
TEST_P(GameDialogsTest, EscClosesEachDialogAsItsCloseOrCancelButtonWould) {
  const std::vector<TModalForm*> dialogs = {main_->InstructionsForm(), main_->Top10Form(),
                                            main_->CustomGameForm(), main_->SendToForm()};
  for (TModalForm* dialog : dialogs) {
    SCOPED_TRACE(dialog->objectName().toStdString());
    WhenLoopRuns(dialog, [&] { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
  }
  EXPECT_TRUE(games_.empty()) << "a custom game closed by Esc starts nothing";
}

// Corners are outside each window's mask while the centre and bottom middle are inside.
// Screenshots are then saved, and each window must show more than 40 colours.
TEST_P(GameDialogsTest, EachWindowIsPaintedAndClippedToItsRoundedShape) {
  const QString folder = QStringLiteral(ZABKO_BUILD_DIR "/test-shots/game-dialogs");
  QDir().mkpath(folder);
  std::vector<QWidget*> windows = {main_->FloatingMenu(), main_->InstructionsForm(),
                                   main_->Top10Form(), main_->CustomGameForm(),
                                   main_->SendToForm()};
  for (QWidget* window : windows) {
    SCOPED_TRACE(window->objectName().toStdString());
    const QRegion mask = window->mask();
    EXPECT_FALSE(mask.contains(QPoint(0, 0))) << "corners are cut";
    EXPECT_TRUE(mask.contains(QPoint(window->width() / 2, window->height() / 2)));
    EXPECT_TRUE(mask.contains(QPoint(window->width() / 2, window->height() - 1)));
  }
  // Shows the result page so it is laid out before being grabbed with the others.
  TIntegerList none;
  main_->ShowResult(0, 0, 0, none);
  windows.push_back(main_->EndGameForm());
  for (QWidget* window : windows) {
    SCOPED_TRACE(window->objectName().toStdString());
    const QImage shot = window->grab().toImage();
    shot.save(folder + "/" + window->objectName() + ".png");
    std::set<QRgb> colours;
    // Every third pixel in each direction is sampled; a blank or single-colour window gives only a
    // few colours.
    for (int y = 0; y < shot.height(); y += 3) {
      for (int x = 0; x < shot.width(); x += 3) colours.insert(shot.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 40u) << "a blank window";
  }
}

// A single instantiation with the parameter false, so each test above runs once under the
// InProcess prefix.
INSTANTIATE_TEST_SUITE_P(InProcess, GameDialogsTest, ::testing::Values(false));

}  // namespace
}  // namespace zabko::test
