/*
 * Builds the game's progress dialog on top of TProgressRunnerForm: it supplies the bar, the text
 * label and the window's placement. It also keeps one instance for the whole program. Run turns
 * the runner's completion flag into a modal result.
 */
#include "game/progress_form.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProgressBar>

#include "platform/gui/window_helpers.h"
#include "ui/tnt_label.h"
#include "ui/win_font.h"

namespace zabko {

TProgressForm::TProgressForm(QWidget* parent)
    : TProgressRunnerForm(parent, QStringLiteral("ProgressForm"), QStringLiteral("Timer"),
                          kStartDelayMs) {
  setFixedSize(380, 84);
  setLayoutDirection(Qt::RightToLeft);
  setFont(WinFont(QStringLiteral("Arial"), 10));
  setWindowTitle(QString::fromUtf8("אנא המתן..."));

  infoLbl_ = new TTntLabel(this, QStringLiteral("InfoLbl"));
  infoLbl_->SetAutoSize(false);
  infoLbl_->setGeometry(16, 14, 348, 20);

  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("Progress"));
  progress_->setGeometry(16, 46, 348, 18);
  progress_->setTextVisible(false);
  // A 0-0 range makes QProgressBar show a busy indicator.
  progress_->setRange(0, 0);
}

int TProgressForm::Run(int steps, const QString& text, const TProgressJob& job) {
  // The job receives this form rather than the runner's IProgress, so a TProgressJob can reach the
  // form's own members.
  const bool completed = RunJob(steps, text, [this, &job](IProgress&) { job(*this); });
  return completed ? mrOk : mrCancel;
}

void TProgressForm::ShowText(const QString& text) {
  infoLbl_->SetCaption(text);
}

void TProgressForm::PlaceWindow() {
  QWidget* owner = FindActiveForm();
  // Centring on itself, on nothing or on a hidden window would misplace it, so the screen is used
  // instead.
  if (owner == this || !owner || !owner->isVisible()) {
    CenterOnScreen();
    return;
  }
  const QRect area = owner->frameGeometry();
  // An 800 x 600 owner at (100, 50) puts the 380 x 84 dialog at (310, 308).
  move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

namespace {

QPointer<TProgressForm> g_progressForm;

// Windows that outlive the application object would be freed without it.
void FreeProgressForm() {
  delete g_progressForm.data();
}

}  // namespace

TProgressForm* GetProgressForm() {
  // The QPointer turns null if the form is deleted, so a later call makes a new form and registers
  // the routine again.
  if (!g_progressForm) {
    g_progressForm = new TProgressForm();
    qAddPostRoutine(FreeProgressForm);
  }
  return g_progressForm;
}

}  // namespace zabko
