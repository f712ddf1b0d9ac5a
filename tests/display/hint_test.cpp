// The learning program's hints on a real X server: a hint that the pointer calls up over a
// button stays for the program's hint hide pause, not for Qt's ten seconds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QToolTip>
#include <cstdio>

#include "learn/main/zabkolex_main_form.h"
#include "learn/start/login.h"
#include "tests/display/program_fixture.h"
#include "ui/n_button.h"

namespace zabko {
namespace {

using test::RunTool;

class HintOnScreenTest : public test::ProgramOnDisplayTest {};

// The pointer comes to rest over the games button once the program is up: its hint shows, is
// still up a second later and has gone by the fourth second.
TEST_F(HintOnScreenTest, AButtonsHintIsUpAtOneSecondAndGoneByFour) {
  QString hint;
  bool hovering = false, seen = false;
  QElapsedTimer sinceHover, sinceShown;
  qint64 hiddenAfter = -1;  // ms the hint was on the screen
  // Qt calls up hints only in its active window: the main window, with the X server's focus.
  const auto idle = [this] {
    return main->StartupComplete() && !OpenBox() && !QApplication::activeModalWidget() &&
           QApplication::activeWindow() == main && test::HasKeyboard(main);
  };
  const std::vector<TStep> steps = {
      {[this] { return main->Login() && main->Login()->InModalLoop(); },
       [this] {
         TLogin* login = main->Login();
         QTimer::singleShot(0, login, [login] { login->EnterBtnClick(); });
       }},
      {idle,
       [&] {
         TNButton* button = main->GamesBtn();
         hint = button->toolTip();
         // The pointer comes to rest over the button, as a hand brings it: two moves, each seen
         // by the program before the next (Qt takes a move to where it saw the pointer last as
         // no move).
         const QPoint at = button->mapToGlobal(button->rect().center());
         for (const int dx : {-4, 0}) {
           RunTool(QStringLiteral("xdotool"),
                   {"mousemove", QString::number(at.x() + dx), QString::number(at.y())});
           test::WaitUntil([] { return false; }, 50);
         }
         hovering = true;
         sinceHover.start();
       }},
      {[&] {
         return hiddenAfter >= 0 || (seen && sinceShown.elapsed() > 12000) ||
                (!seen && sinceHover.elapsed() > 5000);
       },
       [this] {
         RunTool(QStringLiteral("xdotool"), {"mousemove", "0", "0"});
         QTimer::singleShot(0, main, [window = main] { window->Close(); });
       }},
  };
  const int status = RunProgram(steps, [&] {
    // The start's boxes and the question at the end are answered once they have the focus, so
    // that the focus comes back to the main window as it does after a learner's answer.
    TMessageForm* box = OpenBox();
    if (box && box->ModalResult() == mrNone && test::HasKeyboard(box) &&
        QGuiApplication::focusWindow() == box->windowHandle())
      box->SetModalResult(mrOk);
    if (!hovering || hiddenAfter >= 0) return;
    const bool up = QToolTip::isVisible() && QToolTip::text() == hint;
    if (up && !seen) {
      seen = true;
      sinceShown.start();
    } else if (!up && seen) {
      hiddenAfter = sinceShown.elapsed();
    }
  });

  EXPECT_EQ(status, 0);
  EXPECT_EQ(next, steps.size()) << "stopped before step " << next;
  EXPECT_FALSE(hint.isEmpty());
  ASSERT_TRUE(seen) << "the hint never showed";
  std::printf("the hint was on the screen for %lld ms\n", static_cast<long long>(hiddenAfter));
  RecordProperty("ms_hint_on_screen", static_cast<int>(hiddenAfter));
  EXPECT_GE(hiddenAfter, 1000) << "the hint was gone within a second";
  EXPECT_TRUE(hiddenAfter >= 0 && hiddenAfter <= 4000)
      << "the hint was still up after 4 s (" << hiddenAfter << " ms, -1: past 12 s)";
}

}  // namespace
}  // namespace zabko
