/*
 * Paints skin controls into images and checks them pixel by pixel. The fixture's source serves
 * coded images whose pixels name their own source column and row, so FirstMismatch compares each
 * grabbed pixel with the expected source position or with the plain colour and returns an empty
 * string when all match. Panels, nine-slice frames and sprite buttons are checked this way;
 * buttons also go through mouse moves, presses and releases that pick their sprite row. Labels,
 * link labels, shapes and the rounded panel are checked through font colour, geometry and single
 * pixels, and one test reruns another in a child process at scale 1.5.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include "skin_fixture.h"
#include "ui/component.h"
#include "ui/event_guard.h"
#include "ui/my_shape.h"
#include "ui/n_base.h"
#include "ui/n_button.h"
#include "ui/tnt_label.h"

namespace zabko {
namespace {

using test::CodedImage;
using test::FirstMismatch;
using test::TSample;

constexpr TColor kRed = 0x0000FF;  // the panels' own colour: red (blue in the high byte)
// The grabbed pixel expected wherever the panel's red shows, in RGB order.
constexpr TSample kRedSample{255, 0, 0};

QImage Grab(QWidget& control) {
  // RGB32 so that pixels compare as plain qRgb values whatever format the grab had.
  return control.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class SkinControlsTest : public ::testing::Test, public test::TSkinFixture {
 protected:
  void SetUp() override {
    // Each case starts with a 300 x 200 window at the origin, so the pointer's place at (400, 300)
    // lies off it.
    window.resize(300, 200);
    window.move(0, 0);
    // The pointer is the process's, left wherever an earlier case put it: each case starts
    // with it off the window, so that its first move onto a control is a move.
    QCursor::setPos(400, 300);
  }
  // A sprite sheet placed on the window, loaded.
  TNBitmapComponent* Sheet(const QString& name, const QImage& image) {
    // The image is registered under name, and the component loads it through the manager by that
    // same name.
    source->Add(name, image);
    // Parented to window, which deletes it along with the fixture.
    auto* component = new TNBitmapComponent(&window);
    component->SetManager(&manager);
    component->SetFilename(name);
    return component;
  }

  QWidget window;
};

// ---- panels ------------------------------------------------------------------------------------

TEST_F(SkinControlsTest, StaticDrawsPlainTiledOrStretched) {
  source->Add("bkg", CodedImage(8, 4, 9));
  TNStatic panel(&window, "Bkg");
  panel.setGeometry(0, 0, 20, 6);
  panel.SetColor(kRed);
  panel.SetManager(&manager);
  panel.SetBackgroundName("bkg");

  // Plain: the 8 x 4 image sits at the top left and red fills the rest of the 20 x 6 panel.
  EXPECT_EQ(FirstMismatch(Grab(panel),
                          [](int x, int y) -> std::optional<TSample> {
                            if (x < 8 && y < 4) return TSample{x, y, 9};
                            return kRedSample;
                          }),
            "");
  // Tiling repeats the image: pixel (13, 5) shows source (5, 1).
  panel.SetTile(true);
  EXPECT_EQ(FirstMismatch(Grab(panel),
                          [](int x, int y) -> std::optional<TSample> {
                            return TSample{x % 8, y % 4, 9};
                          }),
            "");
  // Stretched to 16 x 8, each source pixel covers two by two, so (13, 5) shows (6, 2).
  panel.SetStretchDraw(true);
  panel.resize(16, 8);
  EXPECT_EQ(FirstMismatch(Grab(panel),
                          [](int x, int y) -> std::optional<TSample> {
                            return TSample{x / 2, y / 2, 9};
                          }),
            "");
}

TEST_F(SkinControlsTest, StaticMirrorsAUBitmapAndClearingTheNameLeavesItUnpainted) {
  source->Add("title", CodedImage(5, 2));
  TNStatic panel(&window);
  panel.setGeometry(0, 0, 5, 2);
  panel.SetColor(kRed);
  panel.SetManager(&manager);
  // The [U] prefix mirrors the image left to right: column x of the panel shows source column 4 -
  // x.
  panel.SetBackgroundName("[U]title");
  EXPECT_EQ(FirstMismatch(Grab(panel),
                          [](int x, int y) -> std::optional<TSample> {
                            return TSample{4 - x, y, 0};
                          }),
            "");

  // An empty name drops the drawer (index -1), and the panel shows only its colour.
  panel.SetBackgroundName("");
  EXPECT_EQ(panel.DrawerIndex(), -1);
  EXPECT_EQ(
      FirstMismatch(Grab(panel), [](int, int) -> std::optional<TSample> { return kRedSample; }),
      "");
}

TEST_F(SkinControlsTest, StaticTakesItsDrawerWhenTheFormHasLoaded) {
  source->Add("bkg", CodedImage(4, 4));
  // While loading the panel takes no drawer; Finish ends the loading and the drawer index becomes
  // 0.
  TFormLoading loading(&window);
  TNStatic panel(&window);
  panel.SetBackgroundName("bkg");  // before the manager: nothing can be loaded yet
  panel.SetManager(&manager);
  EXPECT_EQ(panel.DrawerIndex(), -1);
  loading.Finish();
  EXPECT_EQ(panel.DrawerIndex(), 0);
  EXPECT_FALSE(panel.IsLoading());
}

TEST_F(SkinControlsTest, FrameStaticIsANineSliceAroundItsColour) {
  constexpr int S = 4;
  source->Add("frame", CodedImage(3 * S, 3 * S, 5));
  TNFrameStatic frame(&window);
  frame.setGeometry(0, 0, 22, 17);
  frame.SetColor(kRed);
  frame.SetManager(&manager);
  frame.SetBackgroundName("frame");
  frame.SetSize(S);
  const int w = 22, h = 17;
  // Source column (row) for a destination column (row) along an axis of length n.
  const auto slice = [](int d, int n) {
    if (d < S) return d;
    if (d >= n - S) return 2 * S + (d - (n - S));
    return S + (d - S) % S;
  };
  EXPECT_EQ(FirstMismatch(Grab(frame),
                          [&](int x, int y) -> std::optional<TSample> {
                            const bool edgeX = x < S || x >= w - S;
                            const bool edgeY = y < S || y >= h - S;
                            // Only the border ring of width S comes from the image; the inside
                            // shows the frame's colour.
                            if (!edgeX && !edgeY) return kRedSample;
                            return TSample{slice(x, w), slice(y, h), 5};
                          }),
            "");

  // A size of 0 means no border, so the whole frame is red.
  frame.SetSize(0);
  EXPECT_EQ(
      FirstMismatch(Grab(frame), [](int, int) -> std::optional<TSample> { return kRedSample; }),
      "");
}

// ---- sprite buttons ----------------------------------------------------------------------------

class SpriteButtonTest : public SkinControlsTest {
 protected:
  static constexpr int W = 30, H = 10;

  void SetUp() override {
    SkinControlsTest::SetUp();
    // Three rows of the button's height, starting at (40, 5) of the sheet.
    sheet = Sheet("Main\\Btns.bmp", CodedImage(80, 40, 2));
    // Set up within a loading scope so the button takes its sprite when Finish runs, after X, Y,
    // sheet and manager are all set.
    TFormLoading loading(&window);
    button = new TNButton(&window, "OkBtn");
    button->SetX(40);
    button->SetY(5);
    button->SetBitmapComponent(sheet);
    button->SetManager(&manager);
    button->setGeometry(50, 50, W, H);
    loading.Finish();
    // Counts OnClick signals; each test compares clicks with what it expects.
    QObject::connect(button, &TNBase::OnClick, [this] { ++clicks; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // The sprite row the button shows (0 plain, 1 hover, 2 down), read from its pixels.
  int ShownRow() {
    const QImage image = Grab(*button);
    const TSample top = test::Sample(image, 0, 0);
    EXPECT_EQ(top.x, 40);
    EXPECT_EQ((top.y - 5) % H, 0);
    // Rows start at source y 5, 15 and 25: a top pixel from row 15 gives (15 - 5) / 10 = 1, the
    // hover row.
    return (top.y - 5) / H;
  }

  QPoint Inside() const { return QPoint(W / 2, H / 2); }
  QPoint Outside() const { return QPoint(W + 20, H + 20); }

  TNBitmapComponent* sheet = nullptr;
  TNButton* button = nullptr;
  int clicks = 0;
};

TEST_F(SpriteButtonTest, HoverPressAndReleaseShowTheThreeRowsAndClickOnce) {
  EXPECT_EQ(ShownRow(), 0);
  QTest::mouseMove(button, Inside());
  EXPECT_TRUE(button->Hovered());
  EXPECT_EQ(ShownRow(), 1);
  QTest::mousePress(button, Qt::LeftButton, {}, Inside());
  EXPECT_EQ(ShownRow(), 2);
  QTest::mouseRelease(button, Qt::LeftButton, {}, Inside());
  EXPECT_EQ(ShownRow(), 1);
  EXPECT_EQ(clicks, 1);
  // Moving to (5, 5) of the window leaves the button, which returns it to row 0.
  QTest::mouseMove(&window, QPoint(5, 5));
  EXPECT_FALSE(button->Hovered());
  EXPECT_EQ(ShownRow(), 0);
}

TEST_F(SpriteButtonTest, DraggingOffShowsPlainOnlyForACanBeDownButton) {
  struct Case {
    bool canBeDown;
    int rowWhileOff;
  };
  // A CanBeDown button shows plain while dragged off; a plain one keeps its down row 2 until the
  // release.
  for (const Case c : {Case{true, 0}, Case{false, 2}}) {
    SCOPED_TRACE(c.canBeDown ? "CanBeDown" : "plain button");
    button->SetCanBeDown(c.canBeDown);
    QTest::mouseMove(button, Inside());
    QTest::mousePress(button, Qt::LeftButton, {}, Inside());
    QTest::mouseMove(button, Outside());
    EXPECT_FALSE(button->Hovered());
    EXPECT_EQ(ShownRow(), c.rowWhileOff);
    QTest::mouseRelease(button, Qt::LeftButton, {}, Outside());
    QTest::mouseMove(&window, QPoint(5, 5));
    EXPECT_EQ(ShownRow(), 0);
  }
  EXPECT_EQ(clicks, 0) << "a release outside is no click";
}

TEST_F(SpriteButtonTest, DownButtonClicksOnlyWhenClickableWhenDown) {
  // A down button shows row 2, and a click does nothing until SetClickableWhenDown allows it.
  button->SetDown(true);
  EXPECT_EQ(ShownRow(), 2);
  QTest::mouseClick(button, Qt::LeftButton, {}, Inside());
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->Pressed());
  button->SetClickableWhenDown(true);
  QTest::mouseClick(button, Qt::LeftButton, {}, Inside());
  EXPECT_EQ(clicks, 1);
  button->SetDown(false);
  // The pointer moves over the button and then off it (clicks alone do not move it).
  QTest::mouseMove(button, Inside());
  QTest::mouseMove(&window, QPoint(5, 5));
  EXPECT_EQ(ShownRow(), 0);
}

TEST_F(SpriteButtonTest, MiddleAndRightButtonsDoNothing) {
  int parentClicks = 0;
  // Right and middle presses leave the hover row 1 and click nothing.
  for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
    QTest::mouseMove(button, Inside());
    QTest::mousePress(button, b, {}, Inside());
    EXPECT_EQ(ShownRow(), 1);
    QTest::mouseRelease(button, b, {}, Inside());
  }
  EXPECT_EQ(clicks + parentClicks, 0);
}

TEST_F(SpriteButtonTest, AHandlerThatThrowsReachesTheApplicationHandler) {
  QStringList handled;
  // The handler receives the exception thrown from an OnClick slot; the counter connected earlier
  // still ran, so clicks is 1.
  SetApplicationExceptionHandler(
      [&](const std::exception_ptr& error) { handled << ExceptionMessage(error); });
  QObject::connect(button, &TNBase::OnClick, [] { throw Exception("Button failed"); });
  QTest::mouseClick(button, Qt::LeftButton, {}, Inside());
  // The handler is reset before the test ends.
  SetApplicationExceptionHandler({});
  EXPECT_EQ(handled, QStringList{"Button failed"});
  EXPECT_EQ(clicks, 1);
}

TEST_F(SpriteButtonTest, ThreeSliceButtonTilesTheMiddleBetweenItsCaps) {
  constexpr int S = 10;
  TNBitmapComponent* bar = Sheet("Main\\Bar.bmp", CodedImage(3 * S, 3 * 12, 4));
  TNButton wide(&window);
  wide.setGeometry(0, 0, 100, 12);
  wide.SetManager(&manager);
  wide.SetBitmapComponent(bar);
  wide.SetSize(S);
  // Caps of 10 at each end with the middle tiled: x = 35 reads source 10 + 25 % 10 = 15, and x =
  // 95 reads 20 + 5 = 25; rows are 12 high, so row 2 starts at source y 24.
  const auto expected = [](int row) {
    return [row](int x, int y) -> std::optional<TSample> {
      int sx = S + (x - S) % S;
      if (x < S) sx = x;
      if (x >= 90) sx = 2 * S + (x - 90);
      return TSample{sx, row * 12 + y, 4};
    };
  };
  EXPECT_EQ(FirstMismatch(Grab(wide), expected(0)), "");
  wide.SetDown(true);
  // SetDown moves the button to row 2 of the bar.
  EXPECT_EQ(wide.Row(), 2);
  EXPECT_EQ(FirstMismatch(Grab(wide), expected(2)), "");
}

TEST_F(SpriteButtonTest, ThreeSliceCaptionIsPlacedByAlignmentAndRowDelta) {
  // A plain white sheet, so that the caption's black pixels stand out.
  QImage white(30, 60, QImage::Format_RGB32);
  white.fill(Qt::white);
  TNBitmapComponent* cmp = Sheet("white", white);
  TNButton captioned(&window);
  captioned.setGeometry(0, 0, 120, 20);
  captioned.SetManager(&manager);
  captioned.SetBitmapComponent(cmp);
  captioned.SetSize(10);
  captioned.SetCaption("III");
  SetFontColor(&captioned, clBlack);
  // First and last columns holding a dark pixel, the caption's horizontal extent; -1 when nothing
  // is drawn.
  const auto inkColumns = [&] {
    const QImage image = Grab(captioned);
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
      for (int y = 0; y < image.height(); ++y) {
        if (qRed(image.pixel(x, y)) < 128) {
          if (first < 0) first = x;
          last = x;
        }
      }
    }
    return std::pair(first, last);
  };
  const auto [centreFirst, centreLast] = inkColumns();
  ASSERT_GE(centreFirst, 0) << "the caption is drawn";
  // Centred in the 120-wide button, the ink's middle lies near 60.
  EXPECT_NEAR((centreFirst + centreLast) / 2.0, 60, 3);
  captioned.SetAlignment(TAlignment::LeftJustify);
  // Left-justified with a DeltaX of 7 the ink starts near column 7; right-justified with no delta
  // it ends near 119, the last column.
  captioned.SetDeltaX(7);
  EXPECT_NEAR(inkColumns().first, 7, 2);
  captioned.SetAlignment(TAlignment::RightJustify);
  captioned.SetDeltaX(0);
  EXPECT_NEAR(inkColumns().second, 119, 2);
}

// ---- labels and shapes -------------------------------------------------------------------------

TEST_F(SkinControlsTest, LabelsShowMarkupAsPlainText) {
  TTntLabel label(&window);
  label.SetCaption("<b>bold</b> &amp;");
  // Plain text format shows the markup as typed, and the width matches that literal text.
  EXPECT_EQ(label.textFormat(), Qt::PlainText);
  EXPECT_NEAR(label.width(), label.fontMetrics().horizontalAdvance("<b>bold</b> &amp;"), 2);
}

TEST_F(SkinControlsTest, Label2HoverColoursItselfAndItsOther) {
  auto* main = new TLabel2(&window);
  auto* other = new TLabel2(&window);
  main->SetCaption("word");
  main->setGeometry(0, 0, 60, 20);
  // SetOther ties the second label in, so hovering the first colours both although the other
  // stands elsewhere.
  main->SetOther(other);
  other->move(100, 100);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::mouseMove(main, QPoint(5, 5));
  EXPECT_EQ(FontColor(main), TLabel2::kHoverColor);
  EXPECT_EQ(FontColor(other), TLabel2::kHoverColor);
  QTest::mouseMove(&window, QPoint(200, 150));
  EXPECT_EQ(FontColor(main), clBlack);
  EXPECT_EQ(FontColor(other), clBlack);

  SetFontColor(main, 0x123456);
  // With Work off the hover no longer recolours: the font keeps the colour set before it.
  main->SetWork(false);
  EXPECT_EQ(FontColor(main), clBlack) << "switching Work off makes the font black";
  SetFontColor(main, 0x123456);
  QTest::mouseMove(main, QPoint(5, 5));
  EXPECT_EQ(FontColor(main), 0x123456);
}

TEST_F(SkinControlsTest, LinkLabelHoverUnderlinesInLinkColourAndRestores) {
  auto* link = new TLinkLabel2(&window);
  link->SetCaption("link");
  link->setGeometry(0, 0, 60, 20);
  SetFontColor(link, 0x00AA00);
  link->SetLinkColor(0xFF0000);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  QTest::mouseMove(link, QPoint(5, 5));
  EXPECT_EQ(FontColor(link), 0x00AA00) << "no link look without ShowLink";
  QTest::mouseMove(&window, QPoint(200, 150));

  // Only with ShowLink does hovering turn the font to the link colour, underline it and show the
  // pointing hand.
  link->SetShowLink(true);
  QTest::mouseMove(link, QPoint(5, 5));
  EXPECT_EQ(FontColor(link), 0xFF0000);
  EXPECT_TRUE(link->font().underline());
  EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseMove(&window, QPoint(200, 150));
  EXPECT_EQ(FontColor(link), 0x00AA00);
  EXPECT_FALSE(link->font().underline());

  // Entered while disabled: no link look, and leaving does not paint over its colour.
  link->setEnabled(false);
  QTest::mouseMove(link, QPoint(5, 5));
  // The colour set while hovered must survive the leave once enabled again.
  SetFontColor(link, 0x0000AA);
  link->setEnabled(true);
  QTest::mouseMove(&window, QPoint(200, 150));
  EXPECT_EQ(FontColor(link), 0x0000AA);
}

TEST(MyShapeTest, ShapeRectFollowsPenWidthAndKind) {
  struct Case {
    TShapeType shape;
    int pen, width, height;
    QRect expected;
  };
  // A pen of 0 or 1 uses the whole widget, and a pen of 4 insets the rectangle by 2 and shrinks it
  // to 37 x 17; Square and Circle are centred on the shorter side, so 40 x 20 gives a square 20
  // wide at x 10.
  const Case cases[] = {
      {TShapeType::Rectangle, 1, 40, 20, QRect(0, 0, 40, 20)},
      {TShapeType::Rectangle, 0, 40, 20, QRect(0, 0, 40, 20)},
      {TShapeType::Rectangle, 4, 40, 20, QRect(2, 2, 37, 17)},
      {TShapeType::Square, 1, 40, 20, QRect(10, 0, 20, 20)},
      {TShapeType::Circle, 3, 20, 41, QRect(1, 11, 18, 18)},
      {TShapeType::RoundRect, 2, 30, 30, QRect(1, 1, 29, 29)},
  };
  for (const Case& c : cases) {
    TMyShape shape;
    shape.resize(c.width, c.height);
    shape.SetShape(c.shape);
    shape.SetPenWidth(c.pen);
    EXPECT_EQ(shape.ShapeRect(), c.expected) << "shape " << int(c.shape) << " pen " << c.pen;
  }
}

// One-pixel lines as the sorter stacks its row separators, at rows of both parities, across and
// down: each shows in the window's picture, in its pen colour, at whatever scale factor the
// program runs with (QT_SCALE_FACTOR; the next test runs this one at 1.5).
TEST(MyShapeTest, OnePixelLinesShowAtEveryRow) {
  QWidget window;
  window.resize(260, 200);
  SetBackgroundColor(&window, 0xFFFFFF);
  window.setAutoFillBackground(true);
  std::vector<TMyShape*> lines;
  for (int k = 0; k < 8; ++k) {
    auto* across = new TMyShape(&window);
    // k % 2 adds a pixel on odd k, so lines land on both parities: rows 9, 31, 51 and so on.
    across->setGeometry(5, 9 + 21 * k + k % 2, 120, 1);
    across->SetPenColor(0xC9B89A);
    lines.push_back(across);
    auto* down = new TMyShape(&window);
    down->setGeometry(140 + 13 * k + k % 2, 10, 1, 150);
    down->SetPenColor(0xC9B89A);
    lines.push_back(down);
  }
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QImage screen = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const qreal scale = window.devicePixelRatioF();
  // Set only by the child run of the next test, so the scale it asked for must be the one in
  // effect.
  if (qEnvironmentVariableIsSet("ZABKO_EXPECT_SCALE")) {
    EXPECT_EQ(scale, qEnvironmentVariable("ZABKO_EXPECT_SCALE").toDouble());
  }
  // The grab is in device pixels, so its width is the logical width times the scale.
  ASSERT_EQ(screen.width(), qRound(window.width() * scale));
  const QColor pen = WinColor(0xC9B89A);
  for (const TMyShape* line : lines) {
    // The screen pixels under the line's rectangle, and a pixel round them for the rounding.
    const QRectF device(line->x() * scale, line->y() * scale, line->width() * scale,
                        line->height() * scale);
    // At scale 1.5 a line at y 9, 1 high, covers device rows 13.5 to 15: the aligned rect holds
    // rows 13 and 14, widened by one pixel on each side.
    const QRect around = device.toAlignedRect().adjusted(-1, -1, 1, 1) & screen.rect();
    int inPen = 0;
    for (int y = around.top(); y <= around.bottom(); ++y) {
      for (int x = around.left(); x <= around.right(); ++x)
        inPen += QColor(screen.pixel(x, y)) == pen;
    }
    // A 120-long line at scale 1.5 must have at least 180 pen-coloured pixels around it.
    const int length = qRound(std::max(line->width(), line->height()) * scale);
    EXPECT_GE(inPen, length) << "the line at (" << line->x() << ", " << line->y() << ") "
                             << line->width() << " x " << line->height() << " at scale " << scale;
  }
}

TEST(MyShapeTest, OnePixelLinesShowAtScaleOneAndAHalf) {
  // Reruns the previous test in a child of this executable, so that the scale factor applies from
  // the start of that process.
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_SCALE_FACTOR", "1.5");
  environment.insert("ZABKO_EXPECT_SCALE", "1.5");
  child.setProcessEnvironment(environment);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=MyShapeTest.OnePixelLinesShowAtEveryRow"});
  // The child gets up to 60 seconds, and its output must report the single test passed.
  ASSERT_TRUE(child.waitForFinished(60000));
  const QString output = QString::fromUtf8(child.readAllStandardOutput());
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST(RoundedPanelTest, PaintsItsColourOnTheBackground) {
  TRoundedPanel panel;
  panel.resize(40, 30);
  panel.SetBackgroundColor(0xFFFFFF);
  // 0x0000FF is red here, as with kRed.
  panel.SetColor(0x0000FF);
  panel.SetRadiusX(20);
  panel.SetRadiusY(20);
  const QImage image = Grab(panel);
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255)) << "the rounded corner shows the background";
  EXPECT_EQ(image.pixel(20, 15), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(20, 0), qRgb(255, 0, 0)) << "the straight edge reaches the border";
}

}  // namespace
}  // namespace zabko
