/*
 * Places top-level windows within the primary screen's available area and waits for the window
 * manager's frame. TFrameWatch lives as the window's child and polls every 20 ms until the frame
 * geometry differs from the client geometry. It then calls the callback once and deletes itself,
 * or it gives up after its patience runs out.
 */
#include "ui/window_placement.h"

#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "platform/exception_handler.h"

namespace zabko {

namespace {

// Polls the window until the window manager has framed it (a few seconds at most).
class TFrameWatch : public QObject {
 public:
  // WhenFramed finds an existing watch by this object name.
  static constexpr const char* kName = "FrameWatch";

  TFrameWatch(QWidget* window, std::function<void()> callback)
      : QObject(window), window_(window), callback_(std::move(callback)) {
    setObjectName(QLatin1String(kName));
    connect(&timer_, &QTimer::timeout, this, [this] { Check(); });
    timer_.start(kPollInterval);
  }

 private:
  static constexpr int kPollInterval = 20;
  // How long a shown window may wait for its frame, and a window for its showing.
  static constexpr int kPatience = 5000;
  static constexpr int kShowingPatience = 60000;

  void Check() {
    (window_->isVisible() ? waited_ : waitedHidden_) += kPollInterval;
    const bool framed = window_->isVisible() && window_->frameGeometry() != window_->geometry();
    // At a 20 ms interval, the 5000 ms limit allows 250 polls of a shown window.
    if (!framed && waited_ < kPatience && waitedHidden_ < kShowingPatience) return;
    timer_.stop();
    if (framed) Guarded(callback_);
    // deleteLater is used because Check runs from this object's own timer signal.
    deleteLater();
  }

  QWidget* window_;
  std::function<void()> callback_;
  QTimer timer_;
  int waited_ = 0;
  int waitedHidden_ = 0;
};

}  // namespace

QRect AvailableArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

QMargins FrameMargins(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  const QRect client = window->geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

QPoint FramePositionInArea(const QSize& frame, const QRect& area) {
  // For example, an 800-wide frame in a 1920-wide area at x 0 goes to x 560, while a 2000-wide
  // frame goes to x 0.
  return {area.left() + std::max(0, (area.width() - frame.width()) / 2),
          area.top() + std::max(0, (area.height() - frame.height()) / 2)};
}

bool FrameWellPlaced(const QRect& frame, const QRect& area) {
  if (frame.left() < area.left() || frame.top() < area.top()) return false;
  const bool holds = frame.width() <= area.width() && frame.height() <= area.height();
  return !holds || area.contains(frame);
}

void WhenFramed(QWidget* window, std::function<void()> callback) {
  // While a watch exists, the new callback is dropped and the earlier one is kept.
  if (window->findChild<QObject*>(QLatin1String(TFrameWatch::kName), Qt::FindDirectChildrenOnly))
    return;
  new TFrameWatch(window, std::move(callback));
}

}  // namespace zabko
