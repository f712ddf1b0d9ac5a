/*
 * Keeps a language's word list and per-letter counts of words by status (not known, partly known,
 * known), and drives a row of letter buttons. Each button's handlers reach the pack through a weak
 * pointer to self_, so a handler that fires after the pack is gone does nothing. Selecting a
 * letter leaves one button down, then reports that letter's counts, or the sums of all letters
 * when none is down, through the counts callback. The Hebrew and English packs supply the letters,
 * the sort order, the letter of a word and the audio folder names.
 */
#include "core/language_pack.h"

#include <algorithm>
#include <limits>

#include "core/settings_keys.h"
#include "core/str.h"
#include "platform/exception.h"
#include "platform/registry_ini_file.h"
#include "platform/text_compare.h"

namespace zabko {

namespace {

QString WithoutLeadingTo(const QString& text) {
  // For example, "to run" compares as "run", so English verbs sort under their main word.
  return text.startsWith(QLatin1String("to ")) ? text.mid(3) : text;
}

// The sorts keep the order of items that compare equal.
void SortItems(TWordItemList& list, int (*compare)(const QString&, const QString&),
               bool byHeadword) {
  // By headword the key is the word's Headword, and an empty string when the item has no word.
  const auto key = [byHeadword](const TWordItem& item) -> const QString& {
    static const QString kNone;
    if (!byHeadword) return item.Text;
    return item.Word != nullptr ? item.Word->Headword : kNone;
  };
  std::stable_sort(list.begin(), list.end(), [&](const TWordItem& a, const TWordItem& b) {
    return compare(key(a), key(b)) < 0;
  });
}

class THebrewClass : public TLanguageClass {
 public:
  QString GetLetter(int index) const override {
    // The alphabet without the final forms of kaf, mem, nun, pe and tsadi.
    static constexpr char16_t kLetters[] =
        u"\u05D0\u05D1\u05D2\u05D3\u05D4\u05D5\u05D6\u05D7\u05D8\u05D9"
        u"\u05DB\u05DC\u05DE\u05E0\u05E1\u05E2\u05E4\u05E6\u05E7\u05E8"
        u"\u05E9\u05EA";
    // The string literal ends in a zero character, so 22 letters are valid, at indexes 0 to 21.
    if (index < 0 || index >= static_cast<int>(std::size(kLetters)) - 1) throw Exception(kNotAUnit);
    return QString(QChar(kLetters[index]));
  }
  QString GetLetterLabel(int index) const override { return GetLetter(index) + u'\''; }
};

class TEnglishClass : public TLanguageClass {
 public:
  QString GetFontName() const override { return QStringLiteral("Times New Roman"); }
  QString GetMeaningFontName() const override { return QStringLiteral("David"); }
  QString GetLetter(int index) const override {
    // Index 0 is 'A'. The sum is taken in 64 bits so that any index is safe, and indexes that
    // reach a space or below answer empty: for example, -33 gives the code of ' '.
    const qint64 code = qint64{'A'} + index;
    if (code <= ' ' || code > 0xFFFF) return {};
    return QString(QChar(static_cast<char16_t>(code)));
  }
};

QStringList AudioFolders(const QStringList& suffixes) {
  QStringList names;
  // For example, "Data\Audio1" for the Hebrew suffix "1" and "Data\AudioA" for the English suffix
  // "A".
  for (const QString& s : suffixes) names << QStringLiteral("Data\\Audio") + s;
  return names;
}

}  // namespace

int CompareEnglishWords(const QString& a, const QString& b) {
  return LocaleCompare(WithoutLeadingTo(a), WithoutLeadingTo(b), true);
}

int CompareHebrewWords(const QString& a, const QString& b) {
  return LocaleCompare(HebrewLettersOnly(a), HebrewLettersOnly(b), true);
}

// ---------------------------------------------------------------------------------------------

TLanguagePack::TLanguagePack(quint8 languageId, int alphabetSize, const QString& databasePath,
                             std::vector<ILetterButton*> letterButtons, TClickAllowed clickAllowed,
                             TAfterClick afterClick, TCountsCallback counts, TFillWord fillWord)
    : languageId_(languageId),
      alphabetSize_(std::max(alphabetSize, 0)),
      buttons_(std::move(letterButtons)),
      counts_(static_cast<std::size_t>(alphabetSize_), TCounts{}),
      wordList_(std::make_unique<TWordList>(std::move(fillWord))),
      clickAllowed_(std::move(clickAllowed)),
      afterClick_(std::move(afterClick)),
      counts_callback_(std::move(counts)),
      self_(std::make_shared<TLanguagePack*>(this)) {
  // The handlers hold only weak references to self_, so once self_ is destroyed with the pack,
  // lock fails and a late call is ignored.
  const std::weak_ptr<TLanguagePack*> self = self_;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    ILetterButton* button = buttons_[i];
    // A null button is skipped but still takes up its position, so a letter's index stays equal to
    // its place in buttons_.
    if (button == nullptr) continue;
    const int letter = static_cast<int>(i);
    button->SetLetterHandlers(
        [self, button] {
          if (auto pack = self.lock()) (*pack)->LetterClick(button);
        },
        [self, letter] {
          // Reports the counts of this button's letter; the next handler goes back to the counts
          // of whichever letter is selected.
          if (auto pack = self.lock()) (*pack)->RefreshCounts(letter);
        },
        [self] {
          if (auto pack = self.lock()) (*pack)->RefreshCounts(kSelectedLetter);
        });
  }
  // The words are loaded before the first refresh, and the counts all start at zero.
  wordList_->LoadFromFile(databasePath);
  RefreshCounts(kAllLetters);
}

