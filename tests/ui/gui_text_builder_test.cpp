/*
 * Checks TGUITextBuilder, which turns tilde-separated marked-up text into runs and lays them out
 * as labels in a rectangle or panel. Parse splits a string at tildes and hands each piece to
 * ParseRun. ParseRun reads an optional [name,size,colour] block, a caret for bold after that
 * block, and a <number> link. Layout consumes the runs and records the labels it made, along with
 * Overflow and LastY. A fixed measure replaces the canvas for each test, so every width and
 * position can be worked out by hand.
 */
#include "ui/gui_text_builder.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "../common/test_util.h"
#include "platform/exception.h"
#include "ui/component.h"
#include "ui/tnt_label.h"

namespace zabko {
namespace {

// Every character is 10 pixels wide (12 when bold); a line is twice the size high, or the height
// when one is set.
class TFixedMeasure : public TTextMeasure {
 public:
  // Bold costs 12 per character, so wrapping tests can tell whether a run was measured bold.
  int TextWidth(const TGUIFont& font, const QString& text) override {
    return int(text.size()) * (font.Style.testFlag(TFontStyle::Bold) ? 12 : 10);
  }
  int TextHeight(const TGUIFont& font, const QString&) override {
    // A set height wins. Otherwise the default size 11 gives the 22-pixel line that the cases
    // count on.
    return font.Height != 0 ? std::abs(font.Height) : std::abs(font.Size) * 2;
  }
  // Carries only the style, so the labels' bold can be checked.
  QFont LabelFont(const TGUIFont& font) override {
    QFont result;
    SetWinFontStyle(result, font.Style);
    return result;
  }
};

class GUITextBuilderTest : public ::testing::Test {
 protected:
  // The measure is installed before every test and removed after it, so the canvas never outlives
  // this fixture.
  void SetUp() override { SetMeasureCanvas(&measure); }
  void TearDown() override { SetMeasureCanvas(nullptr); }

