/*
 * Builds the letters bar: a score box with four clickable counts, up to three overlapping letter
 * panels (one per language pack), a switch button and an info button. SetupPanels must run before
 * SetupLetters, because the latter creates one row of letter buttons for each panel chosen by the
 * former. SetupLetters then has Central create the language packs, handing them the buttons and
 * callbacks that reach the host and ShowCounts. Each panel resize re-places its buttons through
 * the event filter and PlaceLetters. A click on a count uploads pending answers, fetches the
 * matching word ids from the server in a progress job, and hands the known words to the host's
 * summary.
 */
#include "learn/frames/letter_frame.h"

#include <QEvent>

#include "core/file.h"
#include "core/language_code.h"
#include "core/language_pack.h"
#include "core/str.h"
#include "core/word_list.h"
#include "core/zabkolex_strings.h"
#include "learn/frames/frame_host.h"
#include "learn/frames/letter_placement.h"
#include "learn/frames/text_fit.h"
#include "net/answer_holder.h"
#include "net/flow_hooks.h"
#include "net/flow_ui.h"
#include "net/zabkolex_central.h"
#include "net/zabkolex_client.h"
#include "net/zabkolex_flow.h"
#include "platform/exception_handler.h"
#include "ui/anchors.h"
#include "ui/form_loading.h"
#include "ui/my_shape.h"
#include "ui/n_manager.h"
#include "ui/text_measure.h"
#include "ui/tnt_label.h"
#include "ui/win_color.h"
#include "ui/win_font.h"
#include "ui/zabkolex_utils.h"

namespace zabko {

namespace {

QString Text(const QString& key) {
  return Central().Strings().GetString(key);
}

const QString kLetterSheet = QStringLiteral("Main\\SingleLetter2.bmp");
const QString kShortLetterSheet = QStringLiteral("Main\\SingleLetterShort.bmp");

// The progress window's steps for a count of words beyond one for each pending answer: the
// request for the list.
constexpr int kFilterListExtraSteps = 1;

}  // namespace

// ---- TLetterButton ----------------------------------------------------------------------------

TLetterButton::TLetterButton(QWidget* parent, const QString& name) : TNButton(parent, name) {
  // Each signal calls its handler only once one is set; before SetLetterHandlers, clicks and
  // hovers do nothing.
  connect(this, &TNBase::OnClick, this, [this] {
    if (onClick_) onClick_();
  });
  connect(this, &TNButton::OnMouseEnter, this, [this] {
    if (onEnter_) onEnter_();
  });
  connect(this, &TNButton::OnMouseLeave, this, [this] {
    if (onLeave_) onLeave_();
  });
}

void TLetterButton::SetLetterHandlers(std::function<void()> onClick, std::function<void()> onEnter,
                                      std::function<void()> onLeave) {
  onClick_ = std::move(onClick);
  onEnter_ = std::move(onEnter);
  onLeave_ = std::move(onLeave);
}

// An empty font name or a zero size keeps the button's current value.
void TLetterButton::ApplyStyle(const TButtonStyle& style) {
  SetDeltaX(style.DeltaX);
  SetDeltaYPlain(style.DeltaYPlain);
  SetDeltaYDown(style.DeltaYDown);
  SetDeltaYOver(style.DeltaYOver);
  QFont f = font();
  if (!style.FontName.isEmpty()) SetWinFontName(f, style.FontName);
  if (style.FontSize != 0) SetWinFontSize(f, style.FontSize);
  setFont(f);
}

// ---- TLetterFrm -------------------------------------------------------------------------------

TLetterFrm::TLetterFrm(QWidget* parent, TNManager* manager, IFrameHost* host)
    : QWidget(parent), manager_(manager), host_(host) {
  setObjectName(QStringLiteral("LetterFrm"));
  resize(790, 53);
  setLayoutDirection(Qt::RightToLeft);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, WinColor(0xB1B1B1));
  setPalette(palette);

