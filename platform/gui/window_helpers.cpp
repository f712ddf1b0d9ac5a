#include "platform/gui/window_helpers.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zabko {

bool BrowseForFolder(QWidget* ownerWindow, const QString& title, QString& path) {
  const QString chosen = QFileDialog::getExistingDirectory(
      ownerWindow, title, path, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
  if (chosen.isEmpty()) return false;
  path = chosen;
  return true;
}

QWidget* FindActiveForm() {
  QWidget* active = QApplication::activeWindow();
  return active ? active->window() : nullptr;
}

void BringProgramForward(QWidget* mainWindow) {
  QWidget* target = QApplication::activeModalWidget();
  if (!target) target = mainWindow;
  if (!target) return;
  if (target->isMinimized()) target->setWindowState(target->windowState() & ~Qt::WindowMinimized);
  target->show();
  target->raise();
  target->activateWindow();
  // Activation is a request the window manager may refuse (focus stealing prevention).
  QTimer::singleShot(200, target, [window = QPointer<QWidget>(target)] {
    if (window && !window->isActiveWindow()) QApplication::alert(window);
  });
}

void ResyncKeyboardFocus() {
  // Qt sends every key to the window it last learnt had the focus. When the window manager hands
  // the focus back to a window while a modal window still blocks it, Qt asks the manager to
  // focus the modal window instead; when that window has closed by the time the manager acts,
  // the manager does nothing, the X server's focus stays on the window it came back to, and no
  // further focus event ever tells Qt so.
  const QWindow* focus = QGuiApplication::focusWindow();
  if (!focus || focus->isVisible()) return;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return;
  const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> reply(
      xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr), &std::free);
  if (!reply) return;
  for (const QWindow* window : QGuiApplication::topLevelWindows()) {
    if (!window->isVisible() || window->winId() != reply->focus) continue;
    // The focus event the hand-back gave, once more, to this program alone (no event mask: the
    // window's creator gets it). An event goes out as 32 bytes.
    xcb_focus_in_event_t event{};
    event.response_type = XCB_FOCUS_IN;
    event.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    event.event = reply->focus;
    event.mode = XCB_NOTIFY_MODE_NORMAL;
    char bytes[32] = {};
    static_assert(sizeof(event) <= sizeof(bytes));
    std::memcpy(bytes, &event, sizeof(event));
    xcb_send_event(connection, 0, reply->focus, XCB_EVENT_MASK_NO_EVENT, bytes);
    xcb_flush(connection);
    return;
  }
}

}  // namespace zabko
