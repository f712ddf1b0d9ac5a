/*
 * Builds and runs the progress follow-up panel: a title strip with a collapse button over a framed
 * body that shows either two date pickers with an OK button, or the summary made of a face, two
 * letter labels, the advice and a change-dates link. Init loads the stored dates and runs the
 * first computation after log-on. Every date change clamps the other date, reruns Recompute and
 * stores both dates. Recompute builds per-letter counts from the current language pack, passes
 * them to the follow rules and writes the results into the labels and the face. ApplyLeftToRight
 * mirrors the layout and must run before LoadCaptions, which places the captions by the flag it
 * sets.
 */
#include "learn/frames/follow_frame.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLineEdit>
#include <cmath>
#include <utility>

#include "core/app_type_specific.h"
#include "core/language_code.h"
#include "core/language_pack.h"
#include "core/settings_keys.h"
#include "core/word.h"
#include "core/word_list.h"
#include "core/zabkolex_strings.h"
#include "learn/frames/frame_host.h"
#include "learn/frames/text_fit.h"
#include "net/flow_hooks.h"
#include "net/flow_ui.h"
#include "net/zabkolex_central.h"
#include "platform/exception.h"
#include "platform/registry_ini_file.h"
#include "ui/event_guard.h"
#include "ui/form_loading.h"
#include "ui/mirror.h"
#include "ui/n_button.h"
#include "ui/n_manager.h"
#include "ui/tnt_label.h"
#include "ui/wheel_focus.h"
#include "ui/win_color.h"
#include "ui/win_font.h"
#include "ui/zabkolex_utils.h"

namespace zabko {

namespace {

// Looks the key up in the central string table.
QString Text(const QString& key) {
  return Central().Strings().GetString(key);
}

// Floors the day number first, so the time of day never reaches the decoded fields: 45000.75 and
// 45000.0 give the same QDate.
QDate ToDate(TDateTime value) {
  const DateTimeFields f = DecodeDateTime(std::floor(value));
  return QDate(f.year, f.month, f.day);
}

// The reverse of ToDate for whole days: only year, month and day go in, so the result carries no
// time of day.
TDateTime FromDate(const QDate& date) {
  return EncodeDate(date.year(), date.month(), date.day());
}

// Used for the captions whose width follows their text; the fixed-width labels are built inline
// with autosize turned off.
TTntLabel* MakeLabel(QWidget* parent, const char* name, int left, int top) {
  auto* label = new TTntLabel(parent, QString::fromLatin1(name));
  label->move(left, top);
  // Sized to its (empty) caption, so that mirroring places it by its edge and a caption loaded
  // later grows it in the reading direction.
  label->SetCaption(QString());
  return label;
}

}  // namespace

// Places every child at fixed pixel positions for the right-to-left design, which ApplyLeftToRight
// mirrors later. Signals are connected only after all children exist and the summary is showing.
TFollowFrm::TFollowFrm(QWidget* parent, TNManager* manager, IFrameHost* host)
    : QWidget(parent), manager_(manager), host_(host) {
  setObjectName(QStringLiteral("FollowFrm"));
  resize(186, 195);
  setLayoutDirection(Qt::RightToLeft);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, WinColor(0xE8E8E8));
  setPalette(palette);

  TFormLoading loading(this);
  nStatic1_ = new TNStatic(this, QStringLiteral("NStatic1"));
  nStatic1_->setGeometry(1, 0, 184, 24);
  nStatic1_->SetManager(manager);
  nStatic1_->SetBackgroundName(QStringLiteral("main\\FollowHeader.bmp"));
  captionLbl_ = new TTntLabel(nStatic1_, QStringLiteral("CaptionLbl"));
  captionLbl_->SetAutoSize(false);
  captionLbl_->setGeometry(29, 0, 124, 22);
  captionLbl_->setFont(WinFont(QStringLiteral("Arial"), 0, 22));
  captionLbl_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QPalette captionPalette = captionLbl_->palette();
  captionPalette.setColor(QPalette::WindowText, WinColor(0x333333));
  captionLbl_->setPalette(captionPalette);

