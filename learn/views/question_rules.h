// The rules of one question panel without its widgets: the look of a question by the parity of
// its position, the exam countdown, the key table, the distinct answer texts, the answer report
// that the panel fills as the question runs, and the panel's model (TQuestionPanelModel), which
// holds its step, answers and verdict.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "core/data_packet.h"
#include "core/word.h"
#include "learn/start/sub_test_event.h"
#include "learn/views/test_options.h"
#include "net/zabkolex_client.h"

namespace zabko {

class ITickClock;
class TLanguagePack;

// Virtual key codes the main window forwards from its views.
namespace vk {
constexpr int kReturn = 0x0D;
constexpr int kSpace = 0x20;
constexpr int kLeft = 0x25;
constexpr int kRight = 0x27;
constexpr int kDigit1 = 0x31;  // 0x31..0x34: the digit keys 1 to 4
constexpr int kF = 0x46;
constexpr int kK = 0x4B;
constexpr int kN = 0x4E;
constexpr int kY = 0x59;
}  // namespace vk

// The virtual key code of a Qt key (letters and digits are their upper-case character codes);
// 0 for keys the views do not use.
int VirtualKeyOfQtKey(int qtKey);

// The look of a question (or summary) at an even or odd position: the one place the panel
// takes its parity colours, sprite columns and background strips from.
struct TParityLook {
  quint32 Background;  // Windows colour value of the pages' backgrounds
  int ButtonX;         // sprite column of know, don't know, check and the summary's buttons
  int RadioX;          // sprite column of the radio buttons
  int FooterY;         // row of the verdict bar's strip in its picture
  int SummaryX;        // column of the summary's strip in its picture
};
TParityLook ParityLook(bool even);

// "0:" and the seconds padded to two digits.
QString CountdownText(int seconds);

// The exam countdown: one Tick per second.
class TCountdown {
 public:
  void Start(int seconds) {
    left_ = seconds;
    running_ = true;
    expired_ = false;
  }
  void Stop() { running_ = false; }
  void Pause() { running_ = false; }
  void Resume() { running_ = true; }
  bool Running() const { return running_; }
  // The time ran out since the last Start.
  bool Expired() const { return expired_; }
  int SecondsLeft() const { return left_; }
  // One second passed; true when the time ran out (it has gone below 0), which stops it.
  bool Tick();

 private:
  int left_ = 0;
  bool running_ = false;
  bool expired_ = false;
};

// Pages of the panel, and what a key does on them.
enum class TPanelPage { First, Question, Summary };
enum class TKeyAction { None, Know, DontKnow, Next, Check, Answer1, Answer2, Answer3, Answer4 };
// nextShown: the "next word" link of the page is showing.
TKeyAction KeyActionFor(TPanelPage page, bool leftToRight, int virtualKey, bool nextShown);

// Makes the four answer texts distinct, pair by pair, replacing the text that is not the right
// answer's with Replacement(); at most 6 passes. Returns the number of passes run.
int MakeAnswersDistinct(std::array<QString, 4>& texts, const std::array<qint32, 4>& ids,
                        qint32 rightId, const std::function<QString()>& replacement);

// Index 0..3 of the right answer: the first whose id is the asked word's, else the last.
int RightAnswerIndex(const TTestQuestion& question);

// Sizes of a panel's layout that depend on its height.
int HeaderHeight(int panelHeight, bool largeUpsideDown);
int AnswerFontHeight(int headerHeight, bool largeUpsideDown);

// Fills the answer report of one question as it runs.
class TAnswerReportBuilder {
 public:
  explicit TAnswerReportBuilder(const ITickClock& clock);

  // A new question: all zeros, then its position.
  void Begin(int position);
  // The answers are shown: ids, the meaning indexes of the shown texts, kind, status, scores,
  // and the start of the answer time.
  void AnswersShown(const TTestQuestion& question, TQuestionKind kind, bool practice,
                    const std::array<QString, 4>& shown,
                    const std::array<const TWord*, 4>& answerWords, int letterScore,
                    int averageScore);
  // The check: the chosen button (1..4, -1 none) and the seconds taken.
  void Checked(int chosenTag);

  TDataPacket& Report() { return report_; }
  const TDataPacket& Report() const { return report_; }

