// The window system the programs ask Qt for. A Wayland client cannot place its own windows, and
// both programs place theirs (the main window inside the screen's free area, boxes over the
// window they belong to, the game's dialogs on its overlay): so they ask for X11 first, which a
// Wayland desktop serves through XWayland, and for Wayland where no X server answers.
#pragma once

#include <string>
#include <vector>

namespace zabko {

// The platforms asked for, best first, as Qt's "-platform" takes them.
inline constexpr const char* kPreferredPlatforms = "xcb;wayland";

// The program's command line as its QApplication is made from it: the one given, with
// "-platform xcb;wayland" put after the program's name unless the user named a platform in
// QT_QPA_PLATFORM. A "-platform" of the user's own on the command line comes later and wins,
// as Qt takes the last one. The choice travels only on the program's own command line, never in
// the environment, so what the program starts (a browser, the link and document opener, the
// game) makes its own. It must outlive the QApplication, which keeps the count and the vector.
class TWindowSystemArguments {
 public:
  TWindowSystemArguments(int argc, char** argv);
  TWindowSystemArguments(const TWindowSystemArguments&) = delete;
  TWindowSystemArguments& operator=(const TWindowSystemArguments&) = delete;

  int& Count() { return count_; }
  char** Values() { return pointers_.data(); }

 private:
  std::vector<std::string> values_;
  std::vector<char*> pointers_;
  int count_ = 0;
};

}  // namespace zabko