  TFormLoading loading(this);
  // Two 1-px lines at the top and two at the bottom, anchored to their own edge so that they stay
  // on it when the height changes.
  const int shapeTops[] = {0, 1, 51, 52};
  const TColor shapeColors[] = {0x808080, clWhite, 0x808080, clWhite};
  for (int i = 0; i < 4; ++i) {
    shapes_[i] = new TMyShape(this, QStringLiteral("TntShape%1").arg(i + 1));
    shapes_[i]->setGeometry(0, shapeTops[i], 790, 1);
    shapes_[i]->SetPenColor(shapeColors[i]);
    shapes_[i]->SetBrushColor(shapeColors[i]);
    SetAnchors(shapes_[i], TAnchorKind::Left | TAnchorKind::Right |
                               (i < 2 ? TAnchorKind::Top : TAnchorKind::Bottom));
  }

  infoCmp_ = new TNBitmapComponent(this, QStringLiteral("InfoCmp"));
  infoCmp_->SetManager(manager);
  infoCmp_->SetFilename(QStringLiteral("Main\\InfoBtn.bmp"));
  infoBtn_ = new TNButton(this, QStringLiteral("InfoBtn"));
  infoBtn_->setGeometry(16, 10, 27, 33);
  infoBtn_->SetManager(manager);
  infoBtn_->SetBitmapComponent(infoCmp_);

  numberBox_ = new TNStatic(this, QStringLiteral("NumberBox"));
  numberBox_->setGeometry(44, 2, 129, 49);
  numberBox_->SetManager(manager);
  numberBox_->SetBackgroundName(QStringLiteral("main\\scoreBox.bmp"));
  // Holds a reference to the member pointer, so the loop below fills noLbl_, partialLbl_, yesLbl_
  // and totalLbl_.
  struct TCountLabel {
    TLinkLabel2*& label;
    const char* name;
    int left, top;
    TColor color;
  } counts[] = {
      {noLbl_, "NoLbl", 10, 9, 0x001BEA},
      {partialLbl_, "PartialLbl", 51, 9, 0x0CA5FF},
      {yesLbl_, "YesLbl", 92, 9, 0x12CC5C},
      {totalLbl_, "TotalLbl", 51, 27, clBlack},
  };
  // The counts are digits, so they read left to right even in the right-to-left bar. The link
  // colour matches the text colour.
  for (const TCountLabel& c : counts) {
    c.label = new TLinkLabel2(numberBox_, QString::fromLatin1(c.name));
    c.label->SetAutoSize(false);
    c.label->setGeometry(c.left, c.top, 28, 16);
    c.label->setAlignment(Qt::AlignCenter);
    c.label->setFont(WinFont(QStringLiteral("Arial"), 0, -16, TFontStyle::Bold));
    c.label->setLayoutDirection(Qt::LeftToRight);
    QPalette p = c.label->palette();
    p.setColor(QPalette::WindowText, WinColor(c.color));
    c.label->setPalette(p);
    c.label->SetLinkColor(c.color);
    c.label->SetShowLink(true);
  }

  // All three panels share one geometry; SetupPanels and SwitchBtnClick keep at most one of them
  // visible. Each panel has its own sheet, so each can switch between the full and short letter
  // images independently.
  for (int i = 0; i < 3; ++i) {
    panels_[i] = new QWidget(this);
    panels_[i]->setObjectName(QStringLiteral("LettersPnl%1").arg(i + 1));
    panels_[i]->setGeometry(174, 1, 572, 51);
    SetAnchors(panels_[i], TAnchorKind::Left | TAnchorKind::Top | TAnchorKind::Right);
    panels_[i]->installEventFilter(this);
    letterCmps_[i] = new TNBitmapComponent(
        this, i == 0 ? QStringLiteral("LetterCmp") : QStringLiteral("LetterCmp%1").arg(i + 1));
    letterCmps_[i]->SetManager(manager);
    letterCmps_[i]->SetFilename(kLetterSheet);
  }

