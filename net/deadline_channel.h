// A web packet channel that a program's end can bound: it knows whether a request is under way,
// bounds requests by a deadline once the end is near, ends them when the user takes the way out
// of a step that waits on the server, and sends nothing once the program has ended. Both
// programs' main windows talk to the server through one.
#pragma once

#include <QElapsedTimer>
#include <functional>
#include <memory>

#include "net/web_packet_channel.h"

class QTimer;

namespace zabko {

class TDeadlineChannel : public TWebPacketChannel {
 public:
  TDeadlineChannel();
  ~TDeadlineChannel() override;

  // A request is waited for: its reply has not come back yet.
  bool InRequest() const { return depth_ > 0; }
  // From now on a request starts only within Ms milliseconds, and a request under way ends
  // (without its reply) when they are up.
  void SetDeadline(int ms);
  // The same unless a deadline is set already.
  void SetDeadlineOnce(int ms) {
    if (!hasDeadline_) SetDeadline(ms);
  }
  void ClearDeadline();
  // A deadline is set and has passed: no request starts.
  bool TimeIsUp() const { return Remaining() == 0; }
  // Nothing is sent any more: every request fails at once.
  void CloseChannel() { closed_ = true; }
  bool Closed() const { return closed_; }
  // While it holds (the user took the way out of the server work under way), a request fails
  // at once without being sent.
  std::function<bool()> Stopped;
  // Ends the request under way now, without its reply.
  void AbortRequest();

  // Called on the GUI thread after each request has returned.
  std::function<void()> OnRequestEnd;

 protected:
  bool Post(const QByteArray& url, const QByteArray& data) override;

 private:
  // Milliseconds left before the deadline; -1 without one.
  qint64 Remaining() const;

  int depth_ = 0;
  bool closed_ = false;
  bool hasDeadline_ = false;
  qint64 deadlineMs_ = 0;
  QElapsedTimer clock_;
  std::unique_ptr<QTimer> abortTimer_;
};

}  // namespace zabko
