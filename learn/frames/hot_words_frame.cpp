/*
 * Shows a copy of a server packet in the left column's top panel: a running total and a line of
 * the current pack's hot words. Refresh rebuilds both from packet_ and the current pack, and it
 * stores the found words in words_, which a click on the line passes to the host's word summary.
 * Init must run once the widgets have their sizes, because it reads the collapsed and expanded
 * heights from them. Each caption is refitted from the labels' designed pixel sizes, so the fonts
 * never stay shrunk from an earlier, longer caption.
 */
#include "learn/frames/hot_words_frame.h"

#include "core/app_type_specific.h"
#include "core/data_packet.h"
#include "core/settings_keys.h"
#include "core/word.h"
#include "core/word_list.h"
#include "core/zabkolex_strings.h"
#include "learn/frames/frame_host.h"
#include "learn/frames/text_fit.h"
#include "net/zabkolex_central.h"
#include "platform/registry_ini_file.h"
#include "ui/form_loading.h"
#include "ui/n_button.h"
#include "ui/n_manager.h"
#include "ui/tnt_label.h"
#include "ui/win_color.h"
#include "ui/win_font.h"
#include "ui/zabkolex_utils.h"

namespace zabko {

namespace {

QString Text(const QString& key) {
  return Central().Strings().GetString(key);
}

// Sets a label's caption in its designed pixel height, then shrinks the font until every line
// fits: four lines of long hot words need more than the words label's 64 px.
void SetFittedCaption(TTntLabel* label, const QString& text, int pixels) {
  QFont font = label->font();
  font.setPixelSize(pixels);
  label->setFont(font);
  label->SetCaption(text);
  FitLabelFont(label);
}

}  // namespace

// Strips the sign from the string rather than negating the value, so the lowest qint64 also works.
QString GroupDigits(qint64 value) {
  const bool negative = value < 0;
  QString digits = QString::number(value);
  if (negative) digits.remove(0, 1);
  // Walks from three digits before the end toward the front, stopping before position 0. For
  // example, "1234567" becomes "1234,567" and then "1,234,567", while "123" gets no comma.
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(','));
  return negative ? QLatin1Char('-') + digits : digits;
}

THotWordsFrm::THotWordsFrm(QWidget* parent, TNManager* manager, IFrameHost* host)
    : QWidget(parent), host_(host) {
  setObjectName(QStringLiteral("HotWordsFrm"));
  resize(186, 149);
  setLayoutDirection(Qt::RightToLeft);

  TFormLoading loading(this);
  title_ = BuildTitleBar(this, manager);
  nFrameStatic1_ = new TNFrameStatic(this, QStringLiteral("NFrameStatic1"));
  nFrameStatic1_->setGeometry(0, 24, 186, 125);
  nFrameStatic1_->SetManager(manager);
  nFrameStatic1_->SetSize(8);
  nFrameStatic1_->SetColor(15985881);
  nFrameStatic1_->SetBackgroundName(QStringLiteral("main\\BlueBkg.bmp"));

  wordsLbl_ = new TLinkLabel2(nFrameStatic1_, QStringLiteral("WordsLbl"));
  wordsLbl_->SetAutoSize(false);
  wordsLbl_->setGeometry(10, 9, 167, 64);
  wordsLbl_->setWordWrap(true);
  wordsLbl_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  wordsLbl_->setFont(WinFont(QStringLiteral("Arial"), 0, 16));
  wordsLbl_->SetShowLink(true);
  wordsLbl_->SetLinkColor(clBlack);

  totalLbl_ = new TTntLabel(nFrameStatic1_, QStringLiteral("TotalLbl"));
  totalLbl_->SetAutoSize(false);
  totalLbl_->setGeometry(10, 77, 167, 39);
  totalLbl_->setWordWrap(true);
  totalLbl_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  totalLbl_->setFont(WinFont(QStringLiteral("Arial"), 0, 16, TFontStyle::Bold));
  loading.Finish();
  // Read after the fonts are set; these sizes are the starting point for every later
  // SetFittedCaption.
  wordsPixels_ = wordsLbl_->font().pixelSize();
  totalPixels_ = totalLbl_->font().pixelSize();

  connect(wordsLbl_, &TTntLabel::OnClick, this, &THotWordsFrm::WordsLblClick);
  connect(title_.MiniBtn, &TNBase::OnClick, this, &THotWordsFrm::MiniBtnClick);
}

THotWordsFrm::~THotWordsFrm() = default;

// The packet is copied through Assign into a fresh object, so the caller may discard its own.
void THotWordsFrm::SetPacket(const TDataPacket& packet) {
  auto copy = std::make_unique<TDataPacket>();
  copy->Assign(packet);
  packet_ = std::move(copy);
  Refresh();
}

