/*
 * Checks the learning program's network client against an in-process dev server and against
 * scripted or throwing channels. A fixture table (ClientTest::RequestTable) lists every client
 * request with the call that makes it and the argument packet the server must log. One test
 * replays the table and compares each request's envelope and serialized arguments; another checks
 * that the table covers every method the dev server answers. Further tests cover replies, the
 * re-logon after a "not logged" answer, fault kinds, per-server faults, timeouts and short
 * replies. ClientTest runs once for each boolean value, named by test::ChannelName.
 */
#include "net/zabkolex_client.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <set>
#include <vector>

#include "core/data_packet.h"
#include "core/exception_log.h"
#include "core/language_code.h"
#include "core/word_choice.h"
#include "core/word_list.h"
#include "devserver/dev_server.h"
#include "net/answer_holder.h"
#include "platform/exception.h"
#include "tests/net/dev_fixture.h"
#include "tests/net/scripted_channel.h"

namespace zabko {
namespace {

using dev::TDevServer;
using dev::TFault;
using dev::TFaultKind;
using test::DevServerTest;

// Fixture over DevServerTest that adds the shared table of requests.
class ClientTest : public DevServerTest {
 public:
  // One request of the learning program: how the test makes it (logged on, with the user key
  // "K9"), whether it goes in the session envelope, and the arguments the server must receive.
  struct TRequestRow {
    // The method name as the server logs it; the coverage test matches the server's method names
    // against it.
    QByteArray method;
    // When true, the replay also checks that the logged session id and user name match the
    // logged-on client.
    bool session;
    // Makes the request on a client that is already logged on and whose UserKey is "K9".
    std::function<void(TZabkolexClient&)> call;
    // Fills the packet of expected arguments. A row may leave it empty, as GetWordsStatus and
    // GetHotWordsData do, and then the expected packet has no fields.
    std::function<void(TDataPacket&)> args;
  };
  // Every request the learning program sends, a row each. A request the stand-in server answers
  // needs a row here, unless only the game sends it (test::kGameOnlyRequests).
  static const std::vector<TRequestRow>& RequestTable();
};

// The vector is a function-local static, built once and shared by reference between the replay
// test and the coverage test.
const std::vector<ClientTest::TRequestRow>& ClientTest::RequestTable() {
  static const std::vector<TRequestRow> rows = {
      {"CheckVersion", false,
       [](TZabkolexClient& c) {
         qint32 v, t;
         QByteArray a, l, e1, e2;
         c.CheckVersion(true, v, a, l, e1, e2, t, nullptr);
       },
       [](TDataPacket& a) { a.AddBoolean(true); }},
      {"GetFilterList", true,
       [](TZabkolexClient& c) {
         QStringList list;
         c.GetFilterList(list, 1, 3, kWordsAll, kEnglishCode, kAllSubjects, 7);
       },
       [](TDataPacket& a) {
         // The comma operator chains the adds; only the order and the type of each field matter,
         // since the replay compares serialized bytes.
         a.AddByte(1), a.AddByte(3), a.AddByte(kWordsAll);
         // The call passes kAllSubjects as the subject and the server receives -2. So
         // GetFilterList(list, 1, 3, kWordsAll, kEnglishCode, kAllSubjects, 7) arrives as the
         // bytes 1, 3, kWordsAll and the integers kEnglishCode, -2, 7.
         a.AddInteger(kEnglishCode), a.AddInteger(-2), a.AddInteger(7);
       }},
      {"GetFilterList2", true,
       [](TZabkolexClient& c) {
         QStringList list;
         c.GetFilterList2(list, 0, 21, 1, 2, kHebrewCode);
       },
       [](TDataPacket& a) {
         a.AddByte(0), a.AddByte(21), a.AddByte(1), a.AddByte(2);
         a.AddInteger(kHebrewCode);
       }},
      {"GetWordsStatus",
       true,
       [](TZabkolexClient& c) {
         TDataPacket result;
         c.GetWordsStatus(result);
       },
       {}},
      {"GetHotWordsData",
       true,
       [](TZabkolexClient& c) {
         TDataPacket result;
         c.GetHotWordsData(result);
       },
       {}},
      {"GetQuestions", true,
       [](TZabkolexClient& c) {
         std::vector<TTestQuestion> questions;
         // The last flag is false, so the request is logged as "GetQuestions", and kAllSubjects
         // again arrives as -2.
         c.GetQuestions(2, 4, kEnglishCode, 1, kAllSubjects, 20, true, false, questions);
       },
       [](TDataPacket& a) {
         a.AddByte(2), a.AddByte(4);
         a.AddInteger(kEnglishCode), a.AddInteger(1), a.AddInteger(-2), a.AddInteger(20);
         a.AddBoolean(true);
       }},
      {"Game.GetQuestions", true,
       [](TZabkolexClient& c) {
         std::vector<TTestQuestion> questions;
         // The last flag is true, so the request is logged as "Game.GetQuestions". Its expected
         // arguments below hold only the language and the count 200: the two subject values (1, 1)
         // and the true flag are not sent.
         c.GetQuestions(0, 25, kEnglishCode, 1, 1, 200, false, true, questions);
       },
       [](TDataPacket& a) {
         a.AddByte(0), a.AddByte(25);
         a.AddInteger(kEnglishCode), a.AddInteger(200);
         a.AddBoolean(false);
       }},
      {"GetDownloadFiles", false,
       [](TZabkolexClient& c) {
         TDataPacket result;
         c.GetDownloadFiles(30, true, false, result);
       },
       [](TDataPacket& a) { a.AddInteger(30), a.AddBoolean(true), a.AddBoolean(false); }},
      {"GetPreDownloadFiles", false,
       [](TZabkolexClient& c) {
         TDataPacket result;
         c.GetPreDownloadFiles(30, "http://x/app/", result);
       },
       [](TDataPacket& a) { a.AddInteger(30), a.AddString("http://x/app/"); }},
      {"FindUserCube", false,
       [](TZabkolexClient& c) {
         TDataPacket result;
         // The row has no session, yet its arguments carry the user name and the password.
         c.FindUserCube(result);
       },
       [](TDataPacket& a) { a.AddString(kUser), a.AddString(kPassword); }},
      {"UpdateDataCount", false, [](TZabkolexClient& c) { c.UpdateDataCount(); },
       [](TDataPacket& a) { a.AddString("K9"); }},
      {"SetDataMetaData", false, [](TZabkolexClient& c) { c.SetDataMetaData(12, "http://w/"); },
       [](TDataPacket& a) { a.AddString("K9"), a.AddInteger(12), a.AddString("http://w/"); }},
      {"GetDataMetaData", false,
       [](TZabkolexClient& c) {
         qint32 n;
         QByteArray u;
         c.GetDataMetaData(n, u);
       },
       [](TDataPacket& a) { a.AddString("K9"), a.AddBoolean(false); }},
      {"GetDataCount", false,
       [](TZabkolexClient& c) {
         qint32 n;
         c.GetDataCount(n);
       },
       [](TDataPacket& a) { a.AddString("K9"); }},
      // The answer holder builds the request and sends it through the client.
      {"UpdateWords", true,
       [](TZabkolexClient& c) {
         TDataPacket detail;
         detail.AddInteger(20001);
         // The holder builds the packet and sends it through the client. The expected packet holds
         // one nested answer: language, word id, false, true, then a nested packet holding the
         // detail's integer.
         TAnswerHolder holder;
         holder.AddAnswer(kEnglishCode, 20001, &detail, kAnswerRight);
         holder.Upload(c);
       },
       [](TDataPacket& a) {
         TDataPacket* answer = a.AddNewPacket();
         answer->AddInteger(kEnglishCode), answer->AddInteger(20001);
         answer->AddBoolean(false), answer->AddBoolean(true);
         answer->AddNewPacket()->AddInteger(20001);
       }},
      {"LogOff", true,
       [](TZabkolexClient& c) {
         TDataPacket result;
         // LogOff has the only session row placed after the others; only LogOn follows it, and
         // LogOn carries no session.
         c.LogOff({5, -1}, &result);
       },
       [](TDataPacket& a) { a.AddInteger(5), a.AddInteger(-1), a.AddBoolean(true); }},
      {"LogOn", false, [](TZabkolexClient& c) { c.LogOn(17, true); },
       [](TDataPacket& a) {
         a.AddString(kUser), a.AddString(kPassword), a.AddInteger(17), a.AddBoolean(true);
       }},
  };
  return rows;
}

// Every request's envelope and arguments as the server received them.
TEST_P(ClientTest, RequestsArriveWithTheirEnvelopeAndArguments) {
  LogOn();
  // The id is taken once, because every session row, LogOff included, must arrive under this same
  // session.
  const qint32 session = client_->SessionId;
  // UserKey is set by hand so that every row sending the key expects the string "K9".
  client_->UserKey = "K9";
  for (const TRequestRow& c : RequestTable()) {
    // Clearing the log makes Only look at the requests of this row alone.
    server_->ClearLog();
    c.call(*client_);
    const dev::TLoggedRequest entry = Only(c.method);
    EXPECT_EQ(entry.session, c.session) << c.method.constData();
    if (c.session) {
      EXPECT_EQ(entry.sessionId, session) << c.method.constData();
      EXPECT_EQ(entry.userName, kUser) << c.method.constData();
    }
    TDataPacket expected;
    if (c.args) c.args(expected);
    ASSERT_TRUE(entry.arguments) << c.method.constData();
    // Serialized bytes are compared, so a field of another type or in another order fails even
    // with equal values; on failure the received packet is printed as text.
    EXPECT_EQ(entry.arguments->SaveToBytes(), expected.SaveToBytes())
        << c.method.constData() << "\n"
        << entry.arguments->ToText().toStdString();
    // Every request of the table goes to the same page, whatever its method.
    EXPECT_EQ(entry.path, "/app/AccessIn.ashx?page=APP");
  }
}

// A method the stand-in server answers without a row in the request table would go untested.
TEST(ClientRequestTable, HasARowForEveryMethodOfTheStandInServer) {
  // The set starts from the requests only the game sends, so those need no row.
  std::set<QByteArray> rows = test::kGameOnlyRequests;
  for (const ClientTest::TRequestRow& row : ClientTest::RequestTable()) rows.insert(row.method);
  dev::TDevServer server;
  std::vector<QByteArray> methods;
  server.WithState([&](dev::TDevProtocol& p) { methods = p.MethodNames(); });
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(methods.empty());
  for (const QByteArray& method : methods) {
    EXPECT_TRUE(rows.count(method))
        << "the stand-in server answers \"" << method.constData()
        << "\", which has no row in ClientTest::RequestTable() and is not one of the game's own "
           "requests (test::kGameOnlyRequests)";
  }
}

TEST_P(ClientTest, CheckVersionReadsTheServersAnswer) {
  // Only the exit pages and one message are set here. The expected version 30 and type 7001 are
  // the dev server's own configuration.
  server_->WithState([](dev::TDevProtocol& p) {
    p.Config().exitPage1 = "http://exit/1";
    p.Config().exitPage2 = "http://exit/2";
    p.VersionMessages().AddNewPacket()->AddInteger(42);
  });
  qint32 version = 0, type = 0;
  QByteArray answer, link, exit1, exit2;
  TDataPacket messages;
  // The messages packet passes the server's version messages through unchanged: one packet whose
  // first integer is 42.
  client_->CheckVersion(false, version, answer, link, exit1, exit2, type, &messages);
  EXPECT_EQ(version, 30);
  EXPECT_EQ(type, 7001);
  EXPECT_FALSE(answer.isEmpty());
  EXPECT_EQ(exit1, "http://exit/1");
  EXPECT_EQ(exit2, "http://exit/2");
  ASSERT_EQ(messages.PacketCount(), 1);
  EXPECT_EQ(messages.GetPacket(0)->GetInteger(0), 42);
}

TEST_P(ClientTest, LogOnKeepsTheSessionAndFiresOnLogOn) {
  int fired = 0;
  // The callback runs with the new session already stored in the client, so SessionId is positive
  // inside it.
  client_->OnLogOn = [&](TZabkolexClient& c) {
    ++fired;
    EXPECT_GT(c.SessionId, 0);
  };
  TDataPacket info;
  // The data count -1 comes back as LastDataCount, and info receives the user's name as its first
  // string.
  ASSERT_TRUE(client_->LogOn(-1, true, &info));
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(client_->IsLoggedOn());
  EXPECT_FALSE(client_->LogOnRefused);
  EXPECT_EQ(client_->UserKey, userKey_);
  EXPECT_EQ(client_->LogOnValue, 1);
  EXPECT_EQ(client_->LastDataCount, -1);
  EXPECT_EQ(info.GetString(0), kUser);

  // A wrong password makes LogOn return false, sets LogOnRefused and resets SessionId to -1.
  // UserKey keeps its value and OnLogOn does not fire again.
  client_->Password = "wrong";
  EXPECT_FALSE(client_->LogOn(3, true));
  EXPECT_TRUE(client_->LogOnRefused);
  EXPECT_EQ(client_->SessionId, -1);
  EXPECT_EQ(client_->UserKey, userKey_) << "a refusal keeps the other fields";
  EXPECT_EQ(fired, 1);
}

TEST_P(ClientTest, QuestionsComeFromTheAskedLettersWithDistinctAnswers) {
  LogOn();
  std::vector<TTestQuestion> questions;
  // Letters 2 to 4 inclusive for a fresh user: each question's word comes from that range and has
  // four distinct answers, one of them the word itself.
  ASSERT_TRUE(client_->GetQuestions(2, 4, kEnglishCode, kAllSubjects, kAllSubjects, 20, false,
                                    false, questions));
  ASSERT_EQ(questions.size(), 12u) << "three letters of four words each";
  std::set<qint32> asked;
  server_->WithState([&](dev::TDevProtocol& p) {
    for (const TTestQuestion& q : questions) {
      const dev::TDevWord* word = p.Words().Find(kEnglishCode, q.WordId);
      ASSERT_NE(word, nullptr);
      EXPECT_GE(word->letter, 2);
      EXPECT_LE(word->letter, 4);
      const std::set<qint32> answers{q.Answer1, q.Answer2, q.Answer3, q.Answer4};
      EXPECT_EQ(answers.size(), 4u);
      EXPECT_TRUE(answers.count(q.WordId));
      // For a word never answered, the current status is 0, a right answer gives 1 and a wrong
      // answer gives 0.
      EXPECT_EQ(q.CurrentStatus, 0);
      EXPECT_EQ(q.StatusIfRight, 1);
      EXPECT_EQ(q.StatusIfWrong, 0);
      asked.insert(q.WordId);
    }
  });
  // Twelve distinct ids for twelve questions means no word is asked twice.
  EXPECT_EQ(asked.size(), 12u);
}

TEST_P(ClientTest, ListsAndDataCountsReadBack) {
  LogOn();
  QStringList all, unknown;
  ASSERT_TRUE(
      client_->GetFilterList(all, 0, 0, kWordsNeverRight, kHebrewCode, kAllSubjects, kAllSubjects));
  // Letter 0 of Hebrew, words never answered right: the dev server's four words 10001 to 10004,
  // returned as strings.
  EXPECT_EQ(all, (QStringList{"10001", "10002", "10003", "10004"}));
  ASSERT_TRUE(client_->GetFilterList2(unknown, 0, 1, 0, 0, kHebrewCode));
  EXPECT_EQ(unknown.size(), 8);

  TDataPacket status;
  ASSERT_TRUE(client_->GetWordsStatus(status));
  ASSERT_EQ(status.PacketCount(), 5);
  // Three integers per letter: Hebrew's 22 letters give 66, English's 26 letters give 78. The
  // first integer of packet 1 counts letter 0's words in status 0.
  EXPECT_EQ(status.GetPacket(1)->IntegerCount(), 22 * 3);
  EXPECT_EQ(status.GetPacket(1)->GetInteger(0), 4) << "letter 0 of Hebrew: four words in status 0";
  EXPECT_EQ(status.GetPacket(3)->IntegerCount(), 26 * 3);

  server_->WithState([&](dev::TDevProtocol& p) {
    // The count is stored on member0 under the user's key; GetDataCount then reads 9 back.
    p.Store().SetDataCount(TDevServer::MemberName(0), userKey_, 9);
  });
  qint32 count = 0;
  ASSERT_TRUE(client_->GetDataCount(count));
  EXPECT_EQ(count, 9);

  // The log-on told the group its working server.
  qint32 metaCount = -5;
  QByteArray url;
  ASSERT_TRUE(client_->GetDataMetaData(metaCount, url));
  EXPECT_EQ(url, Url(TDevServer::MemberName(0)) + "AccessIn.ashx?page=CUBEMEMBER");
  client_->SetDataMetaData(11, "http://elsewhere/");
  ASSERT_TRUE(client_->GetDataMetaData(metaCount, url));
  EXPECT_EQ(metaCount, 11);
  EXPECT_EQ(url, "http://elsewhere/");
  bool has = false;
  ASSERT_TRUE(client_->HasDataMetaData(has));
  EXPECT_TRUE(has);
  // The metadata is looked up by UserKey. An unknown key makes HasDataMetaData give false and
  // GetDataMetaData return false without touching metaCount, which keeps 11.
  client_->UserKey = "nobody";
  ASSERT_TRUE(client_->HasDataMetaData(has));
  EXPECT_FALSE(has);
  EXPECT_FALSE(client_->GetDataMetaData(metaCount, url)) << "no metadata: nothing to read";
  EXPECT_EQ(metaCount, 11);

  TDataPacket data;
  // The log-off reply carries the data count stored above (9) as its first integer, and the client
  // drops its session to -1.
  client_->LogOff({1, 2}, &data);
  EXPECT_EQ(client_->SessionId, -1);
  EXPECT_EQ(data.GetInteger(0), 9);
}

TEST_P(ClientTest, FindUserCubeGivesTheGroup) {
  // No log-on is needed here: the group search sends the name and the password itself.
  TDataPacket cube;
  ASSERT_TRUE(client_->FindUserCube(cube));
  EXPECT_TRUE(cube.GetBoolean(0));
  EXPECT_EQ(cube.GetString(0), userKey_);
  const TDataPacket* group = cube.GetPacket(0);
  // The group packet holds the group server's URL as its second string and one packet per member;
  // member 1's packet has its URL and the integer 1.
  EXPECT_EQ(group->GetString(1), Url(TDevServer::kCubeServer) + "AccessIn.ashx?page=CUBE");
  ASSERT_EQ(group->PacketCount(), 2);
  EXPECT_EQ(group->GetPacket(1)->GetString(0),
            Url(TDevServer::MemberName(1)) + "AccessIn.ashx?page=CUBEMEMBER");
  EXPECT_EQ(group->GetPacket(1)->GetInteger(0), 1);

  client_->Password = "wrong";
  // A wrong password still returns true, because the request went through; the packet's first
  // boolean is false.
  ASSERT_TRUE(client_->FindUserCube(cube));
  EXPECT_FALSE(cube.GetBoolean(0));
}

TEST_P(ClientTest, FileListsNameUrlHashAndVersion) {
  server_->WithState([](dev::TDevProtocol& p) {
    p.Files().Add(dev::TFileList::PreDownload, "ClientPsyEnglish.dat", "words", 3);
    p.Files().Add(dev::TFileList::Download, "Sounds E.dat", "sounds");
  });
  TDataPacket pre, data;
  ASSERT_TRUE(client_->GetPreDownloadFiles(30, client_->GetBaseURL(), pre));
  ASSERT_EQ(pre.PacketCount(), 1);
  const TDataPacket* f = pre.GetPacket(0);
  // Each file packet has the file's URL, its name, a 32-character hash and the version (3 here).
  EXPECT_EQ(f->GetString(0), Url(TDevServer::MemberName(0)) + "files/pre/ClientPsyEnglish.dat");
  EXPECT_EQ(f->GetString(1), "ClientPsyEnglish.dat");
  EXPECT_EQ(f->GetString(2).size(), 32);
  EXPECT_EQ(f->GetInteger(0), 3);
  ASSERT_TRUE(client_->GetDownloadFiles(30, false, false, data));
  ASSERT_EQ(data.PacketCount(), 1);
  // The space in "Sounds E.dat" is percent-encoded in the URL as %20.
  EXPECT_EQ(data.GetPacket(0)->GetString(0),
            Url(TDevServer::MemberName(0)) + "files/data/Sounds%20E.dat");
}

TEST_P(ClientTest, NotLoggedLogsOnAgainAndRetriesWithTheNewSession) {
  LogOn();
  const qint32 oldSession = client_->SessionId;
  // The fault answers "not logged" once. The client logs on again and repeats the request under
  // the new session, giving three logged requests.
  server_->SetFault("", "GetWordsStatus", TFault{TFaultKind::NotLogged, 1});
  TDataPacket status;
  ASSERT_TRUE(client_->GetWordsStatus(status));
  EXPECT_EQ(Methods(), (std::vector<QByteArray>{"GetWordsStatus", "LogOn", "GetWordsStatus"}));
  const auto log = server_->Log();
  EXPECT_EQ(log[0].sessionId, oldSession);
  EXPECT_NE(client_->SessionId, oldSession);
  EXPECT_EQ(log[2].sessionId, client_->SessionId);
  // The re-logon sends its flag as false and LastDataCount, which is -1 after this fixture's
  // log-on.
  EXPECT_FALSE(log[1].arguments->GetBoolean(0)) << "a re-logon sends the flag false";
  EXPECT_EQ(log[1].arguments->GetInteger(0), -1) << "with the data count of the last log-on";
}

TEST_P(ClientTest, ReLogonsAreBounded) {
  LogOn();
  // Every method of every server now answers "not logged", the log-on included. The client tries
  // one re-logon, then gives up and returns false.
  server_->SetFault("", "", TFault{TFaultKind::NotLogged});
  TDataPacket status;
  EXPECT_FALSE(client_->GetWordsStatus(status));
  EXPECT_EQ(Methods(), (std::vector<QByteArray>{"GetWordsStatus", "LogOn"}))
      << "the log-on of a re-logon never starts another one";

  server_->ClearLog();
  TDataPacket data;
  // LogOff does not try a re-logon; the caller's packet receives the server's raw reply.
  client_->LogOff({}, &data);
  EXPECT_EQ(Methods(), (std::vector<QByteArray>{"LogOff"}));
  EXPECT_EQ(data.GetString(0), "Not Logged") << "the raw reply after a refused log-off";
}

TEST_P(ClientTest, AnExpiredSessionIsRenewed) {
  LogOn();
  // The server forgets all sessions. The next request's "not logged" answer leads to a re-logon,
  // so GetQuestions still returns its 2 questions.
  server_->WithState([](dev::TDevProtocol& p) { p.Store().DropAllSessions(); });
  std::vector<TTestQuestion> questions;
  ASSERT_TRUE(client_->GetQuestions(0, 0, kHebrewCode, kAllSubjects, kAllSubjects, 2, true, false,
                                    questions));
  EXPECT_EQ(questions.size(), 2u);
}

TEST_P(ClientTest, FaultSwitchesGiveFalseOrTheServerError) {
  LogOn();
  // One row per fault kind, applied to member0 only. Error-status faults throw an Exception with
  // the server's message; the other kinds make GetDataCount return false.
  struct Case {
    const char* name;
    TFault fault;
    const char* message;      // the exception, or none for false
    // MissingFields is the one kind where GetQuestions reads an empty payload as a batch of no
    // questions and returns true.
    bool emptyBatch = false;  // an empty payload is a batch of no questions
  } cases[] = {
      {"404", {TFaultKind::Http404}, nullptr},
      {"500", {TFaultKind::Http500}, nullptr},
      {"no markers", {TFaultKind::NoMarkers}, nullptr},
      {"bad hex", {TFaultKind::BadHex}, nullptr},
      {"fields missing", {TFaultKind::MissingFields}, nullptr, true},
      {"error number", {TFaultKind::ErrorStatus, -1, true, 5}, "Server-side error (ERR-1005)"},
      {"no error number", {TFaultKind::ErrorStatus}, "Server-side error (ERR-UNKNOWN)"},
  };
  for (const Case& c : cases) {
    server_->ClearFaults();
    server_->SetFault(TDevServer::MemberName(0), "", c.fault);
    qint32 count = -7;
    // The vector starts with three questions, so the check further down proves that a failed call
    // empties it.
    std::vector<TTestQuestion> questions(3);
    if (c.message) {
      try {
        client_->GetDataCount(count);
        ADD_FAILURE() << c.name;
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), c.message) << c.name;
      }
      EXPECT_THROW(client_->GetQuestions(0, 1, kHebrewCode, kAllSubjects, kAllSubjects, 5, true,
                                         false, questions),
                   Exception);
    } else {
      EXPECT_FALSE(client_->GetDataCount(count)) << c.name;
      EXPECT_EQ(client_->GetQuestions(0, 1, kHebrewCode, kAllSubjects, kAllSubjects, 5, true, false,
                                      questions),
                c.emptyBatch)
          << c.name;
    }
    // In every case a failed GetDataCount leaves its output untouched.
    EXPECT_EQ(count, -7) << c.name;
    EXPECT_TRUE(questions.empty()) << c.name;
    // Requests that catch: the version check ends quietly, the group search gives false.
    qint32 version, type;
    QByteArray answer, link, e1, e2;
    // CheckVersion and FindUserCube catch the fault themselves: the answer stays empty and the
    // group search returns false, with no exception.
    client_->CheckVersion(true, version, answer, link, e1, e2, type, nullptr);
    EXPECT_TRUE(answer.isEmpty()) << c.name;
    TDataPacket cube;
    EXPECT_FALSE(client_->FindUserCube(cube)) << c.name;
  }
  server_->ClearFaults();
  // With member0 taken down, the refused connection is also reported as false and not as an
  // exception.
  server_->TakeDown(TDevServer::MemberName(0));
  qint32 count = 0;
  EXPECT_FALSE(client_->GetDataCount(count)) << "refused connection";
}

