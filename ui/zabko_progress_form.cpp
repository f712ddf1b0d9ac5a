/*
 * Builds the fixed-size, stay-on-top progress window: a managed background with the skin's image,
 * a plain-text caption label and a busy progress bar on top. The window is laid out right to left
 * with a right-to-left title by default, and ApplyLeftToRight switches both.
 */
#include "ui/zabko_progress_form.h"

#include <QProgressBar>

#include "ui/form_loading.h"
#include "ui/n_base.h"
#include "ui/tnt_label.h"
#include "ui/win_font.h"

namespace zabko {

TZabkoProgressForm::TZabkoProgressForm(TNManager* manager, QWidget* parent)
    : TProgressRunnerForm(parent, QStringLiteral("ZabkoProgressForm"), QStringLiteral("TimerStart"),
                          kStartDelayMs) {
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setFixedSize(471, 99);
  setLayoutDirection(Qt::RightToLeft);
  // Size 0 leaves the size alone, and height -15 gives 15-pixel characters.
  setFont(WinFont(QStringLiteral("Arial"), 0, -15));
  setWindowTitle(QString::fromUtf8("אנא המתן..."));

  TFormLoading loading(this);
  bkg_ = new TNStatic(this, QStringLiteral("Bkg"));
  bkg_->setGeometry(0, 0, 471, 99);
  bkg_->SetManager(manager);
  bkg_->SetBackgroundName(QStringLiteral("Progress\\Bkg.bmp"));

  mainLbl_ = new TTntLabel(bkg_, QStringLiteral("MainLbl"));
  mainLbl_->SetAutoSize(false);
  // With AutoSize off, the label keeps its 409 px width whatever the caption.
  mainLbl_->setGeometry(31, 24, 409, 17);
  mainLbl_->SetTransparent(true);

  progress_ = new QProgressBar(bkg_);
  progress_->setObjectName(QStringLiteral("Progress"));
  progress_->setGeometry(31, 64, 409, 16);
  progress_->setTextVisible(false);
  // A 0 to 0 range makes the bar Qt's busy indicator, with no value.
  progress_->setRange(0, 0);
  loading.Finish();
}

void TZabkoProgressForm::ShowText(const QString& text) {
  mainLbl_->SetCaption(text);
}

void TZabkoProgressForm::ApplyLeftToRight() {
  setWindowTitle(QStringLiteral("Please wait..."));
  setLayoutDirection(Qt::LeftToRight);
}

}  // namespace zabko
