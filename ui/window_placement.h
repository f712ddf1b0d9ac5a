// Where a top-level window goes on the screen: into the screen's available area (the screen less
// the desktop's panels), its frame included, so that its title bar can always be seen and taken.
// The window manager's frame is known only once the shown window has been framed; WhenFramed
// calls back then, so that a window placed before can be placed again with its real frame.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

namespace zabko {

// The primary screen's available area; an empty rectangle when there is no screen.
QRect AvailableArea();

// The window manager's frame around the window's client (none until the window is framed).
QMargins FrameMargins(const QWidget* window);

// Where a frame of this size goes in the area: centred where the area is larger, at the area's
// left or top edge where it is smaller, so that it never starts left of or above the area.
QPoint FramePositionInArea(const QSize& frame, const QRect& area);

// Whether the frame starts inside the area and, where the area can hold it, lies wholly in it.
bool FrameWellPlaced(const QRect& frame, const QRect& area);

// Calls Callback (guarded) once the shown window has its frame, one watch per window at a time;
// gives up without a call when no frame comes within 5 s of the showing (or no showing within
// a minute).
void WhenFramed(QWidget* window, std::function<void()> callback);

}  // namespace zabko
