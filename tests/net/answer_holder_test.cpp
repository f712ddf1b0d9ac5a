/*
 * Tests the queue of learner answers that TAnswerHolder keeps. Each answer is stored across four
 * parallel columns in Data(): language, word id, kind, and a detail packet. The queue is uploaded
 * in batches through the client's UpdateWords call, either to a development server or to a
 * scripted channel, and is saved to and loaded from an answers file. The fixture gives each test a
 * fresh holder and temporary folder, and reads word states out of the server's store. The file
 * tests check that damaged files are moved aside with private permissions and named in the log,
 * and that a cut file keeps every row read whole.
 */
#include "net/answer_holder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/data_packet.h"
#include "core/exception_log.h"
#include "core/language_code.h"
#include "core/word_list.h"
#include "net/db_handler.h"
#include "platform/exception.h"
#include "tests/common/test_util.h"
#include "tests/net/dev_fixture.h"
#include "tests/net/scripted_channel.h"

namespace zabko {
namespace {

using dev::TFault;
using dev::TFaultKind;

// Builds an answer detail of 17 integers: the word id, then 1 to 15 as filler, then the position.
// The upload test checks that count of 17 on the wire.
std::unique_ptr<TDataPacket> Report(qint32 wordId, qint32 position) {
  auto report = std::make_unique<TDataPacket>();
  report->AddInteger(wordId);
  for (int i = 1; i < 16; ++i) report->AddInteger(i);
  report->AddInteger(position);
  return report;
}

// Runs once per channel kind (see the instantiation at the end), and each test gets its own
// temporary folder and empty holder.
class AnswerHolderTest : public test::DevServerTest {
 protected:
  QString File(const char* name) const { return dir_.filePath(name); }
  // Reads the server-side state of one word for the logged-on user, under the server's lock
  // through WithState.
  dev::TWordState State(int lang, qint32 id) {
    dev::TWordState state;
    server_->WithState(
        [&](dev::TDevProtocol& p) { state = p.Store().WordState(userKey_, lang, id); });
    return state;
  }
  QTemporaryDir dir_;
  TAnswerHolder holder_;
};

// Columns are read as Data().GetPacket(column)->GetInteger(row). So GetPacket(0)->GetInteger(1) is
// the language of the second answer, and column 3 holds one detail packet per row.
TEST_P(AnswerHolderTest, QueuesInOrderWithACopyOfTheDetail) {
  auto report = Report(20001, 1);
  holder_.AddAnswer(kEnglishCode, 20001, report.get(), kAnswerRight);
  // Changing the caller's packet after AddAnswer must not reach the stored row, which still reads
  // 20001 below.
  report->SetInteger(0, 99);  // the holder kept its own copy
  holder_.AddAnswer(kHebrewCode, 10005, nullptr, kAnswerMarkedKnown);
  ASSERT_EQ(holder_.Count(), 2);
  const TDataPacket& d = holder_.Data();
  EXPECT_EQ(d.GetPacket(0)->GetInteger(1), kHebrewCode);
  EXPECT_EQ(d.GetPacket(1)->GetInteger(0), 20001);
  EXPECT_EQ(d.GetPacket(2)->GetInteger(1), kAnswerMarkedKnown);
  // A null detail is stored as an empty packet, so column 3 keeps one entry per row.
  EXPECT_EQ(d.GetPacket(3)->GetPacket(0)->GetInteger(0), 20001);
  EXPECT_TRUE(d.GetPacket(3)->GetPacket(1)->IsEmpty());
}

// 250 answers go up as 100, 100 and 50, with the sent rows removed after each successful call.
// Word ids cycle over 26 words, so word 20001 is answered right 10 times (i = 0, 26, …, 234).
TEST_P(AnswerHolderTest, UploadsBatchesOfAHundredAndMovesTheStatuses) {
  LogOn();
  for (int i = 0; i < 250; ++i)
    holder_.AddAnswer(kEnglishCode, 20001 + i % 26, Report(20001 + i % 26, i).get(), kAnswerRight);
  ASSERT_TRUE(holder_.Upload(*client_));
  EXPECT_EQ(holder_.Count(), 150);
  ASSERT_TRUE(holder_.Upload(*client_));
  ASSERT_TRUE(holder_.Upload(*client_));
  EXPECT_TRUE(holder_.IsEmpty());
  // A fourth Upload on the empty queue returns true without calling the server, so the log below
  // still holds three calls.
  EXPECT_TRUE(holder_.Upload(*client_)) << "an empty queue sends nothing";
  const auto batches = server_->LogOf("UpdateWords");
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].arguments->PacketCount(), 100);
  EXPECT_EQ(batches[2].arguments->PacketCount(), 50);
  const TDataPacket& first = *batches[0].arguments->GetPacket(0);
  EXPECT_EQ(first.GetInteger(0), kEnglishCode);
  EXPECT_EQ(first.GetInteger(1), 20001);
  // For a right answer the two booleans are false then true. The known-mark test shows true, true
  // for a known mark and true, false for a removed mark.
  EXPECT_FALSE(first.GetBoolean(0));
  EXPECT_TRUE(first.GetBoolean(1));
  EXPECT_EQ(first.GetPacket(0)->IntegerCount(), 17);
  EXPECT_EQ(State(kEnglishCode, 20001).status, 2) << "right answers raise the status up to 2";
}

