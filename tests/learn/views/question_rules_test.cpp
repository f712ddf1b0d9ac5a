/*
 * Checks the pure rules behind the question panel: countdown text and expiry, the key tables,
 * answer de-duplication, per-parity layout values, the sound rule, the panel model's steps and the
 * answer report builder. TQuestionPanelModel and TAnswerReportBuilder read time from a
 * TManualTickClock, so reported seconds come from Set and Advance, not from the wall clock. The
 * model moves from Asking to Definition or Choosing, then to Verdict, with Summary, SummaryLeft
 * and WordCard as further pages. The tests assert that a call which does not apply to the current
 * step returns false or nullopt and leaves the state as it was.
 */
#include "learn/views/question_rules.h"

#include <gtest/gtest.h>

#include <functional>

#include "learn/views/tick_clock.h"
#include "net/answer_report.h"

namespace zabko {
namespace {

// CountdownText writes minutes, a colon and two-digit seconds, so 9 gives 0:09 and 20 gives 0:20.
TEST(QuestionRules, CountdownTextAndExpiry) {
  EXPECT_EQ(CountdownText(9), "0:09");
  EXPECT_EQ(CountdownText(0), "0:00");
  EXPECT_EQ(CountdownText(20), "0:20");

  // The check comes one tick after the label read 0:00.
  TCountdown c;
  // With two seconds, two ticks reach zero without expiring; expiry comes on the next counted
  // tick, and a tick while paused is not counted.
  c.Start(2);
  EXPECT_FALSE(c.Tick());
  EXPECT_FALSE(c.Tick());
  EXPECT_EQ(CountdownText(c.SecondsLeft()), "0:00");
  c.Pause();
  EXPECT_FALSE(c.Tick()) << "a paused countdown never expires";
  c.Resume();
  EXPECT_TRUE(c.Tick());
  // Once expired the countdown stops running, which is why the later tick returns false.
  EXPECT_FALSE(c.Running());
  EXPECT_FALSE(c.Tick()) << "it expires once";
}

TEST(QuestionRules, KeyTables) {
  struct Case {
    TPanelPage page;
    bool ltr;
    int key;
    bool nextShown;
    TKeyAction action;
  };
  // Know and don't-know keys swap with direction: without ltr, Left and F mean know and Right and
  // K don't know; with ltr, Right and Y know and Left and N don't know, and a letter from the
  // other table does nothing. Space acts as Next only while Next is shown. On the question page
  // digits 1 to 4 choose answers and a fifth digit does nothing, and Return checks until Next is
  // shown, then goes on. The Summary page ignores Return.
  const Case cases[] = {
      {TPanelPage::First, false, vk::kLeft, false, TKeyAction::Know},
      {TPanelPage::First, false, vk::kF, false, TKeyAction::Know},
      {TPanelPage::First, false, vk::kRight, false, TKeyAction::DontKnow},
      {TPanelPage::First, false, vk::kK, false, TKeyAction::DontKnow},
      {TPanelPage::First, false, vk::kY, false, TKeyAction::None},
      {TPanelPage::First, true, vk::kRight, false, TKeyAction::Know},
      {TPanelPage::First, true, vk::kY, false, TKeyAction::Know},
      {TPanelPage::First, true, vk::kLeft, false, TKeyAction::DontKnow},
      {TPanelPage::First, true, vk::kN, false, TKeyAction::DontKnow},
      {TPanelPage::First, true, vk::kF, false, TKeyAction::None},
      {TPanelPage::First, false, vk::kReturn, false, TKeyAction::None},
      {TPanelPage::First, false, vk::kSpace, true, TKeyAction::Next},
      {TPanelPage::Question, false, vk::kDigit1, false, TKeyAction::Answer1},
      {TPanelPage::Question, true, vk::kDigit1 + 3, false, TKeyAction::Answer4},
      {TPanelPage::Question, false, vk::kDigit1 + 4, false, TKeyAction::None},
      {TPanelPage::Question, false, vk::kReturn, false, TKeyAction::Check},
      {TPanelPage::Question, false, vk::kReturn, true, TKeyAction::Next},
      {TPanelPage::Question, false, vk::kLeft, false, TKeyAction::None},
      {TPanelPage::Summary, false, vk::kReturn, true, TKeyAction::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyActionFor(c.page, c.ltr, c.key, c.nextShown), c.action)
        << static_cast<int>(c.page) << " ltr " << c.ltr << " key " << c.key;
  }
  // Qt keys map to the vk codes used above: Enter shares Return's code, digits count up from
  // kDigit1, and a key with no mapping, such as F5, gives 0.
  EXPECT_EQ(VirtualKeyOfQtKey(Qt::Key_Left), vk::kLeft);
  EXPECT_EQ(VirtualKeyOfQtKey(Qt::Key_Enter), vk::kReturn);
  EXPECT_EQ(VirtualKeyOfQtKey(Qt::Key_3), vk::kDigit1 + 2);
  EXPECT_EQ(VirtualKeyOfQtKey(Qt::Key_K), vk::kK);
  EXPECT_EQ(VirtualKeyOfQtKey(Qt::Key_F5), 0);
}

TEST(QuestionRules, DistinctAnswersNeverReplaceTheRightOne) {
  // Four answers sharing one meaning; the right one is the third.
  std::array<QString, 4> texts = {"house", "House", "house", "HOUSE"};
  const std::array<qint32, 4> ids = {10, 11, 12, 13};
  int n = 0;
  // Answers are compared case-insensitively and clashes are replaced from the generator (other0,
  // other1 and so on); index 2 holds id 12, the right one, so its text stays, and the return value
  // counts passes.
  const int passes =
      MakeAnswersDistinct(texts, ids, 12, [&] { return QStringLiteral("other%1").arg(n++); });
  EXPECT_EQ(texts[2], "house");
  EXPECT_LE(passes, 6);
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) EXPECT_NE(texts[a].toLower(), texts[b].toLower()) << a << b;

