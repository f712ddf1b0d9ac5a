/*
 * Builds the Top 10 dialog as ten rows of labels and fills them from the server each time the
 * dialog shows. Row 1 stands on a stretched bitmap, and rows 2-10 on rounded shapes in alternating
 * colours. Every row has a rank, a name and a score label, and the names are later found again by
 * name. showEvent starts a 50 ms one-shot timer, and its timeout runs the fetch in the progress
 * dialog. The request therefore begins after the window is up, not inside the show.
 */
#include "game/top10_form.h"

#include <QFontMetrics>
#include <QTimer>

#include "core/data_packet.h"
#include "core/window_services.h"
#include "core/zabkolex_strings.h"
#include "game/zabko_game_main_form.h"
#include "platform/exception.h"
#include "platform/exception_handler.h"
#include "ui/component.h"
#include "ui/form_loading.h"
#include "ui/my_shape.h"
#include "ui/n_button.h"
#include "ui/tnt_label.h"

namespace zabko {

namespace {
constexpr int kWidth = 420, kHeight = 470;
// Rows are 34 px apart from y 56 and 372 px wide. Row 10 starts at 56 + 9 x 34 = 362.
constexpr int kTop = 56, kRowHeight = 34, kRowLeft = 24, kRowWidth = kWidth - 48;
constexpr int kTimerMs = 50;
}  // namespace

TTop10Form::TTop10Form(TZabkoGameMainForm& main)
    : TGameDialog(main, QStringLiteral("Top10Form"), kWidth, kHeight) {
  TFormLoading loading(this);
  MakeCaptionPanel(QString::fromUtf8("עשרת הגדולים"));
  for (int row = 1; row <= kRows; ++row) {
    // Each row is 4 px lower than its spacing, leaving a gap between rows.
    const QRect area(kRowLeft, kTop + (row - 1) * kRowHeight, kRowWidth, kRowHeight - 4);
    if (row == 1) {
      auto* best = new TNStatic(this, QStringLiteral("Best1"));
      best->setGeometry(area);
      best->SetManager(Manager());
      best->SetStretchDraw(true);
      best->SetBackgroundName(QStringLiteral("Dialogs\\Best.bmp"));
    } else {
      // Shapes are numbered from 1 for row 2, giving MyShape1 to MyShape9.
      auto* shape = new TMyShape(this, QStringLiteral("MyShape%1").arg(row - 1));
      shape->setGeometry(area);
      shape->SetShape(TShapeType::RoundRect);
      shape->SetRadiusX(14);
      shape->SetRadiusY(14);
      shape->SetPenColor(0xD1A95D);
      // Even rows (2, 4, ...) take the second brush colour and odd rows the first, so neighbouring
      // rows differ.
      shape->SetBrushColor(row % 2 ? 0xFAF7F0 : 0xF2E4C8);
    }
    // These names must match the "NameLbl%1" and "ScoreLbl%1" patterns that LoadTop10Job looks up.
    const QByteArray name = "NameLbl" + QByteArray::number(row),
                     score = "ScoreLbl" + QByteArray::number(row);
    // Right to left: the rank and the name at the right, the score at the left.
    MakeDialogLabel(this, QByteArray("RankLbl" + QByteArray::number(row)).constData(),
                    QRect(area.right() - 40, area.top(), 32, area.height()),
                    QString::number(row) + QLatin1Char('.'), 16, true);
    // With area.right() at 395, the rank occupies x 355-387, the name 114-304 (190 px) and the
    // score 34-104.
    MakeDialogLabel(this, name.constData(),
                    QRect(area.left() + 90, area.top(), area.width() - 182, area.height()),
                    QStringLiteral("(?\?\?)"), 16, row == 1);
    TTntLabel* scoreLabel = MakeDialogLabel(this, score.constData(),
                                            QRect(area.left() + 10, area.top(), 70, area.height()),
                                            QStringLiteral("0"), 16, true);
    // AlignAbsolute keeps the score at the physical left under the right-to-left layout.
    scoreLabel->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
  }
  MakeDialogButton("NButton1", dbClose, (kWidth - kButtonWidth) / 2, kHeight - kButtonHeight - 14);
  loading.Finish();

  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("Timer"));
  timer_->setSingleShot(true);
  timer_->setInterval(kTimerMs);
  connect(timer_, &QTimer::timeout, this, [this] { Guarded([this] { TimerTimer(); }); });
  connect(FindComponent<TNButton>(this, QStringLiteral("NButton1")), &TNBase::OnClick, this,
          &TTop10Form::NButton1Click);
  ClipToBackshape();
}

void TTop10Form::FormShow() {
  // Each showing restarts the timer, so every showing fetches the table again.
  timer_->start();
}

void TTop10Form::TimerTimer() {
  timer_->stop();
  Main().Progress().RunJob(2, Main().Strings().GetString(QStringLiteral("Top10Form.LoadingData")),
                           [this](IProgress& progress) { LoadTop10Job(progress); });
}

void TTop10Form::LoadTop10Job(IProgress& progress) {
  progress.Step();
  TTntLabel* names[kRows];
  TTntLabel* scores[kRows];
  for (int row = 0; row < kRows; ++row) {
    names[row] = FindComponent<TTntLabel>(this, QStringLiteral("NameLbl%1").arg(row + 1));
    scores[row] = FindComponent<TTntLabel>(this, QStringLiteral("ScoreLbl%1").arg(row + 1));
  }
  TDataPacket table;
  // The throw comes before any label changes, so a refused request leaves every row as it was.
  if (!Main().Client().GetTop10(table)) throw Exception("Failed to get Top10 list");
  // A reply with fewer than ten entries fills only the top rows; entries beyond ten are ignored.
  for (int row = 0; row < std::min(table.PacketCount(), int(kRows)); ++row) {
    const TDataPacket* entry = table.GetPacket(row);
    const QString name = entry->GetUTFString(0);
    // The name is cut to the label's content width, not its full width.
    const QString shown = QFontMetrics(names[row]->font())
                              .elidedText(name, Qt::ElideRight, names[row]->contentsRect().width());
    names[row]->SetCaption(shown);
    // When the name fits, the tooltip is cleared, so a tooltip left by an earlier, longer name
    // goes away.
    names[row]->setToolTip(shown == name ? QString() : name);
    scores[row]->SetCaption(QString::number(entry->GetInteger(1)));
  }
}

void TTop10Form::NButton1Click() {
  SetModalResult(mrOk);
}

void TTop10Form::showEvent(QShowEvent* event) {
  TGameDialog::showEvent(event);
  // Runs after the base show, so the timer starts only once the window is shown.
  Guarded([this] { FormShow(); });
}

}  // namespace zabko
