/*
 * Tests TTestRun on its own through FakeRunHost. The fake records every request the run makes of
 * its window and answers fetches from a queue of scripted batches. The fixture builds thirty words
 * with ids 1..30, with sound names derived from each id, and gives the run a lookup into them, so
 * a record naming any other id cannot be asked. StartAndShowFirst copies the window's start:
 * start, pop the first question, and begin its report at position 1. The fake's NextQuestion
 * advances the run and begins each following report in the same way. The host and the run point at
 * each other, so host.run is set in the fixture's constructor.
 */
#include "learn/views/test_run.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>

#include "core/word.h"
#include "learn/views/question_rules.h"
#include "net/answer_report.h"

namespace zabko {
namespace {

// Records what the run asks of the window; fetches answer from a script of batches.
class FakeRunHost : public ITestRunHost {
 public:
  struct Answer {
    qint32 wordId;
    AnswerKind kind;
    qint32 count;
    qint32 position;
  };
  struct Move {
    qint32 wordId;
    TWordStatus from, to;
  };

  std::deque<std::optional<std::vector<TTestQuestion>>> batches;  // none: a failed fetch
  std::vector<TTestSettings> fetched;
  std::vector<std::pair<int, int>> tooMany;
  TDataPacket report;
  std::vector<Answer> answers;
  std::vector<Move> moves;
  std::vector<std::pair<QString, int>> lists;
  std::vector<QByteArray> sounds;
  int nextCalls = 0, backCalls = 0, introCalls = 0;
  TTestRun* run = nullptr;

  // Every fetch is recorded. An empty queue and a scripted failure both return false; only the
  // failure is taken off the queue.
  bool FetchBatch(const TTestSettings& s, std::vector<TTestQuestion>& batch) override {
    fetched.push_back(s);
    if (batches.empty() || !batches.front()) {
      if (!batches.empty()) batches.pop_front();
      return false;
    }
    batch = *batches.front();
    batches.pop_front();
    return true;
  }
  void ShowTooManyQuestions(int asked, int offered) override {
    tooMany.emplace_back(asked, offered);
  }
  TDataPacket& CurrentReport() override { return report; }
  // Keeps the count and the position read from the report at the moment of each answer, so the
  // tests can see which slots were filled.
  void AddAnswer(qint32 wordId, AnswerKind kind, const TDataPacket& r) override {
    answers.push_back(
        {wordId, kind, r.GetInteger(report::kQuestionCount), r.GetInteger(report::kPosition)});
  }
  void MoveWord(TWord& word, TWordStatus from, TWordStatus to) override {
    moves.push_back({word.Id, from, to});
  }
  // The run advances before the report is cleared. NextNumber then points one past the question
  // now shown, and minus one gives its position.
  void NextQuestion() override {
    ++nextCalls;
    run->Advance();
    // The panel of the next question starts its report.
    ClearAnswerReport(report);
    report.SetInteger(report::kPosition, run->NextNumber() - 1);
  }
  void ShowWordList(const QString& title, const QList<TWord*>& words) override {
    lists.emplace_back(title, static_cast<int>(words.size()));
  }
  void PlaySound(const QByteArray& name) override { sounds.push_back(name); }
  void BackToOptions() override { ++backCalls; }
  void ShowIntro() override { ++introCalls; }
};

class TestRunTest : public ::testing::Test {
 protected:
  // The lookup returns null for ids not in words, which is how the run learns that a record cannot
  // be asked.
  TestRunTest() : run(host, [this](qint32 id) { return Find(id); }) {
    host.run = &run;
    for (int id = 1; id <= 30; ++id) {
      auto w = std::make_unique<TWord>();
      w->Id = id;
      w->Headword = QStringLiteral("w%1").arg(id);
      w->MainSound.Name = "s" + QByteArray::number(id) + ".mp3";
      w->ExampleSound1.Name = "e" + QByteArray::number(id);
      w->ExampleSound2.Name = "x" + QByteArray::number(id);
      words[id] = std::move(w);
    }
  }
  TWord* Find(qint32 id) {
    const auto it = words.find(id);
    return it == words.end() ? nullptr : it->second.get();
  }
  // Record i asks word firstId+i and offers that id as the first of four answers, with 30, 29 and
  // 28 as the others. A right answer moves the word to partly known and a wrong one to not known,
  // from a current status of known.
  static std::vector<TTestQuestion> Batch(int n, int firstId = 1) {
    std::vector<TTestQuestion> b;
    for (int i = 0; i < n; ++i) {
      const qint32 id = firstId + i;
      b.push_back({id, 30, 29, 28, id, /*right*/ kStatusPartlyKnown, /*wrong*/ kStatusNotKnown,
                   /*current*/ kStatusKnown, 0});
    }
    return b;
  }
  // Starts a test of Count and shows the first question as the window does.
  bool StartAndShowFirst(int count) {
    TTestSettings s;
    s.QuestionCount = count;
    if (!run.Start(s)) return false;
    // The report is cleared and set to position 1 after the pop, which matches what NextQuestion
    // does for each later question.
    run.PopQuestion();
    ClearAnswerReport(host.report);
    host.report.SetInteger(report::kPosition, 1);
    return true;
  }