  // A replacement source that always repeats the right text: six passes, then it stops.
  std::array<QString, 4> stuck = {"x", "x", "y", "z"};
  // Here id 10 at index 0 is the right one, so its "x" is kept while every replacement repeats it;
  // only the six-pass limit ends the loop.
  const int stuckPasses = MakeAnswersDistinct(stuck, ids, 10, [] { return QStringLiteral("x"); });
  EXPECT_EQ(stuckPasses, 6);
  EXPECT_EQ(stuck[0], "x");

  std::array<QString, 4> plain = {"a", "b", "c", "d"};
  // Four answers that already differ finish in a single pass.
  EXPECT_EQ(MakeAnswersDistinct(plain, ids, 10, [] { return QStringLiteral("?"); }), 1);
}

TEST(QuestionRules, ParityAndRightAnswer) {
  EXPECT_EQ(ParityLook(true).Background, 0xEEDAA5u);
  EXPECT_EQ(ParityLook(false).Background, 0xDDD7C6u);
  EXPECT_EQ(ParityLook(false).ButtonX, 45);
  EXPECT_EQ(ParityLook(false).RadioX, 13);
  EXPECT_EQ(ParityLook(true).FooterY, 21);
  EXPECT_EQ(ParityLook(false).SummaryX, 207);
  // RightAnswerIndex finds which of the first four ids equals the fifth: {5, 6, 7, 8, 7} gives 2;
  // when none matches, as with 9, the result is 3.
  EXPECT_EQ(RightAnswerIndex({5, 6, 7, 8, 7}), 2);
  EXPECT_EQ(RightAnswerIndex({5, 6, 7, 8, 9}), 3);
  EXPECT_EQ(HeaderHeight(173, false), 39);
  EXPECT_EQ(HeaderHeight(400, false), 100);
  EXPECT_EQ(HeaderHeight(400, true), 70);
  EXPECT_EQ(AnswerFontHeight(100, false), 30);
  EXPECT_EQ(AnswerFontHeight(70, true), 39);
}

TEST(QuestionRules, SoundRule) {
  struct Case {
    bool audio, speakerOff;
    TQuestionKind kind;
    bool plays;
  };
  // Sound needs audio on; speaker-off silences a normal question but not an audio-only one, and an
  // upside-down question stays silent even with the speaker on.
  const Case cases[] = {
      {true, false, kKindNormal, true},   {true, true, kKindNormal, false},
      {true, true, kKindAudioOnly, true}, {true, false, kKindUpsideDown, false},
      {false, false, kKindNormal, false}, {false, false, kKindAudioOnly, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShouldPlayTestSound(c.audio, c.speakerOff, c.kind), c.plays) << c.kind;
}

// The panel's model: the steps of a practice and an exam question, the summary and the word
// card; a transition that does not apply changes nothing.
TEST(QuestionPanelModel, StepsOfAPracticeAnExamASummaryAndTheWordCard) {
  TManualTickClock clock;
  TQuestionPanelModel m(clock);
  // The fifth value, 102, equals the third, which makes the right answer index 2.
  const TTestQuestion q{100,          101, 102, 103, 102, kStatusCountedOnly3, kStatusPartlyKnown,
                        kStatusKnown, 0};

  // In a practice the kind passed is dropped for kKindNormal; the last argument sets parity, so
  // position 2 is even here and position 3 is odd in the exam below.
  m.Ask(q, false, kKindUpsideDown, 20, 2);
  EXPECT_EQ(m.Step(), TQuestionStep::Asking);
  EXPECT_EQ(m.Page(), TPanelPage::First);
  EXPECT_EQ(m.Kind(), kKindNormal) << "a practice always asks kind 0";
  EXPECT_TRUE(m.IsEven());
  EXPECT_EQ(m.RightIndex(), 2);
  EXPECT_FALSE(m.TimeShown());
  EXPECT_FALSE(m.Check(false)) << "nothing to check before the answers";
  // Don't know is open only on a practice's first page; it moves to the definition, after which
  // the next link yields NotKnown exactly once.
  EXPECT_TRUE(m.DontKnow());
  EXPECT_EQ(m.Step(), TQuestionStep::Definition);
  EXPECT_FALSE(m.Know()) << "the know button is gone with the definition";
  EXPECT_TRUE(m.NextShown());
  EXPECT_EQ(m.GoOn(), TSubTestEvent::NotKnown);
  EXPECT_FALSE(m.NextShown());
  EXPECT_EQ(m.GoOn(), std::nullopt) << "the link goes on once";
  // After don't know the report carries the position, 2.
  EXPECT_EQ(m.Report().GetInteger(report::kPosition), 2);

  // An exam goes straight to its answers with the countdown, and has no don't-know.
  m.Ask(q, true, kKindUpsideDown, 1, 3);
  EXPECT_EQ(m.Step(), TQuestionStep::Choosing);
  EXPECT_EQ(m.Page(), TPanelPage::Question);
  EXPECT_EQ(m.Kind(), kKindUpsideDown);
  EXPECT_FALSE(m.IsEven());
  EXPECT_FALSE(m.DontKnow());
  EXPECT_TRUE(m.TimeShown());
  // With one second, the first tick reaches zero and the second expires; expiry hides the time but
  // leaves the step at Choosing until the panel checks.
  EXPECT_FALSE(m.Countdown().Tick());
  EXPECT_TRUE(m.Countdown().Tick());
  EXPECT_FALSE(m.TimeShown()) << "the time is gone once it ran out";
  EXPECT_EQ(m.Step(), TQuestionStep::Choosing) << "the time-out's check is the panel's";

  // A summary ends the series until the learner leaves it, once.
  m.Ask(q, false, kKindNormal, 20, 4);
  ASSERT_TRUE(m.DontKnow());
  // The summary clears the definition's Next link yet reopens the answers; LeaveSummary succeeds
  // once and the page stays Summary.
  m.ShowSummary();
  EXPECT_EQ(m.Page(), TPanelPage::Summary);
  EXPECT_FALSE(m.NextShown()) << "the definition's link does not carry over";
  EXPECT_TRUE(m.AnswersOpen()) << "the summary's links work";
  EXPECT_TRUE(m.LeaveSummary());
  EXPECT_FALSE(m.LeaveSummary());
  EXPECT_EQ(m.Page(), TPanelPage::Summary);

  // The word card: an even first page with nothing to answer.
  m.Ask(q, false, kKindNormal, 20, 5);
  // ShowWordCard replaces the question's word id with the card's, 7, and closes know, don't know
  // and Next.
  m.ShowWordCard(7);
  EXPECT_EQ(m.Step(), TQuestionStep::WordCard);
  EXPECT_EQ(m.Question().WordId, 7) << "the card's word, not the question asked before";
  EXPECT_EQ(m.Page(), TPanelPage::First);
  EXPECT_TRUE(m.IsEven());
  EXPECT_FALSE(m.Know());
  EXPECT_FALSE(m.DontKnow());
  EXPECT_FALSE(m.NextShown());
}

TEST(QuestionPanelModel, VerdictsTheirEventsAndTheReport) {
  struct Case {
    const char* name;
    bool exam;
    int chosen;
    bool timeOut;
    TVerdict verdict;
    TSubTestEvent event;
    int reported;
  };
  // The right answer is the third (index 2).
  const Case cases[] = {
      {"practice right", false, 2, false, TVerdict::Right, TSubTestEvent::Right, 3},
      {"practice wrong", false, 0, false, TVerdict::Wrong, TSubTestEvent::Wrong, 1},
      {"practice checked without an answer", false, -1, false, TVerdict::Wrong,
       TSubTestEvent::Wrong, -1},
      {"exam time-out without an answer", true, -1, true, TVerdict::TimeIsOver,
       TSubTestEvent::Wrong, -1},
      {"exam time-out checks the right one chosen", true, 2, true, TVerdict::Right,
       TSubTestEvent::Right, 3},
      {"exam time-out checks a wrong one chosen", true, 3, true, TVerdict::Wrong,
       TSubTestEvent::Wrong, 4},
  };
  TManualTickClock clock;
  const TTestQuestion q{100,          101, 102, 103, 102, kStatusCountedOnly3, kStatusPartlyKnown,
                        kStatusKnown, 0};
  // Each case gets a fresh model; the clock is set to 1000 before the answers show and advanced
  // 2500 before the check, and the report gives those 2500 ms as 2 seconds.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TQuestionPanelModel m(clock);
    m.Ask(q, c.exam, kKindNormal, 5, 1);
    if (!c.exam) {
      ASSERT_TRUE(m.Know());
    }
    EXPECT_EQ(m.ChosenIndex(), -1);
    clock.Set(1000);
    // For a practice the answers can be chosen only after Know; an exam is at Choosing from Ask.
    m.AnswersShown({"a", "b", "c", "d"}, {}, 0, 0);
    if (c.chosen >= 0) {
      ASSERT_TRUE(m.Choose(c.chosen));
    }
    clock.Advance(2500);
    ASSERT_TRUE(m.Check(c.timeOut));
    EXPECT_EQ(m.Step(), TQuestionStep::Verdict);
    EXPECT_EQ(m.Verdict(), c.verdict);
    EXPECT_EQ(m.VerdictEvent(), c.event);
    // The report stores the chosen index plus one, or -1 with no choice: index 2 reports 3, index
    // 0 reports 1, index 3 reports 4.
    EXPECT_EQ(m.Report().GetInteger(report::kChosen), c.reported);
    EXPECT_EQ(m.Report().GetInteger(report::kSeconds), 2);
    EXPECT_FALSE(m.Countdown().Running());
    // The verdict stands: the answers are closed and a second check changes nothing.
    EXPECT_FALSE(m.AnswersOpen());
    // Any other index is refused after the verdict, and the chosen index stays as checked.
    EXPECT_FALSE(m.Choose((c.chosen + 1) % 4));
    EXPECT_EQ(m.ChosenIndex(), c.chosen);
    EXPECT_FALSE(m.Check(true));
    EXPECT_EQ(m.Verdict(), c.verdict);
    // A practice goes on by its link with the verdict's event; an exam sends it at once.
    EXPECT_EQ(m.NextShown(), !c.exam);
    // A practice returns its verdict's event once from GoOn; an exam returns nullopt because it
    // shows no Next link.
    EXPECT_EQ(m.GoOn(), c.exam ? std::nullopt : std::optional<TSubTestEvent>(c.event));
    // The next question starts clean.
    m.Ask(q, c.exam, kKindNormal, 5, 2);
    // Ask clears the choice and verdict of the previous question and reopens the answers.
    EXPECT_EQ(m.ChosenIndex(), -1);
    EXPECT_EQ(m.Verdict(), TVerdict::None);
    EXPECT_TRUE(m.AnswersOpen());
  }
}

// An answer is chosen only at Choosing: in every other step Choose answers false and changes
// nothing.
TEST(QuestionPanelModel, ChooseAppliesOnlyWhileChoosing) {
  const TTestQuestion q{100,          101, 102, 103, 102, kStatusCountedOnly3, kStatusPartlyKnown,
                        kStatusKnown, 0};
  // A practice question answered with the second answer and checked.
  const auto checked = [&](TQuestionPanelModel& m) {
    m.Ask(q, false, kKindNormal, 20, 1);
    ASSERT_TRUE(m.Know());
    ASSERT_TRUE(m.Choose(1));
    ASSERT_TRUE(m.Check(false));
  };
  struct Case {
    const char* name;
    std::function<void(TQuestionPanelModel&)> reach;
    TQuestionStep step;
  };
  // Each case reaches a step other than Choosing through the public calls only; verdict, summary,
  // summary left and word card start from a checked practice.
  const Case cases[] = {
      {"asking", [&](TQuestionPanelModel& m) { m.Ask(q, false, kKindNormal, 20, 1); },
       TQuestionStep::Asking},
      {"definition",
       [&](TQuestionPanelModel& m) {
         m.Ask(q, false, kKindNormal, 20, 1);
         ASSERT_TRUE(m.DontKnow());
       },
       TQuestionStep::Definition},
      {"verdict", checked, TQuestionStep::Verdict},
      {"summary",
       [&](TQuestionPanelModel& m) {
         checked(m);
         m.ShowSummary();
       },
       TQuestionStep::Summary},
      {"summary left",
       [&](TQuestionPanelModel& m) {
         checked(m);
         m.ShowSummary();
         ASSERT_TRUE(m.LeaveSummary());
       },
       TQuestionStep::SummaryLeft},
      {"word card",
       [&](TQuestionPanelModel& m) {
         checked(m);
         m.ShowWordCard(7);
       },
       TQuestionStep::WordCard},
  };
  TManualTickClock clock;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TQuestionPanelModel m(clock);
    c.reach(m);
    ASSERT_EQ(m.Step(), c.step);
    // Whatever index the step holds must survive the four refused Choose calls.
    const int chosen = m.ChosenIndex();
    for (int index = 0; index < 4; ++index) EXPECT_FALSE(m.Choose(index)) << index;
    EXPECT_EQ(m.ChosenIndex(), chosen);
    EXPECT_EQ(m.Step(), c.step);
  }

