/*
 * Builds and places the translucent covers. Each cover is a child of the covered window, resized
 * from an event filter on that window and painted as one rectangle of its colour at LayerAlpha.
 * DimmerTarget picks the window to cover, and the CreateDimmer overloads and ShowDimmer make the
 * cover.
 */
#include "ui/alpha_blend_form.h"

#include <QEvent>
#include <QPainter>

#include "platform/gui/window_helpers.h"

namespace zabko {

TAlphaBlendForm::TAlphaBlendForm(QWidget* covered, TColor color) : QWidget(covered), color_(color) {
  setObjectName(QStringLiteral("AlphaBlendForm"));
  setGeometry(covered->rect());
  // The filter on the covered window keeps the cover the window's size after this first geometry.
  covered->installEventFilter(this);
}

void TAlphaBlendForm::SetAlpha(int percent) {
  percent = qBound(0, percent, 100);
  // An unchanged percent skips the repaint; a new cover starts at 0, so SetAlpha(0) leaves it
  // opaque.
  if (percent == alpha_) return;
  alpha_ = percent;
  update();
}

void TAlphaBlendForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QColor color = WinColor(color_);
  color.setAlpha(LayerAlpha());
  painter.fillRect(rect(), color);
}

bool TAlphaBlendForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize)
    setGeometry(parentWidget()->rect());
  // Returning false lets the resize reach the covered window as usual.
  return false;
}

QWidget* DimmerTarget(QWidget* active) {
  QWidget* covered = active ? active->window() : nullptr;
  // Climbs through owning windows until one is visible; when none is visible, or Active is null,
  // the result is null.
  while (covered && !covered->isVisible())
    covered = covered->parentWidget() ? covered->parentWidget()->window() : nullptr;
  return covered;
}

TAlphaBlendForm* CreateDimmer(TColor color, int alphaPercent, bool show) {
  return CreateDimmer(color, alphaPercent, show, DimmerTarget(FindActiveForm()));
}

TAlphaBlendForm* CreateDimmer(TColor color, int alphaPercent, bool show, QWidget* covered) {
  if (!covered) return nullptr;
  TAlphaBlendForm* cover = nullptr;
  // A box shows without a cover rather than not at all: a failure here is not reported.
  try {
    cover = new TAlphaBlendForm(covered, color);
    cover->SetAlpha(alphaPercent);
    if (show && covered->isVisible()) {
      cover->raise();
      cover->show();
    }
  } catch (...) {
    // The cover is a child of Covered, so deleting it also takes it off the window.
    delete cover;
    return nullptr;
  }
  return cover;
}

TAlphaBlendForm* ShowDimmer(int alphaPercent, bool show) {
  return CreateDimmer(kDimmerGrey, alphaPercent, show);
}

}  // namespace zabko
