/*
 * Tests the game client against the dev server, each parameterised test running twice: over HTTP
 * and over an in-process channel. GameClientTest builds the client in SetUp, and a table of
 * request rows drives one test that checks each request's method, session envelope, arguments and
 * path. A plain test checks that the table covers every method in test::kGameOnlyRequests. Further
 * tests cover replies, failed calls that return false and leave the caller's data, server error
 * text, handshake edge cases, URL encoding and the mail post.
 */
#include "game/play/game_client.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "core/data_packet.h"
#include "core/language_code.h"
#include "devserver/dev_server.h"
#include "platform/exception.h"
#include "tests/common/test_util.h"
#include "tests/net/dev_fixture.h"

namespace zabko {
namespace {

using dev::TFault;
using dev::TFaultKind;

// The stand-in server with a game client in place of the learning program's.
class GameClientTest : public test::DevServerTest {
 protected:
  // The base SetUp must run first, since the channel built here refers to server_; client_ then
  // owns the game client, while game_ and channel_ are non-owning pointers that stay valid for the
  // test.
  void SetUp() override {
    DevServerTest::SetUp();
    std::unique_ptr<TGameClient> game;
    if (UseHttp()) {
      game = NewGameClient();
      channel_ = dynamic_cast<TWebPacketChannel*>(game->Channel());
      // Over HTTP the client makes its own channel, so the test checks that it owns it before
      // keeping a raw pointer to it.
      ASSERT_TRUE(channel_ && game->OwnsChannel());
      channel_->Http().Timeouts.ReceiveTimeout = 1000;
    } else {
      auto channel = std::make_unique<test::TInProcessChannel>(*server_);
      channel_ = channel.get();
      game = std::make_unique<TGameClient>(std::move(channel));
    }
    // A fresh client must start with no credentials and unauthenticated; only then are the test
    // user and password set.
    EXPECT_TRUE(game->UserName.isEmpty() && game->Password.isEmpty());
    EXPECT_FALSE(game->Authenticated);
    game->UserName = kUser;
    game->Password = kPassword;
    // The handshake cases below expect this text as the message when a call fails without a server
    // refusal.
    game->FailureText = "no connection";
    game->SetBaseURL(Url(dev::TDevServer::MemberName(0)));
    game_ = game.get();
    client_ = std::move(game);
  }

  void Fault(const QByteArray& method, TFaultKind kind) {
    // Only the kind is set; the TFault's other fields keep their defaults, and the empty first
    // argument is passed on as it stands.
    TFault fault;
    fault.kind = kind;
    server_->SetFault({}, method, fault);
  }

  // The mail page at the root of the first member.
  QByteArray MailLink() const {
    // Keeps everything before the first "/app/" of the member's URL and appends the mail page, so
    // the mail goes to the same server as the packets.
    QByteArray base = Url(dev::TDevServer::MemberName(0));
    return base.left(base.indexOf("/app/")) + "/aplication_mail.php";
  }

