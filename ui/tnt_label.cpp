/*
 * Implements TTntLabel, a plain-text label that refits itself to its caption and turns Qt's enter,
 * leave, press and release events into the OnMouseEnter, OnMouseLeave and OnClick signals. Each
 * signal runs through Guarded, and the enter and leave signals follow the virtual MouseEntered and
 * MouseLeft hooks. TLabel2 uses these hooks to paint itself and its Other label in the hover
 * colour while Work is on. TLinkLabel2 saves its font colour on entry, puts on the link look, and
 * on leaving restores the colour only if it put that look on.
 */
#include "ui/tnt_label.h"

#include <QEnterEvent>
#include <QMouseEvent>

#include "ui/component.h"
#include "ui/event_guard.h"

namespace zabko {

// ---- TTntLabel -------------------------------------------------------------------------------

TTntLabel::TTntLabel(QWidget* parent, const QString& name) : QLabel(parent) {
  setObjectName(name);
  setTextFormat(Qt::PlainText);
  setTextInteractionFlags(Qt::NoTextInteraction);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TTntLabel::SetCaption(const QString& caption) {
  setText(caption);
  FitToCaption();
}

void TTntLabel::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  FitToCaption();
}

void TTntLabel::SetTransparent(bool transparent) {
  setAutoFillBackground(!transparent);
}

void TTntLabel::FitToCaption() {
  // A word-wrapping label keeps the size it was given, and AutoSize off also leaves the geometry
  // alone.
  if (autoSize_ && !wordWrap()) resize(sizeHint());
}

void TTntLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  // A new font changes the caption's extent, so the label refits after the base class has handled
  // the change.
  if (event->type() == QEvent::FontChange) FitToCaption();
}

void TTntLabel::enterEvent(QEnterEvent* event) {
  QLabel::enterEvent(event);
  Guarded([this] {
    MouseEntered();
    emit OnMouseEnter();
  });
}

void TTntLabel::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  Guarded([this] {
    MouseLeft();
    emit OnMouseLeave();
  });
}

void TTntLabel::mousePressEvent(QMouseEvent* event) {
  click_.Press(event);
  // Accepting the press makes the release come to this label.
  event->accept();
}

void TTntLabel::mouseReleaseEvent(QMouseEvent* event) {
  // OnClick is emitted only when click_.Release returns true for this label.
  if (click_.Release(event, this)) Guarded([this] { emit OnClick(); });
}

// ---- TLabel2 ---------------------------------------------------------------------------------

TLabel2::TLabel2(QWidget* parent, const QString& name) : TTntLabel(parent, name) {}

void TLabel2::SetWork(bool work) {
  work_ = work;
  // Switching Work on leaves the colour as it is until the next hover.
  if (!work) SetFontColor(this, clBlack);
}

void TLabel2::Paint(TColor color) {
  SetFontColor(this, color);
  // other_ is a QPointer, so a deleted partner reads as null and is skipped.
  if (other_) SetFontColor(other_, color);
}

void TLabel2::MouseEntered() {
  if (work_) Paint(kHoverColor);
}

void TLabel2::MouseLeft() {
  if (work_) Paint(clBlack);
}

// ---- TLinkLabel2 -----------------------------------------------------------------------------

TLinkLabel2::TLinkLabel2(QWidget* parent, const QString& name) : TTntLabel(parent, name) {}

void TLinkLabel2::MouseEntered() {
  if (!isEnabled() || !showLink_) return;
  // The colour is saved before recolouring so that MouseLeft can put it back.
  savedColor_ = FontColor(this);
  linkLook_ = true;
  SetFontColor(this, linkColor_);
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  setCursor(Qt::PointingHandCursor);
}

void TLinkLabel2::MouseLeft() {
  // Only a look put on at the entry is taken off: a label entered while disabled keeps its colour.
  if (!showLink_ || !linkLook_) return;
  linkLook_ = false;
  SetFontColor(this, savedColor_);
  QFont plain = font();
  plain.setUnderline(false);
  setFont(plain);
  unsetCursor();
}

}  // namespace zabko
