// The learning program.
#include <QApplication>

#include "apps/program_body.h"

int main(int argc, char** argv) {
  // Unlike the game, no platform is inserted, so Qt's own choice stands.
  QApplication application(argc, argv);
  return zabko::ProgramBody(QApplication::arguments());
}
