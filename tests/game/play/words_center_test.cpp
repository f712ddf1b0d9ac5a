/*
 * Tests the word centre, which fetches batches of questions for a word range from the game server,
 * looks words up in the Hebrew and English databases, keeps answer rows and uploads or drops them.
 * Each test makes a centre with MakeCenter and drives it through SetRange, NextQuestion,
 * RecordAnswer and Flush. It then checks the centre's queue and answer table against the requests
 * the in-process server logged and the jobs the fake progress runner recorded. The suite runs once
 * for each value of the boolean channel parameter.
 */
#include "game/play/words_center.h"

#include <gtest/gtest.h>

#include <set>

#include "core/word.h"
#include "tests/common/test_util.h"
#include "tests/game/game_server_fixture.h"

namespace zabko {
namespace {

using dev::TFaultKind;
using test::GameServerTest;

class WordsCenterTest : public GameServerTest {
 protected:
  // The number of batches fetched so far: one logged Game.GetQuestions request per batch.
  int QuestionRequests() const {
    return static_cast<int>(server_->LogOf("Game.GetQuestions").size());
  }

  // Every id of the question names a word of the databases.
  bool Known(const TTestQuestion& q) const {
    // The asked word and its four choices must all resolve; a single unknown id makes the question
    // unusable.
    for (qint32 id : {q.WordId, q.Answer1, q.Answer2, q.Answer3, q.Answer4})
      if (!center_->FindWord(id)) return false;
    return true;
  }