// OnMarkResult fires only for the known mark and the mark removal that the server answered. The
// wrong answer gives no callback, nor does the known mark the server answers with 0xFF.
TEST_P(AnswerHolderTest, KnownMarksAreReportedBackExceptForNoResult) {
  LogOn();
  holder_.AddAnswer(kHebrewCode, 10001, nullptr, kAnswerMarkedKnown);
  holder_.AddAnswer(kHebrewCode, 10002, Report(10002, 1).get(), kAnswerWrong);
  holder_.AddAnswer(kHebrewCode, 999999, nullptr, kAnswerMarkedKnown);  // no such word: 0xFF
  holder_.AddAnswer(kEnglishCode, 20003, nullptr, kAnswerMarkRemoved);
  std::vector<std::tuple<qint32, qint32, quint8, bool>> results;
  holder_.OnMarkResult = [&](qint32 lang, qint32 id, TWordStatus status, bool removed) {
    results.emplace_back(lang, id, status, removed);
  };
  ASSERT_TRUE(holder_.Upload(*client_));
  EXPECT_EQ(results, (std::vector<std::tuple<qint32, qint32, quint8, bool>>{
                         {kHebrewCode, 10001, 0, false}, {kEnglishCode, 20003, 0, true}}));
  const auto upload = Only("UpdateWords");
  EXPECT_TRUE(upload.arguments->GetPacket(0)->GetBoolean(0));
  EXPECT_TRUE(upload.arguments->GetPacket(0)->GetBoolean(1));
  EXPECT_TRUE(upload.arguments->GetPacket(3)->GetBoolean(0));
  EXPECT_FALSE(upload.arguments->GetPacket(3)->GetBoolean(1));
  EXPECT_TRUE(State(kHebrewCode, 10001).known);
}

// The server has already applied the batch when the listener throws, so the rows are dropped
// before the exception leaves Upload. Otherwise a retry would send them twice.
TEST_P(AnswerHolderTest, AListenerThatFailsDoesNotKeepWhatTheServerTook) {
  LogOn();
  holder_.AddAnswer(kHebrewCode, 10001, nullptr, kAnswerMarkedKnown);
  holder_.AddAnswer(kHebrewCode, 10002, Report(10002, 1).get(), kAnswerRight);
  holder_.OnMarkResult = [](qint32, qint32, quint8, bool) { throw Exception("no such word row"); };
  EXPECT_THROW(holder_.Upload(*client_), Exception);
  EXPECT_TRUE(holder_.IsEmpty()) << "a failing listener must not make the batch go up again";
}

