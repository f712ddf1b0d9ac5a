// The mouse wheel over a value control (a choice list, a date box) in a scrolling page: the
// control takes it only while it has the keyboard focus. Otherwise the wheel passes on to what
// holds the control, so that a learner scrolling the page over it changes no value unseen, and
// the wheel gives the control no focus either.
#pragma once

class QWidget;

namespace zabko {

// Sets the control's focus policy to Qt::StrongFocus (a click or Tab focuses it, the wheel does
// not) and hands the wheel over it to its parent while it has no focus.
void TakeWheelOnlyWhenFocused(QWidget* control);

}  // namespace zabko
