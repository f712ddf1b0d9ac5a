// The learning program run whole (its program body, in process) on a real X server with a window
// manager, against the stand-in server of a flow test: the log-on is stored, the one-time tips
// are seen, documents open nowhere; the program's boxes as a test finds them, and a script of
// steps that the program runs through from its start to its end.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/program_body.h"
#include "core/zabkolex_app.h"
#include "learn/main/zabkolex_main_form.h"
#include "platform/exception_handler.h"
#include "platform/registry_ini_file.h"
#include "tests/common/test_util.h"
#include "tests/display/x_windows.h"
#include "tests/net/flow_fixture.h"
#include "ui/message_form.h"
#include "ui/progress_runner_form.h"
#include "ui/tnt_label.h"

namespace zabko::test {

// The one application type with an English interface: every form mirrors itself.
class TEnglishInterfaceApp : public TZabkolexApp {
 public:
  bool EnglishInterface() const override { return true; }
};

// The program against the stand-in server, with enough words under its first letter for a
// practice and an exam; the log-on is stored, the one-time tips are seen.
class ProgramOnDisplayTest : public ProgramRunTest {
 protected:
  QStringList HebrewWords() const override { return WithPracticeWords(FlowTest::HebrewWords()); }
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ProgramRunTest::SetUp();
    TRegistryIniFile settings("Software\\Kestrani\\Zabkolex");
    settings.WriteString("Login", "User", kUser);
    settings.WriteString("Login", "Password", kPassword);
    settings.WriteBool("Test", "DidYouKnowShowTest", true);
    settings.WriteBool("Test", "DidYouKnowShowExam", true);
  }
  // The open box of the program, the innermost when one stands over another.
  static TMessageForm* OpenBox() {
    TMessageForm* open = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<TMessageForm*>(w);
      if (box && box->InModalLoop() && box->isVisible()) open = box;
    }
    return open;
  }
  static QString BoxText(TMessageForm* box) {
    QStringList parts;
    for (TTntLabel* label : box->findChildren<TTntLabel*>()) parts << label->Caption();
    return parts.join("");
  }
  // A text of the interface's language.
  QString TextOf(const char* key) const {
    if (main) return main->AppCentral().Strings().GetString(key);
    TZabkolexStrings strings;
    strings.LoadLanguage(englishInterface ? 1 : 0);
    return strings.GetString(key);
  }
  // Whether the box up is the one of that text.
  bool IsBox(TMessageForm* box, const char* key) const {
    return box && BoxText(box).contains(TextOf(key).left(20));
  }

  // One step of a script: it acts once its condition holds.
  struct TStep {
    std::function<bool()> when;
    std::function<void()> act;
  };

  // Runs the program (on the English interface when englishInterface is set) through the
  // steps, one act at a time, and gives its exit status. Each act runs from the event loop after
  // the step that found it due (Later), so that a modal window it opens runs there and the next
  // step acts inside that window; an act that waits for its effects serves events meanwhile.
  // onTick runs every 20 ms, acting or not. A step that does not come within 20 s fails the test
  // and ends the program.
  int RunProgram(const std::vector<TStep>& steps, const std::function<void()>& onTick = {}) {
    RunTool(QStringLiteral("xdotool"), {"mousemove", "0", "0"});  // the pointer calls up no hints
    next = 0;
    bool acting = false;
    TRunActs acts;
    acts_ = &acts;
    TProgramOptions options;
    options.mainForm.programFolder = ZABKO_DATA_OUT;
    options.mainForm.launcher = [](const QString&, const QStringList&, const QString&) {
      return false;
    };
    options.mainForm.plainBox = [](const QString&) {};
    if (englishInterface)
      options.mainForm.centralHooks.makeAppType = [] {
        return std::make_unique<TEnglishInterfaceApp>();
      };
    if (!availableArea.isEmpty())
      options.mainForm.availableArea = [area = availableArea] { return area; };
    options.splashInterval = 1;
    QTimer script;
    options.started = [&](TZabkolexMainForm& window) {
      main = &window;
      sinceAct.start();
      QObject::connect(&script, &QTimer::timeout, [&] {
        if (onTick) onTick();
        if (next < steps.size() && sinceAct.elapsed() > 20000) {
          TMessageForm* box = OpenBox();
          const QWidget* active = QApplication::activeWindow();
          // Qt hands the keys that come from the X server to the window it holds the focus in.
          const QWindow* focus = QGuiApplication::focusWindow();
          ADD_FAILURE() << "step " << next << " never came; box up: "
                        << (box ? BoxText(box).toStdString() : std::string("none"))
                        << "; active window: "
                        << (active ? active->metaObject()->className() : "none")
                        << "; Qt's focus window: "
                        << (focus ? (focus->isVisible() ? "shown " : "hidden ") +
                                        std::to_string(focus->winId())
                                  : std::string("none"))
                        << " X focus "
                        << RunTool("xdotool", {"getwindowfocus"}).trimmed().toStdString() << " box "
                        << (box ? box->winId() : 0) << " main " << main->winId();
          QCoreApplication::exit(98);
          return;
        }
        if (!acting && next < steps.size() && steps[next].when()) {
          sinceAct.restart();
          auto act = steps[next++].act;
          acting = true;
          acts.Later([act, &acting] {
            Guarded(act);
            acting = false;
          });
        }
      });
      script.start(20);
    };
    const HangGuard hung(90000);
    const int status = ProgramBody({"zabkolex"}, options);
    script.stop();
    main = nullptr;
    acts_ = nullptr;
    return status;
  }

  // Queues an act of the running program (what opens a modal window, so that the next step acts
  // inside it): it runs from the event loop once the act that queued it has ended, and never
  // after the program run.
  void Later(std::function<void()> act) {
    if (acts_) acts_->Later(std::move(act));
  }

  bool englishInterface = false;
  QRect availableArea;                // the screen's own when empty
  TZabkolexMainForm* main = nullptr;  // while the program runs
  size_t next = 0;                    // the step that comes next
  QElapsedTimer sinceAct;             // since the last step acted

 private:
  TRunActs* acts_ = nullptr;  // while the program runs
};

}  // namespace zabko::test
