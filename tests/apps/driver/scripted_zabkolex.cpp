// The learning program as the zabkolex executable runs it, with a learner's script on top, for
// tests that must run it as a process of its own (signals, a kill): it logs on with the stored
// name and password, answers every box with its default button and writes the box's text to
// stdout (one output line a box: its lines joined by line breaks written as "\n", a backslash
// as "\\"), and once the start-up is complete adds the answers the command line asks for
// ("--answers N": N right answers, answer i carrying a detail packet that holds i) a second
// after the last box, and writes "added N". Then it waits, as a learner who left it open. It
// writes "signal taken" for each SIGTERM or SIGINT as its event loop takes it.
// "--program-folder DIR" runs it over another program folder (where "Data.res" is looked for).
// Before all that it writes the window system it runs on ("platform: xcb") and the
// QT_QPA_PLATFORM that programs it starts inherit ("passed on: (none)" where there is none).
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "apps/program_body.h"
#include "apps/window_system.h"
#include "learn/start/login.h"
#include "net/answer_holder.h"
#include "ui/flow_windows.h"
#include "ui/tnt_label.h"

namespace {

void Say(const QString& line) {
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

// The window system the program runs on, and the platform that programs it starts inherit.
void SayPlatform() {
  Say("platform: " + QGuiApplication::platformName());
  Say("passed on: " + qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("(none)")));
}

// The text of the box as it shows it, its lines joined by line breaks. The layouter makes a
// label for each run it places, line by line in reading order, and drops the blank where it
// wraps a line. A label that starts below the line so far begins the next line (a bold run
// stands a pixel lower than the plain runs beside it).
QString BoxText(zabko::TMessageForm& box) {
  QString text;
  int lineBottom = 0;
  bool first = true;
  for (zabko::TTntLabel* label : box.findChildren<zabko::TTntLabel*>()) {
    if (!first && label->y() >= lineBottom - 1) {
      text += u'\n';
      lineBottom = 0;
    }
    text += label->Caption();
    lineBottom = std::max(lineBottom, label->y() + label->height());
    first = false;
  }
  return text;
}

// A text on one output line: line breaks as "\n", backslashes as "\\".
QString OneLine(QString text) {
  return text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n"));
}

}  // namespace

int main(int argc, char** argv) {
  zabko::TWindowSystemArguments commandLine(argc, argv);
  QApplication application(commandLine.Count(), commandLine.Values());
  SayPlatform();
  const QStringList arguments = QApplication::arguments();
  const qsizetype at = arguments.indexOf(QStringLiteral("--answers"));
  const int answers = at >= 0 && at + 1 < arguments.size() ? arguments[at + 1].toInt() : 0;

  const qsizetype folderAt = arguments.indexOf(QStringLiteral("--program-folder"));

  zabko::TProgramOptions options;
  options.mainForm.programFolder = folderAt >= 0 && folderAt + 1 < arguments.size()
                                       ? arguments[folderAt + 1]
                                       : QStringLiteral(ZABKO_DATA_OUT);
  options.mainForm.screenSize = [] { return QSize(1280, 1024); };
  options.mainForm.launcher = [](const QString&, const QStringList&, const QString&) {
    return false;
  };
  options.mainForm.plainBox = [](const QString& text) { Say("plain box: " + OneLine(text)); };
  options.splashInterval = 1;
  options.endSignalTaken = [] { Say("signal taken"); };
  QTimer script;
  bool entered = false, added = false;
  QElapsedTimer quiet;
  quiet.start();
  options.started = [&](zabko::TZabkolexMainForm& window) {
    QObject::connect(&script, &QTimer::timeout, [&, window = &window] {
      zabko::TLogin* login = window->Login();
      if (!entered && login && login->InModalLoop() && login->isVisible() && !login->Busy()) {
        entered = true;
        QTimer::singleShot(0, login, [login] { login->EnterBtnClick(); });
        return;
      }
      zabko::TMessageForm& box = window->FlowWindows().Messages();
      if (box.InModalLoop() && box.isVisible()) {
        Say("box: " + OneLine(BoxText(box)));
        box.SetModalResult(zabko::mrOk);
        return;
      }
      // The answers come once the start-up and its boxes are over: a second without a box.
      if (!window->StartupComplete() || QApplication::activeModalWidget()) {
        quiet.restart();
        return;
      }
      if (!added && quiet.elapsed() >= 1000) {
        added = true;
        zabko::TWordList& words = window->CurrentLanguagePack()->WordList();
        for (int i = 0; i < answers; ++i) {
          zabko::TDataPacket detail;
          detail.AddInteger(i);
          window->AddAnswer(words.GetWord(i % words.Count())->Id, zabko::kAnswerRight, &detail);
        }
        Say(QStringLiteral("added %1").arg(answers));
      }
    });
    script.start(5);
  };
  return zabko::ProgramBody(arguments, options);
}
