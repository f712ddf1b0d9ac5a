// The game program.
#include <QApplication>

#include "apps/game_body.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  return zabko::GameBody(QApplication::arguments());
}
