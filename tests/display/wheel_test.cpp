// The mouse wheel as a learner turns it, through the X server, over the choice lists and date
// boxes of a main window lower than its views (a 960 x 540 area): over a control without the
// keyboard focus it scrolls the page or the side column that holds the control and leaves the
// control's value alone; over a focused control it changes the value, as it always did.
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>
#include <string>
#include <vector>

#include "learn/frames/follow_frame.h"
#include "learn/frames/search_frame.h"
#include "learn/production/prod_form.h"
#include "learn/start/login.h"
#include "learn/views/options_form.h"
#include "tests/display/program_fixture.h"
#include "ui/component.h"

namespace zabko {
namespace {

using test::HasKeyboard;

// The scroll area that shows the widget: its nearest ancestor that is one.
QScrollArea* ScrollAreaOf(QWidget* widget) {
  for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(w)) return area;
  return nullptr;
}

// What the learner sees chosen in a control.
QString ValueOf(const QWidget* control) {
  if (const auto* box = qobject_cast<const QComboBox*>(control))
    return QString::number(box->currentIndex()) + " " + box->currentText();
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(control)) return spin->text();
  return {};
}

// Whether a wheel turn down can change the control's value (a list not at its last item).
bool CanGoDown(const QWidget* control) {
  const auto* box = qobject_cast<const QComboBox*>(control);
  return !box || box->currentIndex() < box->count() - 1;
}
// Whether the wheel can change the value at all (a list of more than one item).
bool CanChange(const QWidget* control) {
  const auto* box = qobject_cast<const QComboBox*>(control);
  return !box || box->count() > 1;
}

class WheelTest : public test::ProgramOnDisplayTest {
 protected:
  // A control, after Open has opened its view (none: the view shown stays).
  struct TCase {
    const char* name;
    std::function<void(TZabkolexMainForm&)> open;
    std::function<QWidget*(TZabkolexMainForm&)> control;
  };

  // What one wheel turn did.
  struct TTurn {
    QString before, after;
    int scrollBefore = -1, scrollAfter = -1;
  };

  bool Idle() const {
    return main->StartupComplete() && !OpenBox() && !QApplication::activeModalWidget();
  }

  // Turns the wheel one notch over the control's centre, down or up, as a mouse does.
  static void Wheel(QWidget* control, bool down) {
    const QPoint at = control->mapToGlobal(control->rect().center());
    test::RunTool(QStringLiteral("xdotool"),
                  {"mousemove", QString::number(at.x()), QString::number(at.y()), "sleep", "0.05",
                   "click", down ? "5" : "4"});
  }