  std::map<qint32, std::unique_ptr<TWord>> words;
  FakeRunHost host;
  TTestRun run;
};

TEST_F(TestRunTest, EventTable) {
  host.batches.push_back(Batch(3));
  ASSERT_TRUE(StartAndShowFirst(3));
  // With the first question shown, the next number is 2.
  EXPECT_EQ(run.NextNumber(), 2);
  EXPECT_TRUE(run.IsInProgress());

  run.HandleEvent(TSubTestEvent::PlayWord);
  run.HandleEvent(TSubTestEvent::PlayExample);
  run.HandleEvent(TSubTestEvent::PlayExplanation);
  // The word, example and explanation events play the main sound and the two example sounds of
  // word 1.
  EXPECT_EQ(host.sounds, (std::vector<QByteArray>{"s1.mp3", "e1", "x1"}));

  run.HandleEvent(TSubTestEvent::Right);
  run.HandleEvent(TSubTestEvent::Wrong);
  EXPECT_TRUE(run.IsInProgress()) << "the last question on screen still counts as running";
  run.HandleEvent(TSubTestEvent::NotKnown);
  EXPECT_FALSE(run.IsInProgress());
  EXPECT_EQ(run.CurrentWord(), nullptr);

  ASSERT_EQ(host.answers.size(), 3u);
  // A right answer is recorded with kind 2, a wrong or not-known answer with 0.
  const quint8 kinds[] = {2, 0, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(host.answers[i].wordId, i + 1);
    EXPECT_EQ(host.answers[i].kind, kinds[i]);
    EXPECT_EQ(host.answers[i].count, 3) << "slot 15 holds the count";
    EXPECT_EQ(host.answers[i].position, i + 1) << "slot 16 the position";
  }
  // Each answer also moves its word from the current status to the right or the wrong status, and
  // a not-known answer counts as wrong.
  ASSERT_EQ(host.moves.size(), 3u);
  EXPECT_EQ(host.moves[0].from, 2);
  EXPECT_EQ(host.moves[0].to, 1);  // StatusIfRight
  EXPECT_EQ(host.moves[1].to, 0);  // StatusIfWrong
  EXPECT_EQ(host.moves[2].to, 0);
  EXPECT_EQ(run.RightCount(), 1);
  EXPECT_EQ(run.WrongCount(), 1);
  EXPECT_EQ(run.NotKnownCount(), 1);

  // Once the last question is answered there is no current word, so play events are ignored.
  host.sounds.clear();
  run.HandleEvent(TSubTestEvent::PlayWord);
  EXPECT_TRUE(host.sounds.empty()) << "no word after the last question";

  // Each list event opens a list with its own title, holding the one word answered that way.
  run.HandleEvent(TSubTestEvent::ShowWrong);
  run.HandleEvent(TSubTestEvent::ShowRight);
  run.HandleEvent(TSubTestEvent::ShowNotKnown);
  EXPECT_EQ(host.lists, (std::vector<std::pair<QString, int>>{
                            {"WordsIWrong", 1}, {"WordsIKnew", 1}, {"WordsINotKnew", 1}}));
  run.HandleEvent(TSubTestEvent::BackToOptions);
  EXPECT_EQ(host.backCalls, 1);
  EXPECT_EQ(host.answers.size(), 3u) << "list and back events record nothing";
}

TEST_F(TestRunTest, ShortFirstBatchRefusesToStart) {
  struct Case {
    int count, offered;
  };
  // A first batch shorter than the count is refused, and the asked and offered counts are
  // reported: 4 for 5, and 7 for 10.
  for (const Case c : {Case{5, 4}, Case{10, 7}}) {
    host.batches.push_back(Batch(c.offered));
    EXPECT_FALSE(StartAndShowFirst(c.count));
    ASSERT_FALSE(host.tooMany.empty());
    EXPECT_EQ(host.tooMany.back(), std::make_pair(c.count, c.offered));
  }
  // A failed fetch starts nothing and reports no shortfall.
  host.batches.push_back(std::nullopt);
  const size_t before = host.tooMany.size();
  EXPECT_FALSE(StartAndShowFirst(5)) << "a failed fetch starts nothing";
  EXPECT_EQ(host.tooMany.size(), before);
  EXPECT_TRUE(run.Batch().empty());
}

TEST_F(TestRunTest, UnaskableRecordsAreDroppedBeforeCounting) {
  // Records with an unknown word or an unknown answer are dropped before the shortfall check, so
  // five records offer 3.
  auto batch = Batch(5);
  batch[1].WordId = 999;   // unknown word
  batch[3].Answer1 = 777;  // unknown answer
  host.batches.push_back(batch);
  EXPECT_FALSE(StartAndShowFirst(5));
  EXPECT_EQ(host.tooMany.back(), std::make_pair(5, 3));
}

TEST_F(TestRunTest, FurtherSeriesFetchesOnlyWhenShort) {
  host.batches.push_back(Batch(7));
  ASSERT_TRUE(StartAndShowFirst(5));
  // A batch of 7 for a count of 5 leaves 2 after the series.
  for (int i = 0; i < 5; ++i) run.HandleEvent(TSubTestEvent::Right);
  EXPECT_FALSE(run.IsInProgress());
  EXPECT_EQ(run.Batch().size(), 2u);

  // Two left for a count of 5: a new batch.
  host.batches.push_back(Batch(6, 10));
  // A new series fetches again, resets the counters and known words, and shows the first new word,
  // id 10.
  run.HandleEvent(TSubTestEvent::AnotherSeries);
  EXPECT_EQ(host.fetched.size(), 2u);
  EXPECT_EQ(run.RightCount(), 0);
  EXPECT_TRUE(run.KnownWords().isEmpty());
  EXPECT_EQ(run.CurrentWord()->Id, 10);
  EXPECT_EQ(run.NextNumber(), 2);

  // The new batch of 6 now has 1 left, and the fetch offers 3 for 5, so the run returns to the
  // intro instead of starting.
  for (int i = 0; i < 5; ++i) run.HandleEvent(TSubTestEvent::Wrong);
  // One left again, and the server now offers too few: the options page, no question.
  host.batches.push_back(Batch(3, 20));
  const int answers = static_cast<int>(host.answers.size());
  run.HandleEvent(TSubTestEvent::AnotherSeries);
  EXPECT_EQ(host.tooMany.back(), std::make_pair(5, 3));
  EXPECT_EQ(host.introCalls, 1);
  EXPECT_FALSE(run.IsInProgress());
  // With no question in progress, an answer event records nothing.
  run.HandleEvent(TSubTestEvent::Right);
  EXPECT_EQ(static_cast<int>(host.answers.size()), answers) << "nothing asked past the batch";

  // A failed fetch in a further series shows the options page too.
  host.batches.push_back(std::nullopt);
  run.HandleEvent(TSubTestEvent::AnotherSeries);
  EXPECT_EQ(host.introCalls, 2);
  EXPECT_FALSE(run.IsInProgress());
}

TEST_F(TestRunTest, FullBatchLeftStartsWithoutFetching) {
  // Ten for five leaves a full series of five, so the next series starts from word 6 with no
  // second fetch.
  host.batches.push_back(Batch(10));
  ASSERT_TRUE(StartAndShowFirst(5));
  for (int i = 0; i < 5; ++i) run.HandleEvent(TSubTestEvent::Right);
  run.HandleEvent(TSubTestEvent::AnotherSeries);
  EXPECT_EQ(host.fetched.size(), 1u);
  EXPECT_EQ(run.CurrentWord()->Id, 6);
}

}  // namespace
}  // namespace zabko
