// Keys as a learner's keyboard sends them: pressed and released through the X server to the window
// that has the focus, while the program serves its events, so that a key which closes a box on
// its press is released over the window beneath. A practice and an exam are taken by keyboard
// alone, every box answered with Return or Esc; what the server holds afterwards is exactly the
// answers given. The word summary and the word card close on Esc and the summary scrolls with
// the wheel.
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>
#include <map>
#include <ostream>

#include "learn/frames/header_frame.h"
#include "learn/frames/search_frame.h"
#include "learn/frames/word_frame.h"
#include "learn/start/login.h"
#include "learn/views/options_form.h"
#include "learn/views/sub_test_form.h"
#include "learn/views/test_form.h"
#include "learn/views/word_summary.h"
#include "net/answer_holder.h"
#include "net/answer_report.h"
#include "tests/display/program_fixture.h"
#include "tests/learn/view_names.h"
#include "ui/component.h"
#include "ui/n_button.h"

namespace zabko {
namespace {

using test::HasKeyboard;
using test::Viewable;
using test::WaitUntil;

// One test answer as the server received it.
struct TAnswerSent {
  qint32 wordId = 0;
  bool right = false;
  int chosen = 0;  // the chosen button's tag, -1 none, 0 passed as unknown
  bool operator==(const TAnswerSent&) const = default;
};
void PrintTo(const TAnswerSent& a, std::ostream* os) {
  *os << "{word " << a.wordId << (a.right ? ", right" : ", wrong") << ", chosen " << a.chosen
      << "}";
}

// The key releases the program's windows receive and the openings of its boxes, as they come.
class TEventWatch : public QObject {
 public:
  TEventWatch() { qApp->installEventFilter(this); }
  ~TEventWatch() override { qApp->removeEventFilter(this); }

  int Releases(int key) const {
    const auto it = releases_.find(key);
    return it == releases_.end() ? 0 : it->second;
  }
  // Milliseconds since the last key release.
  qint64 SinceRelease() const { return lastRelease_.isValid() ? lastRelease_.elapsed() : 1 << 30; }
  int BoxOpenings() const { return boxOpenings_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A key event reaches its window once, then each widget it passes.
    if (event->type() == QEvent::KeyRelease && watched->isWindowType()) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (!key->isAutoRepeat()) {
        ++releases_[key->key()];
        lastRelease_.restart();
      }
    }
    if (event->type() == QEvent::Show && qobject_cast<TMessageForm*>(watched)) ++boxOpenings_;
    return false;
  }

 private:
  std::map<int, int> releases_;
  QElapsedTimer lastRelease_;
  int boxOpenings_ = 0;
};

// The keys of a learner, each a step of the script: what it waits for, and what it does.
class KeyboardTest : public test::ProgramOnDisplayTest {
 protected:
  void TearDown() override {
    for (auto& p : xdotool_) p->waitForFinished(3000);
    xdotool_.clear();
    ProgramOnDisplayTest::TearDown();
  }

