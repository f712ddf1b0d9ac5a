/*
 * Builds the log-on dialog on top of the splash background. Each time it is shown, FormShow fills
 * the user name from the settings, and fills the password only when the app type remembers it. It
 * also lays out the notice at the bottom, takes over the splash's brand controls and picks which
 * exit buttons appear. RunLoginDialog keeps the flow only while the modal loop runs. EnterBtnClick
 * is reached from the button or from Enter in either edit through eventFilter. It saves what was
 * typed, runs the flow's log-on, records the client's last values and sets OK only when the log-on
 * succeeds. The Exit buttons and the window's close all go to OnExit.
 */
#include "learn/start/login.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShowEvent>

#include "core/app_type_specific.h"
#include "core/settings_keys.h"
#include "core/zabkolex_strings.h"
#include "learn/start/splash_form.h"
#include "net/zabkolex_central.h"
#include "net/zabkolex_client.h"
#include "net/zabkolex_flow.h"
#include "platform/code_page.h"
#include "platform/registry_ini_file.h"
#include "ui/event_guard.h"
#include "ui/form_loading.h"
#include "ui/mirror.h"
#include "ui/n_button.h"
#include "ui/tnt_label.h"
#include "ui/win_font.h"
#include "ui/zabkolex_utils.h"

namespace zabko {

namespace {

// The edits hold 8-bit text: what the code page cannot carry is shown as it will be sent.
void KeepCodePage(QLineEdit* edit) {
  // The text makes a round trip through the code page. Any character the code page cannot hold
  // comes back changed, so the result differs from the typed text only when such a character was
  // entered.
  const QString text = edit->text();
  const QString carried = Cp1255ToWide(WideToCp1255(text));
  if (carried != text) {
    // The cursor position is restored after setText, so typing goes on at the same place instead
    // of jumping to the end.
    const int cursor = edit->cursorPosition();
    edit->setText(carried);
    edit->setCursorPosition(cursor);
  }
}

}  // namespace

TLogin::TLogin(TNManager* manager, const TZabkolexStrings& strings, TSplashForm* splash,
               QWidget* parent)
    : TModalForm(parent, QStringLiteral("Login")), strings_(strings), splash_(splash) {
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setFixedSize(550, 400);
  setLayoutDirection(Qt::RightToLeft);
  setFont(WinFont(QStringLiteral("Arial"), 0, -15));

  TFormLoading loading(this);
  nStatic1_ = new TNStatic(this, QStringLiteral("NStatic1"));
  nStatic1_->setGeometry(0, 0, 550, 400);
  nStatic1_->SetManager(manager);
  nStatic1_->SetBackgroundName(QStringLiteral("Splash.bmp"));

  const QFont captionFont = WinFont(QStringLiteral("Arial"), 0, -17, TFontStyle::Bold);
  usernameLbl_ = new TTntLabel(nStatic1_, QStringLiteral("UsernameLbl"));
  usernameLbl_->setFont(captionFont);
  usernameLbl_->move(300, 158);
  passwordLbl_ = new TTntLabel(nStatic1_, QStringLiteral("PasswordLbl"));
  passwordLbl_->setFont(captionFont);
  passwordLbl_->move(300, 194);
  // Both edits sit at x 160 and are 129 wide. The password edit is 36 px below the user name,
  // matching the label rows at 158 and 194.
  userNameEdt_ = MakeEdit("UserNameEdt", 155);
  passwordEdt_ = MakeEdit("PasswordEdt", 191);
  passwordEdt_->setEchoMode(QLineEdit::Password);

  btnCmp_ = new TNBitmapComponent(this, QStringLiteral("BtnCmp"));
  btnCmp_->SetManager(manager);
  btnCmp_->SetFilename(QStringLiteral("Login\\LoginBtns.bmp"));
  exitComponent_ = new TNBitmapComponent(this, QStringLiteral("exitComponent"));
  exitComponent_->SetManager(manager);
  exitComponent_->SetFilename(QStringLiteral("Login\\small_exit.bmp"));
  // Each button draws from a shared bitmap sheet. Enter and Exit share LoginBtns.bmp with SetX
  // values 0 and 90, and the small exit has its own sheet.
  const auto makeButton = [&](const char* name, TNBitmapComponent* sheet, QRect rect, int x,
                              int size) {
    auto* button = new TNButton(nStatic1_, QString::fromLatin1(name));
    button->setGeometry(rect);
    button->SetManager(manager);
    button->SetBitmapComponent(sheet);
    button->SetX(x);
    button->SetSize(size);
    button->setFont(WinFont(QStringLiteral("Arial"), 10, 0, TFontStyle::Bold));
    button->setCursor(Qt::PointingHandCursor);
    return button;
  };
  enterBtn_ = makeButton("EnterBtn", btnCmp_, QRect(140, 232, 50, 30), 0, 30);
  exitBtn_ = makeButton("ExitBtn", btnCmp_, QRect(88, 232, 48, 30), 90, 30);
  // The small exit sits in the top corner. FormShow shows it only when the full Exit button is
  // hidden.
  smallExitBtn_ = makeButton("smallExitBtn", exitComponent_, QRect(8, 8, 20, 20), 0, 0);

  notePanel_ = new QFrame(nStatic1_);
  notePanel_->setObjectName(QStringLiteral("NotePanel"));
  notePanel_->setFrameShape(QFrame::Box);
  notePanel_->setFrameShadow(QFrame::Sunken);
  notePanel_->setGeometry(24, 300, 502, 60);
  noteLbl_ = new TTntLabel(nStatic1_, QStringLiteral("NoteLbl"));
  noteLbl_->setFont(WinFont(QStringLiteral("Arial"), 0, -13, TFontStyle::Bold));
  warnLbl_ = new TTntLabel(nStatic1_, QStringLiteral("WarnLbl"));
  warnLbl_->setFont(WinFont(QStringLiteral("Arial"), 0, -13));
  warnLbl_->SetAutoSize(false);
  warnLbl_->setWordWrap(true);
  loading.Finish();

  connect(enterBtn_, &TNBase::OnClick, this, &TLogin::EnterBtnClick);
  connect(exitBtn_, &TNBase::OnClick, this, &TLogin::ExitBtnClick);
  connect(smallExitBtn_, &TNBase::OnClick, this, &TLogin::ExitBtnClick);
}

QLineEdit* TLogin::MakeEdit(const char* name, int top) {
  auto* edit = new QLineEdit(nStatic1_);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(160, top, 129, 25);
  edit->setLayoutDirection(Qt::LeftToRight);
  // The dialog filters the edits' events so that Return and Enter reach eventFilter before the
  // edit handles them.
  edit->installEventFilter(this);
  // textEdited fires only on user edits, not on setText. So the setText inside KeepCodePage does
  // not call it again, and neither does the filling in FormShow.
  connect(edit, &QLineEdit::textEdited, this,
          GuardedSlot([edit](const QString&) { KeepCodePage(edit); }));
  return edit;
}

bool TLogin::RunLoginDialog(TZabkolexFlow& flow) {
  // flow_ is set only while the modal loop runs. EnterBtnClick does nothing when it is null.
  flow_ = &flow;
  CenterOnScreen();
  const int result = ShowModal();
  flow_ = nullptr;
  // Only a successful log-on in EnterBtnClick sets mrOk. Any other way out of the loop returns
  // false.
  return result == mrOk;
}

void TLogin::showEvent(QShowEvent* event) {
  TModalForm::showEvent(event);
  if (!event->spontaneous()) Guarded([this] { FormShow(); });
}

void TLogin::FormShow() {
  TZabkolexCentral& central = Central();
  const TAppTypeSpecific& appType = central.AppType();
  TRegistryIniFile& settings = central.Settings();
  // These controls are shown again on every show, whatever a previous run left.
  for (QWidget* control :
       QList<QWidget*>{usernameLbl_, passwordLbl_, userNameEdt_, passwordEdt_, enterBtn_})
    control->show();
  userNameEdt_->setText(Cp1255ToWide(ReadSetting(settings, kLoginUser)));
  // When the password is not remembered, the field is cleared and takes the focus, so the user can
  // type it straight away.
  if (appType.RememberPassword()) {
    passwordEdt_->setText(Cp1255ToWide(ReadSetting(settings, kLoginPassword)));
  } else {
    passwordEdt_->clear();
    passwordEdt_->setFocus();
  }

  // The notice: its text two lines high, the frame round both labels at the bottom.
  warnLbl_->SetCaption(strings_.GetString(QStringLiteral("LoginWarnLblCaption")));
  // The notice is two text lines high. For example, a font height of 16 makes it 32.
  warnLbl_->setGeometry(34, 0, 482, 2 * warnLbl_->fontMetrics().height());
  // The frame's height is the two labels plus 15 px, and it sits 18 px above the form's bottom.
  // With warn 32 and note 16, the frame is 63 high; on the 400-high form its y is 400 - 63 - 18 =
  // 319.
  notePanel_->setGeometry(24, 0, 502, warnLbl_->height() + noteLbl_->height() + 15);
  notePanel_->move(24, height() - notePanel_->height() - 18);
  const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
  // geometry().right() is x + width - 1, which is 525 here. Right to left, the note label ends 10
  // px inside the frame's right edge. Left to right, it starts at 34, which is 10 px inside the
  // frame's left edge at 24.
  const int noteLeft = rightToLeft ? notePanel_->geometry().right() - 10 - noteLbl_->width() : 34;
  noteLbl_->move(noteLeft, notePanel_->y() + 5);
  // The warning sits 3 px under the note label, at the same left as in the left-to-right case.
  warnLbl_->move(34, noteLbl_->y() + noteLbl_->height() + 3);

  // The keyboard layout belongs to the desktop here: nothing is switched.

  if (splash_) {
    for (QWidget* brand : splash_->BrandControls()) {
      // A control that was already moved on an earlier show is skipped, so showing the dialog
      // again does not redo the move.
      if (brand->parentWidget() == nStatic1_) continue;
      // Visibility is read relative to the splash before reparenting, because Qt hides a widget
      // when its parent changes. setVisible then restores it.
      const bool shown = brand->isVisibleTo(splash_);
      // Both backgrounds are 550x400 at 0,0, so keeping the position keeps the brand line in the
      // same place.
      const QPoint at = brand->pos();
      brand->setParent(nStatic1_);
      brand->move(at);
      brand->setVisible(shown);
      // The brand controls are raised above the controls that were created earlier on the same
      // background.
      brand->raise();
    }
  }

  // Compact buttons switch Enter to the 90 offset, the same one Exit uses.
  if (appType.LoginCompactButtons()) enterBtn_->SetX(90);
  exitBtn_->setVisible(appType.ShowLoginExitButton());
  // isVisibleTo(this) checks visibility relative to the dialog, so it gives the right answer even
  // before the dialog itself is on screen.
  smallExitBtn_->setVisible(!exitBtn_->isVisibleTo(this));
  // Without Exit, Enter widens to fill both slots. It runs from 88 to 190, where Exit started at
  // 88 and Enter ended at 190.
  if (!exitBtn_->isVisibleTo(this))
    enterBtn_->setGeometry(88, enterBtn_->y(), 102, enterBtn_->height());
}

void TLogin::EnterBtnClick() {
  // busy_ makes a second click or Enter that arrives while LogOnWithProgress is still running do
  // nothing.
  if (busy_ || !flow_) return;
  TZabkolexCentral& central = Central();
  TRegistryIniFile& settings = central.Settings();
  const QByteArray userName = WideToCp1255(userNameEdt_->text());
  const QByteArray password = WideToCp1255(passwordEdt_->text());
  {
    // The typed values are saved before the log-on, in one batch committed together.
    TRegistryBatch batch(settings);
    WriteSetting(settings, kLoginUser, userName);
    WriteSetting(settings, kLoginPassword, password);
    batch.Commit();
  }
  busy_ = true;
  // TBusy's destructor clears busy_ when the scope ends, including when LogOnWithProgress throws.
  struct TBusy {
    bool& flag;
    ~TBusy() { flag = false; }
  } busy{busy_};
  const bool loggedOn = flow_->LogOnWithProgress(userName, password);
  // The game edition logs on with the last log-on's values, whatever its outcome.
  const TZabkolexClient& client = central.Client();
  {
    // The client's values are read after the log-on has run, so they are the ones that call left.
    TRegistryBatch batch(settings);
    WriteSetting(settings, kLoginLastUsername, client.UserName);
    WriteSetting(settings, kLoginLastPassword, client.Password);
    batch.Commit();
  }
  // mrNone keeps the dialog open so the user can try again.
  SetModalResult(loggedOn ? mrOk : mrNone);
}

void TLogin::ExitBtnClick() {
  if (OnExit) OnExit();
}

void TLogin::closeEvent(QCloseEvent* event) {
  // Alt+F4 and the window manager's close leave the program as the Exit button does.
  event->ignore();
  Guarded([this] { ExitBtnClick(); });
}

bool TLogin::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses in the two edits are looked at. Both the main Return key and the keypad Enter
  // count.
  if (event->type() == QEvent::KeyPress && (watched == userNameEdt_ || watched == passwordEdt_)) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Guarded([this, key] { PasswordEdtKeyPress(key); });
      // Returning true consumes the key, so the edit never sees it.
      return true;
    }
  }
  return TModalForm::eventFilter(watched, event);
}