// Only a real transfer can time out.
class ClientHttpTest : public DevServerTest {
  // Forces the real HTTP transfer, where a held request can time out.
  bool UseHttp() const override { return true; }
};

TEST_F(ClientHttpTest, ARequestWithoutAnswerTimesOut) {
  // The server holds one GetDataCount without answering. The call times out, returns false and
  // leaves count at -3.
  server_->SetFault("", "GetDataCount", TFault{TFaultKind::NoAnswer, 1});
  qint32 count = -3;
  EXPECT_FALSE(client_->GetDataCount(count));
  EXPECT_EQ(count, -3);
  EXPECT_EQ(server_->HeldCount(), 1);
  // After the held request is released, the next call gets an answer; the count is 0 here.
  server_->ReleaseHeld();
  EXPECT_TRUE(client_->GetDataCount(count));
  EXPECT_EQ(count, 0);
}

TEST_P(ClientTest, TheFaultsOfOneServerLeaveTheOthersAlone) {
  // The fault is tied to member0 and GetDataCount. Switching the base URL to member1 gets a normal
  // answer, and the log names both servers in order.
  server_->SetFault(TDevServer::MemberName(0), "GetDataCount", TFault{TFaultKind::Http500});
  qint32 count = 0;
  EXPECT_FALSE(client_->GetDataCount(count));
  client_->SetBaseURL(Url(TDevServer::MemberName(1)));
  EXPECT_TRUE(client_->GetDataCount(count));
  const auto log = server_->LogOf("GetDataCount");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].server, "member0");
  EXPECT_EQ(log[1].server, "member1");
}