  auto* followBtnCmp = new TNBitmapComponent(this, QStringLiteral("FollowBtnCmp"));
  followBtnCmp->SetManager(manager);
  followBtnCmp->SetFilename(QStringLiteral("Main\\FCollapseExpand.bmp"));
  miniBtn_ = new TNButton(this, QStringLiteral("MiniBtn"));
  miniBtn_->setGeometry(159, 0, 25, 24);
  miniBtn_->SetManager(manager);
  miniBtn_->SetX(25);
  miniBtn_->SetBitmapComponent(followBtnCmp);

  background_ = new TNFrameStatic(this, QStringLiteral("Background"));
  background_->setGeometry(0, 24, 186, 170);
  background_->SetManager(manager);
  background_->SetSize(8);
  // The frame's centre is not painted: it shows this colour, the one the search and hot-words
  // panels show inside the same frame and the faces' own ground.
  background_->SetColor(15985881);
  background_->SetBackgroundName(QStringLiteral("main\\BlueBkg.bmp"));

  dateLbl1_ = MakeLabel(background_, "DateLbl1", 61, 10);
  dateLbl2_ = MakeLabel(background_, "DateLbl2", 107, 66);
  // Both pickers share their left edge, width and height; only the name and the top differ.
  const auto picker = [&](const char* name, int top) {
    auto* edit = new QDateEdit(background_);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(47, top, 130, 25);
    edit->setCalendarPopup(true);
    TakeWheelOnlyWhenFocused(edit);
    edit->setLayoutDirection(Qt::LeftToRight);
    // Dates read left to right also inside a right-to-left frame.
    if (auto* line = edit->findChild<QLineEdit*>()) line->setLayoutDirection(Qt::LeftToRight);
    return edit;
  };
  startDP_ = picker("StartDP", 32);
  testDP_ = picker("TestDP", 88);

  auto* okCmp = new TNBitmapComponent(this, QStringLiteral("FollowOkBtnCmp"));
  okCmp->SetManager(manager);
  okCmp->SetFilename(QStringLiteral("prod\\back_btn.bmp"));
  followOkBtn_ = new TNButton(background_, QStringLiteral("FollowOkBtn"));
  followOkBtn_->setGeometry(16, 136, 62, 26);
  followOkBtn_->SetManager(manager);
  followOkBtn_->SetSize(10);
  followOkBtn_->SetAlignment(TAlignment::Center);
  followOkBtn_->SetBitmapComponent(okCmp);

  faceStat_ = new TNStatic(background_, QStringLiteral("FaceStat"));
  faceStat_->setGeometry(59, 8, 67, 63);
  faceStat_->SetManager(manager);
  followLbl1_ = MakeLabel(background_, "FollowLbl1", 48, 69);
  supposeLbl_ = MakeLabel(background_, "SupposeLbl", 35, 70);
  followLbl2_ = MakeLabel(background_, "FollowLbl2", 95, 87);
  amLbl_ = MakeLabel(background_, "AmLbl", 83, 88);
  // Only the two letter labels get the bold font; kLetterRoom in LoadCaptions is sized for it.
  for (TTntLabel* letter : {supposeLbl_, amLbl_})
    letter->setFont(WinFont(QStringLiteral("Arial"), 0, -13, TFontStyle::Bold));
  followSumLbl_ = new TTntLabel(background_, QStringLiteral("FollowSumLbl"));
  followSumLbl_->SetAutoSize(false);
  followSumLbl_->setGeometry(5, 106, 172, 41);
  followSumLbl_->setWordWrap(true);
  followSumLbl_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  changeDatesLbl_ = new TLinkLabel2(background_, QStringLiteral("ChangeDatesLbl"));
  changeDatesLbl_->move(9, 150);
  changeDatesLbl_->SetCaption(QString());
  changeDatesLbl_->SetShowLink(true);
  loading.Finish();
  // The pickers' format is given last, after every other setting of theirs.
  for (QDateEdit* edit : {startDP_, testDP_}) edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  // Starts on the summary; Init may switch to the date editors the first time the panel is used.
  ShowDates(false);