  switchCmp_ = new TNBitmapComponent(this, QStringLiteral("SwitchCmp"));
  switchCmp_->SetManager(manager);
  switchCmp_->SetFilename(QStringLiteral("Main\\SwitchBtn.bmp"));
  switchBtn_ = new TNButton(this, QStringLiteral("SwitchBtn"));
  switchBtn_->setGeometry(752, 10, 24, 32);
  switchBtn_->SetManager(manager);
  // Starts at SetX 24; SwitchBtnClick derives the next pack from this value.
  switchBtn_->SetCanBeDown(true);
  switchBtn_->SetClickableWhenDown(true);
  switchBtn_->SetX(24);
  switchBtn_->SetBitmapComponent(switchCmp_);
  SetAnchors(switchBtn_, TAnchorKind::Top | TAnchorKind::Right);
  loading.Finish();

  connect(noLbl_, &TTntLabel::OnClick, this, &TLetterFrm::NoLblClick);
  connect(partialLbl_, &TTntLabel::OnClick, this, &TLetterFrm::PartialLblClick);
  connect(yesLbl_, &TTntLabel::OnClick, this, &TLetterFrm::YesLblClick);
  connect(totalLbl_, &TTntLabel::OnClick, this, &TLetterFrm::TotalLblClick);
  connect(infoBtn_, &TNBase::OnClick, this, &TLetterFrm::InfoBtnClick);
  connect(switchBtn_, &TNBase::OnClick, this, &TLetterFrm::SwitchBtnClick);
}

// First hides every panel from LettersPnl2 onward, up to the first missing name. It then takes
// panels 1, 2, … for as many language ids as exist, stopping at the first missing one, and shows
// only the first.
void TLetterFrm::SetupPanels() {
  for (int n = 2;; ++n) {
    auto* panel =
        findChild<QWidget*>(QStringLiteral("LettersPnl%1").arg(n), Qt::FindDirectChildrenOnly);
    if (!panel) break;
    panel->hide();
  }
  letterPanels_.clear();
  const QList<int> ids = Central().AppType().GetLanguageIds();
  for (qsizetype i = 0; i < ids.size(); ++i) {
    auto* panel =
        findChild<QWidget*>(QStringLiteral("LettersPnl%1").arg(i + 1), Qt::FindDirectChildrenOnly);
    if (!panel) break;
    letterPanels_.push_back(panel);
    panel->setVisible(i == 0);
  }
  switchBtn_->setToolTip(Text(QStringLiteral("LetterFrm.SwitchTo0Hint")));
  // With three panels, the switch uses the three-state sheet and its SetX value restarts at 0.
  if (letterPanels_.size() == 3) {
    switchCmp_->SetFilename(QStringLiteral("Main\\Switch3Btn.bmp"));
    switchBtn_->SetX(0);
    switchBtn_->ReloadAndRepaint();
  }
}

void TLetterFrm::ShowInfoButton() {
  infoBtn_->setVisible(Central().AppType().ShowInfoButton());
}