  // Keys and clicks go through the X server without waiting for them: the program serves its
  // events meanwhile, as under a person's hands.
  void Xdotool(const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral("xdotool"), arguments);
    xdotool_.push_back(std::move(process));
  }
  // A key pressed and released at once, as a quick typist does.
  void Tap(const QString& key, int qtKey) {
    if (!KeyboardHeld()) return;
    Sent(qtKey);
    Xdotool({"key", key});
  }
  // A key held down as a person holds it, 150 ms.
  void Hold(const QString& key, int qtKey) {
    if (!KeyboardHeld()) return;
    Sent(qtKey);
    Xdotool({"keydown", key, "sleep", "0.15", "keyup", key});
  }
  // Waits (at most 3 s) until Qt's focus window, the one Qt hands the keys to, has the X input
  // focus: a key sent now reaches it. The steps' conditions say which window that is. Fails the
  // test when that never comes: no key is sent then.
  static bool KeyboardHeld() {
    const bool held = WaitUntil([] {
      const QWindow* window = QGuiApplication::focusWindow();
      return window && window->isVisible() && HasKeyboard(static_cast<quint64>(window->winId()));
    });
    EXPECT_TRUE(held) << "no window of the program has the keyboard";
    return held;
  }
  // A click as a hand gives it: the pointer comes to rest over the control, then the button goes
  // down and up; the pointer stays there.
  void Click(const QWidget* widget) {
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "sleep", "0.05",
             "click", "1"});
  }
  void Sent(int qtKey) {
    sentKey_ = qtKey;
    releasesBefore_ = watch_.Releases(qtKey);
    sent_.start();
  }

  // The program waits for nothing: no box, no modal window, the start-up done.
  bool Idle() const {
    return main->StartupComplete() && !OpenBox() && !QApplication::activeModalWidget();
  }
  // The last key sent was released (or went where the program does not see it), and nothing
  // has happened for a while since.
  bool Settled() const {
    const bool released = watch_.Releases(sentKey_) > releasesBefore_ || sent_.elapsed() > 1500;
    return released && watch_.SinceRelease() > 300 && Idle() && !main->TestForm()->Sliding();
  }

  // A step that waits for the box of that text to be up and have the keyboard, and answers it.
  void AnswerBox(const char* key, std::function<void()> answer) {
    boxOf_.push_back(key);
    steps_.push_back({[this, key] {
                        TMessageForm* box = OpenBox();
                        return IsBox(box, key) && Viewable(box) && HasKeyboard(box);
                      },
                      [this, answer = std::move(answer)] {
                        answered_ = watch_.BoxOpenings();
                        answer();
                      }});
  }
  void Step(std::function<bool()> when, std::function<void()> act) {
    boxOf_.push_back(nullptr);
    steps_.push_back({std::move(when), std::move(act)});
  }
  // Once the last key has been released and the program has settled, looks at the outcome.
  void Then(const char* what, std::function<void()> check) {
    Step([this] { return Settled(); },
         [what, check = std::move(check)] {
           SCOPED_TRACE(what);
           check();
         });
  }

  // A box that no step waits for is noted and answered with no, so the script goes on.
  void CloseStrayBoxes() {
    TMessageForm* box = OpenBox();
    if (!box || watch_.BoxOpenings() <= answered_ || box->ModalResult() != mrNone) return;
    if (next < boxOf_.size() && boxOf_[next] && IsBox(box, boxOf_[next])) return;
    strayBoxes_ << BoxText(box);
    answered_ = watch_.BoxOpenings();
    box->SetModalResult(mrCancel);
  }

  int Run() {
    return RunProgram(steps_, [this] { CloseStrayBoxes(); });
  }

  // The log-on dialog by Return, and the first start's boxes.
  void StartUp() {
    Step(
        [this] {
          return main->Login() && main->Login()->InModalLoop() && HasKeyboard(main->Login());
        },
        [this] { Tap("Return", Qt::Key_Return); });
    for (const char* box : {"TimeToStudyLetter", "SwitchLangNotice"})
      AnswerBox(box, [this] { Tap("Return", Qt::Key_Return); });
  }

  TTestForm* Test() const { return main->TestForm(); }
  TSubTestForm* Upper() const { return main->TestForm()->UpperForm(); }
  bool Shown(const char* name) const { return FindComponent<QWidget>(Upper(), name)->isVisible(); }
  // The question on screen, its answers up, the number asked so far.
  bool OnQuestion(int number, TPanelPage page) const {
    return !Test()->OnIntroPage() && Upper()->isVisible() &&
           Test()->Run().NextNumber() == number + 1 && Upper()->Page() == page &&
           !Test()->Sliding() && !OpenBox();
  }
  bool AnswerChosen() const {
    for (int i = 1; i <= 4; ++i)
      if (FindComponent<TNButton>(Upper(), QStringLiteral("A%1Btn").arg(i))->Down()) return true;
    return false;
  }
  qint32 AskedWord() const { return Test()->Run().Current().WordId; }
  // The digit key of the right answer, or of a wrong one.
  QString AnswerKey(bool right) const {
    for (int i = 1; i <= 4; ++i) {
      const bool isRight = Upper()->Model().RightIndex() == i - 1;
      if (isRight == right) return QString::number(i);
    }
    return {};
  }
  TNButton* Header(TNButton* (THeaderFrm::*button)() const) const {
    return (main->HeaderFrame()->*button)();
  }

  // The test answers the server received, in order.
  std::vector<TAnswerSent> AnswersOnServer() const {
    std::vector<TAnswerSent> sent;
    for (const dev::TLoggedRequest& request : Requests("UpdateWords")) {
      for (int i = 0; i < request.arguments->PacketCount(); ++i) {
        const TDataPacket& entry = *request.arguments->GetPacket(i);
        if (entry.GetBoolean(0)) continue;  // a known mark
        sent.push_back({entry.GetInteger(1), entry.GetBoolean(1),
                        entry.GetPacket(0)->GetInteger(report::kChosen)});
      }
    }
    return sent;
  }

  std::vector<TStep> steps_;
  std::vector<const char*> boxOf_;  // the box each step answers
  std::vector<TAnswerSent> given_;  // the answers the learner gave
  QStringList strayBoxes_;
  TEventWatch watch_;

 private:
  std::vector<std::unique_ptr<QProcess>> xdotool_;
  int sentKey_ = 0;
  int releasesBefore_ = 0;
  QElapsedTimer sent_;
  int answered_ = 0;  // box openings answered so far
};

