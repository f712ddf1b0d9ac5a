// The main window's five views, and what the main window does with the one that shows: one small
// class for each view, so that the main window never asks which view shows when it docks,
// leaves, refreshes or resizes it, or passes it a letter or a key.
#pragma once

#include <QPointer>
#include <QtGlobal>
#include <array>
#include <cstddef>
#include <memory>

class QWidget;

namespace zabko {

class TFilterForm;
class TNButton;
class TProdForm;
class TTestForm;
class TWelcomForm;
class TZabkolexMainForm;

// The views, numbered as the main window has always numbered them (0 to 4): a view that leaves
// the main window as a number keeps its number.
enum class TView : quint8 { Welcome = 0, Sorter = 1, Practice = 2, Exam = 3, Production = 4 };
// Production is the last view. docked_view.cpp checks at compile time that each value below the
// count has its IDockedView and that no value past it has one; a value added past the count
// without a maker only gets the compiler's warning, and TDockedViews refuses it at run time.
inline constexpr size_t kViewCount = static_cast<size_t>(TView::Production) + 1;

class IDockedView {
 public:
  virtual ~IDockedView() = default;

  // The least height of the view host while the view shows; a lower window scrolls.
  virtual int MinimumHeight() const = 0;
  // The form the view docks, made on the first use of one of the views' forms; none for the home
  // page when the program body gave none.
  virtual QWidget* Form() = 0;
  // Asked before the view is left, before it starts again from its own bar button, before a
  // letter button takes a click and before the language pack changes: false when the learner
  // refused (a practice or exam in progress), and the view stays as it was.
  virtual bool MayLeave() { return true; }
  // The view becomes the current one, just before its form docks.
  virtual void Entering() {}
  // The bar button shown pressed again when the learner refused to leave.
  virtual TNButton* Button() const { return nullptr; }
  // Keeps what the learner did in the view: before the language pack changes under it.
  virtual void Keep() {}
  // The view has been left and its form undocked: it keeps what the learner did, and what
  // depends on that is brought up to date.
  virtual void Left() { Keep(); }
  // Shows the view again for the current pack and letter (the language pack changed).
  virtual void Refresh() {}
  // A letter button was clicked: the letter's index in the pack, -1 for none.
  virtual void LetterChosen(int letter) { Q_UNUSED(letter); }
  // Whether the keys released in the view go to it (the keys of a practice or exam).
  virtual bool TakesKeys() const { return false; }
  virtual void KeyReleased(int virtualKey) { Q_UNUSED(virtualKey); }
};

// The forms the views dock, as the main window holds them: the home page the program body gave,
// and the views' forms, made on the first use of one, so each view does nothing while its form
// is not made (or is gone).
struct TDockedForms {
  const QPointer<TWelcomForm>& welcome;
  const QPointer<TFilterForm>& sorter;
  const QPointer<TTestForm>& test;
  const QPointer<TProdForm>& production;
};

// The main window's views, one for each TView and found by it: all are made together, over the
// main window's forms, frames and bar buttons, and none is ever missing.
class TDockedViews {
 public:
  TDockedViews(TZabkolexMainForm& main, const TDockedForms& forms);

  // A view without a place here (a TView value added past kViewCount) throws std::out_of_range,
  // as the compiler only warns of its missing maker.
  IDockedView& operator[](TView view) const { return *views_.at(static_cast<size_t>(view)); }

 private:
  std::array<std::unique_ptr<IDockedView>, kViewCount> views_;
};

}  // namespace zabko
