// The log-on dialog with the demo skin: its captioned buttons as painted.
#include "learn/start/login.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QMap>

#include "core/zabkolex_strings.h"
#include "tests/common/frame_grab.h"
#include "ui/n_button.h"
#include "ui/n_manager.h"

namespace zabko {
namespace {

// The marks a button face carries besides its plain colour: in each row, the pixels that differ
// from the row's most common colour (the face's shading runs down, not across). The outermost two
// columns, the border and its rounding, are left out.
QImage Marks(const QImage& face) {
  QImage marks(face.size(), QImage::Format_Mono);
  marks.fill(0);
  for (int y = 0; y < face.height(); ++y) {
    QMap<QRgb, int> counts;
    for (int x = 2; x < face.width() - 2; ++x) ++counts[face.pixel(x, y)];
    QRgb common = 0;
    int most = 0;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
      if (it.value() > most) most = it.value(), common = it.key();
    }
    for (int x = 2; x < face.width() - 2; ++x) {
      if (test::ColoursDiffer(face.pixel(x, y), common, 40)) marks.setPixel(x, y, 1);
    }
  }
  return marks;
}

// Enter and Exit, in both interfaces: the caption stands on the plain face, clear of any mark the
// sprite draws (the arrow), with a pixel to spare.
TEST(LoginTest, TheButtonCaptionsStandClearOfTheSpritesMarks) {
  TNManager manager;
  manager.SetFilename(QDir(ZABKO_DATA_OUT).filePath("Data.res"));
  for (int language : {0, 1}) {
    TZabkolexStrings strings;
    strings.LoadLanguage(language);
    TLogin login(&manager, strings, nullptr);
    if (language == 1) login.ApplyLeftToRight();
    login.LoadCaptions();
    for (TNButton* button : {login.EnterBtn(), login.ExitBtn()}) {
      SCOPED_TRACE(button->Caption().toStdString());
      ASSERT_FALSE(button->Caption().isEmpty());
      const QImage captioned = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
      const QString caption = button->Caption();
      button->SetCaption(QString());
      const QImage face = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
      button->SetCaption(caption);
      const QImage marks = Marks(face);
      int ink = 0, onMarks = 0;
      for (int y = 0; y < face.height(); ++y) {
        for (int x = 0; x < face.width(); ++x) {
          if (!test::ColoursDiffer(captioned.pixel(x, y), face.pixel(x, y), 60)) continue;
          ++ink;
          bool near = false;
          for (int dy = -1; dy <= 1 && !near; ++dy) {
            for (int dx = -1; dx <= 1 && !near; ++dx) {
              const QPoint p(x + dx, y + dy);
              near = marks.rect().contains(p) && marks.pixelIndex(p) == 1;
            }
          }
          onMarks += near;
        }
      }
      EXPECT_GT(ink, 20) << "no caption painted";
      EXPECT_EQ(onMarks, 0) << "of " << ink << " caption pixels";
    }
  }
}

}  // namespace
}  // namespace zabko
