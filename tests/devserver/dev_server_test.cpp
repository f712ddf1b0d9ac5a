/*
 * Drives a development server that speaks the client's packet protocol. Most tests hand
 * hex-encoded request packets straight to HandlePost and read the reply packet between its
 * <PACKET> tags; the last ones go over real HTTP on loopback. The fixture builds a server on an
 * in-memory database with a clock read from now_, added words and one user, so tests move time by
 * changing now_ and inspect stored state through WithState. Begin builds each request envelope,
 * and LogOn, Answer and Payload wrap the common exchanges. Faults set per virtual server and
 * method turn replies into errors, held requests, dripped bodies or spoiled hashes.
 */
#include "devserver/dev_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <chrono>
#include <map>
#include <thread>

#include "core/data_packet.h"
#include "core/language_code.h"
#include "platform/exception.h"
#include "tests/common/test_util.h"

namespace zabko::dev {
namespace {

// Reply of a request packet posted to a server through its request handler.
std::unique_ptr<TDataPacket> ParseBody(const QByteArray& body) {
  // Skips the 8 characters of "<PACKET>"; the hex up to "</PACKET>" is the reply packet.
  const qsizetype a = body.indexOf("<PACKET>") + 8;
  auto reply = std::make_unique<TDataPacket>();
  reply->LoadFromHexString(body.mid(a, body.indexOf("</PACKET>") - a));
  return reply;
}

std::unique_ptr<TDataPacket> Exchange(TDevServer& server, const QByteArray& name,
                                      const TDataPacket& request) {
  // Calls the handler directly, without HTTP. Replies reporting failures such as "Not Logged"
  // still come with status 200.
  const THttpReply http = server.HandlePost(name, request.SaveToHexString());
  EXPECT_EQ(http.status, 200);
  return ParseBody(http.body);
}

// A plain request, or a session request when sessionId is not -1; returns its argument packet.
TDataPacket* Begin(TDataPacket& request, const QByteArray& method, qint32 sessionId = -1,
                   const QByteArray& user = "") {
  // Strings[0] is the method and Booleans[0] whether a session is given. Packets[0] holds the
  // arguments, which in a session envelope are nested under the session id and user.
  request.AddString(method);
  request.AddBoolean(sessionId != -1);
  TDataPacket* inner = request.AddNewPacket();
  if (sessionId == -1) return inner;
  inner->AddInteger(sessionId);
  inner->AddString(user);
  return inner->AddNewPacket();
}

class DevServerFixture : public ::testing::Test {
 protected:
  void SetUp() override { Make(":memory:"); }

  void Make(const QString& database) {
    TDevServerOptions options;
    options.database = database;
    // Tests move the server's time by changing now_.
    options.clock = [this] { return now_; };
    options.maxHoldMs = 5000;
    server_ = std::make_unique<TDevServer>(options);
    server_->WithState([](TDevProtocol& p) { p.Words().AddSynthetic(2); });
    // The user's key is what the store is queried by in later checks.
    key_ = server_->AddUser("eli", "pw");
    server_->Start();
  }

  qint32 LogOn() {
    TDataPacket request;
    TDataPacket* args = Begin(request, "LogOn");
    // User, password, then -1 and true; the comma operator only chains the adds.
    args->AddString("eli"), args->AddString("pw"), args->AddInteger(-1), args->AddBoolean(true);
    const auto reply = Exchange(*server_, "member0", request);
    EXPECT_EQ(reply->GetString(0), "Success");
    // The session id is Integers[0] of the reply's first packet.
    return reply->GetPacket(0)->GetInteger(0);
  }

  // Sends one answer and returns the reply payload's bytes.
  TByteArray Answer(qint32 session, int lang, qint32 id, bool mark, bool positive,
                    qint32 position) {
    TDataPacket request;
    // One answer packet: language, word id, a mark-known flag, a right-or-wrong flag and a report
    // packet holding the position.
    TDataPacket* a = Begin(request, "UpdateWords", session, "eli")->AddNewPacket();
    a->AddInteger(lang), a->AddInteger(id), a->AddBoolean(mark), a->AddBoolean(positive);
    a->AddNewPacket()->AddInteger(position);
    const auto reply = Exchange(*server_, "member0", request);
    EXPECT_EQ(reply->GetString(0), "Success");
    const TDataPacket* payload = reply->GetPacket(0);
    // The payload's raw bytes: empty for an ordinary answer, {0} for one that marks the word
    // known.
    return payload->GetBytes(0, payload->ByteCount());
  }

