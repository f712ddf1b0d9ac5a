/*
 * The widget-free rules of a question panel: key mapping, parity looks, countdown text, answer
 * deduplication, layout sizes and sound choice, plus TQuestionPanelModel, which owns a TCountdown
 * and a TAnswerReportBuilder. The panel calls Ask for each question, then AnswersShown once the
 * texts are on screen, then Know or DontKnow, Choose and Check as the learner acts, and finally
 * GoOn to collect the event for the "next" link. The report builder is restarted by Ask, fed by
 * AnswersShown and closed by Check, and it times the answer between the last two.
 */
#include "learn/views/question_rules.h"

#include <QtCore/qnamespace.h>

#include <algorithm>

#include "learn/views/tick_clock.h"
#include "net/answer_report.h"

namespace zabko {

int VirtualKeyOfQtKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::kReturn;
    case Qt::Key_Space: return vk::kSpace;
    case Qt::Key_Left: return vk::kLeft;
    case Qt::Key_Right: return vk::kRight;
    default: break;
  }
  // Qt's codes for the digits and the upper-case letters equal their character codes, which are
  // also their virtual key codes, so these pass through unchanged.
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
    return qtKey;
  return 0;
}

TParityLook ParityLook(bool even) {
  if (even) return {0xEEDAA5, 0, 0, 21, 0};
  return {0xDDD7C6, 45, 13, 0, 207};
}

QString CountdownText(int seconds) {
  // Values with fewer than two digits get a leading zero: 5 gives "0:05".
  return QStringLiteral("0:") + QString::number(seconds).rightJustified(2, u'0');
}

bool TCountdown::Tick() {
  if (!running_) return false;
  --left_;
  // Start(3) lets three ticks return false (2, 1, 0 left); the fourth brings it to -1 and reports
  // expiry.
  if (left_ >= 0) return false;
  running_ = false;
  expired_ = true;
  return true;
}

TKeyAction KeyActionFor(TPanelPage page, bool leftToRight, int key, bool nextShown) {
  const bool goOn = key == vk::kReturn || key == vk::kSpace;
  switch (page) {
    case TPanelPage::First: {
      // The know and don't-know keys swap sides with the reading direction: in left-to-right text,
      // Right or Y means know; in right-to-left text, Left or F does.
      const bool know =
          leftToRight ? (key == vk::kRight || key == vk::kY) : (key == vk::kLeft || key == vk::kF);
      const bool dontKnow =
          leftToRight ? (key == vk::kLeft || key == vk::kN) : (key == vk::kRight || key == vk::kK);
      if (know) return TKeyAction::Know;
      if (dontKnow) return TKeyAction::DontKnow;
      if (goOn && nextShown) return TKeyAction::Next;
      return TKeyAction::None;
    }
    case TPanelPage::Question:
      if (key >= vk::kDigit1 && key < vk::kDigit1 + 4)
        return static_cast<TKeyAction>(static_cast<int>(TKeyAction::Answer1) + key - vk::kDigit1);
      if (goOn) return nextShown ? TKeyAction::Next : TKeyAction::Check;
      return TKeyAction::None;
    case TPanelPage::Summary: return TKeyAction::None;
  }
  return TKeyAction::None;
}

int MakeAnswersDistinct(std::array<QString, 4>& texts, const std::array<qint32, 4>& ids,
                        qint32 rightId, const std::function<QString()>& replacement) {
  static constexpr int kPairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
  int passes = 0;
  bool replaced = true;
  // A replacement text may collide with another answer, so whole passes repeat until one finds no
  // duplicate, up to 6 passes.
  while (replaced && passes < 6) {
    replaced = false;
    ++passes;
    for (const auto& pair : kPairs) {
      const int a = pair[0], b = pair[1];
      if (CompareItemTexts(texts[a], texts[b]) != 0) continue;
      // The right answer's text is kept: if a matches rightId, b is replaced instead.
      const int target = ids[a] != rightId ? a : b;
      texts[target] = replacement();
      replaced = true;
    }
  }
  return passes;
}

int RightAnswerIndex(const TTestQuestion& q) {
  if (q.Answer1 == q.WordId) return 0;
  if (q.Answer2 == q.WordId) return 1;
  if (q.Answer3 == q.WordId) return 2;
  return 3;
}

int HeaderHeight(int panelHeight, bool largeUpsideDown) {
  // With a panel height of 300, (300 - 140) / 2 = 80, which is clamped to 70 for a large
  // upside-down question and kept at 80 otherwise.
  if (largeUpsideDown) return std::max(29, std::min((panelHeight - 140) / 2, 70));
  return std::max(39, std::min((panelHeight - 140) / 2, 100));
}

int AnswerFontHeight(int headerHeight, bool largeUpsideDown) {
  // A header of 80 gives 32, which is capped to 30 for normal questions; a header of 70 gives 28,
  // which is raised to 39 for large upside-down questions.
  const int f = headerHeight * 2 / 5;
  if (largeUpsideDown) return std::min(60, std::max(39, f));
  return std::min(30, std::max(17, f));
}

TAnswerReportBuilder::TAnswerReportBuilder(const ITickClock& clock) : clock_(clock) {
  ClearAnswerReport(report_);
}

void TAnswerReportBuilder::Begin(int position) {
  ClearAnswerReport(report_);
  report_.SetInteger(report::kPosition, position);
}

