// What the X server and the window manager say about this process's windows, for the tests on a
// real display: tools run briefly (xprop, xwininfo, xdotool), keys sent as a keyboard sends them.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <string>

#include "tests/display/wait_until.h"

namespace zabko::test {

// Runs a tool to its end (at most 3 s) and gives its output.
inline QByteArray RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(3000)) return {};
  return process.readAllStandardOutput();
}

// The managed client windows, bottom to top, as the window manager stacks them.
inline QList<quint64> StackingOrder() {
  const QByteArray text =
      RunTool(QStringLiteral("xprop"), {"-root", "-notype", "_NET_CLIENT_LIST_STACKING"});
  QList<quint64> ids;
  static const QRegularExpression kId(QStringLiteral("0x[0-9a-fA-F]+"));
  for (const QRegularExpressionMatch& m : kId.globalMatch(QString::fromLatin1(text)))
    ids << m.captured().toULongLong(nullptr, 16);
  return ids;
}

// Whether the X server shows the window (mapped, with every ancestor mapped).
inline bool Viewable(quint64 window) {
  return RunTool(QStringLiteral("xwininfo"), {"-id", QString::number(window)})
      .contains("IsViewable");
}
inline bool Viewable(const QWidget* window) {
  return Viewable(static_cast<quint64>(window->winId()));
}

// Index of the window in the stacking order, -1 when the manager does not list it.
inline int StackIndex(const QList<quint64>& order, quint64 window) {
  return static_cast<int>(order.indexOf(window));
}
inline int StackIndex(const QList<quint64>& order, const QWidget* window) {
  return StackIndex(order, static_cast<quint64>(window->winId()));
}

// The windows of a process that the X server shows.
inline QList<quint64> VisibleWindowsOf(qint64 pid) {
  QList<quint64> ids;
  const QByteArray text = RunTool(QStringLiteral("xdotool"),
                                  {"search", "--onlyvisible", "--pid", QString::number(pid)});
  for (const QByteArray& line : text.split('\n'))
    if (!line.trimmed().isEmpty()) ids << line.trimmed().toULongLong();
  return ids;
}

// Whether the window has the X server's input focus (xdotool getwindowfocus): the keys that the
// X server gets go to it.
inline bool HasKeyboard(quint64 window) {
  return RunTool(QStringLiteral("xdotool"), {"getwindowfocus"}).trimmed() ==
         QByteArray::number(window);
}
inline bool HasKeyboard(const QWidget* window) {
  return HasKeyboard(static_cast<quint64>(window->winId()));
}

// The window that the window manager names active (_NET_ACTIVE_WINDOW, xdotool getactivewindow;
// 0 when none). The manager names it as it starts to move the focus there, which may not have
// come yet: a key goes to a window once KeyboardOn holds, never on this alone.
inline quint64 ActiveXWindow() {
  return RunTool(QStringLiteral("xdotool"), {"getactivewindow"}).trimmed().toULongLong();
}

// Waits (at most Ms milliseconds, serving events) until the window has the X input focus and
// Qt, which hands the keys from the X server to its focus window, has taken in that focus too.
// Returns whether both hold: only then does a key sent through the X server reach the window.
inline bool KeyboardOn(const QWidget* window, int ms = 3000) {
  return WaitUntil(
      [window] {
        return QGuiApplication::focusWindow() == window->windowHandle() && HasKeyboard(window);
      },
      ms);
}

// Presses a key as a keyboard does, through the X server, once the window has the keyboard
// (KeyboardOn), and waits (at most 3 s) for its effect. Sends nothing when the window never has
// the keyboard. Returns whether the effect came.
inline bool PressKey(const QWidget* window, const QString& key,
                     const std::function<bool()>& effect) {
  if (!KeyboardOn(window)) return false;
  RunTool(QStringLiteral("xdotool"), {"key", key});
  return WaitUntil(effect);
}

// Sends a key as PressKey does, to a window that the program runs modal (the key's effect comes
// in its loop). Returns whether the window had the keyboard and got the key.
inline bool SendKey(const QWidget* window, const QString& key) {
  if (!KeyboardOn(window)) return false;
  RunTool(QStringLiteral("xdotool"), {"key", key});
  return true;
}

// A rectangle as "x,y wxh", for a failure's message.
inline std::string Text(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4")
      .arg(r.x())
      .arg(r.y())
      .arg(r.width())
      .arg(r.height())
      .toStdString();
}

// The window manager's frame around a client window, as it tells it (_NET_FRAME_EXTENTS: left,
// right, top, bottom); none while the window is not framed.
inline QMargins FrameExtents(quint64 window) {
  const QString text = QString::fromLatin1(RunTool(
      QStringLiteral("xprop"), {"-id", QString::number(window), "-notype", "_NET_FRAME_EXTENTS"}));
  static const QRegularExpression kFour(QStringLiteral("(\\d+), (\\d+), (\\d+), (\\d+)"));
  const QRegularExpressionMatch m = kFour.match(text);
  if (!m.hasMatch()) return {};
  return {m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(),
          m.captured(4).toInt()};
}

// Whether a framed window stands as ExpectPlacedInArea (below) checks it.
inline bool PlacedInArea(const QRect& frame, int titleHeight, const QRect& area) {
  const bool fits = frame.width() <= area.width() && frame.height() <= area.height();
  return titleHeight > 0 &&
         area.contains(QRect(frame.topLeft(), QSize(frame.width(), titleHeight))) &&
         (!fits || area.contains(frame));
}

// A framed window in an available area: its title bar (the frame's top edge, as high as the
// frame's top) lies in the area, and where the area can hold the whole frame, the frame lies in
// it. Prints the frame for the record.
inline void ExpectPlacedInArea(const char* window, const QRect& frame, int titleHeight,
                               const QRect& area) {
  std::printf("%s: frame %s in the area %s\n", window, Text(frame).c_str(), Text(area).c_str());
  const QRect titleBar(frame.topLeft(), QSize(frame.width(), titleHeight));
  EXPECT_GT(titleHeight, 0) << window << " has no title bar";
  EXPECT_TRUE(area.contains(titleBar))
      << window << "'s title bar " << Text(titleBar) << " is not in the area " << Text(area);
  if (frame.width() <= area.width() && frame.height() <= area.height()) {
    EXPECT_TRUE(area.contains(frame))
        << window << "'s frame " << Text(frame) << " runs off the area " << Text(area)
        << ", which could hold it";
  }
}

}  // namespace zabko::test