// Each fault below hits one call. A transport failure or a reply lacking a byte for the known mark
// makes Upload return false, and an error status makes it throw. In every case both rows stay
// queued, and the final call, with no fault left, empties the queue.
TEST_P(AnswerHolderTest, WhatTheServerDidNotTakeStaysQueued) {
  LogOn();
  holder_.AddAnswer(kHebrewCode, 10001, Report(10001, 1).get(), kAnswerRight);
  holder_.AddAnswer(kHebrewCode, 10002, nullptr, kAnswerMarkedKnown);
  server_->SetFault("", "UpdateWords", TFault{TFaultKind::Http500, 1});
  EXPECT_FALSE(holder_.Upload(*client_));
  EXPECT_EQ(holder_.Count(), 2);
  server_->SetFault("", "UpdateWords", TFault{TFaultKind::MissingFields, 1});
  EXPECT_FALSE(holder_.Upload(*client_)) << "no byte for the known mark";
  EXPECT_EQ(holder_.Count(), 2);
  server_->SetFault("", "UpdateWords", TFault{TFaultKind::ErrorStatus, 1, true, 7});
  EXPECT_THROW(holder_.Upload(*client_), Exception);
  EXPECT_EQ(holder_.Count(), 2);
  EXPECT_TRUE(holder_.Upload(*client_));
  EXPECT_TRUE(holder_.IsEmpty());
}

// The scripted channel returns canned replies, so the reply shape can be set exactly. A batch of
// 100 wrong answers has no known marks, so a reply carrying a byte does not match the batch and
// the upload fails.
TEST(AnswerHolderReply, BytesWithoutKnownMarksFailTheUpload) {
  auto owned = std::make_unique<test::TScriptedChannel>();
  test::TScriptedChannel* channel = owned.get();
  TZabkolexClient client(std::move(owned));
  TAnswerHolder holder;
  for (int i = 0; i < 100; ++i) holder.AddAnswer(kEnglishCode, i, nullptr, kAnswerWrong);
  channel->Queue(test::Reply("Success", [](TDataPacket& p) { p.AddByte(1); }));
  EXPECT_FALSE(holder.Upload(client));
  EXPECT_EQ(holder.Count(), 100);
  // A bare success reply matches a batch without marks, so the 100 rows are removed.
  channel->Queue(test::Reply("Success"));
  EXPECT_TRUE(holder.Upload(client));
  EXPECT_TRUE(holder.IsEmpty());
}

// The kinds are the numbers of the answers file: a file saved by an earlier run reads the same.
TEST(AnswerHolderKinds, KeepTheNumbersOfTheAnswersFile) {
  // Each pair is a kind and the number it must have in column 2. AddAnswer appends to the same
  // holder, so Count() - 1 is the row just added.
  const std::pair<AnswerKind, qint32> kinds[] = {
      {kAnswerWrong, 0}, {kAnswerRight, 2}, {kAnswerMarkedKnown, 3}, {kAnswerMarkRemoved, 4}};
  TAnswerHolder holder;
  for (const auto& [kind, stored] : kinds) {
    holder.AddAnswer(kHebrewCode, 10001, nullptr, kind);
    EXPECT_EQ(holder.Data().GetPacket(2)->GetInteger(holder.Count() - 1), stored);
  }
}

// Checks that the server tells a resent batch apart from a new one. The repeated upload within one
// practice must not count twice, but the same answers after a new GetQuestions must count.
TEST_P(AnswerHolderTest, ABatchSentAgainIsCountedOnce) {
  LogOn();
  std::vector<TTestQuestion> questions;
  const auto practise = [&] {
    ASSERT_TRUE(client_->GetQuestions(0, 25, kEnglishCode, kAllSubjects, kAllSubjects, 5, true,
                                      false, questions));
  };
  practise();
  holder_.AddAnswer(kEnglishCode, 20001, Report(20001, 1).get(), kAnswerRight);
  holder_.AddAnswer(kEnglishCode, 20002, nullptr, kAnswerMarkedKnown);
  // The server takes the batch, but its reply is lost on the way back.
  TFault lostReply{TFaultKind::BadHex, 1};
  // afterHandling lets the server apply the batch and then spoil the reply, so the client sees a
  // failure for work that was done.
  lostReply.afterHandling = true;
  server_->SetFault("", "UpdateWords", lostReply);
  EXPECT_FALSE(holder_.Upload(*client_));
  // One right answer has already raised the status to 1 on the server, even though Upload returned
  // false.
  EXPECT_EQ(State(kEnglishCode, 20001).status, 1);
  ASSERT_TRUE(client_->LogOn(-1, false));  // the flow logs on again before it retries
  ASSERT_TRUE(holder_.Upload(*client_));
  EXPECT_EQ(State(kEnglishCode, 20001).status, 1) << "the answer counted once";
  EXPECT_TRUE(State(kEnglishCode, 20002).known);
  // The same word answered again in a new practice is a new answer, even in an equal batch.
  practise();
  holder_.AddAnswer(kEnglishCode, 20001, Report(20001, 1).get(), kAnswerRight);
  holder_.AddAnswer(kEnglishCode, 20002, nullptr, kAnswerMarkedKnown);
  ASSERT_TRUE(holder_.Upload(*client_));
  // The second practice's right answer raises the status from 1 to 2.
  EXPECT_EQ(State(kEnglishCode, 20001).status, 2);
}

