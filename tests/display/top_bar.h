// A desktop's top bar on the test's X server, as a panel program makes one: a window of the dock
// type across the top of the screen that reserves its rows with a strut, so that the window
// manager takes them out of the available area (_NET_WORKAREA) it tells every program.
// ZABKO_TOP_BAR=HEIGHT puts one up for the whole run of test_display (TopBarOfThisRun).
#pragma once

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "tests/display/wait_until.h"

namespace zabko::test {

class TTopBar {
 public:
  // Puts the bar up and waits (at most 5 s) until this process's screen has the smaller area.
  explicit TTopBar(int height) {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_)) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const uint16_t width = screen->width_in_pixels;
    window_ = xcb_generate_id(connection_);
    const uint32_t values[] = {0x303030};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, width,
                      uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL, values);
    const xcb_atom_t atomType = Atom("ATOM"), cardinal = Atom("CARDINAL");
    const xcb_atom_t dock = Atom("_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, Atom("_NET_WM_WINDOW_TYPE"),
                        atomType, 32, 1, &dock);
    // left, right, top, bottom; then the start and end of each: the top rows, the whole width.
    const uint32_t strut[12] = {0, 0, uint32_t(height),    0, 0, 0, 0,
                                0, 0, uint32_t(width - 1), 0, 0};
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, Atom("_NET_WM_STRUT_PARTIAL"),
                        cardinal, 32, 12, strut);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, Atom("_NET_WM_STRUT"),
                        cardinal, 32, 4, strut);
    // Placed where it asks to be, at the screen's top left, as a panel program asks.
    const uint32_t sizeHints[18] = {1 | 2 | 4 | 8, 0, 0, width, uint32_t(height)};
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, sizeHints);
    xcb_map_window(connection_, window_);
    xcb_flush(connection_);
    WaitUntil(
        [&] {
          const QScreen* s = QGuiApplication::primaryScreen();
          return s && s->availableGeometry().top() >= height;
        },
        5000);
  }
  ~TTopBar() {
    if (!connection_) return;
    if (window_) xcb_destroy_window(connection_, window_);
    xcb_disconnect(connection_);
  }
  TTopBar(const TTopBar&) = delete;
  TTopBar& operator=(const TTopBar&) = delete;

 private:
  xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr);
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (reply) atom = reply->atom;
    std::free(reply);
    return atom;
  }

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t window_ = 0;
};

// The top bar that ZABKO_TOP_BAR asks for, put up at the first call and kept for the run.
inline void TopBarOfThisRun() {
  static std::unique_ptr<TTopBar> bar;
  const int height = qEnvironmentVariableIntValue("ZABKO_TOP_BAR");
  if (!bar && height > 0) bar = std::make_unique<TTopBar>(height);
}

}  // namespace zabko::test
