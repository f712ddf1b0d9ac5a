// SIGTERM and SIGINT as the programs take them: the signal reaches the event loop through a
// socket pair, and the program ends there as its main window's signal end says (the answers
// handed in, the log-off, status 0), never in the middle of whatever ran when it came.
#pragma once

#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace zabko {

// While it lives, each SIGTERM or SIGINT calls OnSignal on the GUI thread from the event loop.
// The previous handlers come back when it goes, unless such a signal came: then a repeated one
// is ignored, so that it cannot kill the program while its forms go and its settings are
// written.
class TEndSignals {
 public:
  explicit TEndSignals(std::function<void()> onSignal);
  ~TEndSignals();
  TEndSignals(const TEndSignals&) = delete;
  TEndSignals& operator=(const TEndSignals&) = delete;

 private:
  std::unique_ptr<QSocketNotifier> notifier_;
  struct sigaction oldTerm_ {};
  struct sigaction oldInt_ {};
  bool installed_ = false;
  bool signalled_ = false;
};

}  // namespace zabko
