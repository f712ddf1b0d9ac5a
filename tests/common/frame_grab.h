// Grabs of windows saved under build/frames, for a person to look at, and what pixel checks on
// grabs share.
#pragma once

#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdlib>

namespace zabko::test {

// Two colours differ by more than By in some channel.
inline bool ColoursDiffer(QRgb a, QRgb b, int by) {
  return std::abs(qRed(a) - qRed(b)) > by || std::abs(qGreen(a) - qGreen(b)) > by ||
         std::abs(qBlue(a) - qBlue(b)) > by;
}

// Saves a grab of the widget under build/frames as Name.png.
inline bool SaveFrameGrab(QWidget& widget, const QString& name) {
  const QString folder = QDir(ZABKO_BUILD_DIR).filePath("frames");
  QDir().mkpath(folder);
  return widget.grab().toImage().save(QDir(folder).filePath(name + ".png"));
}

}  // namespace zabko::test
