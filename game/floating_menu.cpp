/*
 * Builds the pause menu, sets up its buttons and handles them. The constructor lays out a caption,
 * four buttons cut from one sprite sheet and an Esc hint, then wires each button by name to its
 * handler. Close and New game first ask a Yes/No question over a dimming cover. End game closes at
 * once, and Custom game closes only once a game has started. The continue flag is cleared on every
 * showing and set only by Esc, so the caller can tell Esc apart from the other ways out.
 */
#include "game/floating_menu.h"

#include <QKeyEvent>
#include <memory>

#include "core/zabkolex_strings.h"
#include "game/play/game_utils.h"
#include "game/zabko_game_main_form.h"
#include "platform/exception_handler.h"
#include "ui/alpha_blend_form.h"
#include "ui/form_loading.h"
#include "ui/n_button.h"
#include "ui/tnt_label.h"

namespace zabko {

namespace {
constexpr int kWidth = 260, kHeight = 318;
}

TFloatingMenu::TFloatingMenu(TZabkoGameMainForm& main)
    : TGameDialog(main, QStringLiteral("FloatingMenu"), kWidth, kHeight) {
  TFormLoading loading(this);
  MakeCaptionPanel(QString::fromUtf8("המשחק מושהה"));
  TNBitmapComponent* sheet =
      MakeSheet(this, "MenuBtnsCmp", Manager(), QStringLiteral("Dialogs\\MenuBtns.bmp"));
  const char* const names[] = {"ExitGameBtn", "NewGameBtn", "CustomGameBtn", "CloseBtn"};
  for (int i = 0; i < 4; ++i) {
    // kButtonWidth here is the menu's own 200, which hides the base dialog's 100. Button i takes
    // the sheet column starting at 200 * i and is centred at x = (260 - 200) / 2 = 30, with rows
    // 48 apart: tops 58, 106, 154 and 202.
    MakeSheetButton(this, names[i], Manager(), sheet, kButtonWidth * i,
                    QRect((kWidth - kButtonWidth) / 2, 58 + i * (kButtonHeight + 12), kButtonWidth,
                          kButtonHeight));
  }
  // The hint sits in the fifth row, at 58 + 4 * 48 = 250, and ends at 274, inside the 318-pixel
  // height.
  TTntLabel* hint = MakeDialogLabel(this, "ContinueLbl",
                                    QRect(20, 58 + 4 * (kButtonHeight + 12), kWidth - 40, 24),
                                    QString::fromUtf8("להמשך המשחק לחצו Esc"), 14);
  hint->setAlignment(Qt::AlignCenter);
  loading.Finish();

  // Looks a button up by its object name, so each name given here must match one used in the loop
  // above.
  const auto on = [this](const char* name, void (TFloatingMenu::*handler)()) {
    connect(FindComponent<TNButton>(this, QString::fromLatin1(name)), &TNBase::OnClick, this,
            handler);
  };
  on("CloseBtn", &TFloatingMenu::CloseBtnClick);
  on("ExitGameBtn", &TFloatingMenu::ExitGameBtnClick);
  on("NewGameBtn", &TFloatingMenu::NewGameBtnClick);
  on("CustomGameBtn", &TFloatingMenu::CustomGameBtnClick);
  ClipToBackshape();
}

void TFloatingMenu::FormShow() {
  // Cleared on every showing so that an Esc from an earlier showing cannot make the caller resume
  // after another way out.
  continue_ = false;
}

void TFloatingMenu::FormKeyPress(int key) {
  // 27 is the Esc key code, the value keyPressEvent passes in.
  if (key != 27) return;
  continue_ = true;
  SetModalResult(mrCancel);
}

bool TFloatingMenu::AskOverCover(const QString& text, const std::function<void()>& onYes) {
  // The cover stays up while the question and onYes run, and the unique_ptr deletes it on return
  // whatever the answer, even if an exception leaves the method.
  std::unique_ptr<TAlphaBlendForm> cover(ShowDimmer(kBoxDimAlpha, true));
  const bool yes = Main().Confirm(text);
  if (yes && onYes) onYes();
  return yes;
}

void TFloatingMenu::CloseBtnClick() {
  const TZabkolexStrings& texts = Main().Strings();
  // One line break between the sentences: LF CR would read as two in a Qt box.
  if (!AskOverCover(texts.GetString(QStringLiteral("FloatingMenu.NoPoints")) + QLatin1Char('\n') +
                    texts.GetString(QStringLiteral("FloatingMenu.Quit")))) {
    return;
  }
  SetModalResult(mrOk);
  Main().QuitNow();
}

void TFloatingMenu::ExitGameBtnClick() {
  SetModalResult(mrOk);
  // The end-game callback is optional; without one, the menu only closes.
  if (Main().OnEndGame) Main().OnEndGame();
}

QString TFloatingMenu::NewGameQuestion() const {
  return Main().Strings().GetString(QStringLiteral("FloatingMenu.NewGame"));
}

void TFloatingMenu::NewGameBtnClick() {
  if (!AskOverCover(NewGameQuestion())) return;
  SetModalResult(mrOk);
  Main().PlayAgain();
}

void TFloatingMenu::CustomGameBtnClick() {
  bool started = false;
  // CustomGame runs only on Yes, and the menu closes only if it reports a start. After a No or a
  // refused start, the menu stays open.
  AskOverCover(NewGameQuestion(), [&] { started = Main().CustomGame(); });
  if (started) SetModalResult(mrOk);
}

void TFloatingMenu::showEvent(QShowEvent* event) {
  TGameDialog::showEvent(event);
  Guarded([this] { FormShow(); });
}

void TFloatingMenu::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Esc is handled here and does not reach TGameDialog::keyPressEvent, which would cancel
    // without setting the continue flag.
    Guarded([this] { FormKeyPress(27); });
    return;
  }
  TGameDialog::keyPressEvent(event);
}

}  // namespace zabko