  TGameClient* game_ = nullptr;
};

// One request of the game: what it is, whether the client sends it logged on, how the test makes
// it, the arguments the server must receive and whether they go in the session envelope.
struct TGameRequestRow {
  // Row fields: an empty args means the server must get an empty argument packet, and session is
  // true only where arguments travel in the session envelope.
  const char* what;
  QByteArray method;
  bool authenticated;
  std::function<void(TGameClient&)> call;
  std::function<void(TDataPacket&)> args;
  bool session = false;
};

// Every request the game sends, a row for each way it sends one.
const std::vector<TGameRequestRow>& GameRequestTable() {
  // Built once, and the rows run in this order, so the first authenticated row triggers the one
  // log-on in the envelope test.
  static const std::vector<TGameRequestRow> rows = {
      {"first handshake: only the kind", "Game.HandShake", false,
       [](TGameClient& c) {
         QByteArray uid;
         qint32 session = -1;
         QString message;
         c.HandShake(THandShakeKind::Game, uid, session, message);
       },
       [](TDataPacket& a) { a.AddInteger(2); }},
      {"closing handshake: UId and session", "Game.HandShake", false,
       [](TGameClient& c) {
         QByteArray uid = "G7";
         qint32 session = 12;
         QString message;
         c.HandShake(THandShakeKind::Game, uid, session, message);
       },
       [](TDataPacket& a) { a.AddInteger(2), a.AddString("G7"), a.AddInteger(12); }},
      {"file list",
       "Game.GetDownloadFiles",
       false,
       [](TGameClient& c) {
         TDataPacket result;
         c.GetDownloadFiles(result);
       },
       {}},
      {"questions before log-on", "Game.GetQuestions", false,
       [](TGameClient& c) {
         std::vector<TTestQuestion> questions;
         c.GetQuestions(kEnglishCode, 0, 25, 200, questions);
       },
       [](TDataPacket& a) {
         // The wire order differs from the call order: the two byte arguments come first, then the
         // language code and 200, so GetQuestions(kEnglishCode, 0, 25, 200) sends byte 0, byte 25,
         // kEnglishCode, 200.
         a.AddByte(0), a.AddByte(25), a.AddInteger(kEnglishCode), a.AddInteger(200);
       }},
      {"questions after log-on", "Game.GetQuestions", true,
       [](TGameClient& c) {
         std::vector<TTestQuestion> questions;
         c.GetQuestions(kHebrewCode, 3, 5, 200, questions);
       },
       [](TDataPacket& a) {
         a.AddByte(3), a.AddByte(5), a.AddInteger(kHebrewCode), a.AddInteger(200);
       },
       true},
      {"top ten",
       "Game.GetTop10",
       false,
       [](TGameClient& c) {
         TDataPacket result;
         c.GetTop10(result);
       },
       {}},
      {"stats", "Game.SendStats", true,
       [](TGameClient& c) { c.SendStats(1, QString::fromUtf8("דנה"), 77); },
       [](TDataPacket& a) {
         a.AddInteger(1), a.AddUTFString(QString::fromUtf8("דנה")), a.AddInteger(77);
       }},
  };
  return rows;
}

TEST_P(GameClientTest, RequestsArriveWithTheirEnvelopeAndArguments) {
  for (const TGameRequestRow& c : GameRequestTable()) {
    SCOPED_TRACE(c.what);
    // Logs on once when a row needs it, then sets Authenticated per row, and clears the log so
    // that only the row's own request remains.
    if (c.authenticated && !game_->IsLoggedOn()) LogOn();
    game_->Authenticated = c.authenticated;
    server_->ClearLog();
    c.call(*game_);
    const dev::TLoggedRequest entry = Only(c.method);
    EXPECT_EQ(entry.session, c.session);
    if (c.session) {
      EXPECT_EQ(entry.sessionId, game_->SessionId);
      EXPECT_EQ(entry.userName, kUser);
    }
    TDataPacket expected;
    if (c.args) c.args(expected);
    ASSERT_TRUE(entry.arguments);
    // Compares serialised bytes, so a byte sent as an integer or a UTF string sent as a plain one
    // fails; the message prints the received packet as text.
    EXPECT_EQ(entry.arguments->SaveToBytes(), expected.SaveToBytes())
        << entry.arguments->ToText().toStdString();
    EXPECT_EQ(entry.path, "/app/AccessIn.ashx?page=APP");
  }
}

// The learning client's request table leaves the game's own requests to this one.
TEST(GameRequestTable, HasARowForEachOfTheGamesOwnRequests) {
  // A set, so the two handshake rows and the two question rows each count once for their method.
  std::set<QByteArray> rows;
  for (const TGameRequestRow& row : GameRequestTable()) rows.insert(row.method);
  for (const QByteArray& method : test::kGameOnlyRequests) {
    EXPECT_TRUE(rows.count(method)) << "\"" << method.constData()
                                    << "\" is one of the game's own requests "
                                       "(test::kGameOnlyRequests) but has no row in "
                                       "GameRequestTable()";
  }
}

TEST_P(GameClientTest, RepliesReachTheCaller) {
  QByteArray uid;
  qint32 session = -1;
  QString message = "old";
  // The first handshake, with session -1, must fill in a UId and a positive session; repeating it
  // with those values is the closing one, which keeps the UId and resets the session to -1.
  ASSERT_TRUE(game_->HandShake(THandShakeKind::Game, uid, session, message));
  EXPECT_FALSE(uid.isEmpty());
  EXPECT_GT(session, 0);
  EXPECT_EQ(message, "Welcome to Zabkoplay");
  const QByteArray firstUid = uid;
  EXPECT_TRUE(game_->HandShake(THandShakeKind::Game, uid, session, message)) << "closing";
  EXPECT_EQ(uid, firstUid);
  EXPECT_EQ(session, -1);

  std::vector<TTestQuestion> questions;
  ASSERT_TRUE(game_->GetQuestions(kEnglishCode, 0, 25, 200, questions));
  ASSERT_EQ(questions.size(), 26u * 4) << "every English word of the stand-in once";
  for (const TTestQuestion& q : questions) {
    // Each question needs four distinct answer ids, one of them the word's own id.
    const std::set<qint32> answers{q.Answer1, q.Answer2, q.Answer3, q.Answer4};
    EXPECT_EQ(answers.size(), 4u);
    EXPECT_TRUE(answers.count(q.WordId));
  }

  ASSERT_TRUE(game_->SendStats(1, "Ben", 50));
  ASSERT_TRUE(game_->SendStats(1, QString::fromUtf8("אבי"), 30));
  TDataPacket top;
  ASSERT_TRUE(game_->GetTop10(top));
  // Ben's 50 must come before 30; in each entry the name is string 0 and the score is integer 1.
  ASSERT_EQ(top.PacketCount(), 2);
  EXPECT_EQ(top.GetPacket(0)->GetUTFString(0), "Ben");
  EXPECT_EQ(top.GetPacket(1)->GetUTFString(0), QString::fromUtf8("אבי"));
  EXPECT_EQ(top.GetPacket(1)->GetInteger(1), 30);
}

TEST_P(GameClientTest, FailedRequestsGiveFalse) {
  // With this fault set under an empty method, every call below must fail.
  Fault({}, TFaultKind::Http500);
  // Three placeholder questions and the integer 9 show what a failed call must clear and what it
  // must leave.
  std::vector<TTestQuestion> questions(3);
  EXPECT_FALSE(game_->GetQuestions(kEnglishCode, 0, 25, 200, questions));
  EXPECT_TRUE(questions.empty()) << "a failed question request leaves no questions";
  TDataPacket result;
  result.AddInteger(9);
  EXPECT_FALSE(game_->GetTop10(result));
  EXPECT_FALSE(game_->GetDownloadFiles(result));
  EXPECT_EQ(result.IntegerCount(), 1) << "a failed call leaves the caller's packet";
  EXPECT_FALSE(game_->SendStats(1, "Ben", 5));
}

TEST_P(GameClientTest, ServerErrorsReachTheCaller) {
  TFault fault;
  fault.kind = TFaultKind::ErrorStatus;
  fault.withErrorNumber = true;
  fault.errorNumber = 5;
  server_->SetFault({}, "Game.GetTop10", fault);
  TDataPacket result;
  // Error number 5 from the fault must show in the message as ERR-1005.
  EXPECT_EQ(test::MessageOf([&] { game_->GetTop10(result); }), "Server-side error (ERR-1005)");
}

TEST_P(GameClientTest, HandShakeThatFailsKeepsUIdAndSession) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool result;
    QString message;
    QByteArray uid;
    qint32 session;
  };
  const Case cases[] = {
      {"refused by the server",
       [this] {
         server_->WithState(
             [](dev::TDevProtocol& p) { p.Config().handShakeRefusal = "Come back later"; });
       },
       false, "Come back later", "G5", -1},
      {"call fails", [this] { Fault("Game.HandShake", TFaultKind::Http500); }, false,
       "no connection", "G5", -1},
      {"reply without fields", [this] { Fault("Game.HandShake", TFaultKind::MissingFields); },
       false, "no connection", "G5", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears faults and the refusal so that one case's setup does not leak into the next.
    server_->ClearFaults();
    server_->WithState([](dev::TDevProtocol& p) { p.Config().handShakeRefusal.clear(); });
    c.arrange();
    QByteArray uid = "G5";
    qint32 session = -1;
    QString message = "stale";
    EXPECT_EQ(game_->HandShake(THandShakeKind::Game, uid, session, message), c.result);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(uid, c.uid);
    EXPECT_EQ(session, c.session);
  }
  // A failed call keeps a session that the game already holds.
  server_->ClearFaults();
  // A failed call with an empty UId and session 33 must leave both as they were.
  Fault("Game.HandShake", TFaultKind::Http404);
  QByteArray uid;
  qint32 session = 33;
  QString message;
  EXPECT_FALSE(game_->HandShake(THandShakeKind::Game, uid, session, message));
  EXPECT_TRUE(uid.isEmpty());
  EXPECT_EQ(session, 33);
}

TEST(UrlEncodeWide, EncodesEveryUtf8Byte) {
  const struct {
    const char* text;  // UTF-8
    const char* encoded;
  } cases[] = {
      {"", ""},
      {"abc", "%61%62%63"},
      {" ", "%20"},
      {"a&b=c", "%61%26%62%3D%63"},
      {"שלום", "%D7%A9%D7%9C%D7%95%D7%9D"},
      {"\xC3\xA9", "%C3%A9"},                // U+00E9
      {"\xD6\xB8", "%D6%B8"},                // a Hebrew vowel point, U+05B8
      {"\xE2\x82\xAC", "%E2%82%AC"},         // the euro sign
      {"\xF0\x9F\x98\x80", "%F0%9F%98%80"},  // a character outside the basic plane
  };
  // Every UTF-8 byte, plain ASCII letters included, becomes %XX in upper-case hex; empty text
  // gives empty output.
  for (const auto& c : cases)
    EXPECT_EQ(UrlEncodeWide(QString::fromUtf8(c.text)), QByteArray(c.encoded)) << c.text;
}

// The mail goes over HTTP to the web page whichever channel the packets take.
TEST_P(GameClientTest, MailPostsTheFormOnlyForAnAddress) {
  // The ampersand, equals sign, percent sign, newline and Hebrew letters check that the form
  // fields reach the server unchanged.
  const QString content = QString::fromUtf8("שלום & ברכה = 100%\nbye");
  game_->SendMail("friend@example.org", "Hi there", content, MailLink());
  const dev::TLoggedRequest mail = Only("mail");
  ASSERT_TRUE(mail.arguments);
  EXPECT_EQ(mail.arguments->GetUTFString(0), "friend@example.org");
  EXPECT_EQ(mail.arguments->GetUTFString(1), "Hi there");
  EXPECT_EQ(mail.arguments->GetUTFString(2), content);
  EXPECT_EQ(mail.path, "/aplication_mail.php");

  server_->ClearLog();
  // An address without "@" must send no request at all.
  game_->SendMail("friend.example.org", "Hi", "x", MailLink());
  EXPECT_TRUE(server_->LogOf("mail").empty()) << "no \"@\", no mail";
  // With the member taken down, the post fails and SendMail must still return without reporting
  // anything.
  server_->TakeDown(dev::TDevServer::MemberName(0));
  game_->SendMail("friend@example.org", "Hi", "x", MailLink());  // a failed post says nothing
}

// Bool runs each test with both channels, and ChannelName names the two instances.
INSTANTIATE_TEST_SUITE_P(Channels, GameClientTest, ::testing::Bool(), test::ChannelName);

}  // namespace
}  // namespace zabko
