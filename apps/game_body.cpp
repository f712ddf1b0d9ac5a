#include "apps/game_body.h"

#include <QApplication>
#include <QPointer>
#include <cstdio>
#include <memory>
#include <optional>

#include "apps/end_signals.h"
#include "apps/program_icon.h"
#include "game/play/game_utils.h"
#include "platform/exception.h"
#include "platform/exception_handler.h"
#include "platform/gui/window_helpers.h"
#include "platform/single_instance.h"
#include "ui/qt_translations.h"

namespace zabko {

namespace {

// The main window's message box where tests set one, else the game's plain box.
void ShowError(const TGameBodyOptions& options, const QString& text) {
  if (options.mainForm.showMessage) {
    options.mainForm.showMessage(text);
  } else {
    PlainBox(nullptr, text, QMessageBox::Ok);
  }
}

}  // namespace

int GameBody(const QStringList& arguments, TGameBodyOptions options) {
  QApplication::setLayoutDirection(Qt::RightToLeft);
  // The game speaks Hebrew only: Qt's own buttons too, from its very first box.
  const TQtTranslations qtTexts(QtInterfaceLanguage(true));
  qApp->setQuitOnLastWindowClosed(false);
  SetProgramIcon();

  TSingleInstance instance(options.instanceName);
  switch (instance.Start()) {
    case TSingleInstance::TResult::Running: return 0;
    case TSingleInstance::TResult::Failed:
      // A lock that cannot be made is not another instance: say why the game does not start.
      std::fprintf(stderr, "%s\n", qPrintable(instance.Error()));
      ShowError(options, instance.Error());
      return 1;
    case TSingleInstance::TResult::First: break;
  }
  QCoreApplication::setApplicationName(QStringLiteral("Tindrel"));

  std::unique_ptr<TZabkoGameMainForm> mainForm;
  std::unique_ptr<TActionForm> actionForm;
  std::optional<QString> startError;
  try {
    options.mainForm.arguments = arguments;
    mainForm = std::make_unique<TZabkoGameMainForm>(options.mainForm);
    if (mainForm->Ended()) return 0;
    actionForm = std::make_unique<TActionForm>(*mainForm, std::move(options.actionForm));
    mainForm->CreateDialogs();
  } catch (...) {
    startError = ExceptionMessage(std::current_exception());
  }
  if (startError) {
    // Whatever fails at the start (no word databases yet, a damaged "Graphics.dat", memory) is
    // told in a box, and then the game ends. The box comes first: the main window's end tells
    // every event loop to stop, the box's too, which would then return before it is seen.
    actionForm.reset();
    std::fprintf(stderr, "%s\n", qPrintable(*startError));
    ShowError(options, *startError);
    if (mainForm) mainForm->QuitNow();
    return 1;
  }

  TZabkoGameMainForm* window = mainForm.get();
  instance.OnRaise = [window] { BringProgramForward(window); };
  // SIGTERM and SIGINT end the game as closing its window does, without its question; the
  // handlers stay until the window, which logs off as it goes, is gone.
  const QPointer<TZabkoGameMainForm> signalled(window);
  TEndSignals endSignals([signalled] {
    if (signalled) signalled->EndBySignal();
  });
  if (options.started) options.started(*window);
  window->show();
  // The event loop's status: 0 after the game's own end (a signal's too), 1 after a failed
  // connection or download.
  int status = 0;
  if (!window->Ended()) status = QApplication::exec();
  // The play screen goes first: it unhooks itself from the main window.
  actionForm.reset();
  mainForm.reset();
  return status;
}

}  // namespace zabko