  TFixedMeasure measure;
  QWidget parent;
};

struct TPlaced {
  QString text;
  int left, top;
  bool operator==(const TPlaced&) const = default;
};
void PrintTo(const TPlaced& p, std::ostream* os) {
  *os << "\"" << p.text.toStdString() << "\"@" << p.left << "," << p.top;
}

// Text and top-left corner of each created label, in creation order.
std::vector<TPlaced> Placed(const TGUITextBuilder& builder) {
  std::vector<TPlaced> placed;
  for (const TTntLabel* label : builder.CreatedLabels())
    placed.push_back({label->text(), label->x(), label->y()});
  return placed;
}

// Worked at 75 wide: "one two" is 70 and fits, so "three" goes to the next line at 3 + 22 = 25.
// Right to left starts at the right edge, 105: "a" (10) goes at 95 and "bb" (20) at 75. A break
// leaves an empty label where its line ended. Within one line, a run 40 high ([,20,]) and one 20
// high ([,10,]) share their bottom, so "sm" sits at 3 + 40 - 20 = 23 and x 5 + 30 = 35.
TEST_F(GUITextBuilderTest, LaysOutRunsIntoLines) {
  struct Case {
    const char* name;
    const char* text;
    int width;
    bool rightToLeft;
    std::vector<TPlaced> expected;
  };
  // The rectangle starts at (5, 3); a default line is 22 high.
  const Case cases[] = {
      {"wraps at spaces", "one two three", 75, false, {{"one two", 5, 3}, {"three", 5, 25}}},
      {"runs side by side", "~a~bb~", 100, false, {{"a", 5, 3}, {"bb", 15, 3}}},
      {"right to left from the right edge", "~a~bb~", 100, true, {{"a", 95, 3}, {"bb", 75, 3}}},
      {"a break ends the line", "~a~\\n~b~", 100, false, {{"a", 5, 3}, {"", 15, 3}, {"b", 5, 25}}},
      {"two breaks give an empty line",
       "~a~\\n~\\n~b~",
       100,
       false,
       {{"a", 5, 3}, {"", 15, 3}, {"", 5, 25}, {"b", 5, 47}}},
      {"a link too wide stands alone",
       "~x~[,,255]<3>abcdefghijkl~",
       100,
       false,
       {{"x", 5, 3}, {"abcdefghijkl", 5, 25}}},
      {"a first word too wide is placed whole",
       "~abcdefghijklmno pq~",
       100,
       false,
       {{"abcdefghijklmno pq", 5, 3}}},
      {"runs of one line align at their bottoms",
       "~[,20,]big~[,10,]sm~",
       100,
       false,
       {{"big", 5, 3}, {"sm", 35, 23}}},
      {"inner blanks collapse when wrapped", "a  b c", 45, false, {{"a b", 5, 3}, {"c", 5, 25}}},
      {"trailing blanks stay a word", "aa bb   ", 65, false, {{"aa bb", 5, 3}, {"   ", 5, 25}}},
      {"a run that fits once blanks collapse leaves nothing", "a  b", 40, false, {{"a b", 5, 3}}},
      {"the bold run moves down a pixel", "[,-13:17,10450985]^Bold", 100, false, {{"Bold", 5, 4}}},
  };
  // In "a  b c" at 45 wide, the double blank collapses to make "a b" (30) before "c" moves down.
  // Trailing blanks wrap as a word of their own. A bold run of height 17 lands one pixel lower, at
  // 4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGUITextBuilder builder;
    builder.RightToLeft = c.rightToLeft;
    builder.Parse(c.text);
    builder.LayoutInRect(&parent, {5, 3, 5 + c.width, 500});
    EXPECT_EQ(Placed(builder), c.expected);
    EXPECT_FALSE(builder.Overflow);
    // Layout consumes the runs, so none remain once all of them fit.
    EXPECT_TRUE(builder.Runs().empty());
  }
}

// Defaults are Arial, size 11, height 0 and colour 0. A size of "-13:17" sets both size and
// height, a "$" colour is hex, and a fourth field in the block is ignored. A caret makes the run
// bold only right after an attribute block; "^word" alone keeps the caret as text. A break can
// carry attributes too.
TEST_F(GUITextBuilderTest, ParsesAttributesLinksAndBreaks) {
  struct Case {
    const char* piece;
    QString text;
    QString fontName;
    int size, height;
    bool bold;
    TColor colour;
    int link;  // -1: a plain run
    bool isBreak;
  };
  const Case cases[] = {
      {"word", "word", "Arial", 11, 0, false, 0, -1, false},
      {"^word", "^word", "Arial", 11, 0, false, 0, -1, false},
      {"[,,16646144]<0>Open the page", "Open the page", "Arial", 11, 0, false, 16646144, 0, false},
      {"[,-13:17,10450985]^Bold", "Bold", "Arial", -13, 17, true, 10450985, -1, false},
      {"[,11,]", "", "Arial", 11, 0, false, 0, -1, false},
      {"[David,14,255,extra]text", "text", "David", 14, 0, false, 255, -1, false},
      {"[,,$FF00]<12>x", "x", "Arial", 11, 0, false, 0xFF00, 12, false},
      {"\\n", "", "Arial", 11, 0, false, 0, -1, true},
      {"[,9,]\\n", "", "Arial", 9, 0, false, 0, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.piece);
    TGUITextBuilder builder;
    builder.ParseRun(c.piece);
    ASSERT_EQ(builder.Runs().size(), 1u);
    const auto* run = dynamic_cast<const TGUILabel*>(builder.Runs().front().get());
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->Text, c.text);
    EXPECT_EQ(run->Font.Name, c.fontName);
    EXPECT_EQ(run->Font.Size, c.size);
    EXPECT_EQ(run->Font.Height, c.height);
    EXPECT_EQ(run->Font.Style.testFlag(TFontStyle::Bold), c.bold);
    EXPECT_EQ(run->Color, c.colour);
    EXPECT_EQ(dynamic_cast<const TGUILink*>(run) != nullptr, c.link >= 0);
    if (c.link >= 0) {
      EXPECT_EQ(run->LinkNumber, c.link);
    }
    EXPECT_EQ(run->IsBreak(), c.isBreak);
  }
}