void TAnswerReportBuilder::AnswersShown(const TTestQuestion& q, TQuestionKind kind, bool practice,
                                        const std::array<QString, 4>& shown,
                                        const std::array<const TWord*, 4>& words, int letterScore,
                                        int averageScore) {
  const std::vector<qint32> ids = AnswerIds(q);
  report_.SetInteger(report::kWordId, q.WordId);
  for (int i = 0; i < 4; ++i) {
    report_.SetInteger(report::kAnswer1 + i, ids[i]);
    // The meaning index of the shown text within the word's meanings, or -1 when there is no word
    // in that slot.
    const int meaning = words[i] ? TWStr::IndexOf(words[i]->Meanings, shown[i], false) : -1;
    report_.SetInteger(report::kMeaning1 + i, meaning);
  }
  report_.SetInteger(report::kKind,
                     static_cast<int>(kind) + (practice ? report::kPracticeOffset : 0));
  report_.SetInteger(report::kCurrentStatus, static_cast<int>(q.CurrentStatus));
  report_.SetInteger(report::kLetterScore, letterScore);
  report_.SetInteger(report::kAverageScore, averageScore);
  // Checked measures the answer time from this tick.
  startTick_ = clock_.TickCount();
}

void TAnswerReportBuilder::Checked(int chosenTag) {
  report_.SetInteger(report::kChosen, chosenTag);
  report_.SetInteger(report::kSeconds,
                     static_cast<qint32>((clock_.TickCount() - startTick_) / 1000));
}

TQuestionPanelModel::TQuestionPanelModel(const ITickClock& clock) : report_(clock) {}

void TQuestionPanelModel::Ask(const TTestQuestion& question, bool exam, TQuestionKind kind,
                              int seconds, int position) {
  report_.Begin(position);
  question_ = question;
  practice_ = !exam;
  // A practice question always uses the normal kind, whatever kind was passed.
  kind_ = exam ? kind : kKindNormal;
  // Position 1, the first question, uses the odd look.
  even_ = position % 2 == 0;
  answers_ = {};
  right_ = RightAnswerIndex(question);
  chosen_ = -1;
  verdict_ = TVerdict::None;
  next_.reset();
  step_ = exam ? TQuestionStep::Choosing : TQuestionStep::Asking;
  if (exam) {
    countdown_.Start(seconds);
  } else {
    countdown_.Stop();
  }
}

bool TQuestionPanelModel::Know() {
  if (step_ != TQuestionStep::Asking) return false;
  step_ = TQuestionStep::Choosing;
  chosen_ = -1;
  return true;
}

bool TQuestionPanelModel::DontKnow() {
  if (step_ != TQuestionStep::Asking || !practice_) return false;
  step_ = TQuestionStep::Definition;
  next_ = TSubTestEvent::NotKnown;
  return true;
}

void TQuestionPanelModel::AnswersShown(const std::array<QString, 4>& texts,
                                       const std::array<const TWord*, 4>& words, int letterScore,
                                       int averageScore) {
  answers_ = texts;
  report_.AnswersShown(question_, kind_, practice_, texts, words, letterScore, averageScore);
}

bool TQuestionPanelModel::Choose(int index) {
  if (step_ != TQuestionStep::Choosing || index < 0 || index > 3) return false;
  chosen_ = index;
  return true;
}

bool TQuestionPanelModel::Check(bool timeOut) {
  if (step_ != TQuestionStep::Choosing) return false;
  // When nothing is chosen, chosen_ is -1, which never matches right_ (0..3), so the question is
  // not counted right.
  if (chosen_ == right_) {
    verdict_ = TVerdict::Right;
  } else {
    // TimeIsOver is given only when the time ran out with nothing chosen; a wrong choice at
    // time-out counts as Wrong.
    verdict_ = timeOut && chosen_ < 0 ? TVerdict::TimeIsOver : TVerdict::Wrong;
  }
  step_ = TQuestionStep::Verdict;
  countdown_.Stop();
  report_.Checked(chosen_ >= 0 ? chosen_ + 1 : -1);
  // An exam keeps no pending event, so no "next" link appears after its verdict.
  if (practice_) next_ = VerdictEvent();
  return true;
}

std::optional<TSubTestEvent> TQuestionPanelModel::GoOn() {
  const std::optional<TSubTestEvent> event = next_;
  // The event is taken only once: a second call returns an empty optional.
  next_.reset();
  return event;
}

void TQuestionPanelModel::ShowSummary() {
  step_ = TQuestionStep::Summary;
  next_.reset();
  countdown_.Stop();
}

bool TQuestionPanelModel::LeaveSummary() {
  if (step_ != TQuestionStep::Summary) return false;
  step_ = TQuestionStep::SummaryLeft;
  return true;
}

void TQuestionPanelModel::ShowWordCard(qint32 wordId) {
  step_ = TQuestionStep::WordCard;
  // The previous question's answers and ids are cleared, leaving only the word id.
  question_ = TTestQuestion();
  question_.WordId = wordId;
  even_ = true;
  next_.reset();
}

TPanelPage TQuestionPanelModel::Page() const {
  switch (step_) {
    case TQuestionStep::Choosing:
    case TQuestionStep::Verdict: return TPanelPage::Question;
    case TQuestionStep::Summary:
    case TQuestionStep::SummaryLeft: return TPanelPage::Summary;
    case TQuestionStep::Asking:
    case TQuestionStep::Definition:
    case TQuestionStep::WordCard: break;
  }
  return TPanelPage::First;
}

bool TQuestionPanelModel::TimeShown() const {
  return !practice_ && step_ == TQuestionStep::Choosing && !countdown_.Expired();
}

bool ShouldPlayTestSound(bool hasAudio, bool speakerOff, TQuestionKind questionKind) {
  // Upside-down questions never play a sound; audio-only questions play even when the speaker is
  // off.
  return hasAudio && (!speakerOff || questionKind == kKindAudioOnly) &&
         questionKind != kKindUpsideDown;
}

}  // namespace zabko