TLanguagePack::~TLanguagePack() = default;

int TLanguagePack::SelectedLetter() const {
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i] != nullptr && buttons_[i]->IsDown()) return static_cast<int>(i);
  }
  return -1;
}

int TLanguagePack::IndexOfButton(const ILetterButton* button) const {
  const auto it = std::find(buttons_.begin(), buttons_.end(), button);
  // A null argument answers -1 even when buttons_ holds null entries.
  return it == buttons_.end() || button == nullptr ? -1 : static_cast<int>(it - buttons_.begin());
}

namespace {

// Counts come from the server and may be anything an int holds: sums are taken in 64 bits and
// shown at the nearest value an int holds.
int Saturate(qint64 value) {
  // For example, a sum of 3000000000 is shown as 2147483647.
  return static_cast<int>(
      std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

qint64 Total(const TLanguagePack::TCounts& c) {
  // Each count may be as large as an int holds, so the sum is taken in 64 bits.
  return qint64{c[kStatusNotKnown]} + c[kStatusPartlyKnown] + c[kStatusKnown];
}

bool IsStatus(TWordStatus status) {
  return status < TLanguagePack::kStatusCount;
}

}  // namespace

TLanguagePack::TCounts TLanguagePack::Counts(int letter) const {
  // A letter outside the alphabet gives all-zero counts, so GetCount and GetLetterTotal answer 0
  // for it.
  return IsLetter(letter) ? counts_[static_cast<std::size_t>(letter)] : TCounts{};
}

int TLanguagePack::GetCount(int letter, TWordStatus status) const {
  if (!IsStatus(status)) return 0;
  return Counts(letter)[static_cast<std::size_t>(status)];
}

void TLanguagePack::SetCount(int letter, TWordStatus status, int value) {
  if (!IsLetter(letter) || !IsStatus(status)) return;
  counts_[static_cast<std::size_t>(letter)][static_cast<std::size_t>(status)] = value;
}

int TLanguagePack::GetLetterTotal(int letter) const {
  return Saturate(Total(Counts(letter)));
}

void TLanguagePack::SetCountedKnown(const std::vector<qint32>& ids) {
  countedKnown_ = std::unordered_set<qint32>(ids.begin(), ids.end());
}

bool TLanguagePack::ApplyMarkResult(qint32 wordId, TWordStatus status, bool known) {
  const TWord* word = wordList_->FindById(wordId);
  // False when the word is unknown or is already in the asked known state, so repeated results
  // count only once.
  if (!word || IsCountedKnown(wordId) == known) return false;
  if (known)
    countedKnown_.insert(wordId);
  else
    countedKnown_.erase(wordId);
  // The known set is already changed at this point, so a false answer from the checks below still
  // leaves the word's new known state recorded.
  const int letter = GetLetterIndex(*word);
  if (!IsLetter(letter) || !IsStatus(status)) return false;
  const int count = GetCount(letter, status);
  // Marking known takes one from the status count and unmarking adds one. A count already at 0 or
  // at the int maximum is left as it is: for example, a count of 5 marked known becomes 4.
  if (known ? count <= 0 : count == std::numeric_limits<int>::max()) return false;
  SetCount(letter, status, known ? count - 1 : count + 1);
  return true;
}

void TLanguagePack::MoveWord(int letter, TWordStatus fromStatus, TWordStatus toStatus) {
  if (!IsLetter(letter) || !IsStatus(fromStatus) || !IsStatus(toStatus)) return;
  TCounts& c = counts_[static_cast<std::size_t>(letter)];
  // Nothing moves when the source status is empty or the target status is full, so the letter's
  // total never changes.
  if (c[static_cast<std::size_t>(fromStatus)] <= 0) return;
  if (c[static_cast<std::size_t>(toStatus)] == std::numeric_limits<int>::max()) return;
  --c[static_cast<std::size_t>(fromStatus)];
  ++c[static_cast<std::size_t>(toStatus)];
  RefreshCounts(kSelectedLetter);
}

void TLanguagePack::RefreshCounts(int letter) {
  // When no button is down, SelectedLetter gives -1 and the sums of all letters are reported.
  if (letter == kSelectedLetter) letter = SelectedLetter();
  std::array<qint64, 3> c{};
  if (letter < 0) {
    for (const TCounts& l : counts_) {
      for (std::size_t s = 0; s < c.size(); ++s) c[s] += l[s];
    }
  } else {
    const TCounts l = Counts(letter);
    for (std::size_t s = 0; s < c.size(); ++s) c[s] = l[s];
  }
  // The total is summed in 64 bits before saturating, so it can differ from the sum of the three
  // saturated parts.
  if (counts_callback_)
    counts_callback_(*this, Saturate(c[0]), Saturate(c[1]), Saturate(c[2]),
                     Saturate(c[0] + c[1] + c[2]));
}

void TLanguagePack::LetterClick(ILetterButton* button) {
  // A veto from clickAllowed_ leaves the buttons and the counts as they are.
  if (clickAllowed_ && !clickAllowed_(*this, button)) return;
  for (ILetterButton* b : buttons_) {
    if (b != nullptr) b->SetDown(false);
  }
  if (button != nullptr) button->SetDown(true);
  // The counts are refreshed before afterClick_ runs, so that callback sees the new selection's
  // counts.
  RefreshCounts(kSelectedLetter);
  if (afterClick_) afterClick_(*this, button);
}

void TLanguagePack::SelectLetter(int index) {
  // -1 clears the selection. Any other index outside the buttons, or one whose button is null, is
  // ignored.
  if (index == -1) {
    ClearLetter();
  } else if (index >= 0 && index < static_cast<int>(buttons_.size()) &&
             buttons_[index] != nullptr) {
    LetterClick(buttons_[static_cast<std::size_t>(index)]);
  }
}

void TLanguagePack::ClearLetter() {
  const int selected = SelectedLetter();
  if (selected >= 0) buttons_[static_cast<std::size_t>(selected)]->SetDown(false);
  RefreshCounts(kAllLetters);
}

void TLanguagePack::AddWordsOfLetters(TWordItemList& list, int first, int last,
                                      bool skipKnown) const {
  // first and last are inclusive letter indexes; each item takes the word's Headword as its text
  // and points at the word.
  for (const std::unique_ptr<TWord>& word : wordList_->Words()) {
    const int letter = GetLetterIndex(*word);
    if (letter < first || letter > last) continue;
    if (skipKnown && word->Known) continue;
    list.append({word->Headword, word.get()});
  }
}

// A partly known word scores 1 and a known word 2, times 100 over the total, so a score runs from
// 0 to 200 and a letter with no words scores 100. For example, 2 not known, 2 partly known and 6
// known give (2 + 12) × 100 / 10 = 140.
int TLanguagePack::LetterScore(int letter) const {
  const TCounts c = Counts(letter);
  const qint64 total = Total(c);
  if (total == 0) return 100;
  return Saturate((qint64{c[kStatusPartlyKnown]} + 2 * qint64{c[kStatusKnown]}) * 100 / total);
}

int TLanguagePack::AverageScore() const {
  if (alphabetSize_ == 0) return 0;
  qint64 sum = 0;
  for (int letter = 0; letter < alphabetSize_; ++letter) sum += LetterScore(letter);
  // Integer division truncates the average.
  return static_cast<int>(sum / alphabetSize_);
}

QString TLanguagePack::FollowSupposedName() const {
  // The settings key of kMainFollowSupposed is picked by the language code, so each language keeps
  // its own value.
  return kMainFollowSupposed.At(GetCode()).Name();
}

int TLanguagePack::ReadFollowSupposed(const TRegistryIniFile& settings, int def) const {
  return ReadSetting(settings, kMainFollowSupposed.At(GetCode()), def);
}

void TLanguagePack::WriteFollowSupposed(TRegistryIniFile& settings, int value) const {
  WriteSetting(settings, kMainFollowSupposed.At(GetCode()), value);
}

// ---------------------------------------------------------------------------------------------

const TLanguageClass& THebrewLanguage::LanguageClass() {
  // One instance is shared by every Hebrew pack.
  static const THebrewClass kClass;
  return kClass;
}

void THebrewLanguage::SortWords(TWordItemList& list) const {
  SortItems(list, CompareHebrewWords, true);
}

void THebrewLanguage::SortTexts(TWordItemList& list) const {
  SortItems(list, CompareHebrewWords, false);
}

QStringList THebrewLanguage::GetAudioFolders() const {
  QStringList suffixes;
  // One folder for each of the 22 letters of THebrewClass, numbered from 1.
  for (int i = 1; i <= 22; ++i) suffixes << QString::number(i);
  return AudioFolders(suffixes);
}

const TLanguageClass& TEnglishLanguage::LanguageClass() {
  static const TEnglishClass kClass;
  return kClass;
}

void TEnglishLanguage::SortWords(TWordItemList& list) const {
  SortItems(list, CompareEnglishWords, true);
}

void TEnglishLanguage::SortTexts(TWordItemList& list) const {
  SortItems(list, CompareEnglishWords, false);
}

int TEnglishLanguage::GetLetterIndex(const TWord& word) const {
  // The search text is matched without case and without a leading "to ". Empty text gives code 0,
  // and any character before 'A' gives a negative index.
  QString text = word.SearchText.toUpper();
  if (text.startsWith(QLatin1String("TO "))) text.remove(0, 3);
  const int code = text.isEmpty() ? 0 : text.at(0).unicode();
  return code - 'A';
}

QStringList TEnglishLanguage::GetAudioFolders() const {
  QStringList suffixes;
  // One folder for each letter from A to Z.
  for (char c = 'A'; c <= 'Z'; ++c) suffixes << QString(QChar(c));
  return AudioFolders(suffixes);
}

}  // namespace zabko