  std::unique_ptr<TDataPacket> Payload(const QByteArray& method, qint32 session) {
    TDataPacket request;
    Begin(request, method, session, "eli");
    auto reply = Exchange(*server_, "member0", request);
    EXPECT_EQ(reply->GetString(0), "Success") << method.constData();
    auto payload = std::make_unique<TDataPacket>();
    // Assign copies the payload into a packet that outlives the reply.
    payload->Assign(*reply->GetPacket(0));
    return payload;
  }

  // A fixed start in milliseconds, moved forward by the tests.
  qint64 now_ = 1'800'000'000'000;
  std::unique_ptr<TDevServer> server_;
  QByteArray key_;
};

TEST_F(DevServerFixture, MalformedRequestsGetAFailureReply) {
  struct Case {
    const char* name;
    QByteArray body;
    QByteArray status;
    qint32 number;
  } cases[] = {
      {"not hex", "hello", "Bad request", 1},
      {"no envelope", TDataPacket().SaveToHexString(), "Bad request", 1},
  };
  for (const Case& c : cases) {
    // Text that is not hex and a packet without an envelope both get "Bad request" with code 1.
    const auto reply = ParseBody(server_->HandlePost("default", c.body).body);
    EXPECT_EQ(reply->GetString(0), c.status) << c.name;
    EXPECT_EQ(reply->GetInteger(0), c.number) << c.name;
  }
  TDataPacket unknown;
  Begin(unknown, "NoSuchMethod");
  // An unknown method gets code 2.
  EXPECT_EQ(Exchange(*server_, "default", unknown)->GetInteger(0), 2);
  TDataPacket shortArgs;
  // LogOn with only a user name fails with a status that starts with "Bad request".
  Begin(shortArgs, "LogOn")->AddString("eli");
  const auto reply = Exchange(*server_, "default", shortArgs);
  EXPECT_TRUE(reply->GetString(0).startsWith("Bad request")) << reply->GetString(0).constData();
  TDataPacket wrongSession;
  Begin(wrongSession, "GetWordsStatus", 12345, "eli");
  // A session id that was never issued gets "Not Logged".
  EXPECT_EQ(Exchange(*server_, "member0", wrongSession)->GetString(0), "Not Logged");
}

// A fault with skip lets matching requests through first, then hits its times.
TEST_F(DevServerFixture, FaultStartsAfterTheSkippedRequests) {
  TFault fault;
  fault.kind = TFaultKind::Http500;
  fault.skip = 2;
  fault.times = 1;
  server_->SetFault("member0", "CheckVersion", fault);
  std::vector<int> statuses;
  for (int i = 0; i < 4; ++i) {
    TDataPacket request;
    Begin(request, "CheckVersion")->AddBoolean(true);
    statuses.push_back(server_->HandlePost("member0", request.SaveToHexString()).status);
  }
  // On skip 2 the first two requests pass, the third gets 500, and times 1 ends the fault after
  // it.
  EXPECT_EQ(statuses, (std::vector<int>{200, 200, 500, 200}));
}

TEST_F(DevServerFixture, SessionsBelongToTheirServerAndUser) {
  const qint32 session = LogOn();
  TDataPacket elsewhere, otherUser;
  Begin(elsewhere, "GetWordsStatus", session, "eli");
  // The session was made on member0 for this user, so member1 and another user name both find no
  // session.
  EXPECT_EQ(Exchange(*server_, "member1", elsewhere)->GetString(0), "Not Logged");
  Begin(otherUser, "GetWordsStatus", session, "mallory");
  EXPECT_EQ(Exchange(*server_, "member0", otherUser)->GetString(0), "Not Logged");
}

TEST_F(DevServerFixture, StatusesAndCountsMoveWithAnswers) {
  const qint32 session = LogOn();
  EXPECT_TRUE(Answer(session, kHebrewCode, 10001, false, true, 1).empty());
  // 10001 answered right twice reaches status 2, 10002 once reaches status 1, and 10003 is marked
  // known.
  Answer(session, kHebrewCode, 10001, false, true, 2);
  Answer(session, kHebrewCode, 10002, false, true, 3);
  EXPECT_EQ(Answer(session, kHebrewCode, 10003, true, true, 0), TByteArray{0});  // marked known
  const auto status = Payload("GetWordsStatus", session);
  // Packets[0] lists the known words; Packets[1] holds three counts per letter, one per status.
  ASSERT_EQ(status->PacketCount(), 5);
  EXPECT_EQ(status->GetPacket(0)->IntegerCount(), 1);
  EXPECT_EQ(status->GetPacket(0)->GetInteger(0), 10003);
  // Counts sit at 3 × letter + status: letter 0 has one word in status 1 and one in status 2,
  // giving {0, 1, 1}.
  const TDataPacket& counts = *status->GetPacket(1);
  // Letter 0 holds 10001 (status 2) and 10002 (status 1); letter 1 holds 10003 (known, not
  // counted) and 10004 (status 0).
  EXPECT_EQ((std::vector<qint32>{counts.GetInteger(0), counts.GetInteger(1), counts.GetInteger(2)}),
            (std::vector<qint32>{0, 1, 1}));
  EXPECT_EQ((std::vector<qint32>{counts.GetInteger(3), counts.GetInteger(4), counts.GetInteger(5)}),
            (std::vector<qint32>{1, 0, 0}));
  server_->WithState([&](TDevProtocol& p) {
    EXPECT_EQ(p.Store().DataCount("member0", key_), 4) << "one per request that changed data";
  });
}

// The asked word ids of a question request.
std::vector<qint32> AskedIds(const TDataPacket& reply) {
  std::vector<qint32> ids;
  const TDataPacket* payload = reply.GetPacket(0);
  for (int i = 0; i < payload->PacketCount(); ++i)
    ids.push_back(payload->GetPacket(i)->GetInteger(4));
  return ids;
}

TEST_F(DevServerFixture, QuestionsNeverAskAWordMarkedKnown) {
  const qint32 session = LogOn();
  Answer(session, kHebrewCode, 10003, true, true, 0);
  TDataPacket practice;
  // Bytes 0 and 1, the language, two -2 values, a count of 10 and true; the game form leaves out
  // the two -2 values.
  TDataPacket* args = Begin(practice, "GetQuestions", session, "eli");
  args->AddByte(0), args->AddByte(1), args->AddInteger(kHebrewCode), args->AddInteger(-2),
      args->AddInteger(-2);
  args->AddInteger(10), args->AddBoolean(true);
  // 10003 is marked known, so both practice and game leave it out of the four Hebrew words.
  EXPECT_EQ(AskedIds(*Exchange(*server_, "member0", practice)),
            (std::vector<qint32>{10001, 10002, 10004}));

  TDataPacket game;
  args = Begin(game, "Game.GetQuestions", session, "eli");
  args->AddByte(0), args->AddByte(1), args->AddInteger(kHebrewCode), args->AddInteger(10),
      args->AddBoolean(true);
  EXPECT_EQ(AskedIds(*Exchange(*server_, "member0", game)),
            (std::vector<qint32>{10001, 10002, 10004}));

  // In a session envelope the session must be live; without one the game is served as a guest.
  TDataPacket stale;
  args = Begin(stale, "Game.GetQuestions", 4242, "eli");
  args->AddByte(0), args->AddByte(1), args->AddInteger(kHebrewCode), args->AddInteger(10),
      args->AddBoolean(true);
  // A session id in the envelope that is not live fails even for the game.
  EXPECT_EQ(Exchange(*server_, "member0", stale)->GetString(0), "Not Logged");
  TDataPacket guest;
  args = Begin(guest, "Game.GetQuestions");
  args->AddByte(0), args->AddByte(1), args->AddInteger(kHebrewCode), args->AddInteger(10),
      args->AddBoolean(true);
  // As a guest no marks apply, so all four words are asked, 10003 too.
  EXPECT_EQ(AskedIds(*Exchange(*server_, "member0", guest)).size(), 4u);
}

// "UpdateWords" carries no answer id: a batch sent again after a lost reply (the client logs on
// again and retries; the next start uploads the queue it saved) looks like a new batch with the
// same answers. Don't-know answers report zeros but for the count and position, so a learner who
// passes the same first words in two practices sends equal batches too. One step of a case: a
// log-on, a question fetch or a batch of don't-know answers, in one of the case's sessions.
struct TBatchStep {
  enum Kind { LogOn, Questions, Send } kind;
  int session;
  std::vector<qint32> ids;  // Send: the words answered, in batch order
};

struct TBatchCase {
  const char* name;
  std::vector<TBatchStep> steps;
  std::vector<qint64> counted;  // answers counted after each Send
};

// Lets gtest print each case by its name.
void PrintTo(const TBatchCase& c, std::ostream* os) {
  *os << c.name;
}

class DevServerBatches : public DevServerFixture, public testing::WithParamInterface<TBatchCase> {};

TEST_P(DevServerBatches, AResentBatchCountsOnceAndEveryAnswerGivenCounts) {
  // Maps case-local session numbers to the ids LogOn returned.
  std::map<int, qint32> sessions;
  std::vector<qint64> counted;
  for (const TBatchStep& step : GetParam().steps) {
    TDataPacket request;
    switch (step.kind) {
      // A log-on sends its own request, so nothing is left to exchange in this step.
      case TBatchStep::LogOn: sessions[step.session] = LogOn(); continue;
      case TBatchStep::Questions: {
        TDataPacket* args = Begin(request, "GetQuestions", sessions.at(step.session), "eli");
        // Bytes 0 and 25, English, two -2 values, and up to 10 questions.
        args->AddByte(0), args->AddByte(25), args->AddInteger(kEnglishCode), args->AddInteger(-2),
            args->AddInteger(-2);
        args->AddInteger(10), args->AddBoolean(true);
        break;
      }
      case TBatchStep::Send: {
        TDataPacket* args = Begin(request, "UpdateWords", sessions.at(step.session), "eli");
        for (qint32 id : step.ids) {
          TDataPacket* a = args->AddNewPacket();
          a->AddInteger(kEnglishCode), a->AddInteger(id), a->AddBoolean(false),
              a->AddBoolean(false);
          TDataPacket* report = a->AddNewPacket();
          // Seventeen integers, zero except 5 at index 15 and 1 at index 16. They are the same for
          // every answer, so two batches with the same ids are equal.
          for (int i = 0; i < 17; ++i) report->AddInteger(i == 15 ? 5 : i == 16 ? 1 : 0);
        }
        break;
      }
    }
    EXPECT_EQ(Exchange(*server_, "member0", request)->GetString(0), "Success");
    if (step.kind != TBatchStep::Send) continue;
    // The "answers" counter after each batch, compared afterwards with the case's list.
    server_->WithState([&](TDevProtocol& p) { counted.push_back(p.Store().Counter("answers")); });
  }
  EXPECT_EQ(counted, GetParam().counted);
}

constexpr auto kLogOn = TBatchStep::LogOn;
constexpr auto kAsk = TBatchStep::Questions;
constexpr auto kSend = TBatchStep::Send;

// A batch equal to the previous one adds nothing unless questions were fetched in its own session
// since, so a resend leaves {2, 2}. A different batch counts all its answers, 2 to 4. A batch that
// extends the previous one counts only the added answer, 2 to 3.
INSTANTIATE_TEST_SUITE_P(Batches, DevServerBatches,
                         testing::Values(
                             // Re-sends: the server took the batch, the reply was lost.
                             TBatchCase{"RetryInTheSameSession",
                                        {{kLogOn, 0, {}},
                                         {kAsk, 0, {}},
                                         {kSend, 0, {20001, 20001}},
                                         {kSend, 0, {20001, 20001}}},
                                        {2, 2}},
                             TBatchCase{"RetryAfterLoggingOnAgain",
                                        {{kLogOn, 0, {}},
                                         {kAsk, 0, {}},
                                         {kSend, 0, {20001, 20002}},
                                         {kLogOn, 1, {}},
                                         {kSend, 1, {20001, 20002}}},
                                        {2, 2}},
                             TBatchCase{"RetryWithAnswersAddedSince",
                                        {{kLogOn, 0, {}},
                                         {kAsk, 0, {}},
                                         {kSend, 0, {20001, 20001}},
                                         {kLogOn, 1, {}},
                                         {kSend, 1, {20001, 20001, 20002}}},
                                        {2, 3}},
                             // Answers given: each one counts.
                             TBatchCase{"ANewBatchRepeatingAnEarlierAnswer",
                                        {{kLogOn, 0, {}},
                                         {kAsk, 0, {}},
                                         {kSend, 0, {20001, 20001}},
                                         {kSend, 0, {20001, 20003}}},
                                        {2, 4}},
                             TBatchCase{"TwoPracticesInOneSession",
                                        {{kLogOn, 0, {}},
                                         {kAsk, 0, {}},
                                         {kSend, 0, {20001, 20002}},
                                         {kAsk, 0, {}},
                                         {kSend, 0, {20001, 20002}}},
                                        {2, 4}},
                             TBatchCase{"TwoSessionsWithTheirOwnPractice",
                                        {{kLogOn, 0, {}},
                                         {kAsk, 0, {}},
                                         {kSend, 0, {20001, 20002}},
                                         {kLogOn, 1, {}},
                                         {kAsk, 1, {}},
                                         {kSend, 1, {20001, 20002}}},
                                        {2, 4}},
                             TBatchCase{"TwoMachinesPractisingAtOnce",
                                        {{kLogOn, 0, {}},
                                         {kLogOn, 1, {}},
                                         {kAsk, 0, {}},
                                         {kAsk, 1, {}},
                                         {kSend, 0, {20001, 20002}},
                                         {kSend, 1, {20001, 20002}}},
                                        {2, 4}}),
                         [](const testing::TestParamInfo<TBatchCase>& row) {
                           // Names the generated tests after the cases.
                           return std::string(row.param.name);
                         });

TEST_F(DevServerFixture, HotWordsAreTheRecentWrongAnswers) {
  const qint32 session = LogOn();
  // 20005, missed twice, and 20007, missed once, become hot; 20009 was answered right.
  Answer(session, kEnglishCode, 20005, false, false, 1);
  Answer(session, kEnglishCode, 20005, false, false, 2);
  Answer(session, kEnglishCode, 20007, false, false, 3);
  Answer(session, kEnglishCode, 20009, false, true, 4);
  auto hot = Payload("GetHotWordsData", session);
  ASSERT_EQ(hot->PacketCount(), 3);
  EXPECT_EQ(hot->GetPacket(0)->GetInteger(1), 4) << "answers received";
  EXPECT_EQ(hot->GetPacket(1)->IntegerCount(), 0) << "no Hebrew hot words";
  const TDataPacket& english = *hot->GetPacket(2);
  ASSERT_EQ(english.IntegerCount(), 2);
  // 20005 is listed once although it was missed twice.
  EXPECT_EQ(english.GetInteger(0), 20005);
  EXPECT_EQ(english.GetInteger(1), 20007);
  // 25 hours in milliseconds.
  now_ += 25LL * 3600 * 1000;
  hot = Payload("GetHotWordsData", session);
  EXPECT_EQ(hot->GetPacket(2)->IntegerCount(), 0) << "a day later they have cooled down";
}

TEST_F(DevServerFixture, DemoHotWordsShowForANewUser) {
  // The seeded demo words show for a user with no answers of their own.
  server_->WithState([](TDevProtocol& p) { p.SeedDemoHotWords(); });
  const qint32 session = LogOn();
  auto hot = Payload("GetHotWordsData", session);
  ASSERT_EQ(hot->PacketCount(), 3);
  EXPECT_GT(hot->GetPacket(0)->GetInteger(0), 0) << "questions";
  EXPECT_GT(hot->GetPacket(0)->GetInteger(1), 0) << "answers";
  for (int lang = 1; lang <= 2; ++lang) {
    const TDataPacket& ids = *hot->GetPacket(lang);
    ASSERT_EQ(ids.IntegerCount(), 8) << lang;
    // Language 1 gets 10001 to 10008 and language 2 gets 20001 to 20008.
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(ids.GetInteger(i), lang * 10000 + 1 + i) << "in catalogue order";
  }
}

TEST_F(DevServerFixture, GameRequestsWithoutSession) {
  TDataPacket hand;
  Begin(hand, "Game.HandShake")->AddInteger(2);
  auto reply = Exchange(*server_, "member0", hand);
  const TDataPacket* shake = reply->GetPacket(0);
  EXPECT_FALSE(shake->GetString(0).isEmpty());
  EXPECT_TRUE(shake->GetBoolean(0));
  EXPECT_GT(shake->GetInteger(0), 0);

  for (const auto& [name, points] : {std::pair{"אבי", 30}, {"Ben", 50}}) {
    TDataPacket stats;
    TDataPacket* args = Begin(stats, "Game.SendStats");
    args->AddInteger(1), args->AddUTFString(QString::fromUtf8(name)), args->AddInteger(points);
    EXPECT_EQ(Exchange(*server_, "member0", stats)->GetString(0), "Success");
  }
  TDataPacket top;
  Begin(top, "Game.GetTop10");
  reply = Exchange(*server_, "member0", top);
  const TDataPacket* rows = reply->GetPacket(0);
  ASSERT_EQ(rows->PacketCount(), 2);
  // 30 was sent before 50, but the list reads highest first.
  EXPECT_EQ(rows->GetPacket(0)->GetUTFString(0), "Ben");
  EXPECT_EQ(rows->GetPacket(0)->GetInteger(1), 50);
  EXPECT_EQ(rows->GetPacket(1)->GetUTFString(0), QString::fromUtf8("אבי"));

  TDataPacket questions;
  TDataPacket* args = Begin(questions, "Game.GetQuestions");
  // Asking 200 questions of a smaller word set returns each English word once, with none repeated.
  args->AddByte(0), args->AddByte(25), args->AddInteger(kEnglishCode), args->AddInteger(200);
  reply = Exchange(*server_, "member0", questions);
  EXPECT_EQ(reply->GetPacket(0)->PacketCount(), 52) << "every English word once";
}

TEST_F(DevServerFixture, StateLastsInADatabaseFile) {
  QTemporaryDir dir;
  const QString file = dir.filePath("state.db");
  // The fixture's in-memory server is dropped before one on a file is made.
  server_.reset();
  Make(file);
  Answer(LogOn(), kHebrewCode, 10001, true, true, 0);
  server_.reset();
  // A new server on the same file still has 10001 marked known for the user.
  Make(file);
  server_->WithState(
      [&](TDevProtocol& p) { EXPECT_TRUE(p.Store().WordState(key_, kHebrewCode, 10001).known); });
}

TEST(DevWords, LoadsAWordDatabase) {
  QTemporaryDir dir;
  TDataPacket db;
  db.AddInteger(3010);
  // Three empty tables, then the words at Packets[3].
  for (int i = 0; i < 3; ++i) db.AddNewPacket();
  TDataPacket* words = db.AddNewPacket();
  auto add = [&](qint32 id, qint32 letterNumber, const char* text, const char* search,
                 qint32 subject) {
    TDataPacket* w = words->AddNewPacket();
    // Id and letter number, a sort-key packet with the subject, an empty files packet, and five
    // texts: text, meaning, empty, search text, text.
    w->AddInteger(id), w->AddInteger(letterNumber);
    w->AddNewPacket()->AddInteger(subject);
    w->AddNewPacket();
    for (const char* s : {text, "meaning", "", search, text}) w->AddUTFString(QString::fromUtf8(s));
  };
  add(1, 3, "גמל", "גמל", 4);
  add(2, 0, "to go", "to go", 5);
  // An entry holding only an integer is skipped rather than failing the load.
  words->AddNewPacket()->AddInteger(77);  // too short: skipped
  db.SaveToFile(dir.filePath("h.dat"));

  TDevWords hebrew;
  hebrew.LoadDatabase(dir.filePath("h.dat"), kHebrewCode);
  ASSERT_EQ(hebrew.Words(kHebrewCode).size(), 2u);
  // Letter number 3 gives letter 2.
  EXPECT_EQ(hebrew.Find(kHebrewCode, 1)->letter, 2) << "the Hebrew letter number counts from 1";
  EXPECT_EQ(hebrew.Find(kHebrewCode, 1)->subject, 4);
  TDevWords english;
  english.LoadDatabase(dir.filePath("h.dat"), kEnglishCode);
  // "to go" is read from "go": 'G' - 'A' is 6.
  EXPECT_EQ(english.Find(kEnglishCode, 2)->letter, 'G' - 'A') << "a leading \"to \" is skipped";

  TDataPacket notWords;
  notWords.AddInteger(2000);
  notWords.SaveToFile(dir.filePath("x.dat"));
  // A packet of format 2000 is refused.
  EXPECT_THROW(english.LoadDatabase(dir.filePath("x.dat"), kEnglishCode), Exception);
}

// Over real HTTP on loopback.
class DevServerHttp : public DevServerFixture {
 protected:
  httplib::Result Post(const QByteArray& server, const TDataPacket& request) {
    httplib::Client client("127.0.0.1", server_->Port(server));
    // The 500 ms read timeout makes a held request come back quickly as a failed result.
    client.set_read_timeout(std::chrono::milliseconds(500));
    return client.Post("/app/AccessIn.ashx?page=APP", request.SaveToHexString().toStdString(),
                       "application/x-www-form-urlencoded");
  }
  static const TDataPacket& CheckVersion() {
    // Built once on first use and kept for the rest of the process.
    static const TDataPacket* request = [] {
      auto* r = new TDataPacket;
      Begin(*r, "CheckVersion")->AddBoolean(true);
      return r;
    }();
    return *request;
  }
};

TEST_F(DevServerHttp, AnswersEveryVirtualServerUnderApp) {
  for (const QByteArray& name : server_->ServerNames()) {
    const auto result = Post(name, CheckVersion());
    ASSERT_TRUE(result) << name.constData();
    EXPECT_EQ(result->status, 200);
    EXPECT_NE(result->body.find("<PACKET>AA9911EE"), std::string::npos);
    EXPECT_EQ(server_->BaseUrl(name),
              "http://127.0.0.1:" + QByteArray::number(server_->Port(name)) + "/app/");
  }
  // One log entry per post, stored with its path and query.
  EXPECT_EQ(server_->Log().size(), server_->ServerNames().size());
  EXPECT_EQ(server_->Log().back().path, "/app/AccessIn.ashx?page=APP");
}

TEST_F(DevServerHttp, APortHeldByARunningServerIsRefused) {
  TDevServerOptions options;
  options.database = ":memory:";
  // The second server asks for the port the first already holds.
  options.firstPort = server_->Port("default");
  TDevServer second(options);
  EXPECT_THROW(second.Start(), Exception);
  const auto result = Post("default", CheckVersion());
  ASSERT_TRUE(result) << "the first server still answers on its port";
  EXPECT_EQ(result->status, 200);
}

TEST_F(DevServerHttp, AServerTakenDownRefusesUntilBroughtUp) {
  const quint16 port = server_->Port("member1");
  server_->TakeDown("member1");
  EXPECT_FALSE(Post("member1", CheckVersion()));
  EXPECT_TRUE(Post("member0", CheckVersion()));
  server_->BringUp("member1");
  // Bringing the server up again reuses the same port.
  EXPECT_EQ(server_->Port("member1"), port);
  EXPECT_TRUE(Post("member1", CheckVersion()));
}

TEST_F(DevServerHttp, AHeldRequestOutlastsTheClientAndIsReleased) {
  // NoAnswer with times 1 holds one request without replying, for longer than the client waits.
  server_->SetFault("default", "CheckVersion", TFault{TFaultKind::NoAnswer, 1});
  EXPECT_FALSE(Post("default", CheckVersion()));
  EXPECT_EQ(server_->HeldCount(), 1);
  server_->ReleaseHeld();
  // The release is awaited by polling, at most 200 × 5 ms = 1 s.
  for (int i = 0; i < 200 && server_->HeldCount() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(server_->HeldCount(), 0);
  EXPECT_TRUE(Post("default", CheckVersion())) << "the fault was used up";
}

TEST_F(DevServerHttp, ServesListedFilesOnly) {
  QTemporaryDir dir;
  server_->WithState([](TDevProtocol& p) {
    // Listed as a download file, it is served under files/data.
    p.Files().Add(TFileList::Download, "Sounds E.dat", "abc");
    p.Files().Add(TFileList::Download, "100%41.dat", "percent");
  });
  httplib::Client client("127.0.0.1", server_->Port("member0"));
  auto ok = client.Get("/app/files/data/Sounds%20E.dat");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->status, 200);
  EXPECT_EQ(ok->body, "abc");
  // "%2541" decodes to "%41" and no further, which matches the listed name.
  auto percent = client.Get("/app/files/data/100%2541.dat");
  ASSERT_TRUE(percent);
  EXPECT_EQ(percent->body, "percent") << "the name is decoded once";
  // Another folder, an encoded path climbing out of the folder, and an unlisted name all get 404.
  for (const char* path :
       {"/app/files/pre/Sounds%20E.dat", "/app/files/data/..%2F..%2Fetc%2Fpasswd",
        "/app/files/data/missing.dat"}) {
    auto missing = client.Get(path);
    ASSERT_TRUE(missing) << path;
    EXPECT_EQ(missing->status, 404) << path;
  }
  // The fault set with an empty server name hits this GET on member0.
  server_->SetFault("", "GET", TFault{TFaultKind::Http500, 1});
  EXPECT_EQ(client.Get("/app/files/data/Sounds%20E.dat")->status, 500);
  const auto gets = server_->LogOf("GET");
  // Two served files, three 404s and the faulted GET make six logged GETs; the first is logged
  // with its decoded name.
  ASSERT_EQ(gets.size(), 6u);
  EXPECT_EQ(gets[0].arguments->GetString(0), "Sounds E.dat");
}

// A file dripped at a rate: 1,000 bytes every 20 ms is 20,000 bytes in about 0.4 s, whole; the
// replies to requests still come at once.
TEST_F(DevServerHttp, AFileDripsAtTheRateGiven) {
  const QByteArray content(20000, 'm');
  server_->WithState(
      [&](TDevProtocol& p) { p.Files().Add(TFileList::GameMusic, "A1.mp3", content); });
  TFault drip{TFaultKind::Drip};
  drip.dripMs = 20;
  drip.dripBytes = 1000;
  server_->SetFault("", "GET", drip);
  httplib::Client client("127.0.0.1", server_->Port("member0"));
  QElapsedTimer clock;
  clock.start();
  const auto file = client.Get("/app/files/music/A1.mp3");
  const qint64 took = clock.elapsed();
  ASSERT_TRUE(file);
  EXPECT_EQ(file->body, content.toStdString());
  // The lower bound of 380 ms is one drip interval short of 400.
  EXPECT_GE(took, 380);
  // Upper bounds are checked only where test::kTimeBoundsHold is set.
  if (test::kTimeBoundsHold) {
    EXPECT_LT(took, 4000);
  }
  clock.restart();
  EXPECT_TRUE(Post("member0", CheckVersion()));
  // Dripped, the reply would take seconds.
  if (test::kTimeBoundsHold) {
    EXPECT_LT(clock.elapsed(), 300) << "a request's reply dripped too";
  }
}

TEST_F(DevServerHttp, WrongHashSpoilsEveryListedHash) {
  server_->WithState([](TDevProtocol& p) { p.Files().Add(TFileList::PreDownload, "a.dat", "x"); });
  TDataPacket request;
  // Without a session, request.GetPacket(0) is the same argument packet Begin returned, so 30 and
  // "u" both go into it.
  Begin(request, "GetPreDownloadFiles")->AddInteger(30), request.GetPacket(0)->AddString("u");
  const QByteArray good =
      Exchange(*server_, "default", request)->GetPacket(0)->GetPacket(0)->GetString(2);
  server_->SetFault("default", "GetPreDownloadFiles", TFault{TFaultKind::WrongHash, 1});
  const QByteArray bad =
      Exchange(*server_, "default", request)->GetPacket(0)->GetPacket(0)->GetString(2);
  EXPECT_EQ(good.size(), 32);
  EXPECT_EQ(bad.size(), 32);
  // Every one of the 32 characters must differ, not just some of them.
  for (int i = 0; i < 32; ++i) EXPECT_NE(good[i], bad[i]);
}

}  // namespace
}  // namespace zabko::dev
