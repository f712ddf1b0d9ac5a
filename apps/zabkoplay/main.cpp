// The game program.
#include <QApplication>

#include "apps/game_body.h"
#include "apps/window_system.h"

int main(int argc, char** argv) {
  // Declared before the application so that it outlives it, since QApplication keeps the count and
  // the vector.
  zabko::TWindowSystemArguments commandLine(argc, argv);
  QApplication application(commandLine.Count(), commandLine.Values());
  return zabko::GameBody(QApplication::arguments());
}