  // At Choosing, a practice's after know and an exam's: any of the four answers, again and
  // again, but no index outside them.
  for (const bool exam : {false, true}) {
    SCOPED_TRACE(exam ? "exam" : "practice");
    TQuestionPanelModel m(clock);
    m.Ask(q, exam, kKindNormal, 20, 1);
    if (!exam) {
      ASSERT_TRUE(m.Know());
    }
    ASSERT_EQ(m.Step(), TQuestionStep::Choosing);
    // At Choosing a new choice replaces the last one; -1 and 4 are refused and keep the last, 2.
    for (const int index : {3, 0, 2}) {
      EXPECT_TRUE(m.Choose(index));
      EXPECT_EQ(m.ChosenIndex(), index);
    }
    EXPECT_FALSE(m.Choose(-1));
    EXPECT_FALSE(m.Choose(4));
    EXPECT_EQ(m.ChosenIndex(), 2);
    EXPECT_EQ(m.Step(), TQuestionStep::Choosing);
  }
}

// The report of one question as the panel fills it.
class ReportBuilderTest : public ::testing::Test {
 protected:
  // Words get ids 100 to 103 and two meanings each, alphaN and betaN, so a shown text can match a
  // meaning (beta0, alpha1, beta3) or none ("nothing").
  ReportBuilderTest() {
    for (int i = 0; i < 4; ++i) {
      words[i].Id = 100 + i;
      words[i].SetMeanings(QStringLiteral("alpha%1; beta%1").arg(i));
    }
  }
  TManualTickClock clock;
  TWord words[4];
  TTestQuestion q{100,          101, 102, 103, 102, kStatusCountedOnly3, kStatusPartlyKnown,
                  kStatusKnown, 0};