class TestByKeyboard : public KeyboardTest, public testing::WithParamInterface<bool> {};

// Log-on, a practice, an exam and the end of the program by keyboard (the view buttons
// clicked): Return on a box answers that box and nothing else; a checked practice answer shows
// its verdict until the next key; the server holds exactly the answers given.
TEST_P(TestByKeyboard, EveryBoxAnswersItsKeyOnceAndTheServerHoldsTheAnswersGiven) {
  englishInterface = GetParam();
  // Right to left the left arrow knows the word, left to right the right arrow.
  const QString know = englishInterface ? "Right" : "Left",
                dontKnow = englishInterface ? "Left" : "Right";
  const int knowKey = englishInterface ? Qt::Key_Right : Qt::Key_Left;
  const int dontKnowKey = englishInterface ? Qt::Key_Left : Qt::Key_Right;
  const auto answers = [this] { return main->AppCentral().AnswerHolder().Count(); };
  const auto verdictShown = [this](int number) {
    EXPECT_EQ(Test()->Run().NextNumber(), number + 1) << "another question came";
    EXPECT_EQ(Upper()->Page(), TPanelPage::Question);
    EXPECT_TRUE(Shown("AnwerLbl")) << "the verdict is not shown";
    EXPECT_TRUE(Shown("NextLbl2"));
  };
  const auto stillAsked = [this](int number) {
    EXPECT_EQ(Test()->Run().NextNumber(), number + 1);
    EXPECT_EQ(Upper()->Page(), TPanelPage::Question);
    EXPECT_TRUE(Shown("CheckAnswerBtn")) << "the question was checked";
  };
  const auto give = [this](int chosen, bool right) {
    given_.push_back({AskedWord(), right, chosen});
  };
  const auto esc = [&] { Tap("Escape", Qt::Key_Escape); };
  const auto quickReturn = [&] { Tap("Return", Qt::Key_Return); };
  const auto heldReturn = [&] { Hold("Return", Qt::Key_Return); };
  const auto startTest = [this](TNButton* (THeaderFrm::*button)() const, TView view) {
    Step([this] { return Idle(); }, [this, button] { Click(Header(button)); });
    Step([this, view] { return Idle() && main->ShownView() == view && Test()->OnIntroPage(); },
         [this] { Click(FindComponent<TNButton>(main->OptionsForm(), "DoneBtn")); });
  };
  // Question n's first page, answered with the know key.
  const auto knowIt = [&](int n) {
    Step([&, n] { return OnQuestion(n, TPanelPage::First); }, [&] { Tap(know, knowKey); });
  };
  // Return on question n with no answer chosen asks, and the box is answered: Esc says no
  // (nothing is answered), Return yes, at once or held (the question is answered wrong).
  enum class TReply { Esc, Return, HeldReturn };
  const auto noAnswer = [&](int n, TReply reply) {
    Step([&, n] { return OnQuestion(n, TPanelPage::Question); }, quickReturn);
    AnswerBox("NoAnswer_DoContinue", [&, reply] {
      if (reply == TReply::Esc) return esc();
      give(-1, false);
      reply == TReply::Return ? quickReturn() : heldReturn();
    });
  };
  // The digit key of the right or a wrong answer on question n, then Return (held or not).
  const auto choose = [&](int n, bool right, bool held) {
    Step([&, n] { return OnQuestion(n, TPanelPage::Question); },
         [&, right] {
           const QString key = AnswerKey(right);
           give(key.toInt(), right);
           Tap(key, Qt::Key_0 + key.toInt());
         });
    Step([&] { return AnswerChosen(); }, [&, held] { held ? heldReturn() : quickReturn(); });
  };
  const auto nextQuestion = [&] { Step([&] { return Idle(); }, quickReturn); };
  // A view button that asks first (a test runs), its box answered so.
  const auto leaveBy = [&](TNButton* (THeaderFrm::*button)() const, const char* box,
                           std::function<void()> answer) {
    Step([&] { return Idle(); }, [&, button] { Click(Header(button)); });
    AnswerBox(box, std::move(answer));
  };

  StartUp();
  // The practice.
  startTest(&THeaderFrm::TestBtn, TView::Practice);
  knowIt(1);
  noAnswer(1, TReply::Esc);
  Then("Esc on \"no answer\" keeps the question", [&] {
    stillAsked(1);
    EXPECT_EQ(answers(), 0);
  });
  noAnswer(1, TReply::Return);
  Then("a quick Return on \"no answer\" shows the verdict", [&] { verdictShown(1); });
  nextQuestion();
  knowIt(2);
  choose(2, true, true);
  Then("a held Return checks and shows the verdict", [&] {
    verdictShown(2);
    EXPECT_EQ(answers(), 1);
  });
  Step([&] { return Idle(); }, heldReturn);
  Step([&] { return OnQuestion(3, TPanelPage::First); },
       [&] {
         give(0, false);
         Tap(dontKnow, dontKnowKey);
       });
  Step([&] { return Shown("NextLbl"); }, quickReturn);
  knowIt(4);
  noAnswer(4, TReply::HeldReturn);
  Then("a held Return on \"no answer\" shows the verdict", [&] {
    verdictShown(4);
    EXPECT_EQ(answers(), 3);
  });
  nextQuestion();
  Step([&] { return OnQuestion(5, TPanelPage::First); }, [] {});
  leaveBy(&THeaderFrm::ExamBtn, "MiddleOfTirgul", esc);
  Then("Esc on \"leave the practice?\" stays", [&] {
    EXPECT_EQ(main->ShownView(), TView::Practice);
    EXPECT_TRUE(OnQuestion(5, TPanelPage::First));
  });
  leaveBy(&THeaderFrm::ExamBtn, "MiddleOfTirgul", quickReturn);
  Then("Return on \"leave the practice?\" leaves it", [&] {
    EXPECT_EQ(main->ShownView(), TView::Exam);
    EXPECT_TRUE(Test()->OnIntroPage());
  });

  // The exam: it goes on at each check.
  Step([&] { return Idle(); },
       [&] { Click(FindComponent<TNButton>(main->OptionsForm(), "DoneBtn")); });
  noAnswer(1, TReply::HeldReturn);
  Then("Return on \"no answer\" checks this question only", [&] {
    stillAsked(2);
    EXPECT_EQ(answers(), 1);
  });
  choose(2, false, false);
  Then("Return checks an answer and goes on", [&] {
    stillAsked(3);
    EXPECT_EQ(answers(), 2);
  });
  noAnswer(3, TReply::Esc);
  Then("Esc on \"no answer\" keeps the exam's question", [&] {
    stillAsked(3);
    EXPECT_EQ(answers(), 2);
  });
  leaveBy(&THeaderFrm::HomeBtn, "MiddleOfExam", esc);
  Then("Esc on \"stop the exam?\" goes on with the exam", [&] {
    stillAsked(3);
    EXPECT_TRUE(Shown("TimeLbl"));
  });
  leaveBy(&THeaderFrm::HomeBtn, "MiddleOfExam", heldReturn);
  Then("Return on \"stop the exam?\" goes home",
       [&] { EXPECT_EQ(main->ShownView(), TView::Welcome); });

  // The end, in the middle of a practice.
  startTest(&THeaderFrm::TestBtn, TView::Practice);
  knowIt(1);
  Step([&] { return OnQuestion(1, TPanelPage::Question); },
       [&] { Click(Header(&THeaderFrm::ExitBtn)); });
  AnswerBox("DoYouWantToExit", heldReturn);

  const int status = Run();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(next, steps_.size()) << "stopped before step " << next;
  EXPECT_TRUE(strayBoxes_.isEmpty())
      << "boxes no key asked for: " << strayBoxes_.join(" | ").toStdString();
  EXPECT_EQ(AnswersOnServer(), given_);
  qint64 counted = -1;
  WithStore([&](dev::TDevStore& store) { counted = store.Counter("answers"); });
  EXPECT_EQ(counted, qint64(given_.size())) << "answers the server counted";
}

