/*
 * Builds the search panel: a shared title bar over a blue frame that holds a search button, three
 * editable combo boxes stacked at one spot, and a read-only translation box. Setup must run first,
 * because it chooses the boxes (one per language pack) and sizes items_ and dropWidths_, which
 * FillPacks and FillBox index. ShowPack then shows one box and places the translation under it.
 * Typing or picking in a box runs QuickSearch1Change, which finds the word and shows its meanings.
 * Enter or the button runs QSearchBtnClick, which, when no exact word matches, lists every
 * matching word through the host.
 */
#include "learn/frames/search_frame.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextOption>

#include "core/app_type_specific.h"
#include "core/settings_keys.h"
#include "core/str.h"
#include "core/word.h"
#include "core/word_list.h"
#include "core/zabkolex_strings.h"
#include "learn/frames/frame_host.h"
#include "learn/frames/text_fit.h"
#include "net/zabkolex_central.h"
#include "platform/exception_handler.h"
#include "platform/registry_ini_file.h"
#include "ui/event_guard.h"
#include "ui/form_loading.h"
#include "ui/n_button.h"
#include "ui/n_manager.h"
#include "ui/text_measure.h"
#include "ui/tnt_label.h"
#include "ui/wheel_focus.h"
#include "ui/win_color.h"
#include "ui/win_font.h"
#include "ui/zabkolex_utils.h"