TEST(ClientBaseUrl, NeedsAWebChannel) {
  // Only a web channel has a base URL: on a scripted channel both the setter and the getter throw.
  TZabkolexClient client(std::make_unique<test::TScriptedChannel>());
  EXPECT_THROW(client.SetBaseURL("http://x/"), Exception);
  EXPECT_THROW(client.GetBaseURL(), Exception);
  TZabkolexClient web(std::make_unique<TWebPacketChannel>());
  // SetBaseURL returns the URL it replaces, empty on the first call.
  EXPECT_EQ(web.SetBaseURL("http://a/"), "");
  EXPECT_EQ(web.SetBaseURL("http://b/"), "http://a/");
  EXPECT_EQ(web.GetBaseURL(), "http://b/");
}

// Short replies, where the meaning of the missing fields is given.
class ClientReplyTest : public ::testing::Test {
 protected:
  // The raw pointer is kept while ownership of the same channel passes to the client, so tests can
  // queue replies on a channel the client owns.
  ClientReplyTest()
      : client(std::unique_ptr<test::TScriptedChannel>(channel = new test::TScriptedChannel)) {}
  test::TScriptedChannel* channel;
  TZabkolexClient client;
};

TEST_F(ClientReplyTest, CheckVersionWithFewFields) {
  // The reply has the version, three strings and one packet. With fields missing, both exit pages
  // are cleared from "old" and type becomes -1.
  channel->Queue(test::Reply("Success", [](TDataPacket& p) {
    p.AddInteger(30);
    for (const char* s : {"answer", "link", "exit"}) p.AddString(s);
    p.AddNewPacket();
  }));
  qint32 version = 0, type = 0;
  QByteArray answer, link, exit1 = "old", exit2 = "old";
  client.CheckVersion(true, version, answer, link, exit1, exit2, type, nullptr);
  EXPECT_EQ(answer, "answer");
  EXPECT_EQ(link, "link");
  EXPECT_EQ(exit1, "");
  EXPECT_EQ(exit2, "");
  EXPECT_EQ(type, -1);

  // Without the leading version integer nothing is read, and answer ends up empty.
  channel->Queue(test::Reply("Success", [](TDataPacket& p) { p.AddString("answer only"); }));
  client.CheckVersion(true, version, answer, link, exit1, exit2, type, nullptr);
  EXPECT_EQ(answer, "") << "a reply without the version reads nothing";
}

