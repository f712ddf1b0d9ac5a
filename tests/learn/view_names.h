// Test failures name the main window's views.
#pragma once

#include <ostream>

#include "learn/main/docked_view.h"

namespace zabko {

// Google Test calls PrintTo to show a TView in failure messages; a value outside the five named
// cases prints as its number, such as TView(7).
inline void PrintTo(TView view, std::ostream* os) {
  switch (view) {
    case TView::Welcome: *os << "TView::Welcome"; return;
    case TView::Sorter: *os << "TView::Sorter"; return;
    case TView::Practice: *os << "TView::Practice"; return;
    case TView::Exam: *os << "TView::Exam"; return;
    case TView::Production: *os << "TView::Production"; return;
  }
  *os << "TView(" << int(view) << ")";
}

}  // namespace zabko
