// The learning program against a server that never answers, or drips its replies a byte a
// second, on a real X server with a window manager, driven as a learner drives it: Esc or the
// window manager's close (openbox's Alt+F4) on the window of a start-up connection step, or of
// the exit's upload or log-off, ends that step as its own failure does within seconds; every
// box shown meanwhile stands above the progress window and has the keyboard; and the first
// start's download dialog stands over the splash and has the keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "apps/program_body.h"
#include "learn/start/login.h"
#include "learn/start/splash_form.h"
#include "net/answer_holder.h"
#include "platform/exception_handler.h"
#include "tests/display/program_fixture.h"
#include "tests/display/x_windows.h"
#include "ui/download_form.h"
#include "ui/flow_windows.h"
#include "ui/tnt_label.h"
#include "ui/zabko_progress_form.h"

namespace zabko {
namespace {

using test::RunTool;
using test::StackIndex;
using test::StackingOrder;
using test::Viewable;
using test::WaitUntil;

struct TWayOutCase {
  const char* name;
  // The request that never ends ("GET": a file), after Skip of them were answered; none: a
  // version check that names another server type.
  const char* method;
  dev::TFaultKind kind;
  int skip;
  // Where the key goes ("progress", "splash", "download"; none: no key), and for the progress
  // window the text key of its line.
  const char* window;
  const char* caption;
  const char* key;  // "Escape", or "alt+F4": openbox's close
  // Answers given once the start-up is over, before the learner closes the program; -1: the
  // program is not closed by the learner.
  int answers;
  int status;
  // The boxes after the key, by their text keys ("=" followed by a text: that text).
  std::vector<const char*> boxes;
  // The log-on dialog comes back after the key (and is left with its exit button).
  bool backToLogOn;
};

void PrintTo(const TWayOutCase& c, std::ostream* os) {
  *os << c.name;
}

// The key of the download dialog's own failure box among a case's boxes.
constexpr const char* kDownloadFailed = "DownloadFailed";

class WayOutTest : public test::ProgramOnDisplayTest,
                   public testing::WithParamInterface<TWayOutCase> {
 protected:
  QString AnswersFile() const {
    return dir_.path() + "/data/Kestrani Zabkolex/Users/" + QString::fromLatin1(userKey_) +
           ".answers";
  }
};

// What the display showed of one box.
struct TBoxSeen {
  QString text;
  bool afterKey = false, progressViewable = false, aboveProgress = false, active = false,
       closedByKey = false;
};

template <typename T>
T* TopLevel() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* found = qobject_cast<T*>(w)) return found;
  return nullptr;
}

