// What the frame tests share: the connection flow's fixture (stand-in server in process, fakes for
// the windows), the demo skin, a fixed-width measure, the word databases in the data folder as
// after the language file download, and a main window that records what the frames ask of it
// (tests/learn/fake_view_host.h).
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QWidget>

#include "tests/common/frame_grab.h"
#include "tests/common/test_util.h"
#include "tests/learn/fake_view_host.h"
#include "tests/net/flow_fixture.h"
#include "tests/ui/dialog_fixture.h"
#include "ui/n_manager.h"

namespace zabko::test {

inline QString DemoSkin() {
  return QDir(ZABKO_DATA_OUT).filePath("Data.res");
}

// Every character as wide as half the font height, lines as high as the font: fonts that shrink
// make texts narrower, as with a real font.
class TScaledMeasure : public TTextMeasure {
 public:
  int TextWidth(const TGUIFont& font, const QString& text) override {
    return int(text.size()) * std::abs(Height(font)) / 2;
  }
  int TextHeight(const TGUIFont& font, const QString&) override { return std::abs(Height(font)); }
  QFont LabelFont(const TGUIFont&) override { return QFont(); }

 private:
  static int Height(const TGUIFont& font) { return font.Height != 0 ? font.Height : font.Size * 2; }
};

class FrameTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    InstallWordDatabases();
    manager.SetFilename(DemoSkin());
    SetMeasureCanvas(&measure);
  }
  void TearDown() override {
    SetMeasureCanvas(nullptr);
    FlowTest::TearDown();
  }

  void InstallWordDatabases() {
    for (const char* name : {"ClientPsyHebrew.dat", "ClientPsyEnglish.dat"}) {
      const QString target = DataPath(name);
      QDir().mkpath(QFileInfo(target).path());
      QFile::remove(target);
      ASSERT_TRUE(QFile::copy(dir_.path() + "/" + name, target));
    }
  }

  TNManager manager;
  TFixedMeasure measure;
  TFakeViewHost host{runner_, messages_, clock_, flow_};
};

}  // namespace zabko::test
