// The main window's end: the moves of its life cycle (EnterPhase), the three ways to end (the
// learner's close, the start-up's close without the question, the end by a signal), the
// question and the shut-down steps, and the boxes that keep a signal's end quiet.
#include "learn/main/zabkolex_main_form_shutdown.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>

#include "core/exception_log.h"
#include "core/zabkolex_strings.h"
#include "learn/main/zabkolex_main_form.h"
#include "net/answer_holder.h"
#include "net/win_http.h"
#include "net/zabkolex_client.h"
#include "net/zabkolex_flow.h"
#include "platform/exception.h"
#include "platform/exception_handler.h"
#include "ui/flow_windows.h"
#include "ui/modal_form.h"

namespace zabko {

namespace {

// The progress window's steps for the log-off at exit: the one request.
constexpr int kLogOffSteps = 1;

}  // namespace

void TQuietMessages::ShowMessageWithLinks(const QString& caption, const QString& text,
                                          const QStringList& links) {
  if (quiet_()) {
    LogLine("No box while the program ends: " + caption.toUtf8() + " / " + text.left(80).toUtf8());
    return;
  }
  boxes_.ShowMessageWithLinks(caption, text, links);
}

bool TQuietMessages::AskYesNo(const QString& caption, const QString& text, int flags) {
  if (quiet_()) return false;
  return boxes_.AskYesNo(caption, text, flags);
}

// The end.

void TZabkolexMainForm::closeEvent(QCloseEvent* event) {
  // The window manager's close is the learner's Close; the window goes when Close says so.
  event->ignore();
  Guarded([this] { Close(); });
}

void TZabkolexMainForm::EnterPhase(TPhase next) {
  if (next <= TPhase::Running) {
    if (phase_ == TPhase::Asking && next == startPhase_) {
      // The learner answered no: the close is over, and the program goes on where it was.
      phase_ = next;
      return;
    }
    // The start-up only goes forward. A phase it enters during a close (a splash step that
    // the close met) is recorded; the close goes on.
    Q_ASSERT(next > startPhase_);
    startPhase_ = next;
    if (!Closing()) phase_ = next;
    // From the log-on on, the answers go to the learner's file every minute.
    if (next == TPhase::LoggedOn) saverTimer_->start();
    return;
  }
  switch (next) {
    case TPhase::Asking: Q_ASSERT(!Closing()); break;
    case TPhase::ShuttingDown: Q_ASSERT(phase_ <= TPhase::Asking); break;
    default:
      // Ended: from any phase, Ended itself included (Terminate during a close, or a close
      // that ends after a Terminate during its steps).
      break;
  }
  phase_ = next;
  if (next != TPhase::Ended) return;
  if (saverTimer_) saverTimer_->stop();
  if (answersSaveTimer_) answersSaveTimer_->stop();
  hide();
  // Whatever runs on while the event loops end sends nothing more.
  if (channel_) channel_->CloseChannel();
  exitStatus_ = exitMode_ == TExitMode::StartFailed ? 1 : 0;
  QCoreApplication::exit(exitStatus_);
}

bool TZabkolexMainForm::Close() {
  if (Closing()) return false;
  return StartClose();
}

void TZabkolexMainForm::CloseWithoutQuestion(TExitMode mode) {
  Q_ASSERT(mode != TExitMode::Normal);
  exitMode_ = mode;
  Close();
}

void TZabkolexMainForm::EndBySignal() {
  signalEnd_ = true;
  if (Closing()) {
    // The close under way ends as a signal's: its open question is answered yes, and the steps
    // still to come get the signal's time.
    if (phase_ == TPhase::Asking) flowWindows_->Messages().SetModalResult(mrOk);
    if (channel_) channel_->SetDeadlineOnce(kSignalStepMs);
    return;
  }
  StartClose();
}

bool TZabkolexMainForm::StartClose() {
  if (channel_ && channel_->InRequest()) {
    // The steps would run inside the pending request and send its answers again: the close
    // waits until the request has returned.
    closeHeld_ = true;
    // After a signal, that request and the uploads of the shut-down share the upload's time.
    if (signalEnd_) channel_->SetDeadlineOnce(kSignalStepMs);
    return false;
  }
  if (!FormCloseQuery(!signalEnd_)) return false;
  EnterPhase(TPhase::Ended);
  return true;
}

void TZabkolexMainForm::RunHeldClose() {
  if (!closeHeld_ || Closing() || !channel_ || channel_->InRequest()) return;
  closeHeld_ = false;
  StartClose();
}

bool TZabkolexMainForm::FormCloseQuery(bool ask) {
  if (exitMode_ == TExitMode::Normal && ask) {
    EnterPhase(TPhase::Asking);
    bool yes = false;
    try {
      yes = flowWindows_->Messages().AskYesNo(Text("CaptionExitForm"), Text("DoYouWantToExit"),
                                              kButtonYes | kButtonNo);
    } catch (...) {
      // A question that raises leaves the close under way, without its steps.
      if (phase_ == TPhase::Asking) EnterPhase(TPhase::ShuttingDown);
      throw;
    }
    // Terminate ended the program while the question was open.
    if (phase_ == TPhase::Ended) return false;
    // A signal while the question was open ends the program whatever the answer.
    if (!yes && !signalEnd_) {
      EnterPhase(startPhase_);
      return false;
    }
  }
  EnterPhase(TPhase::ShuttingDown);
  if (exitMode_ == TExitMode::StartFailed) return true;
  // The answers go to their file before and after the steps, whatever these raise, but only
  // once a log-on has taken the user's own file: before that a save would overwrite answers
  // that an earlier run could not upload.
  SaveAnswersOnceLoggedOn();
  try {
    ShutDownSteps();
  } catch (...) {
    RecordCaughtException(std::current_exception());
    LogLine(("A shut-down step failed: " + ExceptionMessage(std::current_exception())).toUtf8());
  }
  if (channel_) channel_->ClearDeadline();
  SaveAnswersOnceLoggedOn();
  return true;
}

void TZabkolexMainForm::ShutDownSteps() {
  if (isVisible() && !InFirstShowing()) {
    try {
      hide();
    } catch (...) {
      RecordCaughtException(std::current_exception());
    }
  }
  // After a signal, the uploads together (from the signal on) and then the log-off get a few
  // seconds each, and the exit page, meant for a learner who closes the program, does not open.
  if (signalEnd_ && channel_) channel_->SetDeadlineOnce(kSignalStepMs);
  // Esc or the window manager's close on the progress window of the uploads or the log-off ends
  // them: the answers stay in their file, and nothing more is sent.
  const TWayOutScope wayOut(*this, true);
  static_cast<void>(LeaveView(true));  // forced: never refused
  // Once the upload's time is up, or the learner ended it, a second try could not send anything.
  if (!(signalEnd_ && channel_ && channel_->TimeIsUp()) && !wayOutTaken_)
    flow_->UploadAnswersWithProgress();
  if (signalEnd_ && channel_) channel_->SetDeadline(kSignalStepMs);
  // The log-off runs in the progress window, where the learner can see it and end it.
  if (central_->Client().IsLoggedOn() && !wayOutTaken_) {
    flowWindows_->Progress().RunJob(kLogOffSteps, Text("UpdateInfoAtServer"), [this](IProgress&) {
      try {
        flow_->LogOffAtExit();
      } catch (...) {
        RecordCaughtException(std::current_exception());
        LogLine(("The log-off failed: " + ExceptionMessage(std::current_exception())).toUtf8());
      }
    });
  }
  if (!signalEnd_) flow_->OpenExitPage();
}

void TZabkolexMainForm::SaveAnswersOnceLoggedOn() {
  // A save that fails is told once and tried again at the next one; the answers stay queued.
  if (LoggedOn()) flow_->SaveAnswers(GetAnswersFileName());
}

void TZabkolexMainForm::ScheduleAnswersSave() {
  if (LoggedOn() && !Closing() && answersSaveTimer_ && !answersSaveTimer_->isActive())
    answersSaveTimer_->start();
}

void TZabkolexMainForm::Terminate() {
  exitMode_ = TExitMode::StartFailed;
  EnterPhase(TPhase::Ended);
}

}  // namespace zabko