void TLogin::PasswordEdtKeyPress(QKeyEvent* event) {
  // The key is checked again, so a direct call with any other key does nothing.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) EnterBtnClick();
}

void TLogin::ApplyLeftToRight() {
  // Both buttons get size 10 and lose their tooltips, and the English captions below replace the
  // loaded ones.
  for (TNButton* button : {enterBtn_, exitBtn_}) {
    QFont font = button->font();
    SetWinFontSize(font, 10);
    button->setFont(font);
    button->setToolTip(QString());
  }
  enterBtn_->SetCaption(QStringLiteral("Enter"));
  exitBtn_->SetCaption(QStringLiteral("Exit"));
  for (QWidget* control :
       QList<QWidget*>{enterBtn_, exitBtn_, userNameEdt_, passwordEdt_, usernameLbl_, passwordLbl_})
    MirrorControl(control);
  // The notice parts are not mirrored. FormShow places them from layoutDirection on every show, so
  // setting the dialog left to right is enough to move the note to x 34.
  for (QWidget* control : QList<QWidget*>{notePanel_, noteLbl_, warnLbl_})
    control->setLayoutDirection(Qt::LeftToRight);
  setLayoutDirection(Qt::LeftToRight);
}

void TLogin::LoadCaptions() {
  const QString prefix = QStringLiteral("Login");
  // The captions are looked up under the "Login" prefix: two buttons and three labels. The warning
  // text is set in FormShow instead.
  ApplyPanelTexts(prefix, {enterBtn_, exitBtn_}, false, &strings_);
  ApplyLabelTexts(prefix, {usernameLbl_, passwordLbl_, noteLbl_}, false, &strings_);
}

}  // namespace zabko