  // Answers alternate right and wrong, starting with right, and the choice cycles 1 to 4: n = 3
  // records right/1, wrong/2, right/3.
  void Answer(int n) {
    for (int i = 0; i < n; ++i) {
      const TTestQuestion q = center_->NextQuestion();
      center_->RecordAnswer(q.WordId, i % 2 ? kAnswerWrong : kAnswerRight, 1 + i % 4, q);
    }
  }
};

TEST_P(WordsCenterTest, BatchesOfQuestionsForTheRange) {
  TWordsCenter& center = MakeCenter();
  // The third argument switches uploading off; the fourth being true makes this an English range,
  // as the Hebrew call below shows.
  center.SetRange(0, 25, false, true);
  // Only the loading job runs, because no answers were held to upload first.
  ASSERT_EQ(runner_.runs.size(), 1u) << "no answers held: no upload before the batch";
  // The loading job announces two steps but steps only once; the runner fills the rest.
  EXPECT_EQ(runner_.runs[0].steps, 2);
  EXPECT_EQ(runner_.runs[0].caption, "WordCenter.LoadingQuestions");
  EXPECT_EQ(runner_.runs[0].stepped, 1);
  const dev::TLoggedRequest request = server_->LogOf("Game.GetQuestions").at(0);
  EXPECT_FALSE(request.session) << "not authenticated: the plain envelope";
  TDataPacket expected;
  // The range ends go as two bytes, then the language code and 200 as integers, compared byte for
  // byte with what was sent.
  expected.AddByte(0), expected.AddByte(25), expected.AddInteger(kEnglishCode),
      expected.AddInteger(200);
  EXPECT_EQ(request.arguments->SaveToBytes(), expected.SaveToBytes());

  // All eight English words of the range come in one batch, each once.
  ASSERT_EQ(center.Queue().size(), 8u) << "every English word once";
  std::set<qint32> asked;
  // Taking exactly the batch size uses it up without fetching; the set proves no word repeats.
  for (int i = 0; i < 8; ++i) {
    const TTestQuestion q = center.NextQuestion();
    EXPECT_TRUE(Known(q));
    asked.insert(q.WordId);
  }
  EXPECT_EQ(asked.size(), 8u);
  EXPECT_EQ(QuestionRequests(), 1);
  // A ninth call finds the batch used up and fetches a second one.
  center.NextQuestion();
  EXPECT_EQ(QuestionRequests(), 2) << "a used-up batch brings a new one";
  // The new batch is read from its start, so one of its questions is now taken.
  EXPECT_EQ(center.NextIndex(), 1);

  // The Hebrew range asks with the Hebrew code.
  center.SetRange(1, 2, false, false);
  // The range ends are bytes, so integer 0 of the arguments is the language code.
  EXPECT_EQ(server_->LogOf("Game.GetQuestions").back().arguments->GetInteger(0), kHebrewCode);
  ASSERT_EQ(center.Queue().size(), 2u);
  // Only words 10002 and 10003 lie in the Hebrew range 1 to 2.
  for (const TTestQuestion& q : center.Queue()) EXPECT_TRUE(q.WordId == 10002 || q.WordId == 10003);
}

TEST_P(WordsCenterTest, AnEmptyOrUnusableBatchFails) {
  TWordsCenter& center = MakeCenter();
  // A word the server asks about that the databases here do not hold.
  server_->WithState([](dev::TDevProtocol& p) {
    p.Words().Add(kEnglishCode, {29999, 25, -1, -1});
  });
  struct Case {
    const char* what;
    int first, last;
    bool fault;
  };
  // All three cases must throw the same message and leave the queue empty.
  const Case cases[] = {
      {"no words in the range", 8, 24, false},
      {"only an unknown word", 25, 25, false},
      {"the request fails", 0, 25, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing first keeps one case's fault from reaching the next.
    server_->ClearFaults();
    if (c.fault) Fault("Game.GetQuestions", TFaultKind::Http500);
    EXPECT_EQ(test::MessageOf([&] { center.SetRange(c.first, c.last, false, true); }),
              "Failed to get questions from server");
    // A failed SetRange leaves an empty queue rather than the previous batch.
    EXPECT_TRUE(center.Queue().empty());
  }
  // The unknown word as an answer leaves its questions out, the others stay.
  server_->ClearFaults();
  // The full English range now also holds the unknown word, so some of its questions are unusable.
  center.SetRange(0, 25, false, true);
  // The bound is at most 8, not exactly 8: questions that use the unknown word are dropped, and
  // the rest stay.
  EXPECT_LE(center.Queue().size(), 8u);
  EXPECT_FALSE(center.Queue().empty());
  for (const TTestQuestion& q : center.Queue()) EXPECT_TRUE(Known(q));
}

TEST_P(WordsCenterTest, FindsWordsInEitherList) {
  TWordsCenter& center = MakeCenter();
  const struct {
    qint32 id;
    const char* text;
  } cases[] = {{10001, "אבא"},   {10004, "דג"}, {20003, "cat"}, {20008, "hat"},
               {20009, nullptr}, {0, nullptr},  {-1, nullptr}};
  for (const auto& c : cases) {
    const TWord* word = center.FindWord(c.id);
    if (!c.text) {
      EXPECT_EQ(word, nullptr) << c.id;
    } else {
      ASSERT_NE(word, nullptr) << c.id;
      EXPECT_EQ(word->Text, QString(c.text));
    }
  }
  // A missing first database file makes the constructor throw, naming that file's path.
  EXPECT_EQ(test::MessageOf([&] { TWordsCenter(dir_.filePath("none.dat"), EnglishPath()); }),
            "Failed to load file " + dir_.filePath("none.dat"));
}

TEST_P(WordsCenterTest, AnswerRowsCarryTheGameKind) {
  TWordsCenter& center = MakeCenter();
  center.SetRange(0, 25, false, true);
  // Word 20005 is asked, with choices 20002, 20007, 20003 and 20002, and a status for each of the
  // first three.
  TTestQuestion q{
      20005, 20002, 20007, 20003, 20002, kStatusKnown, kStatusNotKnown, kStatusPartlyKnown, 0};
  center.RecordAnswer(20002, kAnswerRight, 2, q);
  // Two rows for the same word, with different kinds and choices, so the table keeps both.
  center.RecordAnswer(20002, kAnswerWrong, 4, q);
  const TDataPacket& data = center.Answers().Data();  // columns: codes, ids, kinds, rows
  ASSERT_EQ(center.Answers().Count(), 2);
  // Packet 3 holds the rows; row 1 is the second answer, wrong with choice 4.
  const TDataPacket& row = *data.GetPacket(3)->GetPacket(1);
  ASSERT_EQ(row.IntegerCount(), 17);
  // Slot 0 is the answered word and slot 1 the choice. Slots 2 to 5 are the question's word and
  // its first three choices, and unset slots hold -1.
  const qint32 expected[17] = {20002, 4,   20005, 20002, 20007, 20003, -1, -1, -1,
                               -1,    203, 1,     -1,    -1,    -1,    -1, -1};
  for (int i = 0; i < 17; ++i) EXPECT_EQ(row.GetInteger(i), expected[i]) << "slot " << i;
  // Each column packet has one entry per row, so index 1 is the second answer's language code.
  EXPECT_EQ(data.GetPacket(0)->GetInteger(1), kEnglishCode) << "language code";
  EXPECT_EQ(data.GetPacket(1)->GetInteger(1), 20002) << "word id";
  EXPECT_EQ(data.GetPacket(2)->GetInteger(0), kAnswerRight);
  EXPECT_EQ(data.GetPacket(2)->GetInteger(1), kAnswerWrong);

  center.SetRange(0, 3, false, false);
  center.RecordAnswer(10001, kAnswerRight, 1, q);
  // Row 0 now being Hebrew shows that the two English rows did not outlive the new range.
  EXPECT_EQ(center.Answers().Data().GetPacket(0)->GetInteger(0), kHebrewCode) << "Hebrew";
}

// Answers go up only in an authenticated game with updates wanted; otherwise each flush drops them.
TEST_P(WordsCenterTest, FlushUploadsOrDrops) {
  const struct {
    bool authenticated, update, uploads;
  } cases[] = {
      {true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "authenticated " << c.authenticated << ", update " << c.update);
    // Each case starts with no session, so only the authenticated cases log on.
    client_->SessionId = -1;
    if (c.authenticated) LogOn();
    // The flag is set directly, so an unauthenticated case has no session even after an earlier
    // case logged on.
    client_->Authenticated = c.authenticated;
    TWordsCenter& center = MakeCenter();
    center.SetRange(0, 25, c.update, true);
    Answer(3);
    // Clearing the runs and the log leaves only what this Flush does.
    runner_.runs.clear();
    server_->ClearLog();
    center.Flush();
    EXPECT_EQ(center.Answers().Count(), 0);
    EXPECT_EQ(server_->LogOf("UpdateWords").size(), c.uploads ? 1u : 0u);
    ASSERT_EQ(runner_.runs.size(), c.uploads ? 1u : 0u);
    if (c.uploads) {
      // The upload job announces four steps.
      EXPECT_EQ(runner_.runs[0].steps, 4);
      EXPECT_EQ(runner_.runs[0].caption, "WordCenter.UpdatingServer");
      // The upload carries three packets.
      EXPECT_EQ(server_->LogOf("UpdateWords")[0].arguments->PacketCount(), 3);
    }
    // A second Flush finds nothing held and starts no job, whether the first one uploaded or
    // dropped.
    center.Flush();
    EXPECT_EQ(runner_.runs.size(), c.uploads ? 1u : 0u) << "nothing held: no job";
  }
}

TEST_P(WordsCenterTest, AUsedUpBatchUploadsBeforeTheNextOne) {
  LogOn();
  TWordsCenter& center = MakeCenter();
  center.SetRange(0, 25, true, true);
  // Eight answers use up the whole batch, yet nothing is uploaded until another question is asked.
  Answer(8);
  EXPECT_TRUE(server_->LogOf("UpdateWords").empty());
  server_->ClearLog();
  // The ninth question first uploads the held answers, then fetches the next batch, in that order.
  center.NextQuestion();
  const auto methods = Methods();
  ASSERT_EQ(methods.size(), 2u);
  EXPECT_EQ(methods[0], "UpdateWords");
  EXPECT_EQ(methods[1], "Game.GetQuestions");
  // After LogOn the fetch goes in the session envelope, not the plain one.
  EXPECT_TRUE(server_->LogOf("Game.GetQuestions")[0].session)
      << "authenticated: the session envelope";
  EXPECT_EQ(center.Answers().Count(), 0);
}

TEST_P(WordsCenterTest, UploadLogsOnAgainAfterNotLogged) {
  LogOn();
  TWordsCenter& center = MakeCenter();
  center.SetRange(0, 25, true, true);
  Answer(2);
  // The call's own three re-logons meet "Not Logged" again; the main window's log-on follows.
  Fault("UpdateWords", TFaultKind::NotLogged, 3);
  center.Flush();
  EXPECT_EQ(logOns_, 1);
  EXPECT_EQ(center.Answers().Count(), 0);
  // The upload job stepped twice on its way through.
  EXPECT_EQ(runner_.runs.back().stepped, 2);

  // A server that never takes them: two re-logons, then the answers stay for the next flush.
  Answer(2);
  logOns_ = 0;
  // Without a count the fault hits every call, so the answers are never taken.
  Fault("UpdateWords", TFaultKind::Http500);
  server_->ClearLog();
  center.Flush();
  // Two re-logons, each followed by one more try, give the three tries counted below.
  EXPECT_EQ(logOns_, 2);
  EXPECT_EQ(center.Answers().Count(), 2);
  EXPECT_EQ(server_->LogOf("UpdateWords").size(), 3u) << "a first try and one after each re-logon";
  server_->ClearFaults();
  // With the fault gone, the held answers go up on the next Flush.
  center.Flush();
  EXPECT_EQ(center.Answers().Count(), 0);
}

// One instantiation per boolean channel value, named by ChannelName.
INSTANTIATE_TEST_SUITE_P(Channels, WordsCenterTest, ::testing::Bool(), test::ChannelName);

}  // namespace
}  // namespace zabko