 private:
  const ITickClock& clock_;
  TDataPacket report_;
  qint64 startTick_ = 0;
};

// The steps of a question panel. A practice question asks first (Asking): know leads to the
// answers (Choosing) and the check to the verdict (Verdict); don't know leads to the word's
// definition (Definition). An exam question starts at Choosing. A series ends on its summary
// (Summary) until the learner picks another series or the options (SummaryLeft). The word card
// is a mode of its own (WordCard): a word's definition with nothing to answer.
enum class TQuestionStep { Asking, Definition, Choosing, Verdict, Summary, SummaryLeft, WordCard };

// What the check found: the right answer, a wrong one, or none when the time ran out.
enum class TVerdict { None, Right, Wrong, TimeIsOver };

// The state of one question panel without its widgets: the step, the question with its kind and
// parity, the answers shown with the right and the chosen one, the verdict and the event that
// the "next" link sends, the exam countdown and the answer report. The panel moves it through
// its transitions and draws what it holds; a transition that does not apply in the current step
// changes nothing and answers false.
class TQuestionPanelModel {
 public:
  explicit TQuestionPanelModel(const ITickClock& clock);

  // A new question at Position (1 for the first): a practice always asks kind 0; an exam goes
  // straight to its answers with Seconds on the countdown. The report restarts.
  void Ask(const TTestQuestion& question, bool exam, TQuestionKind kind, int seconds, int position);
  // From Asking to the answers, none chosen.
  bool Know();
  // A practice's don't know, from Asking: the definition, and the "next" link sends event 0.
  bool DontKnow();
  // The answer texts as shown; fills the report (see TAnswerReportBuilder::AnswersShown).
  void AnswersShown(const std::array<QString, 4>& texts, const std::array<const TWord*, 4>& words,
                    int letterScore, int averageScore);
  // Chooses answer 0..3 at Choosing, the one step with answers to choose from.
  bool Choose(int index);
  // From Choosing to the verdict: the report gets the choice and the time, the countdown stops,
  // and a practice keeps the verdict's event for its "next" link.
  bool Check(bool timeOut);
  // The learner goes on by the "next" link: the event it carried, which it no longer shows.
  std::optional<TSubTestEvent> GoOn();
  // A series' summary: the step Summary, nothing pending, the countdown stopped.
  void ShowSummary();
  // Another series or back to the options, once.
  bool LeaveSummary();
  // The word card: an even panel showing the definition of the word WordId, the word its
  // example link asks about.
  void ShowWordCard(qint32 wordId);

  TQuestionStep Step() const { return step_; }
  TPanelPage Page() const;
  const TTestQuestion& Question() const { return question_; }
  TQuestionKind Kind() const { return kind_; }
  bool IsPractice() const { return practice_; }
  bool IsEven() const { return even_; }
  TParityLook Look() const { return ParityLook(even_); }
  const std::array<QString, 4>& Answers() const { return answers_; }
  int RightIndex() const { return right_; }
  // The chosen answer 0..3, -1 none.
  int ChosenIndex() const { return chosen_; }
  TVerdict Verdict() const { return verdict_; }
  // The event a verdict sends: right, else wrong (a time-out too).
  TSubTestEvent VerdictEvent() const {
    return verdict_ == TVerdict::Right ? TSubTestEvent::Right : TSubTestEvent::Wrong;
  }
  // The answer buttons are open (and the summary's links followed) in every step but the
  // verdict; an answer is chosen only at Choosing (Choose).
  bool AnswersOpen() const { return step_ != TQuestionStep::Verdict; }
  // The "next" link shows: after don't know, and at a practice's verdict until the learner
  // goes on.
  bool NextShown() const { return next_.has_value(); }
  // The exam's time shows while its answers are open and the time has not run out.
  bool TimeShown() const;
  TCountdown& Countdown() { return countdown_; }
  const TCountdown& Countdown() const { return countdown_; }
  TDataPacket& Report() { return report_.Report(); }
  const TDataPacket& Report() const { return report_.Report(); }

 private:
  TAnswerReportBuilder report_;
  TCountdown countdown_;
  TQuestionStep step_ = TQuestionStep::Asking;
  TTestQuestion question_{};
  TQuestionKind kind_ = kKindNormal;
  bool practice_ = true;
  bool even_ = true;
  std::array<QString, 4> answers_;
  int right_ = 3;
  int chosen_ = -1;
  TVerdict verdict_ = TVerdict::None;
  std::optional<TSubTestEvent> next_;
};

// Whether the test window plays a sound: the program has audio, the speaker is on or the
// question is audio only, and the question is not upside down.
bool ShouldPlayTestSound(bool hasAudio, bool speakerOff, TQuestionKind questionKind);

}  // namespace zabko
