/*
 * RunJob resets the run's flags and enters ShowModal. The first showEvent starts the one-shot
 * timer, and StartTimerTimer runs the job, catching its exception into error_. Finish fills the
 * bar, sets mrOk and hides the window. After ShowModal returns, RunJob hands any stored error to
 * HandleException and reports completed_.
 */
#include "ui/progress_runner_form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QThread>
#include <QTimer>

#include "ui/event_guard.h"

namespace zabko {

TProgressRunnerForm::TProgressRunnerForm(QWidget* parent, const QString& name,
                                         const QString& timerName, int startDelayMs)
    : TModalForm(parent, name) {
  startTimer_ = new QTimer(this);
  startTimer_->setObjectName(timerName);
  startTimer_->setInterval(startDelayMs);
  connect(startTimer_, &QTimer::timeout, this, [this] { Guarded([this] { StartTimerTimer(); }); });
}

bool TProgressRunnerForm::RunJob(int steps, const QString& caption, const TJob& job) {
  if (running_) {
    SetCaption(caption);
    // A nested run reuses the running window and does not reset the bar.
    return Guarded([&] { job(*this); });
  }
  started_ = false;
  failed_ = false;
  completed_ = false;
  wayOutTaken_ = false;
  error_ = nullptr;
  // A negative count becomes 0: -3 gives range 0..0.
  Bar()->setRange(0, qMax(steps, 0));
  Bar()->setValue(0);
  SetCaption(caption);
  job_ = job;
  running_ = true;
  PlaceWindow();
  try {
    ShowModal();
  } catch (...) {
    running_ = false;
    startTimer_->stop();
    job_ = nullptr;
    HandleException(std::current_exception());
    return false;
  }
  running_ = false;
  // The loop can end before the timer fired (the application quit): the job never ran.
  startTimer_->stop();
  job_ = nullptr;
  // Taking error_ out clears it, so the error is handled only once.
  if (std::exception_ptr error = std::exchange(error_, nullptr)) HandleException(error);
  return completed_;
}

void TProgressRunnerForm::Step() {
  QProgressBar* bar = Bar();
  // The value is capped at the maximum, so extra Step calls only process events.
  if (bar->value() < bar->maximum()) bar->setValue(bar->value() + 1);
  ProcessMessages();
}

void TProgressRunnerForm::SetCaption(const QString& caption) {
  ShowText(caption);
}

void TProgressRunnerForm::ProcessMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TProgressRunnerForm::HideForMessage() {
  // Only the outermost hide records visibility. With two nested boxes the depth goes 1, 2, 1, 0,
  // and the window is shown only on the last restore.
  if (messageDepth_++ == 0) visibleBeforeMessage_ = isVisible();
  hide();
}

void TProgressRunnerForm::RestoreAfterMessage() {
  // A restore without its hide changes nothing.
  if (messageDepth_ == 0 || --messageDepth_ > 0) return;
  if (visibleBeforeMessage_) show();
}

void TProgressRunnerForm::showEvent(QShowEvent* event) {
  TModalForm::showEvent(event);
  Guarded([this] { FormShow(); });
}

bool TProgressRunnerForm::TakeWayOut() {
  if (!running_ || wayOutTaken_ || !WayOut) return false;
  wayOutTaken_ = true;
  // A local copy keeps the call valid even if WayOut is reassigned inside it.
  const std::function<void()> wayOut = WayOut;
  wayOut();
  return true;
}

void TProgressRunnerForm::closeEvent(QCloseEvent* event) {
  // The window closes when the job has ended; a way out makes it end soon.
  if (running_) {
    event->ignore();
    Guarded([this] { TakeWayOut(); });
    return;
  }
  TModalForm::closeEvent(event);
}

void TProgressRunnerForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && running_) {
    event->accept();
    Guarded([this] { TakeWayOut(); });
    return;
  }
  TModalForm::keyPressEvent(event);
}

void TProgressRunnerForm::FormShow() {
  // A message restore shows the window again, and started_ keeps that show from starting the job a
  // second time.
  if (!running_ || started_) return;
  started_ = true;
  startTimer_->start();
}

void TProgressRunnerForm::StartTimerTimer() {
  startTimer_->stop();
  if (!job_) return;
  failed_ = false;
  // The job runs from a local copy of job_.
  const TJob job = job_;
  try {
    job(*this);
    completed_ = true;
  } catch (...) {
    failed_ = true;
    error_ = std::current_exception();
  }
  Finish();
}

void TProgressRunnerForm::Finish() {
  if (!failed_) {
    QProgressBar* bar = Bar();
    const int limit = MaxFillSteps();
    // With maximum 100 and value 60, 40 steps of 10 ms fill the bar in about 400 ms.
    for (int filled = 0; bar->value() < bar->maximum() && (limit == 0 || filled < limit);
         ++filled) {
      Step();
      QThread::msleep(kFillStepMs);
    }
  }
  SetModalResult(mrOk);
  hide();
  ProcessMessages();
}

}  // namespace zabko