// Needs letterPanels_ from SetupPanels: one row of buttons is made per panel, and a panel without
// an alphabet size gets none.
void TLetterFrm::SetupLetters() {
  TZabkolexCentral& central = Central();
  const TAppTypeSpecific& appType = central.AppType();
  const QList<int> sizes = appType.GetAlphabetSizes();
  const QList<int> ids = appType.GetLanguageIds();
  letterButtons_.assign(letterPanels_.size(), {});
  // The same buttons are kept twice: as TLetterButton for captions and placement here, and as
  // ILetterButton for the packs.
  std::vector<std::vector<ILetterButton*>> buttons(letterPanels_.size());
  for (size_t p = 0; p < letterPanels_.size(); ++p) {
    QWidget* panel = letterPanels_[p];
    const int size = p < size_t(sizes.size()) ? sizes[p] : 0;
    const bool leftToRight = p < size_t(ids.size()) && ids[p] != 0;
    TFormLoading loading(panel);
    for (int i = 0; i < size; ++i) {
      auto* button = new TLetterButton(panel, QStringLiteral("Letter%1").arg(i));
      button->SetSize(8);
      // These are provisional places. Example on a 572-px panel: button 0 sits at 26 when left to
      // right, or at 546 when right to left. LettersPnl1Resize places them again.
      const int left = leftToRight ? (i + 1) * 26 : panel->width() - (i + 1) * 26;
      button->setGeometry(left, 0, 26, 30);
      button->SetManager(manager_);
      button->SetBitmapComponent(letterCmps_[p]);
      // The alphabet index, used later to look up the button's caption and hint in its pack.
      button->Tag = i;
      appType.StyleButton(*button);
      letterButtons_[p].push_back(button);
      buttons[p].push_back(button);
    }
    loading.Finish();
  }

  // The letter callbacks capture only the host pointer; the counts callback captures this frame.
  IFrameHost* host = host_;
  central.CreateLanguagePacks(
      buttons,
      [host](TLanguagePack& pack, ILetterButton* button) {
        return host->CanChangeLetter(pack, button);
      },
      [host](TLanguagePack& pack, ILetterButton* button) { host->LetterChosen(pack, button); },
      [this](TLanguagePack&, int s0, int s1, int s2, int total) { ShowCounts(s0, s1, s2, total); });

  TTextMeasure& measure = MeasureCanvas();
  const auto& packs = central.LanguagePacks();
  // Panels and packs are paired by index, stopping at whichever list is shorter.
  for (size_t p = 0; p < letterButtons_.size() && p < packs.size(); ++p) {
    for (TLetterButton* button : letterButtons_[p]) {
      const QString caption = packs[p]->GetLetterCaption(button->Tag);
      button->SetCaption(caption);
      const QString hint = packs[p]->GetLetterHint(button->Tag);
      button->setToolTip(hint);
      button->setToolTipDuration(hint.isEmpty() ? 0 : -1);
      // Widens a button to fit its caption plus 12 px, never below its current width. A 20-px
      // caption, for example, gives 32.
      const int width =
          qMax(measure.TextWidth(GUIFontOf(button->font()), caption) + 12, button->width());
      button->resize(width, button->height());
    }
  }
  switchBtn_->setVisible(packs.size() > 1);
  // With one pack and no switch button, panel 1 extends to 5 px short of the right edge: 790 - 174
  // - 5 = 611 at the default width.
  if (packs.size() <= 1) panels_[0]->resize(width() - panels_[0]->x() - 5, panels_[0]->height());
  for (QWidget* panel : letterPanels_) LettersPnl1Resize(panel);
}

// The packs' counts callback: statuses 0, 1 and 2 go to the no, partial and yes labels.
void TLetterFrm::ShowCounts(int status0, int status1, int status2, int total) {
  noLbl_->SetCaption(QString::number(status0));
  partialLbl_->SetCaption(QString::number(status1));
  yesLbl_->SetCaption(QString::number(status2));
  totalLbl_->SetCaption(QString::number(total));
}

// Half the summed widths (each button plus 2) of the widest row, leaving room for two rows. For
// example, 22 buttons of 26 px give 616 / 2 = 308.
int TLetterFrm::MinimumWidth() const {
  int result = 0;
  for (const auto& buttons : letterButtons_) {
    int sum = 0;
    for (const TLetterButton* button : buttons) sum += button->width() + 2;
    result = qMax(result, sum / 2);
  }
  return result;
}