namespace zabko {

namespace {

QString Text(const QString& key) {
  return Central().Strings().GetString(key);
}

// The most lines the translation shows without a scroll bar.
constexpr int kMemoLines = 5;
// The search frame's full height under its title bar, and the least the translation box keeps
// in a low window.
constexpr int kFrameHeight = 204;
constexpr int kMinMemoHeight = 54;

}  // namespace

TSearchFrm::TSearchFrm(QWidget* parent, TNManager* manager, IFrameHost* host)
    : QWidget(parent), host_(host) {
  setObjectName(QStringLiteral("SearchFrm"));
  // 24 px of title bar plus the 204 px frame, the same expanded height that Setup derives.
  resize(186, 228);
  // Right to left by default; ApplyLeftToRight moves the parts for the other direction.
  setLayoutDirection(Qt::RightToLeft);

  TFormLoading loading(this);
  title_ = BuildTitleBar(this, manager);
  nFrameStatic1_ = new TNFrameStatic(this, QStringLiteral("NFrameStatic1"));
  nFrameStatic1_->setGeometry(0, 24, 186, kFrameHeight);
  nFrameStatic1_->SetManager(manager);
  nFrameStatic1_->SetSize(8);
  nFrameStatic1_->SetColor(15985881);
  nFrameStatic1_->SetBackgroundName(QStringLiteral("main\\BlueBkg.bmp"));

  auto* searchBtnCmp = new TNBitmapComponent(this, QStringLiteral("SearchBtnCmp"));
  searchBtnCmp->SetManager(manager);
  searchBtnCmp->SetFilename(QStringLiteral("Main\\SearchBtn.bmp"));
  qSearchBtn_ = new TNButton(nFrameStatic1_, QStringLiteral("QSearchBtn"));
  qSearchBtn_->setGeometry(11, 7, 26, 26);
  qSearchBtn_->SetManager(manager);
  qSearchBtn_->SetBitmapComponent(searchBtnCmp);

  // All three boxes share one geometry and are told apart by the names QuickSearch1 to
  // QuickSearch3, which Setup looks up; ShowPack keeps only the current pack's box visible.
  for (int i = 0; i < 3; ++i) {
    quickSearch_[i] = new QComboBox(nFrameStatic1_);
    quickSearch_[i]->setObjectName(QStringLiteral("QuickSearch%1").arg(i + 1));
    quickSearch_[i]->setGeometry(42, 9, 136, 23);
    quickSearch_[i]->setEditable(true);
    // Typed text is never added as an item and no completer intervenes, so the item list stays
    // exactly the pack's words in FillBox's order.
    quickSearch_[i]->setInsertPolicy(QComboBox::NoInsert);
    quickSearch_[i]->setCompleter(nullptr);
    quickSearch_[i]->setFont(WinFont(QStringLiteral("Arial"), 0, 15));
    // Typed keys reach the combo box (its line edit takes the focus through it), which hands
    // them to the line edit directly: Enter and Escape are caught on the combo box.
    quickSearch_[i]->installEventFilter(this);
    TakeWheelOnlyWhenFocused(quickSearch_[i]);
    // Both typing and picking an item refresh the translation.
    connect(quickSearch_[i], &QComboBox::editTextChanged, this,
            GuardedSlot([this](const QString&) { QuickSearch1Change(); }));
    connect(quickSearch_[i], &QComboBox::activated, this,
            GuardedSlot([this](int) { QuickSearch1Change(); }));
  }

  explainMemo_ = new QPlainTextEdit(nFrameStatic1_);
  explainMemo_->setObjectName(QStringLiteral("ExplainMemo"));
  explainMemo_->setGeometry(8, 32, 169, 169);
  explainMemo_->setReadOnly(true);
  explainMemo_->setFrameShape(QFrame::NoFrame);
  explainMemo_->setFont(WinFont(QStringLiteral("Arial"), 0, 16));
  // Both scroll bars start off; UpdateMemoScrollBar turns the vertical one on once the text
  // outgrows the box.
  explainMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  explainMemo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Watched so that a focus-in can be passed on to the search button and Enter or Escape can be
  // handled here too.
  explainMemo_->installEventFilter(this);
  loading.Finish();

  connect(qSearchBtn_, &TNBase::OnClick, this, &TSearchFrm::QSearchBtnClick);
  connect(title_.MiniBtn, &TNBase::OnClick, this, &TSearchFrm::MiniBtnClick);
}

void TSearchFrm::Setup(int screenHeight) {
  // Every box from the second on is hidden by name until a name is missing; the first box keeps
  // its state.
  for (int n = 2;; ++n) {
    auto* box = findChild<QComboBox*>(QStringLiteral("QuickSearch%1").arg(n));
    if (!box) break;
    box->hide();
  }
  boxes_.clear();
  const size_t packs = Central().LanguagePacks().size();
  // Pack i takes box i+1; with more packs than boxes the extra packs get none, so boxes_, items_
  // and dropWidths_ can be shorter than the pack list.
  for (size_t i = 0; i < packs; ++i) {
    auto* box = findChild<QComboBox*>(QStringLiteral("QuickSearch%1").arg(i + 1));
    if (!box) break;
    boxes_.push_back(box);
  }
  items_.assign(boxes_.size(), {});
  dropWidths_.assign(boxes_.size(), 0);
  collapsedHeight_ = title_.Bar->height();
  expandedHeight_ = title_.Bar->height() + kFrameHeight;
  // MiniBtnClick toggles, so it collapses the panel here only while the dock panel is not already
  // at the collapsed height.
  if (!ReadSetting(Central().Settings(), kMainShowSearch, screenHeight > 660)) {
    MiniBtnClick();
  }
}

void TSearchFrm::FillPacks() {
  TZabkolexCentral& central = Central();
  const QList<int> ids = central.AppType().GetLanguageIds();
  const auto& packs = central.LanguagePacks();
  for (size_t i = 0; i < boxes_.size() && i < packs.size(); ++i) {
    boxes_[i]->setProperty("Tag", int(i));
    FillBox(int(i), *packs[i]);
    // A nonzero language id reads left to right; a box beyond the id list reads right to left.
    const bool leftToRight = qsizetype(i) < ids.size() && ids[qsizetype(i)] != 0;
    boxes_[i]->setLayoutDirection(leftToRight ? Qt::LeftToRight : Qt::RightToLeft);
  }
}

void TSearchFrm::FillBox(int index, TLanguagePack& pack) {
  QComboBox* box = boxes_[size_t(index)];
  TWordItemList& items = items_[size_t(index)];
  items.clear();
  const TWordList& words = pack.WordList();
  items.reserve(words.Count());
  for (int i = 0; i < words.Count(); ++i) {
    TWord* word = words.GetWord(i);
    items.push_back({word->Headword, word});
  }
  // The pack sorts the items and the box receives them in that same order, so an item index in the
  // box is an index into items_, which FindCurrentWord relies on.
  pack.SortTexts(items);
  QStringList texts;
  texts.reserve(items.size());
  for (const TWordItem& item : items) texts << item.Text;
  // Without the blocker, clearing and refilling would fire editTextChanged and run
  // QuickSearch1Change on a half-filled box.
  const QSignalBlocker blocker(box);
  box->clear();
  box->addItems(texts);
  // After a refill no item is picked and the edit line is empty.
  box->setCurrentIndex(-1);
  box->setEditText(QString());

  QFont font = box->font();
  SetWinFontName(font, pack.GetFontName());
  SetWinFontSize(font, pack.GetListFontSize());
  Central().AppType().StyleWordFont(font);
  box->setFont(font);

  TTextMeasure& measure = MeasureCanvas();
  const TGUIFont guiFont = GUIFontOf(font);
  int widest = 0;
  // Example: a widest word of 200 px and a 17 px scroll bar give 227 px for the drop-down, unless
  // the application type's MaxListWidth is smaller; the sum is taken in 64 bits before the cap.
  for (const QString& text : texts) widest = qMax(widest, measure.TextWidth(guiFont, text));
  const int scrollBar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  dropWidths_[size_t(index)] =
      int(qMin<qint64>(qint64(scrollBar) + widest + 10, Central().AppType().MaxListWidth()));
}

// Returns -1 when the box is not one of boxes_; the callers pass CurrentBox's result, which always
// is.
int TSearchFrm::BoxIndex(const QComboBox* box) const {
  for (size_t i = 0; i < boxes_.size(); ++i) {
    if (boxes_[i] == box) return int(i);
  }
  return -1;
}

QComboBox* TSearchFrm::CurrentBox() const {
  const TLanguagePack* current = Central().CurrentLanguagePack();
  if (!current) return nullptr;
  const auto& packs = Central().LanguagePacks();
  QComboBox* result = nullptr;
  // Matches by pack code and keeps scanning, so the last matching box wins; null when there is no
  // current pack or no box for it.
  for (size_t i = 0; i < boxes_.size() && i < packs.size(); ++i) {
    if (packs[i]->GetCode() == current->GetCode()) result = boxes_[i];
  }
  return result;
}

void TSearchFrm::ShowPack(int languageCode) {
  const auto& packs = Central().LanguagePacks();
  for (size_t i = 0; i < boxes_.size() && i < packs.size(); ++i) {
    boxes_[i]->setVisible(packs[i]->GetCode() == languageCode);
  }
  // Refreshes the translation for the box now in view.
  QuickSearch1Change();
  QComboBox* box = CurrentBox();
  if (!box) return;
  const int index = BoxIndex(box);
  // The drop-down list may be wider than the 136 px box, up to the width FillBox measured.
  box->view()->setMinimumWidth(dropWidths_[size_t(index)]);
  PlaceMemo();
}

void TSearchFrm::PlaceMemo() {
  // Under the search box, down to the frame's lower edge.
  QComboBox* box = CurrentBox();
  // Example with the built layout: a box at y 9 and 23 px high ends at 31, so the translation
  // starts at 32 and, in the 204 px frame, is 204 - 32 - 3 = 169 px high, the size the constructor
  // gave it. Without a current box it keeps its top.
  const int top = box ? box->geometry().bottom() + 1 : explainMemo_->y();
  explainMemo_->setGeometry(explainMemo_->x(), top, explainMemo_->width(),
                            qMax(0, nFrameStatic1_->height() - top - 3));
  UpdateMemoScrollBar();
}

void TSearchFrm::FitToHeight(int height) {
  const int bar = title_.Bar->height();
  // The search button's bottom edge (7 + 26 - 1 = 32) plus one, a 54 px translation and a 3 px
  // margin over the 24 px bar give 114 px; full is 228. A requested 100 becomes 114, and 300
  // becomes 228.
  const int lowest = bar + qSearchBtn_->geometry().bottom() + 1 + kMinMemoHeight + 3;
  const int full = bar + kFrameHeight;
  height = qBound(qMin(lowest, full), height, full);
  resize(width(), height);
  nFrameStatic1_->resize(nFrameStatic1_->width(), height - bar);
  PlaceMemo();
}

TWord* TSearchFrm::FindCurrentWord(bool select) {
  QComboBox* box = CurrentBox();
  if (!box) return nullptr;
  const int index = BoxIndex(box);
  const TWordItemList& items = items_[size_t(index)];
  const QString typed = box->currentText();
  const int picked = box->currentIndex();
  // The picked item counts only while the edit line still shows its text; once the user types on,
  // the typed text is looked up in the current word list instead.
  if (picked >= 0 && picked < items.size() && box->itemText(picked) == typed)
    return items[picked].Word;
  const TWordList* words = Central().CurrentWordList();
  TWord* word = words ? words->FindByText(typed) : nullptr;
  if (word && select) {
    // With Select the matching item is picked under a signal blocker, so the pick does not run
    // QuickSearch1Change again.
    const int item = box->findText(word->Headword);
    if (item >= 0) {
      const QSignalBlocker blocker(box);
      box->setCurrentIndex(item);
    }
  }
  return word;
}

void TSearchFrm::ShowTranslation(const TWord* word) {
  QString text;
  // A word gives its meanings; typed text with no word gives the NoSearchItem message; an empty
  // box leaves the translation empty.
  if (word) {
    text = word->MeaningsLine();
  } else if (QComboBox* box = CurrentBox(); box && !box->currentText().isEmpty()) {
    text = Text(QStringLiteral("NoSearchItem"));
  }
  // The window's reading direction, unless the text's first strong letter reads the other way:
  // the Hebrew pack's English meanings read left to right, "1." first, in either interface. The
  // plain-text memo aligns only by an absolute alignment, so the side goes with the direction.
  const bool rightToLeft =
      TWStr::ReadsRightToLeft(text, explainMemo_->layoutDirection() == Qt::RightToLeft);
  QTextOption option = explainMemo_->document()->defaultTextOption();
  option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  option.setAlignment(Qt::AlignAbsolute | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft));
  explainMemo_->document()->setDefaultTextOption(option);
  explainMemo_->setPlainText(text);
  UpdateMemoScrollBar();
}