  connect(miniBtn_, &TNBase::OnClick, this, &TFollowFrm::MiniBtnClick);
  connect(changeDatesLbl_, &TTntLabel::OnClick, this, &TFollowFrm::ChangeDatesLblClick);
  connect(followOkBtn_, &TNBase::OnClick, this, &TFollowFrm::FollowOkBtnClick);
  // SetStartDate and SetTestDate block these signals, so only a date changed in the picker itself
  // reaches the change handlers.
  connect(startDP_, &QDateEdit::dateChanged, this, GuardedSlot([this](QDate) { StartDPChange(); }));
  connect(testDP_, &QDateEdit::dateChanged, this, GuardedSlot([this](QDate) { TestDPChange(); }));
}

// The pickers hold no time of day, so both getters return midnight day numbers.
TDateTime TFollowFrm::StartDate() const {
  return FromDate(startDP_->date());
}
TDateTime TFollowFrm::TestDate() const {
  return FromDate(testDP_->date());
}

// Dates set by the program run no change handler, as a picker's own setting does not.
void TFollowFrm::SetStartDate(TDateTime date) {
  const QSignalBlocker blocker(startDP_);
  startDP_->setDate(ToDate(date));
}

void TFollowFrm::SetTestDate(TDateTime date) {
  const QSignalBlocker blocker(testDP_);
  testDP_->setDate(ToDate(date));
}

// Two complementary groups: the editors with their labels and OK button, and the summary with the
// face, letters, advice and link. Exactly one group is visible after the call. OnShowDates is told
// after visibility is set, and may be empty.
void TFollowFrm::ShowDates(bool show) {
  for (QWidget* control : {static_cast<QWidget*>(dateLbl1_), static_cast<QWidget*>(dateLbl2_),
                           static_cast<QWidget*>(startDP_), static_cast<QWidget*>(testDP_),
                           static_cast<QWidget*>(followOkBtn_)}) {
    control->setVisible(show);
  }
  for (QWidget* control : {static_cast<QWidget*>(faceStat_), static_cast<QWidget*>(followLbl1_),
                           static_cast<QWidget*>(followLbl2_), static_cast<QWidget*>(supposeLbl_),
                           static_cast<QWidget*>(amLbl_), static_cast<QWidget*>(changeDatesLbl_),
                           static_cast<QWidget*>(followSumLbl_)}) {
    control->setVisible(!show);
  }
  if (OnShowDates) OnShowDates(show);
}

bool TFollowFrm::DatesShown() const {
  // Reads isHidden rather than isVisible, so the answer follows the last ShowDates call even while
  // the frame or its parents are not shown.
  return !followOkBtn_->isHidden();
}

bool TFollowFrm::IsCollapsed() const {
  // Compares the height of the panel DockPanel returns with the collapsed height taken in Init;
  // before Init that height is 0.
  return DockPanel(const_cast<TFollowFrm*>(this))->height() == collapsedHeight_;
}

// Picks the pack by the central follow language mode: modes 0, 1 and 4 map to their code
// constants. Any other mode, or a code with no pack, throws.
TLanguagePack& TFollowFrm::FollowPack() const {
  TZabkolexCentral& central = Central();
  int code = 0;
  switch (central.FollowLanguageMode()) {
    case 0: code = kHebrewCode; break;
    case 1: code = kFollowMode1Code; break;
    case 4: code = kFollowMode4Code; break;
    default: throw Exception("Unknown language pack");
  }
  TLanguagePack* pack = central.PackByCode(code);
  if (!pack) throw Exception("Unknown language pack");
  return *pack;
}