void TLetterFrm::ApplyLeftToRight() {
  const int w = width();
  // Mirrors around the frame's width. At 790, the number box goes from 44 to 617, and the info
  // button goes to 757, including its extra 10 px.
  numberBox_->move(w - numberBox_->x() - numberBox_->width(), numberBox_->y());
  infoBtn_->move(w - infoBtn_->x() - infoBtn_->width() + 10, infoBtn_->y());
  SetAnchors(numberBox_, TAnchorKind::Top | TAnchorKind::Right);
  SetAnchors(infoBtn_, TAnchorKind::Top | TAnchorKind::Right);
  // With more than one pack the switch button stands at the reading start, so it goes to the
  // left edge and the letters start where its mirror image ends; with one pack the letters
  // reach from 5 px off the left edge.
  const bool switching = letterPanels_.size() > 1;
  if (switching) {
    // Example at width 790: the switch button goes from 752 to 14, and panels mirrored from 174 at
    // 572 px go to 44.
    switchBtn_->move(w - switchBtn_->x() - switchBtn_->width(), switchBtn_->y());
    SetAnchors(switchBtn_, TAnchorKind::Left | TAnchorKind::Top);
  }
  for (QWidget* panel : panels_) {
    panel->move(switching ? w - panel->x() - panel->width() : 5, panel->y());
    SetAnchors(panel, GetAnchors(panel));
  }
}

void TLetterFrm::LoadCaptions() {
  const QString prefix = QStringLiteral("LetterFrm");
  ApplyPanelTexts(prefix, {infoBtn_, switchBtn_}, false);
  ApplyLabelTexts(prefix, {noLbl_, partialLbl_, yesLbl_, totalLbl_}, false);
}

int TLetterFrm::PackOfPanel(const QWidget* panel) const {
  for (size_t p = 0; p < letterPanels_.size(); ++p) {
    if (letterPanels_[p] == panel) return int(p);
  }
  return -1;
}

// Returns for panels that aren't in letterPanels_ and for panels without buttons yet, as with
// resizes that arrive before SetupLetters.
void TLetterFrm::LettersPnl1Resize(QWidget* panel) {
  const int pack = PackOfPanel(panel);
  if (pack < 0 || size_t(pack) >= letterButtons_.size() || letterButtons_[pack].empty()) return;
  const auto& buttons = letterButtons_[pack];
  QList<int> widths;
  for (const TLetterButton* button : buttons) widths << button->width();
  const QList<int> ids = Central().AppType().GetLanguageIds();
  const bool leftToRight = pack < ids.size() && ids[pack] != 0;
  const TLetterPlacement placement =
      PlaceLetters(panel->width(), panel->height(), widths, leftToRight);
  TNBitmapComponent* sheet = letterCmps_[pack];
  const QString file = placement.TwoRows ? kShortLetterSheet : kLetterSheet;
  // The sheet is reset only when the one-row or two-row choice changes.
  if (sheet->Filename() != file) sheet->SetFilename(file);
  for (size_t i = 0; i < buttons.size(); ++i) {
    const TLetterSpot& spot = placement.Spots[qsizetype(i)];
    // Buttons keep their widths and take the left edge, top and height of their spot.
    buttons[i]->setGeometry(spot.Left, spot.Top, buttons[i]->width(), spot.Height);
    buttons[i]->ReloadAndRepaint();
  }
}

bool TLetterFrm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    if (auto* panel = qobject_cast<QWidget*>(watched)) Guarded([&] { LettersPnl1Resize(panel); });
  }
  // The event always passes on, so the panels still get their own resize handling.
  return QWidget::eventFilter(watched, event);
}

// The host can veto the switch.
void TLetterFrm::SwitchBtnClick() {
  if (!host_->LeaveViewForSwitch()) return;
  TZabkolexCentral& central = Central();
  const int n = int(central.LanguagePacks().size());
  // Returning when there are no packs also keeps the modulo below from dividing by zero.
  if (n == 0) return;
  // With two packs and the starting SetX of 24 (24 px wide), i = (1 + 1) % 2 = 0, and the next
  // click gives 1. With three packs starting from 0, clicks give 1, 2 and then 0.
  const int i = (switchBtn_->X() / switchBtn_->width() + 1) % n;
  switchBtn_->SetX(i * switchBtn_->width());
  switchBtn_->ReloadAndRepaint();
  switchBtn_->setToolTip(Text(QStringLiteral("LetterFrm.SwitchTo%1Hint").arg(i)));
  const int pack = central.AppType().MapLanguageIndex(i);
  for (size_t p = 0; p < letterPanels_.size(); ++p) letterPanels_[p]->setVisible(int(p) == pack);
  // The pack is selected before the view is refreshed, so the refresh shows the new pack.
  host_->SelectLanguagePack(central.LanguagePacks().at(size_t(pack))->GetCode());
  host_->RefreshView();
}