TEST_P(WayOutTest, TheKeyEndsTheStepAsItsFailureDoesWithinTenSeconds) {
  const TWayOutCase& c = GetParam();
  if (c.method) {
    dev::TFault fault;
    fault.kind = c.kind;
    fault.skip = c.skip;
    server_->SetFault("", c.method, fault);
  } else {
    server_->WithState([](dev::TDevProtocol& p) { p.Config().serverType = 7777; });
  }
  const auto windowIs = [&](const char* name) { return c.window && std::string(c.window) == name; };
  const auto requests = [&] { return c.method ? static_cast<int>(Requests(c.method).size()) : 0; };

  TZabkolexMainForm* main = nullptr;
  std::vector<TBoxSeen> boxes;
  bool keySent = false, logOnBack = false, closeAsked = false, exitAsked = false, acting = false;
  bool dialogSeen = false, dialogAboveSplash = false, dialogActive = false;
  int logOnEntered = 0;
  QElapsedTimer sinceKey, quiet;
  quiet.start();
  qint64 keyToEnd = -1;
  QString stacking;

  // The opening of a box's text: of a text key, of the text after "=", or the download dialog's
  // own failure text.
  // The program's interface language, read while it runs.
  bool leftToRight = false, hebrew = true;
  const auto text = [&](const char* key) {
    TZabkolexStrings strings;
    strings.LoadLanguage(leftToRight ? 1 : 0);
    const QString whole = key == std::string(kDownloadFailed) ? TDownloadDialog::FailureText(hebrew)
                          : key[0] == '='                     ? QString::fromUtf8(key + 1)
                                                              : strings.GetString(key);
    return whole.section('~', 0, 0).left(20);
  };
  const auto progress = [&]() -> TZabkoProgressForm& { return main->FlowWindows().Progress(); };
  // The window the key goes to, once it waits on the server as the learner sees it.
  const auto target = [&]() -> QWidget* {
    if (!c.window || requests() <= c.skip) return nullptr;
    if (c.kind == dev::TFaultKind::NoAnswer && server_->HeldCount() == 0) return nullptr;
    QWidget* window = nullptr;
    if (windowIs("progress")) {
      TZabkoProgressForm& p = progress();
      if (p.Running() && p.isVisible() &&
          p.MainLbl()->Caption() == main->AppCentral().Strings().GetString(c.caption))
        window = &p;
    } else if (windowIs("splash")) {
      window = TopLevel<TSplashForm>();
    } else {
      window = main->FlowWindows().Download().Form();
    }
    return window && window->isVisible() && Viewable(window) ? window : nullptr;
  };
  // A box up: the program's own or a plain one.
  const auto openBox = [&]() -> QWidget* {
    if (TMessageForm* box = OpenBox()) return box;
    auto* plain = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return plain && plain->isVisible() ? plain : nullptr;
  };
  const auto boxText = [&](QWidget* box) {
    if (auto* own = qobject_cast<TMessageForm*>(box)) return BoxText(own);
    return static_cast<QMessageBox*>(box)->text();
  };
  // Acts from the event loop once the tick has ended, so that a modal window it opens runs there;
  // the ticks meanwhile wait for an act that waits for its effect, not for one that runs a window.
  // The acts go with the program run: none reaches the next test's run.
  test::TRunActs acts;
  const auto later = [&](std::function<void()> act, bool wait = true) {
    acting = wait;
    acts.Later([act, wait, &acting] {
      Guarded(act);
      if (wait) acting = false;
    });
  };

  const auto tick = [&] {
    leftToRight = main->IsLeftToRight();
    hebrew = main->AppCentral().IsHebrewInterface();
    if (acting) return;
    TLogin* login = main->Login();
    if (login && login->InModalLoop() && login->isVisible() && !login->Busy() && !openBox()) {
      if (logOnEntered++ == 0) {
        later([login] { login->EnterBtnClick(); }, false);
      } else if (!exitAsked) {
        // Once: the dialog stays up a moment after its exit question has been answered.
        exitAsked = true;
        logOnBack = keySent;
        if (keySent && keyToEnd < 0) keyToEnd = sinceKey.elapsed();
        later([login] { login->ExitBtnClick(); }, false);
      }
      return;
    }
    if (QWidget* box = openBox()) {
      if (!Viewable(box)) return;
      TBoxSeen seen;
      seen.text = boxText(box);
      seen.afterKey = keySent;
      const QList<quint64> order = StackingOrder();
      TZabkoProgressForm& p = progress();
      seen.progressViewable = Viewable(&p);
      seen.aboveProgress = StackIndex(order, box) > StackIndex(order, &p);
      seen.active = test::KeyboardOn(box);
      later([&, seen, box]() mutable {
        // The box's loop ends once this act is over: its result tells that the key closed it.
        auto* own = qobject_cast<TMessageForm*>(box);
        seen.closedByKey = test::PressKey(
            box, "Return", [&] { return own ? own->ModalResult() != mrNone : !box->isVisible(); });
        if (!seen.closedByKey) {
          if (own)
            own->SetModalResult(mrOk);
          else
            static_cast<QMessageBox*>(box)->done(QMessageBox::Ok);
        }
        boxes.push_back(seen);
      });
      return;
    }
    if (TDownloadForm* dialog = main->FlowWindows().Download().Form();
        dialog && !dialogSeen && dialog->isVisible()) {
      if (!Viewable(dialog)) return;
      dialogSeen = true;
      const QList<quint64> order = StackingOrder();
      auto* splash = TopLevel<TSplashForm>();
      dialogAboveSplash =
          !splash || !Viewable(splash) || StackIndex(order, dialog) > StackIndex(order, splash);
      dialogActive = test::KeyboardOn(dialog);
      for (quint64 id : order) stacking += QString::number(id, 16) + ' ';
    }
    if (!keySent) {
      if (QWidget* window = target()) {
        if (!test::KeyboardOn(window)) return;  // the next tick looks again
        keySent = true;
        sinceKey.start();
        RunTool(QStringLiteral("xdotool"), {"key", c.key});
        return;
      }
    }
    // The learner closes the program once the start-up and its boxes are over: a second without a
    // box.
    if (!main->StartupComplete() || QApplication::activeModalWidget()) quiet.restart();
    if (c.answers >= 0 && !closeAsked && quiet.elapsed() > 1000) {
      closeAsked = true;
      TWordList& words = main->CurrentLanguagePack()->WordList();
      for (int i = 0; i < c.answers; ++i)
        main->AddAnswer(words.GetWord(i % words.Count())->Id, kAnswerRight, nullptr);
      later([main] { main->Close(); }, false);  // asks first
    }
  };

  RunTool(QStringLiteral("xdotool"), {"mousemove", "0", "0"});  // the pointer calls up no hints
  QTimer script;
  TProgramOptions options;
  options.mainForm.programFolder = ZABKO_DATA_OUT;
  options.mainForm.launcher = [](const QString&, const QStringList&, const QString&) {
    return false;
  };
  options.splashInterval = 1;
  options.started = [&](TZabkolexMainForm& window) {
    main = &window;
    QObject::connect(&script, &QTimer::timeout, [&] { Guarded(tick); });
    script.start(20);
  };
  const test::HangGuard hung(60000);
  const int status = ProgramBody({"zabkolex"}, options);
  script.stop();
  if (keyToEnd < 0 && keySent) keyToEnd = sinceKey.elapsed();
  server_->ReleaseHeld();

  EXPECT_EQ(status, c.status);
  if (c.window) {
    EXPECT_TRUE(keySent)
        << "the step's window never waited on the server with the keyboard (requests: "
        << requests() << ")";
    RecordProperty("ms_from_key_to_end", static_cast<int>(keyToEnd));
    EXPECT_GE(keyToEnd, 0);
    EXPECT_LT(keyToEnd, 10000);
    // The step's later requests failed at once: the one that hung is the last sent.
    EXPECT_EQ(requests(), c.skip + 1);
  }
  EXPECT_EQ(logOnBack, c.backToLogOn);
  QStringList after, expected;
  for (const TBoxSeen& box : boxes) {
    if (box.afterKey || !c.window) after << box.text.left(60);
    SCOPED_TRACE(box.text.left(40).toStdString());
    EXPECT_TRUE(!box.progressViewable || box.aboveProgress) << "a box under the progress window";
    EXPECT_TRUE(box.active) << "a box without the keyboard";
    EXPECT_TRUE(box.closedByKey);
  }
  ASSERT_EQ(after.size(), static_cast<qsizetype>(c.boxes.size()))
      << after.join(" | ").toStdString();
  for (int i = 0; i < after.size(); ++i)
    EXPECT_TRUE(after[i].contains(text(c.boxes[static_cast<size_t>(i)])))
        << after[i].toStdString() << " is not " << c.boxes[static_cast<size_t>(i)];
  if (windowIs("download")) {
    EXPECT_TRUE(dialogSeen);
    EXPECT_TRUE(dialogAboveSplash) << "stacking " << stacking.toStdString();
    EXPECT_TRUE(dialogActive);
  }
  if (c.answers > 0) {
    TAnswerHolder kept;
    kept.LoadFromFile(AnswersFile());
    EXPECT_EQ(kept.Count(), c.answers) << "the answers are not kept in their file";
    EXPECT_TRUE(Requests("LogOff").empty());
  }
}