// Returns "<missing>" when the file cannot be opened, so a missing file never compares equal to an
// empty one.
QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The log in a file of its own until the end of the scope.
class TScopedLog {
 public:
  // Closing the log on scope exit keeps later tests from writing into this test's temporary
  // folder.
  ~TScopedLog() { CloseLog(); }
  // Opens the log; with the exception hook, the exceptions code catches on purpose go to it too.
  bool Open(bool recordExceptions) {
    SetLogFileName(dir_.filePath("log.txt"));
    return recordExceptions ? InstallLogger() : OpenLog();
  }
  QByteArray Text() const { return ReadFile(dir_.filePath("log.txt")); }

 private:
  QTemporaryDir dir_;
};

// The loaded holder starts with a row of its own, and a good file replaces it entirely. The byte
// comparison shows the whole queue, details included, survived the round trip.
TEST_P(AnswerHolderTest, SavesAndLoadsTheAnswersFile) {
  holder_.AddAnswer(kEnglishCode, 20001, Report(20001, 3).get(), kAnswerRight);
  holder_.AddAnswer(kHebrewCode, 10002, nullptr, kAnswerMarkRemoved);
  const QString file = File("Users/U1.answers");
  holder_.SaveToFile(file);
  TAnswerHolder loaded;
  loaded.AddAnswer(kHebrewCode, 1, nullptr, kAnswerWrong);
  loaded.LoadFromFile(file);
  EXPECT_EQ(loaded.Data().SaveToBytes(), holder_.Data().SaveToBytes());
  // Only the answers file is left in the folder, hidden files included, so the save leaves no
  // temporary files behind.
  EXPECT_EQ(QDir(File("Users")).entryList(QDir::Files | QDir::Hidden), QStringList{"U1.answers"});
  // The learner's answers are for the learner's eyes only.
  EXPECT_EQ(test::FileMode(file), 0600);
  // Loading a file that does not exist creates it, again with mode 0600.
  const QString created = File("Users/U2.answers");
  loaded.LoadFromFile(created);
  ASSERT_TRUE(QFileInfo::exists(created));
  EXPECT_EQ(test::FileMode(created), 0600);
}