void TLetterFrm::CountClick(const char* titleKey, int lowest, int highest) {
  // Removes the focus from any edit box before the job and the summary run.
  host_->FocusCurrentView();
  ShowWordList(Text(QString::fromLatin1(titleKey)), lowest, highest);
}

// Each count asks for one level range: unknown 0 to 0, partial 1 to 1, known 2 to 2, and the total
// 0 to 2.
void TLetterFrm::NoLblClick() {
  CountClick("LetterFrm.WordsIDontKnow", 0, 0);
}
void TLetterFrm::PartialLblClick() {
  CountClick("LetterFrm.WordsIPartialKnow", 1, 1);
}
void TLetterFrm::YesLblClick() {
  CountClick("LetterFrm.WordsIKnow", 2, 2);
}
void TLetterFrm::TotalLblClick() {
  CountClick("LetterFrm.AllWords", 0, 2);
}

void TLetterFrm::ShowWordList(const QString& title, int lowestLevel, int highestLevel) {
  TZabkolexCentral& central = Central();
  TLanguagePack* pack = central.CurrentLanguagePack();
  // Without a current pack there is nothing to list.
  if (!pack) return;
  QString fullTitle = title;
  int first, last;
  const int selected = pack->SelectedLetter();
  // No selected letter means the whole alphabet, 0 to AlphabetSize - 1. Otherwise the list covers
  // only that letter.
  if (selected < 0) {
    first = 0;
    last = pack->AlphabetSize() - 1;
    fullTitle += Text(QStringLiteral("LetterFrm.FromAllLetterCaption"));
  } else {
    first = last = selected;
    fullTitle +=
        Text(QStringLiteral("LetterFrm.FromLetterCaption")) + pack->GetLetterLabel(selected);
  }
  const int code = pack->GetCode();
  fullTitle += Text(code == kHebrewCode ? QStringLiteral("LetterFrm.HebrewCaption")
                                        : QStringLiteral("LetterFrm.EnglishCaption"));

  QStringList list;
  TZabkolexFlow& flow = host_->Flow();
  const QString caption =
      TWStr::Format(Text(QStringLiteral("LetterFrm.CalculatingCaption")), {fullTitle});
  // One progress step per pending answer plus one for the request.
  host_->ProgressRunner().RunJob(
      central.AnswerHolder().Count() + kFilterListExtraSteps, caption, [&](IProgress& progress) {
        progress.Step();
        // The answers reach the server before it counts.
        flow.UploadAnswers(progress);
        progress.Step();
        // Each letter bound and level bound is sent as a single byte.
        central.Client().GetFilterList2(list, quint8(first), quint8(last), quint8(lowestLevel),
                                        quint8(highestLevel), code);
      });

  // Lines naming no word of the current list are left out: the summary shows words only.
  TWordItemList items;
  const TWordList& words = pack->WordList();
  for (const QString& line : list) {
    bool ok = false;
    // Each line is parsed as a word id. Lines that don't parse are dropped, and the item keeps the
    // whole line as its text.
    const qint32 id = line.toInt(&ok);
    if (TWord* word = ok ? words.FindById(id) : nullptr) items.push_back({line, word});
  }
  host_->ShowStringList(fullTitle, items);
}

void TLetterFrm::InfoBtnClick() {
  if (host_->MessageService().AskYesNo(Text(QStringLiteral("InfoCaption")),
                                       Text(QStringLiteral("InfoContent")),
                                       kButtonCancel | kButtonContinue)) {
    // Only a yes answer opens the statistics link.
    TFile::ShellOpen(Text(QStringLiteral("StatsLink")));
  }
}

}  // namespace zabko
