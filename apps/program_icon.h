// The programs' own icon, the picture the desktop entry installs, compiled into each program.
#pragma once

namespace zabko {

// Makes it the icon of every window of the application; a program built without it keeps the
// window manager's.
void SetProgramIcon();

}  // namespace zabko
