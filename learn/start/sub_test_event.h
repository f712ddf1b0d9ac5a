// The events a question panel (learn/views/sub_test_form.h) sends its owner, and the callback
// that carries them. They stand here, below views/, because the extra-info card that the panel
// opens sends the panel's example event through the same callback.
#pragma once

#include <functional>

namespace zabko {

// The codes are the system's event numbers; each keeps its value.
enum class TSubTestEvent : int {
  NotKnown = 0,  // next after the don't-know button
  Wrong = 1,     // answered wrong, also a time-out
  Right = 2,
  AnotherSeries = 3,
  ShowWrong = 4,
  ShowRight = 5,
  ShowNotKnown = 6,
  PlayWord = 7,
  BackToOptions = 8,
  PlayExample = 9,
  PlayExplanation = 10,
};

using TSubTestEventCallback = std::function<void(TSubTestEvent event)>;

}  // namespace zabko
