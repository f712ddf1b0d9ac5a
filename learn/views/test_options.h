// The values of the options page shared by the practice test, the exam and production, kept per
// mode and language in the settings section "<mode>\<language code>", and the rules that tie
// them together (question count, letter range, time items).
#pragma once

#include <QString>
#include <QStringList>

namespace zabko {

class TRegistryIniFile;

enum TOptionsMode : quint8 { kModeTest = 0, kModeExam = 1, kModeProd = 2 };

// "Test", "Exam" or "Prod".
QString ModeSection(int mode);

// Letter choice of the page.
enum TLetterRange : quint8 { kRangeSingle = 0, kRangeSpan = 1, kRangeAll = 2 };

// Word order ("Order"): OrderRB asks for alphabetical order; NoOrderRB leaves the order to the
// mode (random in tests, by subject in production).
enum TWordOrder : quint8 { kNoOrder = 0, kAlphabeticalOrder = 1 };

// Knowledge choice of production ("Know"): AllBtn all the words, MostBtn the words not known
// yet, DontKnowBtn only the words never answered right.
enum TKnowChoice : int { kKnowAll = 1, kKnowMost = 2, kKnowDontKnow = 3 };

// Question kinds ("QuestionKind"): the word asked with its meanings as answers, a meaning asked
// with words as answers, or the word only heard.
enum TQuestionKind : quint8 { kKindNormal = 0, kKindUpsideDown = 1, kKindAudioOnly = 2 };

struct TOptionValues {
  quint8 Range = kRangeAll;
  int Unit = 0;
  int From = 0;
  int To = 0;
  qint32 Sivug = -1;
  qint32 TatSivug = -1;
  quint8 Order = kNoOrder;
  int QCount = 10;
  TQuestionKind QuestionKind = kKindNormal;
  int Time = 20;
  int Know = kKnowDontKnow;

  // The first and last letter of the chosen words.
  int FromLetter(int firstLetter) const;
  int ToLetter(int lastLetter) const;
};

// Reads a section; the letter indexes are brought into 0..alphabetSize - 1, To not below From.
TOptionValues ReadOptionValues(const TRegistryIniFile& settings, int mode, int languageCode,
                               int alphabetSize);
// Writes every value of a section, "LanguageId" first, in one batch.
void WriteOptionValues(TRegistryIniFile& settings, int mode, int languageCode,
                       const TOptionValues& values);

constexpr int kMinQuestions = 5;
constexpr int kMaxQuestions = 200;
// The count in the field, or 4 when it is not an integer in 5..200.
int ParseQuestionCount(const QString& text);

// The items of the seconds-per-question list, and the index of a stored time (0 when absent).
const QStringList& TimeItems();
int TimeItemIndex(int seconds);

// A new first letter raises the last one to it; a new last letter lowers the first one.
void FromLetterChanged(int& from, int& to);
void ToLetterChanged(int& from, int& to);

}  // namespace zabko
