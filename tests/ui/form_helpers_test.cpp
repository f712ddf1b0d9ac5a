/*
 * Checks the helpers that Windows-style forms rely on: anchors that hold a child's margins as its
 * parent resizes, and mirroring for right-to-left forms. It also covers the end of a form load,
 * which cuts button sprites and loads bitmaps, slots that pass exceptions to the application's
 * handler, and the conversion of Windows colours and fonts. Bitmaps come from the coded images of
 * TSkinFixture. Tests that resize a shown window first wait until it is exposed, so the resize
 * events reach the anchor handling.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "platform/exception.h"
#include "skin_fixture.h"
#include "ui/anchors.h"
#include "ui/component.h"
#include "ui/event_guard.h"
#include "ui/form_loading.h"
#include "ui/mirror.h"
#include "ui/n_base.h"
#include "ui/n_button.h"
#include "ui/tnt_label.h"
#include "ui/win_color.h"
#include "ui/win_font.h"

namespace zabko {
namespace {

using A = TAnchorKind;

// Worked with a growth of 50 x 30: a right anchor moves x from 10 to 60, left and right stretch
// the width from 30 to 80, and a bottom anchor moves y from 20 to 50. With no anchor the child
// moves by half the growth, to x 35 and y 35, and so keeps its centre's relative place.
TEST(AnchorsTest, ChildrenKeepTheirMarginsToTheAnchoredEdges) {
  struct Case {
    const char* name;
    TAnchors anchors;
    QRect after;  // the child at (10, 20) 30 x 40 in a 200 x 100 parent, parent grown by 50 x 30
  };
  const Case cases[] = {
      {"left top stays", A::Left | A::Top, QRect(10, 20, 30, 40)},
      {"right moves", A::Top | A::Right, QRect(60, 20, 30, 40)},
      {"left and right stretch", A::Left | A::Top | A::Right, QRect(10, 20, 80, 40)},
      {"bottom moves", A::Left | A::Bottom, QRect(10, 50, 30, 40)},
      {"all four stretch both ways", A::Left | A::Top | A::Right | A::Bottom,
       QRect(10, 20, 80, 70)},
      {"none keeps the centre", TAnchors(), QRect(35, 35, 30, 40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget parent;
    parent.resize(200, 100);
    QWidget child(&parent);
    child.setGeometry(10, 20, 30, 40);
    SetAnchors(&child, c.anchors);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    parent.resize(250, 130);
    EXPECT_EQ(child.geometry(), c.after);
    parent.resize(200, 100);
    EXPECT_EQ(child.geometry(), QRect(10, 20, 30, 40)) << "shrinking back restores the design";
  }
}

// ApplyAnchors moves the children of a hidden parent at once. The parent grew by 100, so a
// right-anchored child at 150 goes to 250. The resize delivered at showing must not move it again.
TEST(AnchorsTest, AHiddenParentMovesItsChildrenOnceWhenShownOrApplied) {
  QWidget parent;
  parent.resize(200, 100);
  QWidget child(&parent);
  child.setGeometry(150, 10, 40, 20);
  SetAnchors(&child, A::Top | A::Right);
  parent.resize(300, 100);
  ApplyAnchors(&parent);
  EXPECT_EQ(child.x(), 250);
  parent.show();  // the resize Qt delivers at the showing must not move it again
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  EXPECT_EQ(child.x(), 250);
}

// While TFormLoading is active, the size at Finish (600 wide) becomes the starting size. The child
// therefore stays at 560, then follows the next 100 pixels of width to 660.
TEST(AnchorsTest, FinishingAFormLoadTakesTheDesignSizeAsStart) {
  QWidget form;
  TFormLoading loading(&form);
  QWidget child(&form);
  child.setGeometry(560, 10, 30, 30);
  SetAnchors(&child, A::Top | A::Right);  // set before the form got its design size
  form.resize(600, 400);
  loading.Finish();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(child.x(), 560);
  form.resize(700, 400);
  EXPECT_EQ(child.x(), 660);
}

// Only sets holding one of Left and Right swap it for the other; Left | Right is kept. The sets
// compare equal to the class library's integers, so Left | Top is 3 and Top | Right is 6.
TEST(AnchorsTest, MirroringSwapsOnlyOneSidedAnchors) {
  EXPECT_EQ(MirrorAnchors(A::Left | A::Top), A::Top | A::Right);
  EXPECT_EQ(MirrorAnchors(A::Right | A::Bottom), A::Left | A::Bottom);
  EXPECT_EQ(MirrorAnchors(A::Left | A::Right), A::Left | A::Right);
  EXPECT_EQ(int(A::Left | A::Top), 3) << "anchor sets keep the class library's values";
  EXPECT_EQ(int(A::Top | A::Right), 6);
}

// In the 200-wide form, the title at x 10 and 60 wide goes to 200 - 10 - 60 = 130. Its inner
// label, within the 60-wide title, goes to 60 - 5 - 20 = 35, and the edit goes to 200 - 120 - 50 =
// 30. One-sided anchors swap, and the widget listed as kept does not move.
TEST(MirrorTest, MirrorsGeometryReadingOrderAnchorsAndTitleBitmaps) {
  test::TSkinFixture skin;
  skin.source->Add("main\\searchCaption.bmp", test::CodedImage(4, 2));
  QWidget form;
  form.resize(200, 100);
  auto* title = new TNStatic(&form, "NStatic1");
  title->setGeometry(10, 0, 60, 24);
  title->SetManager(&skin.manager);
  title->SetBackgroundName("main\\searchCaption.bmp");
  auto* inner = new TTntLabel(title, "CaptionLbl");
  inner->setGeometry(5, 2, 20, 10);
  auto* edit = new QLineEdit(&form);
  edit->setObjectName("UserNameEdt");
  edit->setGeometry(120, 40, 50, 20);
  SetAnchors(edit, A::Top | A::Right);
  auto* kept = new QWidget(&form);
  kept->setGeometry(0, 0, 200, 100);
  kept->lower();

  MirrorChildren(&form, true, {kept});
  // Even when called twice, the title bitmap gets the "[U]" prefix only once, and its drawer is
  // marked mirrored.
  MirrorTitleBitmap(title);
  MirrorTitleBitmap(title);

  EXPECT_EQ(title->geometry(), QRect(130, 0, 60, 24));
  EXPECT_EQ(inner->geometry(), QRect(35, 2, 20, 10)) << "children mirror within their own parent";
  EXPECT_EQ(edit->geometry(), QRect(30, 40, 50, 20));
  EXPECT_EQ(GetAnchors(edit), A::Left | A::Top);
  EXPECT_EQ(GetAnchors(title), A::Top | A::Right);
  EXPECT_EQ(edit->layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(kept->geometry(), QRect(0, 0, 200, 100));
  EXPECT_EQ(title->BackgroundName(), "[U]main\\searchCaption.bmp");
  EXPECT_TRUE(skin.manager.Drawer(title->DrawerIndex())->Mirrored);
  EXPECT_EQ(FindComponent<QLineEdit>(&form, "UserNameEdt"), edit);
}

// In TopCornersOnly mode only Left | Top turns into Top | Right; Left | Bottom stays.
TEST(MirrorTest, TopCornersOnlyModeKeepsOtherAnchorSets) {
  QWidget row;
  row.resize(100, 30);
  QWidget a(&row), b(&row);
  SetAnchors(&a, A::Left | A::Top);
  SetAnchors(&b, A::Left | A::Bottom);
  MirrorChildren(&row, false, {}, TAnchorMirror::TopCornersOnly);
  EXPECT_EQ(GetAnchors(&a), A::Top | A::Right);
  EXPECT_EQ(GetAnchors(&b), A::Left | A::Bottom);
}

// The button's setters may run in any order while loading, and no drawer is made until Finish.
// Finish cuts the plain sprite at the button's x of 20 with its 20 x 15 size, and the down sprite
// 30 lower. A drawer's name is the bitmap name followed by that rectangle.
TEST(FormLoadingTest, AButtonCutsItsSpritesOnlyOnceEverythingIsSet) {
  test::TSkinFixture skin;
  skin.source->Add("Main\\Btns.bmp", test::CodedImage(60, 60));
  QWidget form;
  TFormLoading loading(&form);
  auto* sheet = new TNBitmapComponent(&form, "BtnCmp");
  auto* button = new TNButton(&form, "OkBtn");
  button->SetX(20);  // before its sheet, manager and size
  button->SetBitmapComponent(sheet);
  button->SetManager(&skin.manager);
  sheet->SetFilename("Main\\Btns.bmp");
  sheet->SetManager(&skin.manager);
  button->setGeometry(0, 0, 20, 15);
  EXPECT_EQ(skin.manager.DrawerCount(), 0);
  loading.Finish();
  const TNImageDrawer* plain = skin.manager.Drawer(button->PlainDrawer());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Name, "Main\\Btns.bmp20,0,20,15");
  EXPECT_EQ(skin.manager.Drawer(button->DownDrawer())->Name, "Main\\Btns.bmp20,30,20,15");
}

// A background bitmap missing from the source makes Finish throw Exception.
TEST(FormLoadingTest, AMissingBitmapFailsTheFormsCreation) {
  test::TSkinFixture skin;
  QWidget form;
  TFormLoading loading(&form);
  auto* panel = new TNStatic(&form);
  panel->SetManager(&skin.manager);
  panel->SetBackgroundName("Main\\Missing.bmp");
  EXPECT_THROW(loading.Finish(), Exception);
}

// GuardedSlot passes its arguments through and sends a thrown exception to the application's
// handler instead of letting it leave the call. The handler is cleared at the end so later tests
// start without it.
TEST(EventGuardTest, GuardedSlotsPassTheArgumentsAndHandTheExceptionOn) {
  QStringList messages;
  SetApplicationExceptionHandler(
      [&](const std::exception_ptr& error) { messages << ExceptionMessage(error); });
  int seen = 0;
  auto slot = GuardedSlot([&](int value, const QString& text) {
    seen = value;
    if (!text.isEmpty()) throw Exception(text);
  });
  slot(7, QString());
  slot(8, QStringLiteral("Bad word"));
  SetApplicationExceptionHandler({});
  EXPECT_EQ(seen, 8);
  EXPECT_EQ(messages, QStringList{"Bad word"});
}

// TColor keeps red in the low byte and blue in the high one. So 0x9F7829 gives red 0x29, green
// 0x78 and blue 0x9F, and 16646144 is 0xFE0000, pure blue 0xFE. System colours map to fixed
// values, and clNone gives a fully transparent colour.
TEST(WinColorTest, ConvertsBlueInTheHighByte) {
  struct Case {
    TColor color;
    QColor expected;
  };
  const Case cases[] = {
      {0x9F7829, QColor(0x29, 0x78, 0x9F)}, {16646144, QColor(0x00, 0x00, 0xFE)},
      {0x0000FF, QColor(255, 0, 0)},        {clBtnFace, QColor(0xD4, 0xD0, 0xC8)},
      {clWindow, QColor(255, 255, 255)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WinColor(c.color), c.expected) << std::hex << c.color;
  }
  EXPECT_EQ(ToWinColor(QColor(0x29, 0x78, 0x9F)), 0x9F7829);
  EXPECT_EQ(WinColor(clNone).alpha(), 0);
}

// Names match without regard to case ("david"). Each substitute must resolve to that exact family,
// so the fonts have to be installed.
TEST(WinFontTest, MapsWindowsFontsToInstalledSubstitutes) {
  struct Case {
    const char* windowsName;
    const char* family;
  };
  for (const Case& c :
       {Case{"Arial", "Liberation Sans"}, Case{"Times New Roman", "Liberation Serif"},
        Case{"Tahoma", "DejaVu Sans"}, Case{"MS Sans Serif", "DejaVu Sans"},
        Case{"David", "David CLM"}, Case{"david", "David CLM"}}) {
    EXPECT_EQ(SubstituteFontFamily(c.windowsName), c.family);
    // The substitute is really installed (the packages of scripts/deps).
    EXPECT_EQ(QFontInfo(WinFont(c.windowsName, 10)).family(), c.family) << c.windowsName;
  }
}

// MulDiv rounds to nearest: 11 * 96 / 72 = 14.67 gives 15, and -13 * 96 / 72 = -17.33 gives -17.
// So 11 points become 15 pixels. A negative height is the character height in pixels. A positive
// height is the cell height, so pixelSize comes out below it.
TEST(WinFontTest, SizeAndHeightFollowTheClassLibrarysRules) {
  EXPECT_EQ(MulDiv(11, 96, 72), 15);
  EXPECT_EQ(MulDiv(-13, 96, 72), -17);
  EXPECT_EQ(WinFont("Arial", 11).pixelSize(), 15);
  EXPECT_EQ(WinFont("Arial", 8, -15).pixelSize(), 15)
      << "a negative height is the character height";
  // A positive height is the cell height: ascent + descent come out at about that height.
  const QFont cell = WinFont("Arial", 8, 17);
  EXPECT_NEAR(QFontMetrics(cell).ascent() + QFontMetrics(cell).descent(), 17, 1);
  EXPECT_LT(cell.pixelSize(), 17);
  const QFont styled = WinFont("Arial", 10, 0, TFontStyle::Bold | TFontStyle::Underline);
  EXPECT_TRUE(styled.bold());
  EXPECT_TRUE(styled.underline());
  EXPECT_EQ(WinFontStyle(styled), TFontStyle::Bold | TFontStyle::Underline);
}

}  // namespace
}  // namespace zabko