// "~~" leaves an empty piece, which is dropped, so "one~~two" gives two runs. Runs from several
// Parse calls add up. ParseRun takes its piece whole, tilde included.
TEST_F(GUITextBuilderTest, SplitsAtTildesAndDropsEmptyPieces) {
  TGUITextBuilder builder;
  builder.Parse("one~~two");
  builder.Parse("~\\n~");
  ASSERT_EQ(builder.Runs().size(), 3u);
  EXPECT_EQ(static_cast<const TGUILabel&>(*builder.Runs()[0]).Text, "one");
  EXPECT_EQ(static_cast<const TGUILabel&>(*builder.Runs()[1]).Text, "two");
  EXPECT_TRUE(builder.Runs()[2]->IsBreak());
  builder.ParseRun("a~b");
  EXPECT_EQ(static_cast<const TGUILabel&>(*builder.Runs()[3]).Text, "a~b");
}

// Each of these throws Exception with the message shown: an unclosed block or link, a wrong field
// count, a size, height, colour or link that is not an integer, or a negative link. No run is kept
// afterwards. "1:2:3" shows that the size splits at the first colon and the rest must be one
// integer.
TEST_F(GUITextBuilderTest, MalformedMarkupFailsClearly) {
  struct Case {
    const char* piece;
    const char* message;
  };
  const Case cases[] = {
      {"[,,5 no end", "Invalid text markup: [,,5 no end"},
      {"[a,b]x", "Invalid text markup: [a,b]x"},
      {"[]x", "Invalid text markup: []x"},
      {"[,big,]x", "'big' is not a valid integer value"},
      {"[,1:2:3,]x", "'2:3' is not a valid integer value"},
      {"[,,red]x", "'red' is not a valid integer value"},
      {"<1a>x", "'1a' is not a valid integer value"},
      {"<>x", "'' is not a valid integer value"},
      {"[,,]<2 no end", "Invalid text markup: [,,]<2 no end"},
      {"<-1>x", "Invalid text markup: <-1>x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.piece);
    TGUITextBuilder builder;
    try {
      builder.ParseRun(c.piece);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_TRUE(builder.Runs().empty());
  }
}

TEST_F(GUITextBuilderTest, BoldStaysOnEveryWrappedLineAndLinksMeasureWithoutIt) {
  TGUITextBuilder builder;
  builder.Parse("~[,,]^aaa bbb ccc~[,,]^<1>link~");
  builder.LayoutInRect(&parent, {0, 0, 80, 500});
  // Bold is 12 per character: "aaa bbb" (84) does not fit in 80; the link measures 40, not 48.
  const QList<TTntLabel*> labels = builder.CreatedLabels();
  ASSERT_EQ(labels.size(), 4);
  EXPECT_EQ(labels[0]->text(), "aaa");
  EXPECT_EQ(labels[1]->text(), "bbb");
  EXPECT_EQ(labels[2]->text(), "ccc");
  EXPECT_EQ(labels[3]->text(), "link");
  EXPECT_EQ(labels[3]->y(), labels[2]->y())
      << "ccc (36) + link (40) fit in 80 only when the link ignores bold";
  for (const TTntLabel* label : labels.first(3))
    EXPECT_TRUE(label->font().bold()) << label->text().toStdString();
}

TEST_F(GUITextBuilderTest, StopsAtTheBottomAndContinuesOnTheNextCall) {
  TGUITextBuilder builder;
  builder.Parse("~a~\\n~b~\\n~c~");
  builder.LayoutInRect(&parent, {0, 0, 100, 30});
  // The test is made before a line: the second line starts at 22 < 30 and reaches 44.
  EXPECT_EQ(Placed(builder),
            (std::vector<TPlaced>{{"a", 0, 0}, {"", 10, 0}, {"b", 0, 22}, {"", 10, 22}}));
  // Overflow reports that runs are left. LastY is the bottom of the last placed line, 22 + 22 =
  // 44.
  EXPECT_TRUE(builder.Overflow);
  EXPECT_EQ(builder.LastY, 44);
  // The second call continues with the leftover runs from the top of its own rectangle, so "c"
  // lands at y 100 and LastY becomes 100 + 22 = 122.
  builder.LayoutInRect(&parent, {0, 100, 100, 200});
  EXPECT_EQ(Placed(builder), (std::vector<TPlaced>{{"c", 0, 100}}));
  EXPECT_FALSE(builder.Overflow);
  EXPECT_EQ(builder.LastY, 122);
}

// A rectangle of zero width places no label and still reports Overflow.
TEST_F(GUITextBuilderTest, NoWidthPlacesNothingAndEnds) {
  TGUITextBuilder builder;
  builder.Parse("some text");
  builder.LayoutInRect(&parent, {10, 0, 10, 1000000});
  EXPECT_TRUE(builder.CreatedLabels().isEmpty());
  EXPECT_TRUE(builder.Overflow);
}

// RightToLeft and Anchors apply to every label, and the labels show plain text. Only a link run
// becomes a TLinkLabel2, tagged with its link number and coloured with its colour. LinkHandler
// receives the clicked link label; a click on a plain label calls nothing.
TEST_F(GUITextBuilderTest, LabelsCarryLinkNumberDirectionAnchorsAndColour) {
  TGUITextBuilder builder;
  builder.RightToLeft = true;
  builder.Anchors = TAnchorKind::Top | TAnchorKind::Right;
  QObject* clicked = nullptr;
  builder.LinkHandler = [&](QObject* sender) { clicked = sender; };
  builder.Parse("~plain~[,,16646144]<7>link~");
  parent.resize(300, 100);
  builder.LayoutInPanel(&parent);
  const QList<TTntLabel*> labels = builder.CreatedLabels();
  ASSERT_EQ(labels.size(), 2);
  auto* link = qobject_cast<TLinkLabel2*>(labels[1]);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(qobject_cast<TLinkLabel2*>(labels[0]), nullptr);
  EXPECT_EQ(Tag(link), 7);
  EXPECT_TRUE(link->ShowLink());
  EXPECT_EQ(link->LinkColor(), 16646144);
  EXPECT_EQ(FontColor(link), 16646144);
  for (TTntLabel* label : labels) {
    EXPECT_EQ(label->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(GetAnchors(label), TAnchorKind::Top | TAnchorKind::Right);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
  }

  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  QTest::mouseClick(labels[0], Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(clicked, nullptr);
  QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(clicked, link);
}

// The fixture's measure is removed here, so layout finds no canvas and throws.
TEST_F(GUITextBuilderTest, MeasuringWithoutACanvasFails) {
  SetMeasureCanvas(nullptr);
  TGUITextBuilder builder;
  builder.Parse("text");
  try {
    builder.LayoutInRect(&parent, {0, 0, 100, 100});
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Missing Canvas object");
  }
}

// With a real font, wider text measures wider and bold no narrower. A height of -40 both measures
// taller and gives a 40-pixel label font. The default family, Arial, comes back as its substitute,
// Liberation Sans.
TEST(CanvasTextMeasureTest, MeasuresWithTheRunsFont) {
  TCanvasTextMeasure measure(QFont("DejaVu Sans"));
  TGUIFont plain;
  TGUIFont bold = plain;
  bold.Style = TFontStyle::Bold;
  EXPECT_GT(measure.TextWidth(plain, "wide text"), measure.TextWidth(plain, "text"));
  EXPECT_GE(measure.TextWidth(bold, "wide text"), measure.TextWidth(plain, "wide text"));
  TGUIFont tall = plain;
  tall.Height = -40;
  EXPECT_GT(measure.TextHeight(tall, "x"), measure.TextHeight(plain, "x"));
  EXPECT_EQ(measure.LabelFont(tall).pixelSize(), 40);
  EXPECT_EQ(measure.LabelFont(plain).family(), "Liberation Sans");
}

}  // namespace
}  // namespace zabko