using K = dev::TFaultKind;

INSTANTIATE_TEST_SUITE_P(ServerSteps, WayOutTest,
                         testing::Values(TWayOutCase{"VersionCheckSilentEsc",
                                                     "CheckVersion",
                                                     K::NoAnswer,
                                                     0,
                                                     "progress",
                                                     "ConnetingtoServer",
                                                     "Escape",
                                                     -1,
                                                     1,
                                                     {"ConnectionError"},
                                                     false},
                                         TWayOutCase{"VersionCheckDrippingClose",
                                                     "CheckVersion",
                                                     K::Drip,
                                                     0,
                                                     "progress",
                                                     "ConnetingtoServer",
                                                     "alt+F4",
                                                     -1,
                                                     1,
                                                     {"ConnectionError"},
                                                     false},
                                         TWayOutCase{"LanguageListSilentEscOnTheSplash",
                                                     "GetPreDownloadFiles",
                                                     K::NoAnswer,
                                                     0,
                                                     "splash",
                                                     nullptr,
                                                     "Escape",
                                                     -1,
                                                     1,
                                                     {"PreFileError"},
                                                     false},
                                         TWayOutCase{"LanguageFileDrippingEscOnTheDialog",
                                                     "GET",
                                                     K::Drip,
                                                     0,
                                                     "download",
                                                     nullptr,
                                                     "Escape",
                                                     -1,
                                                     1,
                                                     {kDownloadFailed},
                                                     false},
                                         TWayOutCase{"LogOnSilentEsc",
                                                     "LogOn",
                                                     K::NoAnswer,
                                                     0,
                                                     "progress",
                                                     "LoginJobCaption",
                                                     "Escape",
                                                     -1,
                                                     0,
                                                     {"ConnectionError", "DoYouWantToExit"},
                                                     true},
                                         TWayOutCase{"DataFileDrippingCloseOnTheDialog",
                                                     "GET",
                                                     K::Drip,
                                                     2,
                                                     "download",
                                                     nullptr,
                                                     "alt+F4",
                                                     -1,
                                                     1,
                                                     {kDownloadFailed},
                                                     false},
                                         TWayOutCase{"ExitUploadSilentEsc",
                                                     "UpdateWords",
                                                     K::NoAnswer,
                                                     0,
                                                     "progress",
                                                     "UpdateInfoAtServer",
                                                     "Escape",
                                                     3,
                                                     0,
                                                     {"ConnectionRetry"},
                                                     false},
                                         TWayOutCase{"ExitLogOffDrippingClose",
                                                     "LogOff",
                                                     K::Drip,
                                                     0,
                                                     "progress",
                                                     "UpdateInfoAtServer",
                                                     "alt+F4",
                                                     0,
                                                     0,
                                                     {},
                                                     false},
                                         TWayOutCase{"InvalidServerTypeBoxOverTheProgressWindow",
                                                     nullptr,
                                                     K::NoAnswer,
                                                     0,
                                                     nullptr,
                                                     nullptr,
                                                     nullptr,
                                                     -1,
                                                     1,
                                                     {"=Server is of invalid type."},
                                                     false}),
                         [](const testing::TestParamInfo<TWayOutCase>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace zabko
