#include "apps/program_body.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "apps/end_signals.h"
#include "apps/program_icon.h"
#include "core/exception_log.h"
#include "learn/start/extra_info_form.h"
#include "learn/start/help_form.h"
#include "learn/start/splash_form.h"
#include "learn/start/welcom_form.h"
#include "net/zabkolex_central.h"
#include "platform/exception.h"
#include "platform/exception_handler.h"
#include "platform/gui/window_helpers.h"
#include "platform/single_instance.h"
#include "ui/flow_windows.h"
#include "ui/qt_translations.h"

namespace zabko {

void ParseSwitches(const QStringList& arguments) {
  try {
    bool log = false;
    for (int i = 1; i < arguments.size(); ++i) {
      if (arguments[i].compare(QStringLiteral("Log"), Qt::CaseInsensitive) == 0) log = true;
    }
    if (log) InstallDevLog(arguments);
    for (int i = 1; i < arguments.size(); ++i) {
      if (arguments[i].compare(QStringLiteral("Trace"), Qt::CaseInsensitive) == 0) {
        SetTraceLevel(1);
        LogLine("Trace level");
      }
    }
  } catch (...) {
    // The program goes on without a log.
  }
}

namespace {

int RunProgram(const QStringList& arguments, TProgramOptions& options) {
  ParseSwitches(arguments);
  qApp->setQuitOnLastWindowClosed(false);
  SetProgramIcon();

  TSingleInstance instance(options.instanceName);
  switch (instance.Start()) {
    case TSingleInstance::TResult::Running: return 0;
    case TSingleInstance::TResult::Failed:
      std::fprintf(stderr, "%s\n", qPrintable(instance.Error()));
      return 1;
    case TSingleInstance::TResult::First: break;
  }

  // The forms in their order; the main window made the log-on dialog and the flow's windows.
  auto mainForm = std::make_unique<TZabkolexMainForm>(options.mainForm);
  if (mainForm->Closing()) return mainForm->ExitStatus();
  TZabkolexCentral& central = mainForm->AppCentral();
  // Qt's own buttons, print and file dialogs in the interface language.
  const TQtTranslations qtTexts(QtInterfaceLanguage(central.IsHebrewInterface()));
  TNManager* manager = mainForm->Manager();
  std::unique_ptr<TWelcomForm> welcome;
  std::unique_ptr<THelpForm> help;
  std::unique_ptr<TSplashForm> splash;
  std::unique_ptr<TExtraInfoForm> extraInfo;
  try {
    welcome = std::make_unique<TWelcomForm>(manager, central.Strings());
    help = std::make_unique<THelpForm>();
    help->HelpFolder = options.mainForm.programFolder;
    splash = std::make_unique<TSplashForm>(manager, central.Strings(), central.IsHebrewInterface(),
                                           mainForm.get());
    if (options.splashInterval > 0) splash->LoadTimer()->setInterval(options.splashInterval);
    extraInfo = std::make_unique<TExtraInfoForm>(mainForm.get());
  } catch (const Exception& e) {
    // These forms fail only where the skin lacks their pictures.
    mainForm->FailBeforeFrames(mainForm->ResourceFailureText(e.Message()));
    return mainForm->ExitStatus();
  }
  mainForm->SetForms(welcome.get(), help.get(), splash.get(), extraInfo.get());

  TZabkolexMainForm* window = mainForm.get();
  instance.OnRaise = [window] { BringProgramForward(window); };
  TEndSignals endSignals([window, taken = options.endSignalTaken] {
    if (taken) taken();
    window->EndBySignal();
  });
  if (options.started) options.started(*window);

  QTimer::singleShot(0, window, [window] { Guarded([window] { window->FormShow(); }); });
  QApplication::exec();
  const int status = window->ExitStatus();

  // The other forms go before the main window, whose central object holds their texts.
  extraInfo.reset();
  splash.reset();
  help.reset();
  welcome.reset();
  mainForm.reset();
  return status;
}

}  // namespace

int ProgramBody(const QStringList& arguments, TProgramOptions options) {
  // Whatever fails on the way is told in a plain box, and the program ends with status 1.
  try {
    return RunProgram(arguments, options);
  } catch (...) {
    const QString text = ExceptionMessage(std::current_exception());
    std::fprintf(stderr, "%s\n", qPrintable(text));
    Guarded([&] {
      if (options.mainForm.plainBox) {
        options.mainForm.plainBox(text);
      } else {
        QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), text,
                        QMessageBox::Ok);
        box.exec();
      }
    });
    return 1;
  }
}

}  // namespace zabko
