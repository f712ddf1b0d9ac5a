#include "ui/zabkolex_utils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include "core/zabkolex_strings.h"
#include "platform/exception.h"
#include "platform/stream.h"
#include "ui/n_base.h"
#include "ui/tnt_label.h"

namespace zabko {
namespace {

TZabkolexStrings Pack(const char* text) {
  TZabkolexStrings strings;
  TMemoryStream stream{QByteArray(text)};
  strings.LoadFromStream(stream, "Test.GUI.txt");
  return strings;
}

TEST(CaptionRoutines, CaptionAndHintByComponentName) {
  const TZabkolexStrings strings = Pack(
      "Form.OkBtn.Caption: 'OK'\n"
      "Form.OkBtn.Hint: 'Accept'\n"
      "Form.Title.Caption: 'Title'\n");
  QWidget form;
  TNBase ok(&form, "OkBtn");
  TTntLabel title(&form, "Title");
  title.setToolTip("kept");
  ApplyPanelText("Form", &ok, false, &strings);
  ApplyLabelText("Form", &title, false, &strings);
  EXPECT_EQ(ok.Caption(), "OK");
  EXPECT_EQ(ok.toolTip(), "Accept");
  EXPECT_EQ(title.Caption(), "Title");
  EXPECT_EQ(title.toolTip(), "kept");  // no hint key and none required: the hint stays

  // A required hint that the pack lacks fails with the pack's message.
  try {
    ApplyLabelTexts("Form", {&title}, true, &strings);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Invalid string for: Form.Title.Hint");
  }
}

// How long the hint of Control stays once the pointer calls it up, in ms (-1: still up after
// Limit ms).
qint64 HintTime(QWidget& control, int limit) {
  QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), control.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&control, &event);
  QElapsedTimer clock;
  clock.start();
  if (!QToolTip::isVisible()) return 0;
  while (QToolTip::isVisible() && QToolTip::text() == control.toolTip()) {
    if (clock.elapsed() > limit) return -1;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return clock.elapsed();
}

// The application's hint hide pause holds for every control that gives no duration of its own,
// and leaves a control's own duration, again at a later hint.
TEST(HintHidePause, AHintStaysThePauseUnlessItsControlGivesItsOwnDuration) {
  SetHintHidePause(300);
  QWidget form;
  form.resize(200, 100);
  QWidget plain(&form), own(&form);
  plain.setGeometry(0, 0, 100, 100);
  own.setGeometry(100, 0, 100, 100);
  plain.setToolTip("plain");
  own.setToolTip("own");
  own.setToolTipDuration(5000);
  form.show();
  // The window's activation, which hides any hint, comes first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const qint64 plainTime = HintTime(plain, 4000);
    EXPECT_GT(plainTime, 0) << "no hint";
    EXPECT_LT(plainTime, 2000) << "Qt's own ten seconds";
    EXPECT_EQ(HintTime(own, 1000), -1) << "the control's own duration was not kept";
    QToolTip::hideText();
  }
  SetHintHidePause(0);
}

struct RowCase {
  const char* name;
  QList<QRect> before;
  QList<int> lefts;
};

void PrintTo(const RowCase& c, std::ostream* os) {
  *os << c.name;
}

class ArrangeRow : public testing::TestWithParam<RowCase> {};

TEST_P(ArrangeRow, PlacesControlsWithoutGaps) {
  QWidget parent;
  parent.resize(500, 100);
  QList<QWidget*> controls;
  for (const QRect& r : GetParam().before) {
    auto* w = new QWidget(&parent);
    w->setGeometry(r);
    controls << w;
  }
  ArrangeInRow(controls);
  QList<int> lefts;
  for (QWidget* w : controls) lefts << w->x();
  EXPECT_EQ(lefts, GetParam().lefts);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ArrangeRow,
    testing::Values(
        RowCase{"LeftToRight", {{10, 5, 30, 10}, {100, 5, 20, 10}, {0, 5, 40, 10}}, {10, 40, 60}},
        RowCase{
            "RightToLeft", {{400, 5, 30, 10}, {300, 5, 20, 10}, {0, 5, 40, 10}}, {400, 380, 340}},
        RowCase{"OneIsLeftAlone", {{77, 5, 30, 10}}, {77}}),
    [](const testing::TestParamInfo<RowCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace zabko
