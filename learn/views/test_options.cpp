/*
 * Maps a mode number to its settings section and reads or writes one TOptionValues per mode and
 * language code, each key addressed by that section and code through TRegistryIniFile. Reading
 * clamps the letter indexes to the alphabet and keeps To at least From; writing puts every value
 * in one batch committed at the end. Helper functions turn the question-count field into a number,
 * map a stored time to its list index, and keep a first/last letter pair ordered when either side
 * changes.
 */
#include "learn/views/test_options.h"

#include <algorithm>

#include "core/settings_keys.h"
#include "platform/registry_ini_file.h"

namespace zabko {

// The options' defaults are the values' own.
static_assert(kOptionRange.DeclaredDefault() == kRangeAll);
static_assert(kOptionOrder.DeclaredDefault() == kNoOrder);
static_assert(kOptionKnow.DeclaredDefault() == kKnowDontKnow);

// kModeTest and any unknown mode number both give "Test".
QString ModeSection(int mode) {
  switch (mode) {
    case kModeExam: return QStringLiteral("Exam");
    case kModeProd: return QStringLiteral("Prod");
    default: return QStringLiteral("Test");
  }
}

// Single uses Unit for both ends, Span uses the stored From and To, and All falls back to the
// caller's letters; with Range kRangeSpan and From 3, FromLetter(0) gives 3.
int TOptionValues::FromLetter(int firstLetter) const {
  if (Range == kRangeSingle) return Unit;
  if (Range == kRangeSpan) return From;
  return firstLetter;
}

int TOptionValues::ToLetter(int lastLetter) const {
  if (Range == kRangeSingle) return Unit;
  if (Range == kRangeSpan) return To;
  return lastLetter;
}

TOptionValues ReadOptionValues(const TRegistryIniFile& s, int mode, int code, int alphabetSize) {
  const QString section = ModeSection(mode);
  // Binds section and code once so each key below reads as key.At(section, code).
  const auto at = [&](const auto& key) { return key.At(section, code); };
  TOptionValues v;
  const auto letter = [&](const TSettingKey<qint32, 2>& key) {
    const int value = ReadSetting(s, at(key));
    // The upper bound never drops below 0, so an alphabetSize of 0 still gives std::clamp valid
    // bounds; with 22 letters a stored 30 becomes 21 and a stored -1 becomes 0.
    return std::clamp(value, 0, std::max(0, alphabetSize - 1));
  };
  v.Range = static_cast<quint8>(ReadSetting(s, at(kOptionRange)));
  v.Unit = letter(kOptionUnit);
  v.From = letter(kOptionFrom);
  // With From 5 and a stored To of 2, To becomes 5.
  v.To = std::max(v.From, letter(kOptionTo));
  v.Sivug = ReadSetting(s, at(kOptionSivug));
  v.TatSivug = ReadSetting(s, at(kOptionTatSivug));
  v.Order = static_cast<quint8>(ReadSetting(s, at(kOptionOrder)));
  v.QCount = ReadSetting(s, at(kOptionQCount));
  // The stored integer is cut to a byte before it becomes a question kind.
  v.QuestionKind =
      static_cast<TQuestionKind>(static_cast<quint8>(ReadSetting(s, at(kOptionQuestionKind))));
  v.Time = ReadSetting(s, at(kOptionTime));
  v.Know = ReadSetting(s, at(kOptionKnow));
  return v;
}

void WriteOptionValues(TRegistryIniFile& s, int mode, int code, const TOptionValues& v) {
  const QString section = ModeSection(mode);
  const auto at = [&](const auto& key) { return key.At(section, code); };
  // The writes below are grouped and committed together at the end.
  TRegistryBatch batch(s);
  WriteSetting(s, at(kOptionLanguageId), code);
  WriteSetting(s, at(kOptionRange), v.Range);
  WriteSetting(s, at(kOptionUnit), static_cast<quint8>(v.Unit));
  WriteSetting(s, at(kOptionFrom), static_cast<quint8>(v.From));
  WriteSetting(s, at(kOptionTo), static_cast<quint8>(v.To));
  WriteSetting(s, at(kOptionSivug), v.Sivug);
  WriteSetting(s, at(kOptionTatSivug), v.TatSivug);
  WriteSetting(s, at(kOptionOrder), v.Order);
  WriteSetting(s, at(kOptionQCount), v.QCount);
  WriteSetting(s, at(kOptionQuestionKind), v.QuestionKind);
  WriteSetting(s, at(kOptionTime), v.Time);
  WriteSetting(s, at(kOptionKnow), v.Know);
  batch.Commit();
}

int ParseQuestionCount(const QString& text) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  if (!ok || n < kMinQuestions || n > kMaxQuestions) return 4;
  return n;
}

const QStringList& TimeItems() {
  static const QStringList items = {QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"),
                                    QStringLiteral("20"), QStringLiteral("30")};
  return items;
}

int TimeItemIndex(int seconds) {
  // indexOf gives -1 for a time not in the list, which max turns into 0: 25 seconds gives 0, and
  // 20 gives 3.
  return std::max(0, static_cast<int>(TimeItems().indexOf(QString::number(seconds))));
}

void FromLetterChanged(int& from, int& to) {
  // From 7 with To 4 raises To to 7.
  if (to < from) to = from;
}

void ToLetterChanged(int& from, int& to) {
  // To 4 with From 7 lowers From to 4.
  if (to < from) from = to;
}

}  // namespace zabko