TEST_P(AnswerHolderTest, LoadingKeepsTheQueueUnlessTheFileIsAGoodQueue) {
  // The log names each damaged file and where it is kept.
  TScopedLog log;
  ASSERT_TRUE(log.Open(false));
  holder_.AddAnswer(kHebrewCode, 7, nullptr, kAnswerWrong);
  const QByteArray before = holder_.Data().SaveToBytes();

  // Four columns where only the first two have one value each, so the row count differs between
  // columns.
  TDataPacket unequal;  // four columns, one of them short
  for (int i = 0; i < 4; ++i) unequal.AddNewPacket();
  unequal.GetPacket(0)->AddInteger(kHebrewCode);
  unequal.GetPacket(1)->AddInteger(5);
  // Four empty columns make a well-formed queue with no rows.
  TDataPacket good;
  for (int i = 0; i < 4; ++i) good.AddNewPacket();
  struct Case {
    const char* name;
    QByteArray bytes;
    bool exists;
    // The first two cases hold nothing to keep, so the file is made empty and left in place. The
    // other three keep the queue as it was and move the bad file to ".damaged".
    bool damaged;  // moved aside, never lost under the next save
  } cases[] = {
      {"missing file", {}, false, false},
      {"empty file", {}, true, false},
      {"not a packet", "garbage", true, true},
      {"cut short", holder_.Data().SaveToBytes().left(20), true, true},
      {"columns of unequal length", unequal.SaveToBytes(), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = File(c.name);
    if (c.exists) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.bytes);
    }
    holder_.LoadFromFile(path);
    // No failed or empty load changes the queue that was there before.
    EXPECT_EQ(holder_.Data().SaveToBytes(), before);
    const QByteArray logged = log.Text();
    if (c.damaged) {
      EXPECT_EQ(ReadFile(path + ".damaged"), c.bytes);
      EXPECT_EQ(test::FileMode(path + ".damaged"), 0600) << "the learner's answers stay private";
      EXPECT_TRUE(logged.contains(("The answers file " + path).toUtf8())) << logged.constData();
      EXPECT_TRUE(logged.contains(("; it is kept as " + path + ".damaged").toUtf8()))
          << logged.constData();
      // Saving over the same path afterwards must not touch the moved-aside copy.
      holder_.SaveToFile(path);
      EXPECT_EQ(ReadFile(path + ".damaged"), c.bytes);
    } else {
      EXPECT_TRUE(QFile::exists(path)) << "a missing file is created empty";
      EXPECT_FALSE(QFile::exists(path + ".damaged"));
      // Files that were only missing or empty are not reported in the log.
      EXPECT_FALSE(logged.contains(path.toUtf8())) << logged.constData();
    }
  }
  // A second damaged file of the same name is numbered; one that cannot be read (a folder in
  // its place) is moved aside too.
  const QString path = File("cut short");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("again");
  f.close();
  holder_.LoadFromFile(path);
  // "cut short.damaged" already exists from the loop, so this second copy gets the suffix ".2".
  EXPECT_EQ(ReadFile(path + ".damaged.2"), QByteArray("again"));
  const QString folder = File("a folder");
  ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
  holder_.LoadFromFile(folder);
  // A folder standing at the file's path is moved aside whole, with its contents.
  EXPECT_TRUE(QFileInfo(folder + ".damaged/inside").isDir());
  EXPECT_EQ(holder_.Data().SaveToBytes(), before);

  // A good empty queue does replace it.
  const QString emptyQueue = File("empty queue");
  QFile e(emptyQueue);
  ASSERT_TRUE(e.open(QIODevice::WriteOnly));
  e.write(good.SaveToBytes());
  e.close();
  holder_.LoadFromFile(emptyQueue);
  EXPECT_TRUE(holder_.IsEmpty());
}

