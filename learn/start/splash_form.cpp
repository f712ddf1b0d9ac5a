/*
 * Builds the splash over its background picture, with four brand logo and label pairs that start
 * hidden. Only the first logo gets a picture. On a program-requested show, TntFormShow fills the
 * texts, keeps the build and rights lines inside the form, lays out the version text, centres the
 * form and starts the load timer. Each tick of LoadTimerTimer runs one step through StepCallback.
 * After step 3 the timer stops and the result is OK, and a step that throws cancels the form and
 * rethrows. The window's close and Esc go only to WayOut.
 */
#include "learn/start/splash_form.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QTimer>

#include "core/file.h"
#include "core/zabkolex_strings.h"
#include "ui/event_guard.h"
#include "ui/form_loading.h"
#include "ui/gui_text_builder.h"
#include "ui/n_base.h"
#include "ui/tnt_label.h"
#include "ui/win_font.h"

namespace zabko {

namespace {

// Holds a brand's widget names and places: the logo's rectangle and the position of its "powered
// by" label. All four entries share the same places.
struct TBrand {
  const char* logo;
  const char* poweredBy;
  QRect logoRect;
  QPoint poweredByPos;
};

// ZabkolexLogo is this program's; the other editions' logos stay hidden.
const TBrand kBrands[] = {
    {"ZabkolexLogo", "ZabkolexPowerBy", QRect(14, 12, 48, 48), QPoint(68, 28)},
    {"QELLogo", "QELPoweredBy", QRect(14, 12, 48, 48), QPoint(68, 28)},
    {"CognivaLogo", "CognivaPoweredBy", QRect(14, 12, 48, 48), QPoint(68, 28)},
    {"KeldaraLogo", "KeldaraPoweredBy", QRect(14, 12, 48, 48), QPoint(68, 28)},
};

}  // namespace

TSplashForm::TSplashForm(TNManager* manager, const TZabkolexStrings& strings, bool hebrew,
                         QWidget* parent)
    : TModalForm(parent, QStringLiteral("SplashForm")), strings_(strings), hebrew_(hebrew) {
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setFixedSize(550, 400);
  setLayoutDirection(Qt::RightToLeft);
  setFont(WinFont(QStringLiteral("Arial"), 0, -15));

  TFormLoading loading(this);
  splashBkg_ = new TNStatic(this, QStringLiteral("SplashBkg"));
  splashBkg_->setGeometry(0, 0, 550, 400);
  splashBkg_->SetManager(manager);
  splashBkg_->SetBackgroundName(QStringLiteral("Splash.bmp"));

  loadLbl_ = new TTntLabel(splashBkg_, QStringLiteral("LoadLbl"));
  loadLbl_->SetAutoSize(false);
  loadLbl_->setGeometry(56, 278, 248, 17);
  label3_ = new TTntLabel(splashBkg_, QStringLiteral("Label3"));
  label3_->move(420, 373);
  buildNumberLbl_ = new TTntLabel(splashBkg_, QStringLiteral("BuildNumberLbl"));
  buildNumberLbl_->setFont(WinFont(QStringLiteral("Arial"), 0, -13));
  buildNumberLbl_->move(521, 373);

  for (const TBrand& brand : kBrands) {
    auto* logo = new TNStatic(splashBkg_, QString::fromLatin1(brand.logo));
    logo->setGeometry(brand.logoRect);
    logo->SetManager(manager);
    logo->SetColor(clNone);
    logo->setCursor(Qt::PointingHandCursor);
    logo->hide();
    // A click and a double click on any logo both run QELLogoClick, which opens the homepage.
    connect(logo, &TNBase::OnClick, this, &TSplashForm::QELLogoClick);
    connect(logo, &TNBase::OnDblClick, this, &TSplashForm::QELLogoClick);
    logos_ << logo;
    auto* label = new TTntLabel(splashBkg_, QString::fromLatin1(brand.poweredBy));
    label->move(brand.poweredByPos);
    label->hide();
    poweredBy_ << label;
  }
  // Only the first logo gets a picture. The others stay empty and hidden.
  logos_[0]->SetBackgroundName(QStringLiteral("Splash\\ZabkolexLogo.bmp"));
  loading.Finish();

  loadTimer_ = new QTimer(this);
  loadTimer_->setObjectName(QStringLiteral("LoadTimer"));
  // The timer ticks every kLoadInterval ms (1000), so there is about a second between steps.
  loadTimer_->setInterval(kLoadInterval);
  connect(loadTimer_, &QTimer::timeout, this, [this] { Guarded([this] { LoadTimerTimer(); }); });
}

void TSplashForm::showEvent(QShowEvent* event) {
  TModalForm::showEvent(event);
  if (!event->spontaneous()) Guarded([this] { TntFormShow(); });
}

void TSplashForm::closeEvent(QCloseEvent* event) {
  // The close is always refused. It does anything only through WayOut.
  event->ignore();
  if (WayOut) Guarded(WayOut);
}

void TSplashForm::keyPressEvent(QKeyEvent* event) {
  // The form's usual key handling runs only when EscapeToWayOut does not take the key.
  if (!EscapeToWayOut(event, WayOut)) TModalForm::keyPressEvent(event);
}

void TSplashForm::TntFormShow() {
  // A HomepageURL of a single space means there is no homepage. The logos then show the arrow
  // cursor, and QELLogoClick opens nothing.
  const bool noHomepage = strings_.GetString(QStringLiteral("HomepageURL")) == QStringLiteral(" ");
  if (noHomepage) {
    for (TNStatic* logo : logos_) logo->setCursor(Qt::ArrowCursor);
  }
  loadLbl_->SetCaption(strings_.GetString(QStringLiteral("SplashLoadLine1")));
  label3_->SetCaption(strings_.GetString(QStringLiteral("SplashAllRights")));
  // With kBuildNumber 204 the caption reads "[build 204p]".
  buildNumberLbl_->SetCaption(QStringLiteral("[build %1p]").arg(kBuildNumber));
  // The build line ends at the form's edge, whatever the font makes of it.
  buildNumberLbl_->move(qMin(buildNumberLbl_->x(), width() - buildNumberLbl_->width() - 4),
                        buildNumberLbl_->y());
  // The rights line ends at least 8 px before the build line. With a width of 100 and the build
  // line at 466, x becomes min(420, 358) = 358.
  label3_->move(qMin(label3_->x(), buildNumberLbl_->x() - label3_->width() - 8), label3_->y());
  BuildText();
  // The form is centred only after the layout above, so its final size is used.
  CenterOnScreen();
  loadTimer_->start();
}

void TSplashForm::BuildText() {
  TGUITextBuilder builder;
  builder.RightToLeft = hebrew_;
  builder.ParseRun(strings_.GetString(QStringLiteral("SplashTextVersion")) +
                   strings_.GetString(QStringLiteral("VersionNumber")) +
                   strings_.GetString(QStringLiteral("VersionType")));
  builder.ParseRun(QStringLiteral("\\n"));
  builder.ParseRun(strings_.GetString(QStringLiteral("SplashTextOneLiner")));
  builder.Parse(QStringLiteral("\\n~\\n~\\n~\\n~\\n~\\n"));
  builder.Parse(strings_.GetString(QStringLiteral("SplashTextBoldLiner")));
  builder.LayoutInRect(splashBkg_, {50, 103, 507, 600});
  poweredBy_[0]->SetCaption(strings_.GetString(QStringLiteral("PoweredByLine")));
}

void TSplashForm::LoadTimerTimer() {
  // A tick that comes while a step's callback lets events run does nothing.
  if (step_ == lastHandled_) return;
  lastHandled_ = step_;
  static const char* const kLines[] = {"SplashLoadLine2", "SplashLoadLine5", "SplashLoadLine3",
                                       "SplashLoadLine4"};
  // Steps 0 to 3 show Line2, Line5, Line3 and Line4, in that order.
  if (step_ >= 0 && step_ < 4)
    loadLbl_->SetCaption(strings_.GetString(QString::fromLatin1(kLines[step_])));
  if (StepCallback) {
    try {
      StepCallback(step_);
    } catch (...) {
      // The step is handled and never counted: the splash closes and the start-up ends.
      loadTimer_->stop();
      SetModalResult(mrCancel);
      throw;
    }
  }
  ++step_;
  // Step 3 is the last. Once step_ reaches 4, the timer stops and the form closes with OK.
  if (step_ == 4) {
    loadTimer_->stop();
    SetModalResult(mrOk);
  }
}

// Only the first brand is shown here. The other pairs stay hidden.
void TSplashForm::ShowPoweredBy() {
  logos_[0]->show();
  poweredBy_[0]->SetCaption(strings_.GetString(QStringLiteral("PoweredByLine")));
  poweredBy_[0]->show();
}

void TSplashForm::ApplyLeftToRight() {
  setLayoutDirection(Qt::LeftToRight);
  // Left to right, the loading line is right-aligned inside its fixed 248-wide box.
  loadLbl_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TSplashForm::QELLogoClick() {
  const QString url = strings_.GetString(QStringLiteral("HomepageURL"));
  if (url != QStringLiteral(" ")) TFile::ShellOpen(url);
}

QList<QWidget*> TSplashForm::BrandControls() const {
  QList<QWidget*> controls;
  // The list interleaves each logo with its label (logo0, label0, logo1, ...), so four brands give
  // eight controls.
  for (int i = 0; i < logos_.size(); ++i) controls << logos_[i] << poweredBy_[i];
  return controls;
}

}  // namespace zabko