void TFollowFrm::Init() {
  TZabkolexCentral& central = Central();
  // When the application type has no follow faces, nothing is set up: no dates are loaded, the
  // heights stay 0 and no computation runs.
  if (!central.AppType().ShowFollowFaces()) return;
  const QString smiles = QStringLiteral("Follow\\Smiles.bmp");
  manager_->GetDrawer(smiles);
  // The smiles sheet is loaded once, then three part drawers are taken from it, one per follow
  // state; Recompute indexes faces_ by TFollowState.
  for (int i = 0; i < 3; ++i) faces_[i] = manager_->GetPartDrawer(0, 63 * i, smiles, 63, 67);

  TRegistryIniFile& settings = central.Settings();
  // The defaults are a start of today and an examination 90 days later. Both setters block
  // signals, so no clamping handler runs while the pair is loaded.
  const TDateTime today = std::floor(host_->FlowClock().Now());
  SetTestDate(ReadSetting(settings, kMainTestDate, today + 90));
  SetStartDate(ReadSetting(settings, kMainStartDate, today));
  // On the first run the flag is cleared and the date editors open so the learner sets the dates;
  // later runs start on the summary.
  if (ReadSetting(settings, kMainNoDatesYet)) {
    WriteSetting(settings, kMainNoDatesYet, false);
    ShowDates(true);
  } else {
    ShowDates(false);
  }
  // The heights must be known before MiniBtnClick, which toggles between them. With the sizes set
  // in the constructor they are 24 and 194.
  collapsedHeight_ = nStatic1_->height();
  expandedHeight_ = nStatic1_->height() + background_->height();
  // A stored hidden state collapses the panel right away.
  if (!ReadSetting(settings, kMainShowFollow)) MiniBtnClick();

  const TLanguagePack& pack = FollowPack();
  // The two reads differ only in their fallback, -1 before and 0 after. Recompute may store a new
  // supposed letter in between. The message shows only when the value read grows, for example from
  // 3 to 4, and it names the new letter.
  const int before = pack.ReadFollowSupposed(settings, -1);
  Recompute();
  const int after = pack.ReadFollowSupposed(settings, 0);
  if (before < after) {
    host_->MessageService().ShowMessageWithLinks(Text(QStringLiteral("LettersCaption")),
                                                 Text(QStringLiteral("TimeToStudyLetter")) +
                                                     pack.GetLetterLabel(after) +
                                                     QStringLiteral("."),
                                                 {});
  }
}

// Does nothing without a current pack. Each letter gets its known-or-partly-known count, its total
// and its label. The am-at letter is updated even when no unknown words remain, but then the
// schedule, advice and face keep their previous content.
void TFollowFrm::Recompute() {
  TZabkolexCentral& central = Central();
  TLanguagePack* pack = central.CurrentLanguagePack();
  if (!pack) return;
  QList<TFollowLetter> letters;
  for (int i = 0; i < pack->AlphabetSize(); ++i) {
    letters.push_back({pack->GetCount(i, kStatusKnown) + pack->GetCount(i, kStatusPartlyKnown),
                       pack->GetLetterTotal(i), pack->GetLetterLabel(i)});
  }
  const int am = FollowAmAt(letters);
  amLbl_->SetCaption(letters.value(am).Label);

  // Counts the words not marked Known; FollowShouldBeAt divides the span by this number.
  int words = 0;
  const TWordList& list = pack->WordList();
  for (int i = 0; i < list.Count(); ++i) {
    if (!list.GetWord(i)->Known) ++words;
  }
  if (words == 0) return;

  const TDateTime start = StartDate();
  // The schedule ends 14 days before the examination: a start of D and a test of D+90 give a span
  // of 76 days. Elapsed uses the current time unfloored, so 38.5 days in, the walk spends 38.5 of
  // those 76.
  const double span = TestDate() - start - 14;
  const double elapsed = host_->FlowClock().Now() - start;
  const int should = FollowShouldBeAt(letters, span, elapsed, words);
  // Stored per pack, so that Init can tell whether the supposed letter moved since the last start.
  pack->WriteFollowSupposed(central.Settings(), should);
  supposeLbl_->SetCaption(letters.value(should).Label);

  const TGoOver goOver = FollowGoOver(letters, should);
  if (goOver.Runs.isEmpty()) {
    followSumLbl_->SetCaption(QString());
  } else {
    // The key is chosen by the length of the text: up to three characters, one short label such as
    // " X", takes IShouldGoOver; longer text takes IShouldGoOvers.
    QString advice = Text(goOver.Runs.size() <= 3 ? QStringLiteral("FollowFrm.IShouldGoOver")
                                                  : QStringLiteral("FollowFrm.IShouldGoOvers")) +
                     QLatin1Char(' ') + goOver.Runs;
    // The focus letter is named only when more than two letters are to be gone over.
    if (goOver.Count > 2) {
      advice += QLatin1Char(' ') + Text(QStringLiteral("FollowFrm.AndFocusOn")) + QLatin1Char(' ') +
                letters.value(goOver.Focus).Label;
    }
    followSumLbl_->SetCaption(advice);
  }

  // The face compares the label texts, not the indices. faces_ holds -1 until Init has run for an
  // application type with faces.
  followState_ = FollowStateOf(supposeLbl_->Caption(), amLbl_->Caption());
  faceStat_->SetDrawerIndex(faces_[followState_]);
  faceStat_->update();
}