TEST_F(ClientReplyTest, LogOnWithSessionZeroOrMissingFieldsFails) {
  int fired = 0;
  client.OnLogOn = [&](TZabkolexClient&) { ++fired; };
  // A session id of 0: LogOn returns false and OnLogOn does not fire, but SessionId stays 0 and
  // IsLoggedOn reports true.
  channel->Queue(test::Reply("Success", [](TDataPacket& p) {
    p.AddBoolean(true), p.AddInteger(0), p.AddInteger(1), p.AddBoolean(false);
    p.AddString("KEY"), p.AddBoolean(false);
  }));
  EXPECT_FALSE(client.LogOn(1, true));
  EXPECT_EQ(client.SessionId, 0);
  EXPECT_TRUE(client.IsLoggedOn());
  EXPECT_EQ(fired, 0);

  // A reply holding only the first boolean also fails, with SessionId -1 and no refusal recorded.
  channel->Queue(test::Reply("Success", [](TDataPacket& p) { p.AddBoolean(true); }));
  EXPECT_FALSE(client.LogOn(1, true));
  EXPECT_EQ(client.SessionId, -1);
  EXPECT_FALSE(client.LogOnRefused);
}

TEST_F(ClientReplyTest, LogOnWithAKeyThatCannotNameFilesFails) {
  client.UserKey = "kept";
  channel->Queue(test::Reply("Success", [](TDataPacket& p) {
    p.AddBoolean(true), p.AddInteger(5), p.AddInteger(1), p.AddBoolean(false);
    // A returned key with path parts is rejected. LogOn fails, the old UserKey "kept" remains,
    // SessionId is -1 and no refusal is recorded.
    p.AddString("../../tmp/evil"), p.AddBoolean(false);
  }));
  EXPECT_FALSE(client.LogOn(1, true));
  EXPECT_EQ(client.UserKey, "kept");
  EXPECT_EQ(client.SessionId, -1);
  EXPECT_FALSE(client.LogOnRefused);
}

