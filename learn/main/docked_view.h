// The main window's five views, and what the main window does with the one that shows: one small
// class for each view, so that the main window never asks which view shows when it leaves,
// refreshes or resizes it, or passes it a letter or a key.
#pragma once

#include <QPointer>
#include <QtGlobal>
#include <array>
#include <memory>

namespace zabko {

class TFilterForm;
class TNButton;
class TProdForm;
class TTestForm;
class TZabkolexMainForm;

// The views, numbered as the main window has always numbered them (0 to 4): a view that leaves
// the main window as a number keeps its number.
enum class TView : quint8 { Welcome = 0, Sorter = 1, Practice = 2, Exam = 3, Production = 4 };
inline constexpr size_t kViewCount = 5;

class IDockedView {
 public:
  virtual ~IDockedView() = default;

  // The least height of the view host while the view shows; a lower window scrolls.
  virtual int MinimumHeight() const = 0;
  // Asked before the view is left, before a letter button takes a click and before the language
  // pack changes: false when the learner refused (a practice or exam in progress), and the view
  // stays as it was.
  virtual bool MayLeave() { return true; }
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

// The forms the views dock, as the main window holds them: made on the first use of one, so
// each view does nothing while its form is not made (or is gone).
struct TDockedForms {
  const QPointer<TFilterForm>& sorter;
  const QPointer<TTestForm>& test;
  const QPointer<TProdForm>& production;
};

using TDockedViews = std::array<std::unique_ptr<IDockedView>, kViewCount>;

// The five views in TView's order, over the main window's forms, frames and bar buttons.
TDockedViews MakeDockedViews(TZabkolexMainForm& main, const TDockedForms& forms);

}  // namespace zabko