  void ShowAll(TAnswerReportBuilder& b, bool practice, TQuestionKind kind) {
    std::array<QString, 4> shown = {"beta0", "alpha1", "nothing", "beta3"};
    // The 55 and 40 reappear unchanged in slots 12 and 13 of the report.
    b.AnswersShown(q, kind, practice, shown, {&words[0], &words[1], &words[2], &words[3]}, 55, 40);
  }
};

TEST_F(ReportBuilderTest, RightWrongAndTimeOut) {
  struct Case {
    const char* name;
    bool practice;
    TQuestionKind kind;
    int chosen;
    int ms;
    int expectKind;
  };
  // Slot 10 is expected to be 100 for a normal practice and 1 for an upside-down exam.
  const Case cases[] = {
      {"right", true, kKindNormal, 3, 2500, 100},
      {"wrong", true, kKindNormal, 1, 999, 100},
      {"exam time-out", false, kKindUpsideDown, -1, 6000, 1},
  };
  for (const Case& c : cases) {
    TAnswerReportBuilder b(clock);
    b.Begin(4);
    clock.Set(1000);
    ShowAll(b, c.practice, c.kind);
    clock.Advance(c.ms);
    b.Checked(c.chosen);
    const TDataPacket& r = b.Report();
    ASSERT_EQ(r.IntegerCount(), 17) << c.name;
    // Slot 0 is the right id 102, slot 1 the chosen index as passed, slots 2 to 5 the four ids,
    // slot 14 whole seconds (2500 gives 2, 999 gives 0, 6000 gives 6) and slot 16 the position
    // from Begin(4).
    const qint32 expected[17] = {102, c.chosen,     100, 101, 102, 103,         1, 0, -1,
                                 1,   c.expectKind, 2,   55,  40,  c.ms / 1000, 0, 4};
    for (int i = 0; i < 17; ++i) EXPECT_EQ(r.GetInteger(i), expected[i]) << c.name << " slot " << i;
  }
}

TEST_F(ReportBuilderTest, DontKnowLeavesZerosButPosition) {
  TAnswerReportBuilder b(clock);
  // ShowAll runs before Begin to fill values that Begin must clear: after Begin(7) each of the 17
  // slots is 0 except the position, 7.
  ShowAll(b, true, kKindNormal);  // an earlier question's values
  b.Begin(7);
  for (int i = 0; i < 17; ++i)
    EXPECT_EQ(b.Report().GetInteger(i), i == report::kPosition ? 7 : 0) << i;
}

}  // namespace
}  // namespace zabko