// Collapsed means the title bar alone, and expanded means the title bar plus the content frame.
// When the stored setting is false, the panel collapses at once.
void THotWordsFrm::Init() {
  collapsedHeight_ = title_.Bar->height();
  expandedHeight_ = title_.Bar->height() + nFrameStatic1_->height();
  if (!ReadSetting(Central().Settings(), kMainShowHotWords)) MiniBtnClick();
}

void THotWordsFrm::PackChanged() {
  const TLanguagePack* pack = Central().CurrentLanguagePack();
  wordsLbl_->setLayoutDirection(pack && pack->IsRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  Refresh();
}

// Without a packet yet, nothing is shown or changed.
void THotWordsFrm::Refresh() {
  if (!packet_) return;
  TZabkolexCentral& central = Central();
  const TLanguagePack* current = central.CurrentLanguagePack();
  const auto& packs = central.LanguagePacks();
  // The search stops before the last pack, so with no current pack or no match the last pack is
  // the default. Example: with three packs and the second one current, index is 1 and the ids come
  // from packet item 2. With no packs, index is -1 and no ids are read.
  int index = int(packs.size()) - 1;
  for (int i = 0; i + 1 < int(packs.size()); ++i) {
    if (current && packs[size_t(i)]->GetCode() == current->GetCode()) {
      index = i;
      break;
    }
  }

  // A packet short of the counts or of the pack's ids shows nothing there rather than failing:
  // it arrives inside the log-on.
  const TDataPacket* counts = packet_->PacketCount() > 0 ? packet_->GetPacket(0) : nullptr;
  if (counts && counts->IntegerCount() >= 2) {
    // Both counts are widened before the addition, so the sum of two large ints cannot overflow.
    const qint64 total = qint64(counts->GetInteger(0)) + qint64(counts->GetInteger(1));
    SetFittedCaption(totalLbl_,
                     Text(QStringLiteral("HotWordsFrm.TotalLbl.CaptionPre")) + GroupDigits(total) +
                         Text(QStringLiteral("HotWordsFrm.TotalLbl.CaptionSuf")),
                     totalPixels_);
  } else {
    // With fewer than two counts, the total line is blanked rather than left stale.
    totalLbl_->SetCaption(QString());
  }

  words_.clear();
  QString line;
  const TDataPacket* ids =
      index >= 0 && index + 1 < packet_->PacketCount() ? packet_->GetPacket(index + 1) : nullptr;
  const TWordList* list = current ? &current->WordList() : nullptr;
  if (ids && list) {
    for (int k = 0; k < ids->IntegerCount(); ++k) {
      TWord* word = list->FindById(ids->GetInteger(k));
      // Ids the current list doesn't hold are skipped, so the line and words_ contain only words
      // that were found.
      if (!word) continue;
      line += word->Headword + QStringLiteral(", ");
      words_.push_back({word->Headword, word});
    }
  }
  // Drops the trailing ", " that follows the last headword.
  if (!line.isEmpty()) line.chop(2);
  // The line is at most 140 characters plus "..."; words_ still keeps every word, so the click
  // shows the full list.
  if (line.size() > kMaxLineLength) line = line.left(kMaxLineLength) + QStringLiteral("...");
  SetFittedCaption(wordsLbl_, line, wordsPixels_);
}

void THotWordsFrm::WordsLblClick() {
  host_->ShowStringList(Text(QStringLiteral("HotWordsFrm.ListCaption")), words_);
}

void THotWordsFrm::MiniBtnClick() {
  // The main window hides the panel by giving it no height: then the button does nothing.
  if (DockPanel(this)->height() == 0) return;
  // The heights from Init and the "ShowHotWords" key go to the shared collapse helper along with
  // the size callback.
  ToggleCollapse(this, title_.MiniBtn, collapsedHeight_, expandedHeight_, kMainShowHotWords,
                 sizeChanged_);
}

void THotWordsFrm::LoadCaptions() {
  ApplyLabelText(QStringLiteral("HotWordsFrm"), title_.Caption, false);
  title_.MiniBtn->setToolTip(Text(QStringLiteral("SearchFrm.MiniBtn.Hint")));
  Central().AppType().StyleCaptionLabel(title_.Caption);
}

// Both labels read left to right afterwards, but PackChanged resets the words line to the current
// pack's direction.
void THotWordsFrm::ApplyLeftToRight() {
  MirrorTitleBar(title_.Bar, title_.MiniBtn, title_.Caption);
  totalLbl_->setLayoutDirection(Qt::LeftToRight);
  wordsLbl_->setLayoutDirection(Qt::LeftToRight);
}

}  // namespace zabko
