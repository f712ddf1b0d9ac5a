/*
 * Tests the shared progress dialog and the helpers that show a modal dialog over a translucent
 * cover laid on its owner window. Run takes a step count, a caption and a job. The job runs with
 * the dialog visible and steps the bar. The dialog then fills the bar to the announced count,
 * capped at kMaxFillSteps, and hides. It returns mrOk, or mrCancel when the job throws, handing
 * the exception to the application handler. The dimming tests check the cover's colour, that the
 * cover is freed afterwards, and how the dialog is placed over its owner.
 */
#include "game/progress_form.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include "game/play/game_utils.h"
#include "platform/exception.h"
#include "platform/exception_handler.h"
#include "ui/alpha_blend_form.h"
#include "ui/modal_form.h"
#include "ui/tnt_label.h"

namespace zabko {
namespace {

class GameProgressFormTest : public ::testing::Test {
 protected:
  GameProgressFormTest() {
    // Collects the messages of exceptions that reach the application handler, since Run does not
    // rethrow them to the caller.
    SetApplicationExceptionHandler(
        [this](const std::exception_ptr& error) { errors << ExceptionMessage(error); });
  }
  // Unhooks the handler, whose lambda holds this fixture, before the fixture goes away.
  ~GameProgressFormTest() override { SetApplicationExceptionHandler(nullptr); }

  QStringList errors;
};

TEST_F(GameProgressFormTest, TheOneDialogRunsAJobAndEndsWithAFullBar) {
  TProgressForm* form = GetProgressForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(GetProgressForm(), form) << "one dialog, made on the first call";
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("אנא המתן..."));
  EXPECT_EQ(form->layoutDirection(), Qt::RightToLeft);
  // A one-millisecond timer interval.
  EXPECT_EQ(form->Timer()->interval(), 1);

  struct Case {
    const char* name;
    int steps;
    int stepCalls;
    std::vector<int> seen;  // the bar after each step
  };
  // With 6 announced and 2 taken, the bar reads 1, 2 during the job and 6 after it; with 2
  // announced and 4 taken, it stops at 2.
  const Case cases[] = {
      {"steps as announced", 3, 3, {1, 2, 3}},
      {"too few steps fill at the end", 6, 2, {1, 2}},
      {"too many steps stay at the maximum", 2, 4, {1, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> seen;
    bool visible = false;
    QString text;
    const int result = form->Run(c.steps, "Connecting", [&](TProgressForm& sender) {
      visible = sender.isVisible();
      // The caption is read inside the job, before SetText replaces it.
      text = sender.InfoLbl()->Caption();
      for (int i = 0; i < c.stepCalls; ++i) {
        sender.Step();
        seen.push_back(sender.Progress()->value());
      }
      sender.SetText("Updating");
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_TRUE(visible) << "the job runs with the dialog on screen";
    EXPECT_EQ(text, "Connecting");
    EXPECT_EQ(form->InfoLbl()->Caption(), "Updating");
    EXPECT_EQ(seen, c.seen);
    // Whatever the job stepped, the bar ends at the announced count.
    EXPECT_EQ(form->Progress()->value(), c.steps);
    EXPECT_FALSE(form->isVisible());
  }
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GameProgressFormTest, FillingTakesTenMillisecondsAStepAndAtMost101Steps) {
  TProgressForm form;
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(form.Run(5, "Idle", [](TProgressForm&) {}), mrOk);
  // Five fill steps at kFillStepMs each give a lower bound on the time Run takes.
  EXPECT_GE(clock.elapsed(), 5 * TProgressForm::kFillStepMs);
  EXPECT_EQ(form.Progress()->value(), 5);

  EXPECT_EQ(form.Run(150, "Long", [](TProgressForm&) {}), mrOk);
  // 150 announced steps exceed the cap, so the bar stops at kMaxFillSteps.
  EXPECT_EQ(form.Progress()->value(), TProgressForm::kMaxFillSteps);
}

TEST_F(GameProgressFormTest, ARaisingJobIsNotOkAndGoesToTheHandlerNotTheCaller) {
  TProgressForm form;
  int result = -1;
  EXPECT_NO_THROW(result = form.Run(4, "Failing", [](TProgressForm& sender) {
    sender.Step();
    throw Exception("No connection");
  }));
  EXPECT_EQ(result, mrCancel) << "OK only after a job that ran to its end";
  EXPECT_EQ(errors, QStringList{"No connection"});
  // The bar stays where the job left it: one step, with no filling after the throw.
  EXPECT_EQ(form.Progress()->value(), 1) << "no filling after a failure";
  EXPECT_FALSE(form.isVisible());
}

class DimmedTest : public ::testing::Test {
 protected:
  // The owner window is shown and active, so the cover has something to lie on and the dialog a
  // rectangle to centre in.
  void SetUp() override {
    main.resize(600, 400);
    main.move(100, 80);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  }
  QWidget main;
};

TEST_F(DimmedTest, ADialogShowsCentredOverACoverThatGoesAfterwards) {
  TModalForm dialog(&main);
  dialog.resize(200, 100);
  bool coverShown = false;
  TColor colour = 0;
  QPoint dialogAt;
  // The zero-delay timer fires inside the modal loop; it inspects the cover and then ends the
  // dialog.
  QTimer::singleShot(0, &dialog, [&] {
    auto* cover = main.findChild<TAlphaBlendForm*>();
    coverShown = cover && cover->isVisible();
    if (cover) colour = cover->Color();
    dialogAt = dialog.pos();
    dialog.SetModalResult(mrYes);
  });
  EXPECT_EQ(ShowModalDimmed(dialog, kDialogDimColor, kDialogDimAlpha), mrYes);
  EXPECT_TRUE(coverShown);
  EXPECT_EQ(colour, kDialogDimColor);
  EXPECT_EQ(main.findChildren<TAlphaBlendForm*>().size(), 0) << "the cover is freed";
  const QPoint origin = main.mapToGlobal(QPoint(0, 0));
  // Centred: (600 - 200) / 2 = 200 and (400 - 100) / 2 = 150 from the owner's global top left.
  EXPECT_EQ(dialogAt, origin + QPoint((600 - 200) / 2, (400 - 100) / 2));

  // The grey variant covers in grey, also while the window the dialog belongs to is not yet
  // active again.
  colour = 0;
  // The grey variant is checked with a second modal run on the same dialog, again ended from the
  // timer.
  QTimer::singleShot(0, &dialog, [&] {
    if (auto* c = main.findChild<TAlphaBlendForm*>()) colour = c->Color();
    dialog.SetModalResult(mrOk);
  });
  EXPECT_EQ(ShowModalGreyDimmed(dialog, 30), mrOk);
  EXPECT_EQ(colour, kDimmerGrey);
}

TEST_F(DimmedTest, WithNoWindowToCoverTheDialogStillShows) {
  // With the owner hidden and the dialog parentless, there is no window to cover.
  main.hide();
  QTest::qWait(10);
  TModalForm dialog;
  QTimer::singleShot(0, &dialog, [&] { dialog.SetModalResult(mrOk); });
  EXPECT_EQ(ShowModalDimmed(dialog, kDialogDimColor, kDialogDimAlpha), mrOk);
}

}  // namespace
}  // namespace zabko
