// The splash's loading steps and texts, the welcome page, the extra-info card and the help
// window.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <utility>
#include <vector>

#include "learn/start/extra_info_form.h"
#include "learn/start/help_form.h"
#include "learn/start/splash_form.h"
#include "learn/start/welcom_form.h"
#include "platform/shell.h"
#include "tests/common/open_recorder.h"
#include "tests/common/test_util.h"
#include "tests/ui/dialog_fixture.h"
#include "ui/my_shape.h"
#include "ui/n_base.h"
#include "ui/tnt_label.h"
#include "ui/win_font.h"

namespace zabko {
namespace {

// Each test gets the dialog fixture's manager, strings, image source and error list; the
// constructor adds the three bitmaps the splash and welcome forms load, at the sizes they use.
class SmallFormsTest : public testing::Test, public test::TDialogFixture {
 protected:
  SmallFormsTest() {
    source->Add("Splash.bmp", test::CodedImage(550, 400, 5));
    source->Add("Splash\\ZabkolexLogo.bmp", test::CodedImage(48, 48, 6));
    source->Add("Welcome\\Image3.bmp", test::CodedImage(150, 130, 7));
  }
  // Looks up the string in the fixture's loaded language, so expectations follow the strings
  // rather than fixed wording.
  QString Text(const char* key) const { return strings.GetString(key); }
};

TEST_F(SmallFormsTest, SplashRunsFourStepsWithTheirLinesThenClosesWithOk) {
  TSplashForm splash(&manager, strings, false);
  // A one-millisecond interval lets the modal loop run through the loading steps at once.
  splash.LoadTimer()->setInterval(1);
  std::vector<std::pair<int, QString>> seen;
  // Each step is recorded with the label's text at the moment it runs; order and texts are
  // compared after ShowModal returns.
  splash.StepCallback = [&](int step) {
    seen.emplace_back(step, splash.LoadLbl()->Caption());
    // A tick while step 1 is busy neither repeats it nor starts step 2.
    if (step == 1) splash.LoadTimerTimer();
  };
  splash.ShowPoweredBy();
  EXPECT_EQ(splash.ShowModal(), mrOk);

  const std::vector<std::pair<int, QString>> expected{{0, Text("SplashLoadLine2")},
                                                      {1, Text("SplashLoadLine5")},
                                                      {2, Text("SplashLoadLine3")},
                                                      {3, Text("SplashLoadLine4")}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(FindComponent<TTntLabel>(&splash, "BuildNumberLbl")->Caption(), "[build 204p]");
  EXPECT_EQ(FindComponent<TTntLabel>(&splash, "Label3")->Caption(), Text("SplashAllRights"));
  EXPECT_EQ(FindComponent<TTntLabel>(&splash, "ZabkolexPowerBy")->Caption(), Text("PoweredByLine"));
  EXPECT_FALSE(FindComponent<QWidget>(&splash, "QELLogo")->isVisibleTo(&splash));

  // The version text: version, number and type as one run, starting at the top of its band.
  QStringList texts;
  int top = 1000;
  // The unnamed direct children of the background are the version labels; the named ones are
  // checked by name above, and top ends as the smallest y among them.
  for (TTntLabel* label :
       splash.SplashBkg()->findChildren<TTntLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (label->objectName().isEmpty()) {
      texts << label->Caption();
      top = qMin(top, label->y());
    }
  }
  EXPECT_TRUE(texts.contains(Text("SplashTextVersion") + "2.3" + Text("VersionType")))
      << texts.join("|").toStdString();
  EXPECT_GE(top, 103);
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SmallFormsTest, RaisingStepClosesTheSplashWithoutOkAndIsNotCounted) {
  TSplashForm splash(&manager, strings, true);
  splash.LoadTimer()->setInterval(1);
  std::vector<int> steps;
  splash.StepCallback = [&](int step) {
    steps.push_back(step);
    // The exception ends the modal loop with mrCancel, stops the timer and lands in the fixture's
    // error list, while Step() stays at 1, the step that failed.
    if (step == 1) throw Exception("no language files");
  };
  EXPECT_EQ(splash.ShowModal(), mrCancel);
  EXPECT_EQ(steps, (std::vector<int>{0, 1}));
  EXPECT_EQ(splash.Step(), 1);
  EXPECT_FALSE(splash.LoadTimer()->isActive());
  EXPECT_EQ(errors, QStringList{"no language files"});
}

TEST_F(SmallFormsTest, LogoClickOpensTheHomePage) {
  // The recorder catches the link the shell is asked to open, which the logo click must set to the
  // home page string.
  test::TOpenRecorder links;
  TSplashForm splash(&manager, strings, false);
  splash.ShowPoweredBy();
  emit FindComponent<TNStatic>(&splash, "ZabkolexLogo")->OnClick();
  EXPECT_EQ(links.Opened(5000), Text("HomepageURL"));
}

TEST_F(SmallFormsTest, WelcomePageLaysOutItsTextOnceAndMirrors) {
  TWelcomForm welcome(&manager, strings);
  // Showing the page a second time must not add labels: the count after the first show is compared
  // after the second.
  welcome.ShowOpenPage(false);
  EXPECT_FALSE(welcome.MyShape1()->isVisibleTo(&welcome));
  const qsizetype labels = welcome.TextLabels().size();
  ASSERT_GT(labels, 3);
  QStringList texts;
  for (QWidget* w : welcome.TextLabels()) {
    auto* label = qobject_cast<TTntLabel*>(w);
    ASSERT_NE(label, nullptr);
    texts << label->Caption();
    // Every label keeps at least 10 pixels from the left edge and 11 from the right.
    EXPECT_GE(label->x(), 10);
    EXPECT_LE(label->x() + label->width(), welcome.width() - 11);
  }
  EXPECT_TRUE(texts.join(" ").contains("Welcome to Zabkolex"));
  welcome.ShowOpenPage(false);
  EXPECT_EQ(welcome.TextLabels().size(), labels);

  int cleared = 0;
  // ClearLetter forwards to the handler, counted once per call.
  welcome.ClearLetterHandler = [&] { ++cleared; };
  welcome.ClearLetter();
  EXPECT_EQ(cleared, 1);

  const QRect image = welcome.Image3()->geometry();
  // Mirroring reflects Image3 across 578: an image at x 20 and 150 wide moves to 578 - 20 - 150 =
  // 408.
  welcome.ApplyLeftToRight();
  EXPECT_EQ(welcome.Image3()->x(), 578 - image.x() - image.width());
  EXPECT_EQ(welcome.layoutDirection(), Qt::LeftToRight);
}

TEST_F(SmallFormsTest, ExtraInfoClickSendsNineAndLargeLayoutChangesBothFonts) {
  TExtraInfoForm form;
  std::vector<TSubTestEvent> events;
  form.Event = [&](TSubTestEvent event) { events.push_back(event); };
  form.show();
  // Clicks on both labels yield a single PlayExample event, so only one of them raises it.
  QTest::mouseClick(form.Label1(), Qt::LeftButton);
  QTest::mouseClick(form.Label2(), Qt::LeftButton);
  EXPECT_EQ(events, std::vector<TSubTestEvent>{TSubTestEvent::PlayExample});

  const int before1 = form.Label1()->font().pixelSize();
  // ApplyLargeLayout(false) leaves the font as it was; only true resizes both labels.
  form.ApplyLargeLayout(false);
  EXPECT_EQ(form.Label1()->font().pixelSize(), before1);
  form.ApplyLargeLayout(true);
  // 17 points become 21 and 13: 28 and 17 pixels.
  EXPECT_EQ(form.Label1()->font().pixelSize(), 28);
  EXPECT_EQ(form.Label2()->font().pixelSize(), 17);
}

TEST_F(SmallFormsTest, HelpShowsTheHelpFileOrFailsWithoutIt) {
  THelpForm help;
  // FormShow reads Data.hlp from HelpFolder into a read-only rich edit; from an empty folder it
  // raises an error whose message quotes the missing file's full path.
  help.HelpFolder = ZABKO_DATA_OUT;
  help.FormShow();
  EXPECT_TRUE(help.RichEdit()->toPlainText().contains("Zabkolex - Help"));
  EXPECT_TRUE(help.RichEdit()->isReadOnly());

  QTemporaryDir empty;
  help.HelpFolder = empty.path();
  EXPECT_EQ(test::MessageOf([&] { help.FormShow(); }),
            "Cannot open file \"" + empty.path() + "/Data.hlp\"");
}

}  // namespace
}  // namespace zabko
