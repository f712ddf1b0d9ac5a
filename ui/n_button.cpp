/*
 * A button widget that draws itself from a sprite sheet holding three stacked rows of equal height
 * (plain, hover, down), starting at (x_, y_) of the bitmap component's picture. ReloadDrawers asks
 * the manager for one part drawer per row, UpdateState turns the hover, press, down and canBeDown
 * flags into a row, and paintEvent draws it. With size_ at 0 or below, the chosen drawer is passed
 * to TNStatic to draw; with size_ above 0, the plain drawer is drawn as a three-slice frame with a
 * caption, and row_ shifts it down.
 */
#include "ui/n_button.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace zabko {

TNButton::TNButton(QWidget* parent, const QString& name) : TNStatic(parent, name) {
  // Mouse tracking delivers move events with no button held, which is how mouseMoveEvent sets the
  // hover state.
  setMouseTracking(true);
}

void TNButton::Repaint(bool reload) {
  // While IsLoading() is true the drawers are not cut here; Loaded() cuts them once loading is
  // done.
  if (reload && !IsLoading()) ReloadDrawers();
  update();
}

void TNButton::SetBitmapComponent(TNBitmapComponent* component) {
  // The sheet and the position decide all three part drawers, so a change here cuts new ones.
  if (SetAndRepaint(this, bitmapComponent_, component)) Repaint(true);
}

void TNButton::SetX(int x) {
  if (SetAndRepaint(this, x_, x)) Repaint(true);
}

void TNButton::SetY(int y) {
  if (SetAndRepaint(this, y_, y)) Repaint(true);
}

void TNButton::SetCanBeDown(bool canBeDown) {
  if (canBeDown == canBeDown_) return;
  canBeDown_ = canBeDown;
  UpdateState();
}

void TNButton::SetClickableWhenDown(bool clickable) {
  clickableWhenDown_ = clickable;
}

void TNButton::SetSize(int size) {
  if (size == size_) return;
  size_ = size;
  // The size decides whether the state is carried by row_ or by the drawer index, so the state is
  // worked out again.
  UpdateState();
  update();
}

void TNButton::SetDeltaYPlain(int delta) {
  SetAndRepaint(this, deltaYPlain_, delta);
}
void TNButton::SetDeltaYDown(int delta) {
  SetAndRepaint(this, deltaYDown_, delta);
}
void TNButton::SetDeltaYOver(int delta) {
  SetAndRepaint(this, deltaYOver_, delta);
}
void TNButton::SetDeltaX(int delta) {
  SetAndRepaint(this, deltaX_, delta);
}

void TNButton::SetDown(bool down) {
  // There is no equality check, so every call refreshes the state and repaints.
  down_ = down;
  UpdateState();
  update();
}

void TNButton::ReloadDrawers() {
  TNManager* manager = Manager();
  // Without a manager or a sheet, the drawer indices stay as they were.
  if (!manager || !bitmapComponent_) return;
  const QString sheet = bitmapComponent_->Filename();
  const int w = width();
  const int h = height();
  // GetPartDrawer throws when the sheet is not loaded yet, which is why Loaded() loads the
  // component before calling this.
  plainDrawer_ = manager->GetPartDrawer(x_, y_, sheet, h, w);
  // The rows sit one widget height apart: with y_ = 0 and h = 20, plain starts at 0, hover at 20
  // and down at 40.
  hoverDrawer_ = manager->GetPartDrawer(x_, y_ + h, sheet, h, w);
  downDrawer_ = manager->GetPartDrawer(x_, y_ + 2 * h, sheet, h, w);
  SetDrawerIndex(plainDrawer_);
  UpdateState();
}

void TNButton::ReloadAndRepaint() {
  ReloadDrawers();
  update();
}

void TNButton::UpdateState() {
  int row = 0;
  // With canBeDown set, an unhovered button that is not down shows plain even while pressed, for
  // example after dragging off it.
  if (canBeDown_ && !hovered_ && !down_) {
    row = 0;
  } else if (pressed_ || down_) {
    row = 2;
  } else if (hovered_) {
    row = 1;
  }
  // Part drawers do not clip, so in frame mode row_ * h on the plain drawer reaches the hover and
  // down rows.
  if (size_ > 0) {
    row_ = row;
    SetDrawerIndex(plainDrawer_);
  } else {
    row_ = 0;
    const int drawers[] = {plainDrawer_, hoverDrawer_, downDrawer_};
    SetDrawerIndex(drawers[row]);
  }
  update();
}