void TFollowFrm::WriteDates() {
  TRegistryIniFile& settings = Central().Settings();
  // Both dates are stored together after every change, including a date that was just clamped.
  WriteSetting(settings, kMainTestDate, TestDate());
  WriteSetting(settings, kMainStartDate, StartDate());
}

void TFollowFrm::StartDPChange() {
  // Moving the start past the examination drags the test date along. SetTestDate blocks signals,
  // so TestDPChange does not run in turn.
  if (StartDate() > TestDate()) SetTestDate(StartDate());
  Recompute();
  WriteDates();
}

void TFollowFrm::TestDPChange() {
  // Likewise, an examination set before the start pulls the start back without calling
  // StartDPChange.
  if (TestDate() < StartDate()) SetStartDate(TestDate());
  Recompute();
  WriteDates();
}

void TFollowFrm::MiniBtnClick() {
  // Toggles between the two heights from Init; ToggleCollapse also gets the kMainShowFollow key
  // and the size callback.
  ToggleCollapse(this, miniBtn_, collapsedHeight_, expandedHeight_, kMainShowFollow, sizeChanged_);
}

// Sets leftToRight_, which LoadCaptions and LocalizePickers read, so it must run before
// LoadCaptions. The collapse button moves to the title strip's left edge, the caption's font and
// position change, and each body control is mirrored within the frame before the frame's own
// direction flips.
void TFollowFrm::ApplyLeftToRight() {
  MirrorTitleBitmap(nStatic1_);
  miniBtn_->move(nStatic1_->x(), miniBtn_->y());
  miniBtn_->SetX(miniBtn_->X() + 50);
  miniBtn_->ReloadAndRepaint();
  QFont okFont = followOkBtn_->font();
  SetWinFontSize(okFont, 9);
  followOkBtn_->setFont(okFont);
  captionLbl_->setLayoutDirection(Qt::LeftToRight);
  QFont captionFont = captionLbl_->font();
  SetWinFontHeight(captionFont, 20);
  captionLbl_->setFont(captionFont);
  captionLbl_->move(captionLbl_->x(), captionLbl_->y() + 3);
  for (QWidget* control :
       {static_cast<QWidget*>(dateLbl1_), static_cast<QWidget*>(dateLbl2_),
        static_cast<QWidget*>(startDP_), static_cast<QWidget*>(testDP_),
        static_cast<QWidget*>(followOkBtn_), static_cast<QWidget*>(faceStat_),
        static_cast<QWidget*>(followLbl1_), static_cast<QWidget*>(followLbl2_),
        static_cast<QWidget*>(supposeLbl_), static_cast<QWidget*>(amLbl_),
        static_cast<QWidget*>(changeDatesLbl_), static_cast<QWidget*>(followSumLbl_)}) {
    MirrorControl(control);
  }
  setLayoutDirection(Qt::LeftToRight);
  leftToRight_ = true;
}

