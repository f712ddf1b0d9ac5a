#include "ui/zabkolex_utils.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QToolTip>

#include "core/zabkolex_strings.h"
#include "net/zabkolex_central.h"
#include "ui/n_base.h"
#include "ui/tnt_label.h"

namespace zabko {
namespace {

const TZabkolexStrings& Table(const TZabkolexStrings* strings) {
  return strings ? *strings : Central().Strings();
}

// Caption and hint of one component by its name.
template <class Control, class SetCaption>
void ApplyText(const QString& prefix, Control* control, bool hintRequired,
               const TZabkolexStrings* strings, SetCaption setCaption) {
  const TZabkolexStrings& table = Table(strings);
  const QString base = prefix + '.' + control->objectName();
  setCaption(table.GetString(base + QStringLiteral(".Caption")));
  const QString hintKey = base + QStringLiteral(".Hint");
  if (!hintRequired && !table.HasString(hintKey)) return;
  control->setToolTip(table.GetString(hintKey));
}

// Every hint of the application passes here before it shows: its font is the hovered word's
// font or the screen's, and it stays the application's hint hide pause, unless the control gives
// a duration of its own (a positive one other than the pause set here before).
class TInternalHintWindow : public QObject {
 public:
  explicit TInternalHintWindow(QObject* parent) : QObject(parent), screenFont_(QToolTip::font()) {}

  int hidePause = 0;  // ms; 0 leaves Qt's own

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      QFont font = screenFont_;
      try {
        TZabkolexCentral& central = Central();
        if (central.WordHint) font = central.HintFont();
      } catch (...) {
        // No central object: the screen's hint font.
      }
      QToolTip::setFont(font);
      if (hidePause > 0 && watched->isWidgetType()) ApplyHidePause(static_cast<QWidget*>(watched));
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void ApplyHidePause(QWidget* control) const {
    const int duration = control->toolTipDuration();
    if (duration <= 0 || duration == control->property(kSetHere).toInt()) {
      control->setToolTipDuration(hidePause);
      control->setProperty(kSetHere, hidePause);
    }
  }

  static constexpr const char* kSetHere = "zabkoHintHidePause";
  QFont screenFont_;
};

// The one hint filter of the application, installed on first use (and again for a later
// application object, as the one before took it along).
TInternalHintWindow* HintWindow() {
  static QPointer<TInternalHintWindow> installed;
  if (!installed && qApp) {
    installed = new TInternalHintWindow(qApp);
    qApp->installEventFilter(installed);
  }
  return installed;
}

}  // namespace

void ApplyPanelText(const QString& prefix, TNBase* panel, bool hintRequired,
                    const TZabkolexStrings* strings) {
  ApplyText(prefix, panel, hintRequired, strings,
            [panel](const QString& text) { panel->SetCaption(text); });
}

void ApplyLabelText(const QString& prefix, TTntLabel* label, bool hintRequired,
                    const TZabkolexStrings* strings) {
  ApplyText(prefix, label, hintRequired, strings,
            [label](const QString& text) { label->SetCaption(text); });
}

void ApplyPanelTexts(const QString& prefix, const QList<TNBase*>& panels, bool hintRequired,
                     const TZabkolexStrings* strings) {
  for (TNBase* panel : panels) ApplyPanelText(prefix, panel, hintRequired, strings);
}

void ApplyLabelTexts(const QString& prefix, const QList<TTntLabel*>& labels, bool hintRequired,
                     const TZabkolexStrings* strings) {
  for (TTntLabel* label : labels) ApplyLabelText(prefix, label, hintRequired, strings);
}

void ArrangeInRow(const QList<QWidget*>& controls) {
  if (controls.size() < 2) return;
  const bool leftToRight = controls[0]->x() < controls[1]->x();
  for (qsizetype i = 1; i < controls.size(); ++i) {
    const QWidget* before = controls[i - 1];
    QWidget* control = controls[i];
    const int left = leftToRight ? before->x() + before->width() : before->x() - control->width();
    control->move(left, control->y());
  }
}

void ArrangeLabelsInRow(const QList<TTntLabel*>& labels) {
  QList<QWidget*> controls;
  for (TTntLabel* label : labels) controls << label;
  ArrangeInRow(controls);
}

void InstallHintWindow() {
  HintWindow();
}

void SetHintHidePause(int ms) {
  if (TInternalHintWindow* hints = HintWindow()) hints->hidePause = ms;
}

}  // namespace zabko