void TNButton::Loaded() {
  TNStatic::Loaded();
  if (bitmapComponent_) bitmapComponent_->Loaded();
  ReloadDrawers();
}

void TNButton::paintEvent(QPaintEvent* event) {
  if (size_ <= 0) {
    TNStatic::paintEvent(event);
    return;
  }
  TNManager* manager = Manager();
  if (!manager) return;
  QPainter canvas(this);
  const int s = size_;
  const int w = width();
  const int h = height();
  const int d = DrawerIndex();
  const int top = row_ * h;
  // Left cap: source columns 0 to s of the row, drawn at x 0.
  manager->DrawPart(0, top, d, h, s, 0, 0, canvas);
  // Right cap: source columns 2s to 3s, drawn flush with the right edge at w - s.
  manager->DrawPart(2 * s, top, d, h, s, 0, w - s, canvas);
  // The middle slice, source columns s to 2s, is tiled over w - 2s from x = s. With s = 4 and w =
  // 30, the caps cover 0..4 and 26..30, and 22 pixels are filled by tiles of 4, 4, 4, 4, 4 and 2.
  manager->DrawPartTiled({s, top, 2 * s, top + h}, canvas, d, h, w - 2 * s, 0, s);

  const QString& caption = Caption();
  if (caption.isEmpty()) return;
  const QFontMetrics metrics(font());
  const int textWidth = metrics.horizontalAdvance(caption);
  int x = deltaX_;
  if (Alignment() == TAlignment::RightJustify) x += w - textWidth;
  // Text 40 wide, centred in w = 100, starts at deltaX_ + 30.
  if (Alignment() == TAlignment::Center) x += (w - textWidth) / 2;
  // The order matches the rows: 0 plain, 1 over, 2 down.
  const int deltas[] = {deltaYPlain_, deltaYOver_, deltaYDown_};
  // This centres the line box vertically, and the row's delta then moves it.
  const int y = (h - metrics.height()) / 2 + deltas[row_];
  canvas.setClipRect(rect());
  canvas.setFont(font());
  canvas.setPen(palette().color(QPalette::WindowText));
  // drawText takes the baseline, so the ascent is added to the top of the line box.
  canvas.drawText(x, y + metrics.ascent(), caption);
}

void TNButton::SetHovered(bool hovered) {
  if (hovered == hovered_) return;
  hovered_ = hovered;
  UpdateState();
  // The event fires only on a real change, so repeated moves over the button do not fire it again.
  Fire(this, hovered ? &TNButton::OnMouseEnter : &TNButton::OnMouseLeave);
}

void TNButton::enterEvent(QEnterEvent*) {
  SetHovered(true);
}

void TNButton::leaveEvent(QEvent*) {
  SetHovered(false);
}

bool TNButton::TakesLeftButton(QMouseEvent* event) {
  // Other buttons are swallowed; the left one is ignored while Down unless ClickableWhenDown.
  event->accept();
  return event->button() == Qt::LeftButton && !(down_ && !clickableWhenDown_);
}

void TNButton::SetPressed(bool pressed) {
  pressed_ = pressed;
  UpdateState();
}

void TNButton::mousePressEvent(QMouseEvent* event) {
  if (!TakesLeftButton(event)) return;
  SetPressed(true);
  TNStatic::mousePressEvent(event);
}

void TNButton::mouseReleaseEvent(QMouseEvent* event) {
  if (!TakesLeftButton(event)) return;
  // Pressed is cleared even when the release happens outside the button.
  SetPressed(false);
  TNStatic::mouseReleaseEvent(event);
}

void TNButton::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!TakesLeftButton(event)) return;
  // A double click counts as a fresh press, and its release clears it.
  SetPressed(true);
  TNStatic::mouseDoubleClickEvent(event);
}

void TNButton::mouseMoveEvent(QMouseEvent* event) {
  // While the left button is held Qt keeps the mouse here and reports leaving only at the
  // release; follow the pointer so that dragging off shows the right sprite at once.
  const bool inside = rect().contains(event->position().toPoint());
  // With no press, any move means the pointer is over the button. During a press, hovered follows
  // inside, and SetHovered runs only when the two differ.
  if (!pressed_ || inside != hovered_) SetHovered(pressed_ ? inside : true);
  event->accept();
}

void TNButton::contextMenuEvent(QContextMenuEvent* event) {
  // Accepting the event keeps a parent's context menu from opening over the button.
  event->accept();
}

}  // namespace zabko
