// A modal card of two link labels that the question panel fills with a word's example
// sentence; a click on the first label plays it.
#pragma once

#include "learn/start/sub_test_event.h"
#include "ui/modal_form.h"

namespace zabko {

class TLinkLabel2;

class TExtraInfoForm : public TModalForm {
  Q_OBJECT

 public:
  explicit TExtraInfoForm(QWidget* parent = nullptr);

  void Label1Click();
  void ApplyLeftToRight();
  // With the large test layout the first label grows by 4 points and the second shrinks by 4.
  void ApplyLargeLayout(bool largeTestLayout);

  // Set by the question panel before showing; a click on the first label sends it
  // TSubTestEvent::PlayExample.
  TSubTestEventCallback Event;

  TLinkLabel2* Label1() const { return label1_; }
  TLinkLabel2* Label2() const { return label2_; }

 private:
  TLinkLabel2* label1_ = nullptr;
  TLinkLabel2* label2_ = nullptr;
};

}  // namespace zabko
