/*
 * Copies argc and argv for QApplication, with "-platform" and the preferred list after the
 * program's name, unless QT_QPA_PLATFORM is set and non-empty.
 */
#include "apps/window_system.h"

#include <cstdlib>

namespace zabko {

TWindowSystemArguments::TWindowSystemArguments(int argc, char** argv) {
  const char* named = std::getenv("QT_QPA_PLATFORM");
  const bool userNamedOne = named != nullptr && *named != '\0';
  for (int i = 0; i < argc; ++i) {
    values_.emplace_back(argv[i]);
    if (i == 0 && !userNamedOne) {
      values_.emplace_back("-platform");
      values_.emplace_back(kPreferredPlatforms);
    }
  }
  // Pointers are taken only once values_ stops growing, since growth could move the strings.
  for (std::string& value : values_) pointers_.push_back(value.data());
  count_ = static_cast<int>(pointers_.size());
  // As main()'s, the vector ends in a null pointer.
  pointers_.push_back(nullptr);
}

}  // namespace zabko
