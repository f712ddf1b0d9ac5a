#include "ui/wheel_focus.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace zabko {

namespace {

// Lives as the control's child: a wheel turn over an unfocused control is left unaccepted, and
// Qt then offers it to the control's parents, up to the scroll area that holds it.
class TWheelPasser : public QObject {
 public:
  explicit TWheelPasser(QWidget* control) : QObject(control) { control->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel) return false;
    const auto* control = static_cast<QWidget*>(watched);
    // An editable list's line edit or a date box's own editor may hold the focus for it.
    if (control->hasFocus() || control->isAncestorOf(QApplication::focusWidget())) return false;
    event->ignore();
    return true;
  }
};

}  // namespace

void TakeWheelOnlyWhenFocused(QWidget* control) {
  control->setFocusPolicy(Qt::StrongFocus);
  new TWheelPasser(control);
}

}  // namespace zabko
