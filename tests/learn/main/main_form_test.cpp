// The main window without a server: its size for the screen it finds, and the links its bars
// open.
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QTest>
#include <QWindow>
#include <stdexcept>

#include "core/zabkolex_strings.h"
#include "learn/frames/footer_frame.h"
#include "learn/frames/header_frame.h"
#include "learn/main/docked_view.h"
#include "learn/main/zabkolex_main_form.h"
#include "net/zabkolex_central.h"
#include "platform/shell.h"
#include "tests/common/open_recorder.h"
#include "tests/common/test_util.h"
#include "ui/n_base.h"
#include "ui/n_button.h"
#include "ui/tnt_label.h"

namespace zabko {
namespace {

TEST(MainFormTest, FitsTheWindowToTheScreen) {
  struct TCase {
    QSize screen;
    QSize window;
    int minimumHeight;
    bool scrollBar;
  } const cases[] = {
      // Lower than the window's own minimum (800 x 600): the minimum height yields to the
      // screen and the view scrolls; the minimum width stays.
      {{640, 480}, {800, 480}, 480, true},
      {{960, 540}, {960, 540}, 540, true},
      {{1024, 600}, {1024, 600}, 600, true},
      {{1024, 640}, {1024, 640}, 600, true},
      // Without a frame (offscreen) the whole screen height is the room.
      {{1366, 768}, {1024, 768}, 660, false},
      {{1920, 1080}, {1024, 768}, 660, false},
      {{1024, 661}, {1024, 661}, 660, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.screen.width());
    TZabkolexMainForm::TOptions options;
    options.programFolder = ZABKO_DATA_OUT;
    options.screenSize = [&] { return c.screen; };
    TZabkolexMainForm window(options);
    ASSERT_FALSE(window.Closing());
    window.FitWindowToScreen();
    EXPECT_EQ(window.size(), c.window);
    EXPECT_EQ(window.minimumHeight(), c.minimumHeight);
    EXPECT_EQ(window.MainScrollBox()->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff,
              c.scrollBar);
  }
}

// The bars' links, clicked (or double clicked) where a learner points at them, through the
// window as the window system delivers the mouse: each opens its text of the pack. The logo is
// the header's logo; its "powered by" line lies on it and belongs to it.
TEST(MainFormTest, TheBarsOpenTheirLinksAndADoubleClickOnTheLogoTheHomePage) {
  test::TOpenRecorder links;

  TZabkolexMainForm::TOptions options;
  options.programFolder = ZABKO_DATA_OUT;
  options.screenSize = [] { return QSize(1280, 1024); };
  TZabkolexMainForm window(options);
  ASSERT_FALSE(window.Closing());
  window.AppCentral().Strings().LoadLanguage(0);
  window.SplashStep(0);  // the bars and side panels
  window.FitWindowToScreen();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  const THeaderFrm* header = window.HeaderFrame();
  const TFotterFrm* footer = window.FooterFrame();
  auto* logo = header->findChild<TNStatic*>("NStatic1");
  auto* poweredBy = header->findChild<TTntLabel*>("PoweredBy1Lbl");
  ASSERT_NE(logo, nullptr);
  ASSERT_NE(poweredBy, nullptr);
  struct TCase {
    const char* name;
    QWidget* control;
    bool doubleClick;
    const char* key;
  } const cases[] = {
      {"help button", header->HelpBtn(), false, "UserManualLink"},
      {"contact button", footer->ContactBtn(), false, "ContactUsLink"},
      {"send-to-friend button", footer->SendFriendBtn(), false, "SendToFriend"},
      {"logo", logo, true, "HomepageURL"},
      {"powered-by line on the logo", poweredBy, true, "HomepageURL"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.control->isVisible());
    const QPoint at = c.control->mapTo(&window, c.control->rect().center());
    if (c.doubleClick)
      QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, at);
    else
      QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
    const QString opened = links.Opened(5000);
    EXPECT_FALSE(opened.isEmpty()) << "nothing opened";
    if (!opened.isEmpty()) {
      EXPECT_EQ(opened, window.AppCentral().Strings().GetString(c.key));
    }
  }
}

// Each view has its place among the main window's views, and a view beyond them (one added to
// TView without its place and maker) is refused rather than read past the places.
TEST(DockedViewsTest, EachViewHasItsPlaceAndNoneLiesBeyond) {
  TZabkolexMainForm::TOptions options;
  options.programFolder = ZABKO_DATA_OUT;
  options.screenSize = [] { return QSize(1280, 1024); };
  TZabkolexMainForm window(options);
  const QPointer<TWelcomForm> welcome;
  const QPointer<TFilterForm> sorter;
  const QPointer<TTestForm> test;
  const QPointer<TProdForm> production;
  const TDockedViews views(window, {welcome, sorter, test, production});
  for (size_t place = 0; place < kViewCount; ++place) {
    SCOPED_TRACE(place);
    EXPECT_NO_THROW((void)views[static_cast<TView>(place)]);
  }
  EXPECT_THROW((void)views[static_cast<TView>(kViewCount)], std::out_of_range);
}

}  // namespace
}  // namespace zabko
