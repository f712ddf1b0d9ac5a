/*
 * Carries SIGTERM and SIGINT to the event loop. The handler writes the signal number as one byte
 * into a socket pair, and a notifier on the read end runs the callback there. The pair sits at
 * file scope because the handler can reach nothing else.
 */
#include "apps/end_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

#include "platform/exception_handler.h"

namespace zabko {

namespace {

int g_signalPipe[2] = {-1, -1};

extern "C" void OnEndSignal(int signal) {
  const char byte = static_cast<char>(signal);
  // Only write is called here, since the handler may interrupt any code; its result is dropped.
  [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

}  // namespace

TEndSignals::TEndSignals(std::function<void()> onSignal) {
  // Without the pair, nothing is installed and installed_ stays false, so the destructor does
  // nothing.
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated,
                   [this, onSignal = std::move(onSignal)] {
                     char byte;
                     [[maybe_unused]] const ssize_t read = ::read(g_signalPipe[0], &byte, 1);
                     signalled_ = true;
                     Guarded(onSignal);
                   });
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, &oldTerm_);
  ::sigaction(SIGINT, &action, &oldInt_);
  installed_ = true;
}

TEndSignals::~TEndSignals() {
  if (!installed_) return;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGTERM, signalled_ ? &ignore : &oldTerm_, nullptr);
  ::sigaction(SIGINT, signalled_ ? &ignore : &oldInt_, nullptr);
  // The notifier goes before the descriptor it watches is closed.
  notifier_.reset();
  ::close(g_signalPipe[0]);
  ::close(g_signalPipe[1]);
  g_signalPipe[0] = g_signalPipe[1] = -1;
}

}  // namespace zabko