void TSearchFrm::UpdateMemoScrollBar() {
  // A scroll bar once the translation has more lines than the box shows.
  const qreal lines = explainMemo_->document()->documentLayout()->documentSize().height();
  const int shown =
      qMax(1, explainMemo_->height() / qMax(1, explainMemo_->fontMetrics().lineSpacing()));
  // Example: a 169 px box with 19 px line spacing shows 8 lines, but the limit is kMemoLines, so a
  // sixth line brings the scroll bar; a box low enough to show only 3 lines takes it from the
  // fourth line.
  explainMemo_->setVerticalScrollBarPolicy(
      lines > qMin(kMemoLines, shown) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TSearchFrm::QuickSearch1Change() {
  ShowTranslation(FindCurrentWord(false));
}

void TSearchFrm::QSearchBtnClick() {
  TWord* word = FindCurrentWord(true);
  ShowTranslation(word);
  // An exact word ends the search with its translation; otherwise every word that Matches the
  // typed text goes to the host's word summary, even when none does.
  if (word) return;
  QComboBox* box = CurrentBox();
  const TWordList* words = Central().CurrentWordList();
  if (!box || !words) return;
  const QString typed = box->currentText();
  TWordItemList found;
  for (int i = 0; i < words->Count(); ++i) {
    TWord* w = words->GetWord(i);
    if (w->Matches(typed)) found.push_back({w->Headword, w});
  }
  host_->ShowWords(Text(QStringLiteral("SearchFrm.SearchResultCaption")), found);
}

void TSearchFrm::MiniBtnClick() {
  // Stores the state under kMainShowSearch, which Setup reads back, and then calls sizeChanged_ so
  // the owner can re-stack.
  ToggleCollapse(this, title_.MiniBtn, collapsedHeight_, expandedHeight_, kMainShowSearch,
                 sizeChanged_);
}

void TSearchFrm::LoadCaptions() {
  ApplyPanelText(QStringLiteral("SearchFrm"), qSearchBtn_, false);
  ApplyLabelText(QStringLiteral("SearchFrm"), title_.Caption, false);
  title_.MiniBtn->setToolTip(Text(QStringLiteral("SearchFrm.MiniBtn.Hint")));
  Central().AppType().StyleCaptionLabel(title_.Caption);
}

void TSearchFrm::ApplyLeftToRight() {
  MirrorTitleBar(title_.Bar, title_.MiniBtn, title_.Caption);
  explainMemo_->setLayoutDirection(Qt::LeftToRight);
  const int searchLeft = qSearchBtn_->x();
  // The boxes move to the button's old left (11), and the button moves to their right: 11 + 136 +
  // 7 = 154.
  for (QComboBox* box : quickSearch_) box->move(searchLeft, box->y());
  qSearchBtn_->move(quickSearch_[0]->x() + quickSearch_[0]->width() + 7, qSearchBtn_->y());
}

bool TSearchFrm::eventFilter(QObject* watched, QEvent* event) {
  // Focus arriving in the translation goes on to the search button; the event itself passes on
  // unconsumed.
  if (watched == explainMemo_ && event->type() == QEvent::FocusIn) {
    // The translation never keeps the focus.
    Guarded([this] { qSearchBtn_->setFocus(); });
    return false;
  }
  // Key presses come from every watched object, the boxes and the translation alike; Enter
  // searches, Escape hands the focus to the host's current view, and both keys are consumed.
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Guarded([this] { QSearchBtnClick(); });
      return true;
    }
    if (key == Qt::Key_Escape) {
      Guarded([this] { host_->FocusCurrentView(); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace zabko
