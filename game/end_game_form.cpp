/*
 * Builds the end-of-game page, a hidden 670 x 520 right-to-left widget on the main window. It
 * holds the points, correct answers, missed count, a list of missed headwords, a name field and
 * four buttons. The setters write the figures into labels before the page is shown. FormShow then
 * looks up the missed word ids through the main window's FindWord and applies the language's font.
 * Sending the result runs a progress job that posts the typed name with the points read back from
 * the points label. The remaining buttons hand control back to the main window.
 */
#include "game/end_game_form.h"

#include <QLineEdit>

#include "core/language_pack.h"
#include "core/window_services.h"
#include "core/word.h"
#include "core/zabkolex_strings.h"
#include "game/game_dialog.h"
#include "game/zabko_game_main_form.h"
#include "platform/exception_handler.h"
#include "ui/component.h"
#include "ui/form_loading.h"
#include "ui/n_button.h"
#include "ui/tnt_label.h"
#include "ui/win_font.h"

namespace zabko {

namespace {
constexpr int kWidth = 670, kHeight = 520;
// The figures' column: captions at the right, the numbers to their left.
constexpr int kCaptionLeft = 330, kCaptionWidth = 250, kValueLeft = 220, kValueWidth = 100;
// The name row: its caption, the field, the send button to its left, all on the board.
constexpr int kNameLeft = 210, kNameWidth = 140;
}  // namespace

TEndGameForm::TEndGameForm(TZabkoGameMainForm& main) : QWidget(&main), main_(main) {
  setObjectName(QStringLiteral("EndGameForm"));
  setLayoutDirection(Qt::RightToLeft);
  setGeometry(0, 0, kWidth, kHeight);
  hide();
  TNManager* manager = main.Manager();
  TFormLoading loading(this);
  auto* background = new TNStatic(this, QStringLiteral("BackgroundImg"));
  background->setGeometry(0, 0, kWidth, kHeight);
  background->SetManager(manager);
  background->SetBackgroundName(QStringLiteral("Dialogs\\EndGameBkg.bmp"));

  MakeDialogLabel(background, "TitleLbl", QRect(100, 40, 470, 40),
                  QString::fromUtf8("המשחק הסתיים"), 30, true)
      ->setAlignment(Qt::AlignCenter);
  // Each figure row pairs a caption at x 330 with a value label at x 220 to its left. The value
  // starts at "0" in the dialog ink colour, and the returned label is what the setters write to.
  const auto figure = [&](const char* caption, const char* name, const char* text, int top) {
    MakeDialogLabel(background, caption, QRect(kCaptionLeft, top, kCaptionWidth, 30),
                    QString::fromUtf8(text), 20, true);
    TTntLabel* value = MakeDialogLabel(background, name, QRect(kValueLeft, top, kValueWidth, 30),
                                       QStringLiteral("0"), 22, true);
    SetFontColor(value, kDialogInk);
    return value;
  };
  pointsLbl_ = figure("Label1", "PointsLbl", "נקודות:", 100);
  correctLbl_ = figure("Label2", "CorrectLbl", "תשובות נכונות:", 136);
  missedLbl_ = figure("Label3", "MissedLbl", "מילים שהוחמצו:", 172);
  MakeDialogLabel(background, "Label4", QRect(kCaptionLeft - 100, 214, kCaptionWidth + 100, 26),
                  QString::fromUtf8("מילים שכדאי לחזור עליהן:"), 17, true);
  for (int i = 0; i < kShownMissed; ++i) {
    // Names are numbered from 1 (WrongLbl1, WrongLbl2, ...). Row i sits at top 244 + 26 * i, so
    // the third row (i = 2) starts at 296.
    const QByteArray name = "WrongLbl" + QByteArray::number(i + 1);
    wrongLbl_[i] = MakeDialogLabel(background, name.constData(),
                                   QRect(kValueLeft, 244 + i * 26, 360, 26), {}, 18);
  }
  MakeDialogLabel(background, "Label5", QRect(kCaptionLeft + 30, 384, kCaptionWidth - 30, 28),
                  QString::fromUtf8("שמכם לטבלת השיאים:"), 17, true);
  nameEdt_ = new QLineEdit(background);
  nameEdt_->setObjectName(QStringLiteral("NameEdt"));
  nameEdt_->setGeometry(kNameLeft, 384, kNameWidth, 28);
  nameEdt_->setFont(WinFont(QStringLiteral("Arial"), 0, -16));
  nameEdt_->setText(QString::fromUtf8("הקלידו את שמכם"));

  // All four buttons are cut from one sheet. The send button passes 0 and the bottom three pass
  // kButtonWidth times 1, 2 and 3.
  TNBitmapComponent* sheet =
      MakeSheet(this, "EndGameBtnsCmp", manager, QStringLiteral("Dialogs\\EndGameBtns.bmp"));
  sendResult_ =
      MakeSheetButton(background, "SendResult", manager, sheet, 0,
                      QRect(kNameLeft - 10 - kButtonWidth, 381, kButtonWidth, kButtonHeight));
  const char* const names[] = {"ExitBtn", "AnotherGameBtn", "TopTenBtn"};
  // Right to left along the bottom: another game, the top 10, the start screen.
  const int order[] = {2, 0, 1};
  for (int i = 0; i < 3; ++i) {
    // The left edge is 670 - 60 - kButtonWidth - order * (kButtonWidth + 30). Order 0
    // (AnotherGameBtn) lands at 610 - kButtonWidth, and order 2 (ExitBtn) lands furthest left.
    MakeSheetButton(background, names[i], manager, sheet, kButtonWidth * (i + 1),
                    QRect(kWidth - 60 - kButtonWidth - order[i] * (kButtonWidth + 30), 450,
                          kButtonWidth, kButtonHeight));
  }
  loading.Finish();

  const auto on = [this](const char* name, void (TEndGameForm::*handler)()) {
    connect(FindComponent<TNButton>(this, QString::fromLatin1(name)), &TNBase::OnClick, this,
            handler);
  };
  on("SendResult", &TEndGameForm::SendResultClick);
  on("ExitBtn", &TEndGameForm::ExitBtnClick);
  on("AnotherGameBtn", &TEndGameForm::AnotherGameBtnClick);
  on("TopTenBtn", &TEndGameForm::TopTenBtnClick);
}

void TEndGameForm::SetPoints(int points) {
  pointsLbl_->SetCaption(QString::number(points));
}
void TEndGameForm::SetCorrect(int correct) {
  correctLbl_->SetCaption(QString::number(correct));
}
void TEndGameForm::SetMissed(int missed) {
  missedLbl_->SetCaption(QString::number(missed));
}
int TEndGameForm::GetPoints() const {
  // The points are parsed back from the caption, so the value sent is whatever SetPoints last
  // wrote.
  return pointsLbl_->Caption().toInt();
}
QString TEndGameForm::GetPlayerName() const {
  return nameEdt_->text();
}

void TEndGameForm::ShowMissedWords() {
  // A row gets the headword of the i-th missed id. It is left empty when there are fewer ids, when
  // FindWord is unset or when FindWord returns null, which also clears rows left over from an
  // earlier game.
  for (int i = 0; i < kShownMissed; ++i) {
    QString headword;
    if (i < missedWords_.Count() && main_.FindWord) {
      if (const TWord* word = main_.FindWord(missedWords_.Get(i))) headword = word->Headword;
    }
    wrongLbl_[i]->SetCaption(headword);
  }
}

void TEndGameForm::FormShow() {
  // Showing the button on each showing brings it back after a successful send hid it on an earlier
  // game's page.
  sendResult_->show();
  ShowMissedWords();
  const QString fontName = main_.LanguageClass().GetFontName();
  for (TTntLabel* label :
       {missedLbl_, wrongLbl_[0], wrongLbl_[1], wrongLbl_[2], wrongLbl_[3], wrongLbl_[4]}) {
    QFont font = label->font();
    SetWinFontName(font, fontName);
    label->setFont(font);
  }
  // The size change reads the label's current size, so running it again would shrink the font
  // again on every showing. For example, a pixel size of 32 becomes 32 * 72 / 96 = 24, plus 2
  // gives 26.
  if (!firstShowing_) return;
  firstShowing_ = false;
  // These two fonts draw small at the same point size.
  if (fontName == QLatin1String("Traditional Arabic") || fontName == QLatin1String("Talitra")) {
    QFont font = missedLbl_->font();
    SetWinFontSize(font, MulDiv(font.pixelSize(), 72, 96) + 2);
    missedLbl_->setFont(font);
  }
  // Every missed-word row takes the missed count's pixel size, whether or not it was just changed,
  // so the list and the count match.
  for (TTntLabel* label : wrongLbl_) {
    QFont font = label->font();
    font.setPixelSize(missedLbl_->font().pixelSize());
    label->setFont(font);
  }
}

void TEndGameForm::LoadTexts() {
  nameEdt_->setText(main_.Strings().GetString(QStringLiteral("EndGameForm.NameText")));
}

void TEndGameForm::SendResultClick() {
  main_.Progress().RunJob(2, main_.Strings().GetString(QStringLiteral("EndGameForm.SendingInfo")),
                          [this](IProgress& progress) { SendResultJob(progress); });
}

void TEndGameForm::SendResultJob(IProgress& progress) {
  // Sending needs a step on the dialog. If SendStats fails, the field and button stay usable for
  // another try. If it succeeds, the name is locked and the button hidden until the next showing.
  progress.Step();
  if (!main_.Client().SendStats(1, GetPlayerName(), GetPoints())) return;
  nameEdt_->setEnabled(false);
  sendResult_->hide();
}

void TEndGameForm::ExitBtnClick() {
  main_.ShowPage(nullptr);
}
void TEndGameForm::AnotherGameBtnClick() {
  main_.PlayAgain();
}
void TEndGameForm::TopTenBtnClick() {
  main_.Top10BtnClick();
}

void TEndGameForm::showEvent(QShowEvent* event) {
  // The base showing runs first, then the figures' fonts and the missed list are filled in.
  QWidget::showEvent(event);
  Guarded([this] { FormShow(); });
}

}  // namespace zabko