// The open word card, a question panel shown by itself.
TSubTestForm* OpenCard() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* card = qobject_cast<TSubTestForm*>(w);
    if (card && card->InModalLoop() && card->isVisible()) return card;
  }
  return nullptr;
}

// The quick search's results: the wheel over the rows scrolls them as the scroll bar does; Esc
// closes a word's card and then the list, as it closes the boxes.
TEST_F(KeyboardTest, TheWordSummaryScrollsByWheelAndEscClosesItAndTheWordCard) {
  QComboBox* search = nullptr;
  TWordSummary* summary = nullptr;
  const auto wheelOverRow = [&](int row, const char* button) {
    const QWidget* over = summary->Row(row);
    const QPoint at = over->mapToGlobal(over->rect().center());
    Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "sleep", "0.05",
             "click", button});
  };
  const auto shownFrom = [&](int first) {
    EXPECT_EQ(summary->ScrollBar()->value(), first);
    EXPECT_EQ(summary->Row(0)->Word(), summary->Words()[first].Word);
  };
  // "1" is in 12 headwords (1, 10 to 19 and 21): nine rows and three more.
  const int more = 12 - kSummaryRows;
  const int notch = std::min(more, QApplication::wheelScrollLines());

  StartUp();
  Step([&] { return Idle(); },
       [&] {
         for (QComboBox* box : main->SearchFrame()->findChildren<QComboBox*>())
           if (box->isVisible()) search = box;
         ASSERT_NE(search, nullptr);
         Click(search);
       });
  Step([&] { return HasKeyboard(main) && search->hasFocus(); }, [&] { Tap("1", Qt::Key_1); });
  Step([&] { return search->currentText() == "1"; }, [&] { Tap("Return", Qt::Key_Return); });
  Step(
      [&] {
        summary = main->WordSummary();
        return summary->isVisible() && summary->Row(0) && summary->Row(0)->isVisible() &&
               HasKeyboard(summary);
      },
      [&] {
        EXPECT_EQ(summary->windowTitle(), TextOf("SearchFrm.SearchResultCaption"));
        EXPECT_EQ(summary->Words().size(), 12);
        EXPECT_EQ(summary->ScrollBar()->maximum(), more);
        wheelOverRow(3, "5");  // down
      });
  Step([&] { return summary->ScrollBar()->value() > 0 || sinceAct.elapsed() > 1500; },
       [&] {
         SCOPED_TRACE("the wheel down over the rows");
         shownFrom(notch);
         wheelOverRow(3, "4");  // up
       });
  Step([&] { return summary->ScrollBar()->value() == 0; },
       [&] {
         const QWidget* row = summary->Row(1);
         for (const char* name : {"BigWordLbl", "SmallWord"}) {
           const auto* label = row->findChild<QWidget*>(name);
           if (label && label->isVisible()) Click(label);
         }
       });
  Step([&] { return OpenCard() && HasKeyboard(OpenCard()); },
       [&] { Tap("Escape", Qt::Key_Escape); });
  Step([&] { return !OpenCard() && HasKeyboard(summary); },
       [&] {
         EXPECT_TRUE(summary->isVisible()) << "Esc on the card closed the list too";
         Tap("Escape", Qt::Key_Escape);
       });
  Step([&] { return !summary->isVisible() && Settled(); },
       [&] { Click(Header(&THeaderFrm::ExitBtn)); });
  AnswerBox("DoYouWantToExit", [&] { Tap("Return", Qt::Key_Return); });

  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(next, steps_.size()) << "stopped before step " << next;
  EXPECT_TRUE(strayBoxes_.isEmpty()) << strayBoxes_.join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothDirections, TestByKeyboard, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& row) {
                           return std::string(row.param ? "English" : "Hebrew");
                         });

}  // namespace
}  // namespace zabko
