/*
 * Builds the send-to-friend dialog and wires its prompts and buttons. The address field and the
 * memo each use their tag as a touched flag. The tag is 0 while the prompt shows and becomes 1
 * once the player clicks, types or enters the memo. The event filter passes clicks and focus on
 * the two fields to their handlers inside Guarded, then lets the base dialog see the event too.
 * Send runs the mail post as a two-step progress job and then closes the dialog with OK.
 */
#include "game/send_to_form.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

#include "core/window_services.h"
#include "core/zabkolex_strings.h"
#include "game/zabko_game_main_form.h"
#include "platform/exception_handler.h"
#include "ui/component.h"
#include "ui/event_guard.h"
#include "ui/form_loading.h"
#include "ui/n_button.h"
#include "ui/tnt_label.h"
#include "ui/win_font.h"

namespace zabko {

namespace {
constexpr int kWidth = 440, kHeight = 340;
}

TSendToForm::TSendToForm(TZabkoGameMainForm& main)
    : TGameDialog(main, QStringLiteral("SendToForm"), kWidth, kHeight) {
  TFormLoading loading(this);
  MakeCaptionPanel(QString::fromUtf8("שלחו לחבר"));
  MakeDialogLabel(this, "Label1", QRect(250, 58, 166, 24),
                  QString::fromUtf8("כתובת הדואר של החבר:"), 15, true);
  emailEdt_ = new QLineEdit(this);
  emailEdt_->setObjectName(QStringLiteral("EmailEdt"));
  emailEdt_->setGeometry(24, 86, kWidth - 48, 26);
  emailEdt_->setFont(WinFont(QStringLiteral("Arial"), 0, -15));
  // Addresses read left to right.
  emailEdt_->setLayoutDirection(Qt::LeftToRight);
  // The textChanged connection is made only later, so this prompt leaves the tag at 0 and counts
  // as untouched.
  emailEdt_->setText(QStringLiteral("(enter email here)"));
  MakeDialogLabel(this, "Label2", QRect(250, 122, 166, 24), QString::fromUtf8("ההודעה:"), 15, true);
  msgMemo_ = new QPlainTextEdit(this);
  msgMemo_->setObjectName(QStringLiteral("MsgMemo"));
  msgMemo_->setGeometry(24, 150, kWidth - 48, 118);
  msgMemo_->setFont(WinFont(QStringLiteral("Arial"), 0, -15));
  // The message reads right to left as the interface does: flush right, ragged at the left.
  msgMemo_->setLayoutDirection(Qt::RightToLeft);
  QTextOption reading = msgMemo_->document()->defaultTextOption();
  reading.setTextDirection(Qt::RightToLeft);
  // AlignAbsolute makes AlignRight mean the physical right edge, whatever the layout direction.
  reading.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
  msgMemo_->document()->setDefaultTextOption(reading);
  msgMemo_->setPlainText(QString::fromUtf8("כתבו כאן את ההודעה לחבר"));
  // Send starts 10 px right of the centre (x 230) and Cancel ends 10 px left of it, leaving a 20
  // px gap.
  MakeDialogButton("NButton2", dbSend, kWidth / 2 + 10, kHeight - kButtonHeight - 18);
  MakeDialogButton("NButton1", dbCancel, kWidth / 2 - 10 - kButtonWidth,
                   kHeight - kButtonHeight - 18);
  loading.Finish();

  // Read once here; SetMailLink can replace it afterwards.
  mailLink_ = main.Strings().GetString(QStringLiteral("SendMailLink")).toUtf8();
  emailEdt_->installEventFilter(this);
  msgMemo_->installEventFilter(this);
  // Any edit, a paste included, marks the field touched, so a later click no longer clears it.
  connect(emailEdt_, &QLineEdit::textChanged, this,
          GuardedSlot([this](const QString&) { EmailEdtChange(); }));
  connect(FindComponent<TNButton>(this, QStringLiteral("NButton2")), &TNBase::OnClick, this,
          &TSendToForm::NButton2Click);
  connect(FindComponent<TNButton>(this, QStringLiteral("NButton1")), &TNBase::OnClick, this,
          &TSendToForm::NButton1Click);
  ClipToBackshape();
}

void TSendToForm::LoadTexts() {
  msgMemo_->setPlainText(Main().Strings().GetString(QStringLiteral("SendToForm.MsgCaption")));
}

void TSendToForm::EmailEdtClick() {
  // Only the first click on the untouched prompt clears it. The tag is set before clear, so the
  // textChanged that clear emits finds it already 1.
  if (Tag(emailEdt_) != 0) return;
  SetTag(emailEdt_, 1);
  emailEdt_->clear();
}

void TSendToForm::EmailEdtChange() {
  SetTag(emailEdt_, 1);
}

// The memo is cleared on its first focus-in, whether by a click or by Tab.
void TSendToForm::MsgMemoEnter() {
  if (Tag(msgMemo_) != 0) return;
  SetTag(msgMemo_, 1);
  msgMemo_->clear();
}

void TSendToForm::NButton2Click() {
  // RunJob's result is not looked at: the dialog closes with OK even when the job did not finish.
  Main().Progress().RunJob(2, Main().Strings().GetString(QStringLiteral("SendToForm.SendingMail")),
                           [this](IProgress& progress) { SendMailJob(progress); });
  SetModalResult(mrOk);
}

void TSendToForm::SendMailJob(IProgress& progress) {
  progress.Step();
  Main().Client().SendMail(emailEdt_->text(),
                           Main().Strings().GetString(QStringLiteral("SendToForm.SubjectCaption")),
                           msgMemo_->toPlainText(), mailLink_);
}

void TSendToForm::NButton1Click() {
  SetModalResult(mrCancel);
}

void TSendToForm::EmailEdtEnter() {
  // With the prompt selected, typing replaces it. Once the field is touched, focus leaves its text
  // and cursor alone.
  if (Tag(emailEdt_) == 0) emailEdt_->selectAll();
}

bool TSendToForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == emailEdt_ && event->type() == QEvent::MouseButtonPress) {
    Guarded([this] { EmailEdtClick(); });
  } else if (watched == emailEdt_ && event->type() == QEvent::FocusIn) {
    Guarded([this] { EmailEdtEnter(); });
  } else if (watched == msgMemo_ && event->type() == QEvent::FocusIn) {
    Guarded([this] { MsgMemoEnter(); });
  }
  // The base result is always returned, so the fields still get every event the filter sees.
  return TGameDialog::eventFilter(watched, event);
}

}  // namespace zabko