  void Run(const std::vector<TCase>& cases) {
    std::vector<TStep> steps;
    steps.push_back({[this] { return main->Login() && main->Login()->InModalLoop(); },
                     [this] {
                       TLogin* login = main->Login();
                       QTimer::singleShot(0, login, [login] { login->EnterBtnClick(); });
                     }});
    QWidget* control = nullptr;
    QScrollArea* area = nullptr;
    TTurn turn;
    const auto start = [&](bool down) {
      turn = {ValueOf(control), {}, area->verticalScrollBar()->value(), -1};
      Wheel(control, down);
    };
    // The turn has come through (or has had 1.5 s to).
    const auto turned = [&] {
      return ValueOf(control) != turn.before ||
             area->verticalScrollBar()->value() != turn.scrollBefore || sinceAct.elapsed() > 1500;
    };
    const auto finish = [&] {
      turn.after = ValueOf(control);
      turn.scrollAfter = area->verticalScrollBar()->value();
    };
    for (const TCase& c : cases) {
      steps.push_back({[this] { return Idle(); },
                       [this, &c] {
                         if (c.open) c.open(*main);
                       }});
      // Without the focus: the page scrolls, the value stays.
      steps.push_back({[this] { return Idle() && HasKeyboard(main); },
                       [&, this] {
                         control = c.control(*main);
                         ASSERT_NE(control, nullptr) << c.name;
                         ASSERT_TRUE(control->isVisible()) << c.name;
                         area = ScrollAreaOf(control);
                         ASSERT_NE(area, nullptr) << c.name;
                         QScrollBar* bar = area->verticalScrollBar();
                         ASSERT_GT(bar->maximum(), 0) << c.name << ": nothing to scroll";
                         if (control->hasFocus()) control->clearFocus();
                         area->ensureWidgetVisible(control, 0, 0);
                         start(bar->value() < bar->maximum());
                       }});
      steps.push_back({turned, [&, this] {
                         finish();
                         SCOPED_TRACE(std::string(c.name) + ", without the focus");
                         EXPECT_EQ(turn.after, turn.before) << "the wheel changed the value";
                         EXPECT_NE(turn.scrollAfter, turn.scrollBefore)
                             << "the wheel did not scroll " << area->objectName().toStdString();
                         EXPECT_FALSE(control->hasFocus()) << "the wheel gave the focus";
                         if (control->isEnabled()) control->setFocus(Qt::TabFocusReason);
                       }});
      // With the focus: the value changes, the page stays.
      steps.push_back({[&, this] {
                         // A list that offers no choice is disabled and takes no focus.
                         return Idle() && HasKeyboard(main) &&
                                QGuiApplication::focusWindow() == main->windowHandle() &&
                                (control->hasFocus() || !control->isEnabled());
                       },
                       [&] {
                         if (!control->isEnabled()) return;
                         area->ensureWidgetVisible(control, 0, 0);
                         start(CanGoDown(control));
                       }});
      steps.push_back({turned, [&] {
                         finish();
                         if (!control->isEnabled()) return;
                         SCOPED_TRACE(std::string(c.name) + ", with the focus");
                         if (control->isEnabled() && CanChange(control)) {
                           EXPECT_NE(turn.after, turn.before) << "the wheel left the value";
                         }
                         EXPECT_EQ(turn.scrollAfter, turn.scrollBefore) << "the page scrolled";
                       }});
    }
    steps.push_back({[this] { return Idle(); },
                     [this] {
                       TZabkolexMainForm* window = main;
                       QTimer::singleShot(0, window, [window] { window->EndBySignal(); });
                     }});
    const int status = RunProgram(steps, [] {
      // The first start's notices.
      if (TMessageForm* box = OpenBox(); box && box->ModalResult() == mrNone)
        box->SetModalResult(mrOk);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(next, steps.size()) << "stopped before step " << next;
  }
};

QWidget* OptionsControl(TZabkolexMainForm& w, const char* name) {
  return FindComponent<QWidget>(w.OptionsForm(), name);
}

TEST_F(WheelTest, OverAnUnfocusedListOrDateTheWheelScrollsAndAFocusedOneTakesIt) {
  availableArea = QRect(0, 0, 960, 540);
  const auto practice = [](TZabkolexMainForm& w) { w.TestBtnClick(); };
  const std::vector<TCase> cases = {
      // The side column: the follow-up panel's date boxes (open at the first start), the search.
      {"start date",
       {},
       [](TZabkolexMainForm& w) { return FindComponent<QWidget>(w.FollowFrame(), "StartDP"); }},
      {"test date",
       {},
       [](TZabkolexMainForm& w) { return FindComponent<QWidget>(w.FollowFrame(), "TestDP"); }},
      {"quick search",
       {},
       [](TZabkolexMainForm& w) -> QWidget* {
         for (QComboBox* box : w.SearchFrame()->findChildren<QComboBox*>())
           if (box->isVisible()) return box;
         return nullptr;
       }},
      // The practice's options page.
      {"subject", practice, [](TZabkolexMainForm& w) { return OptionsControl(w, "SivugCB"); }},
      {"sub-subject", {}, [](TZabkolexMainForm& w) { return OptionsControl(w, "TatSivugCB"); }},
      {"from letter", {}, [](TZabkolexMainForm& w) { return OptionsControl(w, "FromCB"); }},
      {"to letter", {}, [](TZabkolexMainForm& w) { return OptionsControl(w, "ToCB"); }},
      // The exam's options: its time limit.
      {"time limit", [](TZabkolexMainForm& w) { w.ExamBtnClick(); },
       [](TZabkolexMainForm& w) { return OptionsControl(w, "TimeCB"); }},
      // Production: its options, then its CD panel.
      {"production subject", [](TZabkolexMainForm& w) { w.ProdBtnClick(); },
       [](TZabkolexMainForm& w) { return OptionsControl(w, "SivugCB"); }},
      {"tracks by", [](TZabkolexMainForm& w) { w.CDBtnClick(); },
       [](TZabkolexMainForm& w) { return FindComponent<QWidget>(w.ProdForm(), "TracksByCombo"); }},
  };
  Run(cases);
}

}  // namespace
}  // namespace zabko