// Loads the texts and, for a left-to-right layout, places the labels again from their new widths.
// The title's style and font fit come last, after its text is set.
void TFollowFrm::LoadCaptions() {
  const QString prefix = QStringLiteral("FollowFrm");
  ApplyLabelTexts(prefix,
                  {dateLbl1_, followLbl1_, changeDatesLbl_, dateLbl2_, followLbl2_, captionLbl_},
                  false);
  followOkBtn_->SetCaption(Text(QStringLiteral("OkBtn")));
  miniBtn_->setToolTip(Text(QStringLiteral("FollowFrm.MiniBtn.Hint")));
  if (leftToRight_) {
    const int w = width();
    // Right-aligns the change-dates link with a 5-pixel margin.
    changeDatesLbl_->move(w - changeDatesLbl_->width() - 5, changeDatesLbl_->y());
    // Captions mirrored while empty grow to the right: each keeps to the frame's width.
    for (TTntLabel* label : {dateLbl1_, dateLbl2_, followLbl1_, followLbl2_})
      label->move(qMin(label->x(), background_->width() - label->width() - 5), label->y());
    // Each caption and its letter share one line of the frame: the caption's font shrinks
    // until both fit, then the letter follows the caption.
    const int right = background_->width() - 5;
    for (const auto& [caption, letter] :
         {std::pair{followLbl1_, supposeLbl_}, std::pair{followLbl2_, amLbl_}}) {
      const QString text = caption->Caption();
      // With the frame 186 wide, right is 181 and room is 147, so a caption's text may be at most
      // 143 pixels wide.
      const int room = right - 5 - 5 - kLetterRoom;
      ShrinkFontUntil(caption, [&](const QFont& font) {
        return QFontMetrics(font).horizontalAdvance(text) + 4 <= room;
      });
      // The caption keeps its place unless that leaves less than kLetterRoom plus 5 before right.
      // For example, a 100-pixel caption at 48 stays, since the limit is 52, and its letter goes
      // at 153.
      caption->move(qMin(caption->x(), right - kLetterRoom - 5 - caption->width()), caption->y());
      letter->move(caption->x() + caption->width() + 5, letter->y());
    }
  }
  Central().AppType().StyleCaptionLabel(captionLbl_);
  // The title strip is fixed; a title longer than its label gets a smaller font.
  FitLabelFont(captionLbl_);
  // Runs on every caption load, so the pickers follow the current direction flag.
  LocalizePickers();
}

void TFollowFrm::LocalizePickers() {
  // The pickers and their calendars speak the interface's language whatever the system's locale
  // is, and the calendar reads in the interface's direction (its popup is a window of its own,
  // which takes no direction from the frame). Hebrew heads the day columns with the day's letter,
  // as Hebrew calendars do: "יום א׳" fills a column of the popup to its edges.
  const QLocale locale = leftToRight_ ? QLocale(QLocale::English, QLocale::UnitedStates)
                                      : QLocale(QLocale::Hebrew, QLocale::Israel);
  for (QDateEdit* picker : {startDP_, testDP_}) {
    picker->setLocale(locale);
    QCalendarWidget* calendar = picker->calendarWidget();
    calendar->setLocale(locale);
    calendar->setFirstDayOfWeek(locale.firstDayOfWeek());  // taken from the system's at creation
    calendar->setLayoutDirection(leftToRight_ ? Qt::LeftToRight : Qt::RightToLeft);
    calendar->setHorizontalHeaderFormat(leftToRight_ ? QCalendarWidget::ShortDayNames
                                                     : QCalendarWidget::SingleLetterDayNames);
  }
}

}  // namespace zabko