// An answers file that cannot even be created (a file stands where its folder should) stops
// nothing: the queue stays, nothing is raised, and the crash log records the exception.
TEST(AnswerHolderFile, AFileThatCannotBeCreatedIsRecordedInTheLog) {
  TScopedLog log;
  ASSERT_TRUE(log.Open(true));
  QTemporaryDir dir;
  const QString notAFolder = dir.filePath("Users");
  {
    QFile f(notAFolder);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  TAnswerHolder holder;
  holder.AddAnswer(kHebrewCode, 7, nullptr, kAnswerWrong);
  const QByteArray before = holder.Data().SaveToBytes();
  EXPECT_NO_THROW(holder.LoadFromFile(notAFolder + "/U1.answers"));
  EXPECT_EQ(holder.Data().SaveToBytes(), before);
  // The blocking file is left as it was, still empty rather than replaced or moved.
  EXPECT_EQ(ReadFile(notAFolder), QByteArray());
  // Exactly one exception record reaches the log for this one failed load.
  EXPECT_EQ(log.Text().count("Exception:\r\n"), 1);
}

// A file cut short (a crash or a full disk while it was written by another program, a copy
// broken off): every answer whose row was read whole is kept and goes up; the damaged copy stays
// beside it for the learner's eyes only.
TEST_P(AnswerHolderTest, ACutFileKeepsEveryWholeAnswerAndTheServerCountsThem) {
  // Six rows, with even positions answered right and odd ones wrong, each with a detail whose
  // position is i + 1.
  TAnswerHolder written;
  for (int i = 0; i < 6; ++i)
    written.AddAnswer(kEnglishCode, 20001 + i, Report(20001 + i, i + 1).get(),
                      i % 2 ? kAnswerWrong : kAnswerRight);
  const QByteArray bytes = written.Data().SaveToBytes();
  // The size of one saved detail lets the cases cut at or inside a chosen detail. Every Report has
  // the same 17 integers, so all details have this size.
  const int detailSize = int(Report(0, 0)->SaveToBytes().size());
  struct Case {
    const char* name;
    qsizetype length;
    // answers is how many rows survive, and details is how many of those keep their full detail.
    int answers, details;  // kept, and how many of them with their detail
  } cases[] = {
      {"cut in the last detail", bytes.size() - 10, 6, 5},
      {"cut where the last detail starts", bytes.size() - detailSize, 6, 5},
      {"cut in the fifth detail", bytes.size() - detailSize - 40, 6, 4},
      // 6 language codes, 3 word ids whole: no row has its kind.
      {"cut in the word ids", 5 + 4 + (9 + 24) + 9 + 12 + 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = File(c.name);
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(bytes.left(c.length));
    }
    TAnswerHolder holder;
    // What a reader that keeps nothing keeps.
    holder.AddAnswer(kHebrewCode, 10001, nullptr, kAnswerWrong);
    holder.LoadFromFile(path);
    EXPECT_EQ(ReadFile(path + ".damaged"), bytes.left(c.length));
    EXPECT_EQ(test::FileMode(path + ".damaged"), 0600);
    if (c.answers == 0) {
      EXPECT_EQ(holder.Count(), 1);
      EXPECT_EQ(holder.Data().GetPacket(1)->GetInteger(0), 10001);
      continue;
    }
    ASSERT_EQ(holder.Count(), c.answers);
    // Language, word id and kind must match the written rows. Details past the last whole one are
    // kept as empty packets.
    for (int i = 0; i < c.answers; ++i) {
      SCOPED_TRACE(i);
      for (int column = 0; column < 3; ++column)
        EXPECT_EQ(holder.Data().GetPacket(column)->GetInteger(i),
                  written.Data().GetPacket(column)->GetInteger(i));
      const TDataPacket& detail = *holder.Data().GetPacket(3)->GetPacket(i);
      if (i < c.details)
        EXPECT_EQ(detail.SaveToBytes(), written.Data().GetPacket(3)->GetPacket(i)->SaveToBytes());
      else
        EXPECT_TRUE(detail.IsEmpty()) << "a detail that was cut goes up empty";
    }
    // The next save writes what was kept; the damaged copy stays as it was.
    holder.SaveToFile(path);
    TAnswerHolder again;
    again.LoadFromFile(path);
    EXPECT_EQ(again.Count(), c.answers);
    EXPECT_EQ(ReadFile(path + ".damaged"), bytes.left(c.length));
    // Only the first case is uploaded, to check that the rows kept from a cut file are all counted
    // by the server.
    if (c.length != bytes.size() - 10) continue;

    LogOn();
    ASSERT_TRUE(holder.Upload(*client_));
    EXPECT_TRUE(holder.IsEmpty());
    qint64 counted = 0;
    server_->WithState([&](dev::TDevProtocol& p) { counted = p.Store().Counter("answers"); });
    // The server counts all six answers, including the sixth, whose detail was cut and went up
    // empty.
    EXPECT_EQ(counted, 6);
    // Word 20001 had a right answer and reaches status 1. Word 20006 had a wrong one and stays at
    // 0.
    EXPECT_EQ(State(kEnglishCode, 20001).status, 1);
    EXPECT_EQ(State(kEnglishCode, 20006).status, 0);
  }
}

// The count is the first integer of the loaded data. It is -1 before any load and when the first
// value is a string.
TEST(DBHandler, LocalDataCountIsTheFirstIntegerOrMinusOne) {
  QTemporaryDir dir;
  TDataPacket data;
  data.AddInteger(12);
  data.SaveToFile(dir.filePath("u.data"));
  TDataPacket noCount;
  noCount.AddString("x");
  noCount.SaveToFile(dir.filePath("n.data"));

  TDBHandler handler;
  EXPECT_EQ(handler.LocalDataCount(), -1);
  handler.LoadFromFile(dir.filePath("u.data"));
  EXPECT_EQ(handler.LocalDataCount(), 12);
  handler.LoadFromFile(dir.filePath("n.data"));
  EXPECT_EQ(handler.LocalDataCount(), -1);
}

// The Bool parameter runs every fixture test twice, once per channel kind, with test::ChannelName
// naming each run.
INSTANTIATE_TEST_SUITE_P(Channels, AnswerHolderTest, ::testing::Bool(), test::ChannelName);

}  // namespace
}  // namespace zabko
