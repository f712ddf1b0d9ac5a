/*
 * Widget-free rules of the word sorter: page counts and buttons, saved pages in the settings, row
 * geometry, and TSorterModel, which pages through a letter's words or lists only the known ones as
 * a summary. Changes to a word's known mark wait in TPendingMarks until Flush passes each one to a
 * report callback.
 */
#include "learn/views/sorter_rules.h"

#include <cmath>

#include "core/settings_keys.h"
#include "core/word.h"
#include "net/answer_holder.h"
#include "platform/registry_ini_file.h"

namespace zabko {

int RoundHalfEven(double value) {
  const double down = std::floor(value);
  const double diff = value - down;
  // Exact halves go to the even integer: 2.5 gives 2 and 3.5 gives 4, while 2.6 gives 3.
  if (diff > 0.5) return static_cast<int>(down) + 1;
  if (diff < 0.5) return static_cast<int>(down);
  const int d = static_cast<int>(down);
  return d % 2 == 0 ? d : d + 1;
}

int SorterPageCount(int wordCount) {
  // This rounds the division up: kSorterRows words make one page, and one more word makes two;
  // zero words make zero pages.
  return wordCount / kSorterRows + (wordCount % kSorterRows > 0 ? 1 : 0);
}

TPageButtons SorterPageButtons(int page, int pageCount, bool leftToRight) {
  const bool hasBefore = page > 0;
  const bool hasAfter = page < pageCount - 1;
  TPageButtons b{};
  // In left-to-right text, Prev is enabled by a following page and Next by a preceding one; in
  // right-to-left text it is the reverse.
  b.PrevEnabled = leftToRight ? hasAfter : hasBefore;
  b.NextEnabled = leftToRight ? hasBefore : hasAfter;
  b.PrevY = b.PrevEnabled ? kPageButtonEnabledY : kPageButtonDisabledY;
  b.NextY = b.NextEnabled ? kPageButtonEnabledY : kPageButtonDisabledY;
  return b;
}

int ReadSorterPage(const TRegistryIniFile& settings, int packCode, int letter) {
  const auto key = kFilterPackPage.At(packCode, letter);
  // A page saved for this pack and letter comes first; otherwise the page saved for the letter
  // alone is used.
  if (SettingExists(settings, key)) return ReadSetting(settings, key);
  return ReadSetting(settings, kFilterLetterPage.At(letter));
}

void WriteSorterPage(TRegistryIniFile& settings, int packCode, int letter, int page) {
  WriteSetting(settings, kFilterPackPage.At(packCode, letter), page);
}

void TPendingMarks::Add(TWord* word) {
  if (word) items_.emplace(QByteArray::number(word->Id), word);
}

void TPendingMarks::Flush(const std::function<void(qint32, AnswerKind)>& report) {
  while (!items_.empty()) {
    const auto first = items_.begin();
    TWord* word = first->second;
    items_.erase(first);
    // Known is read at flush time, so the report carries the word's latest mark, not the one it
    // had when it was added.
    report(word->Id, word->Known ? kAnswerMarkedKnown : kAnswerMarkRemoved);
  }
}

TSorterLayout SorterLayout(int clientHeight, int shape1Top, int shape2Top, bool summary) {
  TSorterLayout l{};
  // With clientHeight 500 and shape1Top 50, not in summary, h = 50: ShapeTops run 50, 100, ...,
  // 450, RowHeight is 48, ScrollTop is 100 and ScrollHeight is 400.
  const double h =
      summary ? (clientHeight - shape2Top - 10) / 8.0 : (clientHeight - shape1Top - 50) / 8.0;
  for (int k = 0; k < 9; ++k) l.ShapeTops[k] = shape1Top + RoundHalfEven(k * h);
  // In summary, each row sits one band lower than on a normal page.
  for (int i = 0; i < kSorterRows; ++i) l.RowTops[i] = l.ShapeTops[summary ? i + 1 : i] + 1;
  l.RowHeight = RoundHalfEven(h - 2);
  l.ScrollTop = l.ShapeTops[1];
  l.ScrollHeight = RoundHalfEven(8 * h);
  return l;
}

void TSorterModel::LoadLetter(int letter, QList<TWord*> words, int savedPage) {
  summary_ = false;
  letter_ = letter;
  hasLetter_ = true;
  words_ = std::move(words);
  // A saved page that is negative or past the last page falls back to the first page.
  page_ = savedPage >= 0 && savedPage < PageCount() ? savedPage : 0;
}

void TSorterModel::CloseLetter() {
  SetSummary(false);
  hasLetter_ = false;
}

QList<TWord*> TSorterModel::RowWords() const {
  const QList<TWord*>& source = summary_ ? marked_ : words_;
  const int first = summary_ ? summaryScroll_ : page_ * kSorterRows;
  // An empty list when the page or the summary scroll starts beyond the words.
  if (first < 0 || first >= source.size()) return {};
  return source.mid(first, kSorterRows);
}

bool TSorterModel::Next() {
  if (page_ >= PageCount() - 1) return false;
  ++page_;
  return true;
}

bool TSorterModel::Prev() {
  if (page_ <= 0) return false;
  --page_;
  return true;
}

void TSorterModel::SetWordKnown(TWord* word, bool known) {
  if (word == nullptr) return;
  word->Known = known;
  pending_.Add(word);
}

bool TSorterModel::SetSummary(bool on) {
  if (summary_ == on) return false;
  summary_ = on;
  summaryScroll_ = 0;
  if (on) {
    marked_.clear();
    for (TWord* w : words_) {
      // The summary is rebuilt from the words known at the moment it opens; later mark changes do
      // not update it until it is reopened.
      if (w->Known) marked_.append(w);
    }
  }
  return true;
}

}  // namespace zabko