TEST_F(ClientReplyTest, EmptyFilterListAndShortQuestions) {
  // A reply with no fields counts as success and leaves the caller's list as it was.
  channel->Queue(test::Reply("Success"));
  QStringList list{"kept"};
  EXPECT_TRUE(
      client.GetFilterList(list, 0, 1, kWordsNeverRight, kHebrewCode, kAllSubjects, kAllSubjects));
  EXPECT_EQ(list, QStringList{"kept"});

  channel->Queue(test::Reply("Success", [](TDataPacket& p) {
    TDataPacket* q = p.AddNewPacket();
    for (int i = 0; i < 5; ++i) q->AddInteger(i);
    // A question needs one more status byte than this. GetQuestions then returns false and empties
    // the vector it was given.
    q->AddByte(0), q->AddByte(1);  // one status byte short
  }));
  std::vector<TTestQuestion> questions(2);
  EXPECT_FALSE(client.GetQuestions(0, 1, kHebrewCode, kAllSubjects, kAllSubjects, 1, true, false,
                                   questions));
  EXPECT_TRUE(questions.empty());
}

// Runs every ClientTest once per boolean value; test::ChannelName names each run.
INSTANTIATE_TEST_SUITE_P(Channels, ClientTest, ::testing::Bool(), test::ChannelName);

