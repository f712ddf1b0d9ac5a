#include "net/deadline_channel.h"

#include <QTimer>

#include "net/win_http.h"

namespace zabko {

TDeadlineChannel::TDeadlineChannel() : abortTimer_(std::make_unique<QTimer>()) {
  clock_.start();
  abortTimer_->setSingleShot(true);
  abortTimer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(abortTimer_.get(), &QTimer::timeout, [this] {
    // The reply did not come in time: the request ends without it, and no other starts (a
    // timer may fire a little early).
    deadlineMs_ = qMin(deadlineMs_, clock_.elapsed());
    if (depth_ > 0 && Http().Busy()) Http().Abort(false, true);
  });
}

TDeadlineChannel::~TDeadlineChannel() = default;

qint64 TDeadlineChannel::Remaining() const {
  if (!hasDeadline_) return -1;
  return qMax<qint64>(0, deadlineMs_ - clock_.elapsed());
}

void TDeadlineChannel::SetDeadline(int ms) {
  hasDeadline_ = true;
  deadlineMs_ = clock_.elapsed() + ms;
  abortTimer_->stop();
  // A request started before has no time limit of its own.
  if (depth_ > 0) abortTimer_->start(ms);
}

void TDeadlineChannel::ClearDeadline() {
  hasDeadline_ = false;
  abortTimer_->stop();
}

void TDeadlineChannel::AbortRequest() {
  if (depth_ > 0 && Http().Busy()) Http().Abort(false, true);
}

bool TDeadlineChannel::Post(const QByteArray& url, const QByteArray& data) {
  if (closed_ || (Stopped && Stopped())) return false;
  const qint64 remaining = Remaining();
  if (remaining == 0) return false;
  struct TRequestScope {
    TDeadlineChannel& channel;
    ~TRequestScope() {
      --channel.depth_;
      if (channel.depth_ == 0) channel.abortTimer_->stop();
      if (channel.OnRequestEnd) channel.OnRequestEnd();
    }
  } scope{*this};
  ++depth_;
  // The deadline ends the wait itself, to the millisecond: a coarse wait time-out could end it
  // early and leave time for a retry that sends the same answers again.
  if (remaining > 0) abortTimer_->start(static_cast<int>(remaining));
  return TWebPacketChannel::Post(url, data);
}

}  // namespace zabko
