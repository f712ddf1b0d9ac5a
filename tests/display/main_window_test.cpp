// The learning program's main window on a real X server with a window manager: in the screen's
// available area (scripts/display-test runs 1024 x 768; another size with ZABKO_SCREEN, a top
// bar with ZABKO_TOP_BAR) the whole window, the manager's frame included, lies in the area and
// every footer button can be seen; an area lower than the window's own minimum takes a lower
// window whose view scrolls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <functional>

#include "core/zabkolex_strings.h"
#include "learn/frames/footer_frame.h"
#include "learn/main/zabkolex_main_form.h"
#include "net/zabkolex_central.h"
#include "tests/display/top_bar.h"
#include "tests/display/wait_until.h"
#include "tests/display/x_windows.h"
#include "ui/n_button.h"

namespace zabko {
namespace {

using test::Text;
using test::WaitUntil;

void Settle(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(MainWindowOnScreen, TheFramedWindowAndEveryFooterButtonLieOnTheScreen) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  test::TopBarOfThisRun();
  TZabkolexMainForm::TOptions options;
  options.programFolder = QStringLiteral(ZABKO_DATA_OUT);
  TZabkolexMainForm window(options);
  ASSERT_FALSE(window.Closing());
  window.AppCentral().Strings().LoadLanguage(0);
  window.SplashStep(0);  // the bars and side panels
  window.FitWindowToScreen();
  window.show();
  ASSERT_TRUE(WaitUntil([&] { return window.frameGeometry() != window.geometry(); }, 5000))
      << "the window was never framed";
  // The fit once the frame is known, and the manager's answer to it.
  Settle(1000);

  const QRect area = window.screen()->availableGeometry();
  const QRect frame = window.frameGeometry();
  SCOPED_TRACE("screen area " + Text(area) + ", frame " + Text(frame) + ", client " +
               Text(window.geometry()));
  test::ExpectPlacedInArea("the main window", frame, window.geometry().top() - frame.top(), area);
  EXPECT_TRUE(area.contains(frame));
  const int room = area.height() - (frame.height() - window.height());
  EXPECT_GE(window.height(), std::min(660, room));
  // Below the window's usual minimum the view scrolls in its box.
  if (room <= 660) {
    EXPECT_NE(window.MainScrollBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  }

  auto* footer = window.findChild<TFotterFrm*>();
  ASSERT_NE(footer, nullptr);
  int buttons = 0;
  for (TNButton* button : footer->findChildren<TNButton*>()) {
    if (!button->isVisibleTo(&window)) continue;
    ++buttons;
    const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
    EXPECT_TRUE(area.contains(onScreen))
        << button->objectName().toStdString() << " at " << Text(onScreen);
    EXPECT_TRUE(window.geometry().contains(onScreen))
        << button->objectName().toStdString() << " at " << Text(onScreen);
  }
  EXPECT_GE(buttons, 5);
}

}  // namespace
}  // namespace zabko