// The requests that catch every exception and answer on their own still leave a record of what
// they caught in the crash log, one each.
TEST(ClientCatchAll, CaughtExceptionsAreRecordedInTheCrashLog) {
  // A channel whose every Send throws, to reach the catch-all handlers.
  class ThrowingChannel : public TBasePacketChannel {
   public:
    bool Send(const TDataPacket&, TDataPacket&) override { throw Exception("channel broke"); }
  };
  QTemporaryDir dir;
  SetLogFileName(dir.filePath("MainLog.txt"));
  // The logger must be installed before the calls, or the caught exceptions would not reach the
  // file.
  ASSERT_TRUE(InstallLogger());
  TZabkolexClient client(std::make_unique<ThrowingChannel>());
  qint32 version = -5, serverType = -5;
  QByteArray text, link, exit1, exit2;
  client.CheckVersion(true, version, text, link, exit1, exit2, serverType, nullptr);
  // CheckVersion catches the throw and sets the version to 0, overwriting the -5 it was given.
  EXPECT_EQ(version, 0);
  client.LogOff({1, 2});
  TDataPacket found;
  EXPECT_FALSE(client.FindUserCube(found));
  // The log is closed before the file is read.
  CloseLog();
  QFile log(dir.filePath("MainLog.txt"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  // Three calls caught one exception each: CheckVersion, LogOff and FindUserCube each add one
  // "Exception:" line.
  EXPECT_EQ(log.readAll().count("Exception:\r\n"), 3);
}

}  // namespace
}  // namespace zabko
