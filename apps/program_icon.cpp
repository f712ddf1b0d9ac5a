/*
 * Sets the application's window icon from a compiled-in resource, but only when that resource
 * loads.
 */
#include "apps/program_icon.h"

#include <QApplication>
#include <QIcon>

namespace zabko {

void SetProgramIcon() {
  const QIcon icon(QStringLiteral(":/icons/zabkolex.png"));
  if (!icon.availableSizes().isEmpty()) QApplication::setWindowIcon(icon);
}

}  // namespace zabko
