// The connection flow when the data folder cannot take the user's files: a full disk and a
// read-only folder, each a tmpfs of its own mounted as $XDG_DATA_HOME, against the stand-in
// server. The answers reach the server all the same, once; the learner is told once, with the
// folder's whole path, and the next save tries again.
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "flow_fixture.h"

namespace zabko::test {
namespace {

class UnwritableDataFolderTest : public FlowTest {
 protected:
  // The data folder on a tmpfs of 1 MB, and a new run over it; false when it cannot be mounted.
  bool MountDataHome() {
    disk_ = std::make_unique<TinyFileSystem>(dir_.path() + "/data", 1 << 20);
    if (!disk_->Mounted()) return false;
    StartRun();
    return true;
  }
  // The settings file's folder on a tmpfs of 1 MB as well (a full home disk fills both), with
  // the server's address in the settings; false when either cannot be mounted.
  bool MountHomeDisk() {
    config_ = std::make_unique<TinyFileSystem>(dir_.path() + "/config", 1 << 20);
    if (!config_->Mounted() || !MountDataHome()) return false;
    TRegistryIniFile("Software\\Kestrani\\Zabkolex")
        .WriteString("Main", "ConnectionURL", Url("default"));
    return true;
  }
  QString WhyNotMounted() const {
    return config_ && !config_->Mounted() ? config_->Why() : disk_->Why();
  }
  // What an earlier run left: the language files, its log-off, and N answers in the answers
  // file that did not go up.
  void EarlierRunLeaves(int answers) {
    StartAndLogOn();
    flow_->LogOffAtExit();
    AddAnswers(answers);
    ASSERT_TRUE(flow_->SaveAnswers(window_->GetAnswersFileName()));
  }
  // A log-on of a new run whose upload takes the first batch and fails on the second.
  void LogOnWhoseSecondBatchFails() {
    ASSERT_TRUE(flow_->UpdateLanguageFiles());
    LoadPacks();
    flow_->ConnectToServer();
    dev::TFault secondBatchFails;
    secondBatchFails.kind = dev::TFaultKind::Http500;
    secondBatchFails.skip = 1;
    server_->SetFault("", "UpdateWords", secondBatchFails);
    EXPECT_FALSE(flow_->LogOnWithProgress(kUser, kPassword));
  }
  qint64 AnswersCounted() {
    qint64 n = 0;
    server_->WithState([&](dev::TDevProtocol& p) { n = p.Store().Counter("answers"); });
    return n;
  }
  QString UsersFolder() const { return QFileInfo(window_->GetAnswersFileName()).absolutePath(); }
  QString Text(const char* key) const { return central_->Strings().GetString(key); }

  std::unique_ptr<TinyFileSystem> disk_;
  std::unique_ptr<TinyFileSystem> config_;
};

TEST_F(UnwritableDataFolderTest, OnAFullDiskTheAnswersGoUpOnceAndTheLearnerIsToldOnce) {
  if (!MountDataHome()) GTEST_SKIP() << disk_->Why().toStdString();
  StartAndLogOn();
  ASSERT_TRUE(disk_->Fill());
  const QString answersFile = window_->GetAnswersFileName();

  AddAnswers(5);
  EXPECT_TRUE(flow_->UploadAnswersWithProgress());
  EXPECT_TRUE(runner_.exceptions.isEmpty()) << runner_.exceptions.join("; ").toStdString();
  ASSERT_EQ(Requests("UpdateWords").size(), 1u);
  EXPECT_EQ(Requests("UpdateWords")[0].arguments->PacketCount(), 5);
  EXPECT_EQ(AnswersCounted(), 5);
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_EQ(messages_.boxes[0].caption, Text("AttentionCaption"));
  EXPECT_TRUE(messages_.boxes[0].text.contains(UsersFolder()))
      << messages_.boxes[0].text.toStdString();
  EXPECT_TRUE(messages_.boxes[0].text.contains(Text("DiskFullReason")));

  // A save that fails again is not told again; the answers still go up.
  AddAnswers(2);
  EXPECT_FALSE(flow_->SaveAnswers(answersFile));
  EXPECT_TRUE(flow_->UploadAnswersWithProgress());
  EXPECT_EQ(AnswersCounted(), 7);
  EXPECT_EQ(messages_.boxes.size(), 1u);

  // Once there is room, the next save writes the queue.
  ASSERT_TRUE(QFile::remove(dir_.path() + "/data/filler"));
  AddAnswers(1);
  EXPECT_TRUE(flow_->SaveAnswers(answersFile));
  TAnswerHolder saved;
  saved.LoadFromFile(answersFile);
  EXPECT_EQ(saved.Count(), 1);
  EXPECT_EQ(messages_.boxes.size(), 1u);
}

TEST_F(UnwritableDataFolderTest, InAReadOnlyDataFolderTheLearnerLogsOnWorksAndLogsOff) {
  if (!MountDataHome()) GTEST_SKIP() << disk_->Why().toStdString();
  // An earlier run left the language files, the user's files and a pending answer.
  StartAndLogOn();
  flow_->LogOffAtExit();
  central_->AnswerHolder().AddAnswer(kEnglishCode, 20003, nullptr, kAnswerWrong);
  ASSERT_TRUE(flow_->SaveAnswers(window_->GetAnswersFileName()));
  ASSERT_TRUE(disk_->MakeReadOnly());

  StartRun();
  StartAndLogOn();
  EXPECT_TRUE(runner_.exceptions.isEmpty()) << runner_.exceptions.join("; ").toStdString();
  EXPECT_TRUE(Client().IsLoggedOn());
  EXPECT_EQ(AnswersCounted(), 1) << "the pending answer went up at log-on";
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_TRUE(messages_.boxes[0].text.contains(UsersFolder()))
      << messages_.boxes[0].text.toStdString();
  EXPECT_TRUE(messages_.boxes[0].text.contains(Text("NotWritableReason")));

  AddAnswers(5);
  EXPECT_TRUE(flow_->UploadAnswersWithProgress());
  EXPECT_EQ(AnswersCounted(), 6);
  // The log-off reply cannot be kept either: the log-off goes on, and nothing more is told.
  flow_->LogOffAtExit();
  EXPECT_EQ(Requests("LogOff").size(), 1u);
  EXPECT_FALSE(Client().IsLoggedOn());
  EXPECT_EQ(messages_.boxes.size(), 1u);
  EXPECT_TRUE(runner_.exceptions.isEmpty()) << runner_.exceptions.join("; ").toStdString();
}

// A log-on whose upload took one batch and then failed leaves the rest in memory only: the
// file cannot be rewritten. Pressing Enter again sends the rest, not the whole file once more.
TEST_F(UnwritableDataFolderTest, ALogOnTriedAgainSendsWhatIsLeftNotTheUnwritableFile) {
  if (!MountDataHome()) GTEST_SKIP() << disk_->Why().toStdString();
  EarlierRunLeaves(150);
  ASSERT_TRUE(disk_->MakeReadOnly());

  StartRun();
  LogOnWhoseSecondBatchFails();
  EXPECT_EQ(central_->AnswerHolder().Count(), 50);

  server_->ClearFaults();
  server_->ClearLog();
  EXPECT_TRUE(flow_->LogOnWithProgress(kUser, kPassword));
  int sent = 0;
  for (const auto& upload : Requests("UpdateWords")) sent += upload.arguments->PacketCount();
  EXPECT_EQ(sent, 50);
  EXPECT_TRUE(central_->AnswerHolder().IsEmpty());
}

// An answers file that cannot be emptied after its upload is found again at the next start:
// what went up from it is not sent a second time, and the record of it goes once the file can
// be written again.
TEST_F(UnwritableDataFolderTest, ALaterStartDoesNotSendTheUnwritableFileAgain) {
  if (!MountDataHome()) GTEST_SKIP() << disk_->Why().toStdString();
  EarlierRunLeaves(3);
  ASSERT_TRUE(disk_->MakeReadOnly());

  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    StartRun();
    StartAndLogOn();
    EXPECT_EQ(AnswersCounted(), 3 + 2 * (start - 1)) << "the file's answers went up once";
    EXPECT_TRUE(central_->AnswerHolder().IsEmpty());
    // Two new answers, another word each start: the stand-in takes a batch equal to the last
    // one for a re-send.
    for (int i = 0; i < 2; ++i)
      central_->AnswerHolder().AddAnswer(kEnglishCode, 20001 + start, nullptr, kAnswerWrong);
    EXPECT_TRUE(flow_->UploadAnswersWithProgress());
    EXPECT_EQ(AnswersCounted(), 3 + 2 * start);
    flow_->LogOffAtExit();
  }

  // Writable again: the file is written at the next save, and what it holds goes up.
  ASSERT_TRUE(disk_->MakeWritable());
  StartRun();
  StartAndLogOn();
  EXPECT_EQ(AnswersCounted(), 7);
  AddAnswers(1);
  EXPECT_TRUE(flow_->SaveAnswers(window_->GetAnswersFileName()));
  StartRun();
  StartAndLogOn();
  EXPECT_EQ(AnswersCounted(), 8);
}

// A full home disk (the data folder and the settings file's folder full) for a whole log-on:
// neither the answers file nor the record of what went up from it can be written. Until every
// answer the file held has gone up the file stays whole (a log-on whose second batch fails
// leaves it as it was); once they all have, it is emptied in place, so that the next start,
// the disks freed, sends none of them again.
TEST_F(UnwritableDataFolderTest, OnAFullHomeDiskTheFileIsEmptiedOnceAllItHeldWentUp) {
  if (!MountHomeDisk()) GTEST_SKIP() << WhyNotMounted().toStdString();
  EarlierRunLeaves(150);
  const QString answersFile = window_->GetAnswersFileName();
  QFile file(answersFile);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray queued = file.readAll();
  file.close();
  ASSERT_TRUE(config_->Fill());
  ASSERT_TRUE(disk_->Fill());

  StartRun();
  LogOnWhoseSecondBatchFails();
  EXPECT_EQ(AnswersCounted(), 100);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), queued) << "50 answers in it have not gone up";
  file.close();

  server_->ClearFaults();
  EXPECT_TRUE(flow_->LogOnWithProgress(kUser, kPassword));
  EXPECT_EQ(AnswersCounted(), 150);
  EXPECT_TRUE(central_->AnswerHolder().IsEmpty());
  EXPECT_EQ(QFileInfo(answersFile).size(), 0);
  // Answers given now, with the room that emptying the file freed taken again, live in memory
  // only; they go up at the end.
  ASSERT_TRUE(disk_->Fill());
  for (int i = 0; i < 20; ++i)
    central_->AnswerHolder().AddAnswer(kHebrewCode, 10001 + i % 3, nullptr, kAnswerRight);
  EXPECT_FALSE(flow_->SaveAnswers(answersFile));
  EXPECT_TRUE(flow_->UploadAnswersWithProgress());
  EXPECT_EQ(AnswersCounted(), 170);
  flow_->LogOffAtExit();

  ASSERT_TRUE(QFile::remove(dir_.path() + "/config/filler"));
  ASSERT_TRUE(QFile::remove(dir_.path() + "/data/filler"));
  StartRun();
  StartAndLogOn();
  EXPECT_EQ(AnswersCounted(), 170) << "answers that went up once were sent again";
  EXPECT_TRUE(runner_.exceptions.isEmpty()) << runner_.exceptions.join("; ").toStdString();
}

// The record of what went up from a file that could not be rewritten is left in the settings
// when it cannot be removed (here the settings file's folder is full when the file is
// rewritten). A later file with the very same bytes (the same answers again) is another file:
// none of its answers is taken for sent.
TEST_F(UnwritableDataFolderTest, ARecordLeftBehindSkipsNothingOfALaterFileWithTheSameBytes) {
  if (!MountHomeDisk()) GTEST_SKIP() << WhyNotMounted().toStdString();
  EarlierRunLeaves(5);
  const QString answersFile = window_->GetAnswersFileName();
  ASSERT_TRUE(disk_->MakeReadOnly());
  // The file goes up and cannot be rewritten: the record is written.
  StartRun();
  StartAndLogOn();
  EXPECT_EQ(AnswersCounted(), 5);
  flow_->LogOffAtExit();

  // The file can be written again, the settings cannot: the record stays in the file.
  ASSERT_TRUE(disk_->MakeWritable());
  ASSERT_TRUE(config_->Fill());
  StartRun();
  StartAndLogOn();
  EXPECT_EQ(AnswersCounted(), 5);
  // Another answer goes up (so that the stand-in does not take the same answers again for a
  // re-send); then the same five answers as before are given and saved, and the program ends
  // before it uploads them (the line is down).
  central_->AnswerHolder().AddAnswer(kHebrewCode, 10001, nullptr, kAnswerWrong);
  EXPECT_TRUE(flow_->UploadAnswersWithProgress());
  EXPECT_EQ(AnswersCounted(), 6);
  AddAnswers(5);
  ASSERT_TRUE(flow_->SaveAnswers(answersFile));
  EndRun();

  ASSERT_TRUE(QFile::remove(dir_.path() + "/config/filler"));
  StartRun();
  StartAndLogOn();
  EXPECT_EQ(AnswersCounted(), 11) << "the new file's answers were taken for sent";
}

// A full home disk: the settings file's folder is full as well as the data folder. The log-on
// cannot write the user's record, yet it completes, the queued answers go up, and the program
// logs off at the end. The learner is told once that the settings cannot be kept, with the
// file's whole path; every change stays readable for the rest of the run and is written with
// the first write that succeeds.
TEST_F(UnwritableDataFolderTest, OnAFullHomeDiskTheLogOnCompletesAndTheQueuedAnswersGoUp) {
  if (!MountHomeDisk()) GTEST_SKIP() << WhyNotMounted().toStdString();
  // An earlier run left the language files and 150 answers that did not go up; the user's
  // record is not on this computer yet.
  EarlierRunLeaves(150);
  central_->Settings().EraseSection("Users");
  ASSERT_TRUE(config_->Fill());
  ASSERT_TRUE(disk_->Fill());

  StartRun();
  const QString settingsFile = central_->Settings().FileName();
  StartAndLogOn();
  EXPECT_TRUE(runner_.exceptions.isEmpty()) << runner_.exceptions.join("; ").toStdString();
  EXPECT_TRUE(Client().IsLoggedOn());
  EXPECT_EQ(AnswersCounted(), 150);
  EXPECT_TRUE(central_->AnswerHolder().IsEmpty());
  QStringList texts;
  for (const auto& box : messages_.boxes) texts << box.caption + ": " + box.text;
  ASSERT_EQ(messages_.boxes.size(), 2u) << texts.join(" | ").toStdString();
  const auto told = [&](const QString& path) {
    return std::count_if(messages_.boxes.begin(), messages_.boxes.end(), [&](const auto& box) {
      return box.caption == Text("AttentionCaption") && box.text.contains(path) &&
             box.text.contains(Text("DiskFullReason"));
    });
  };
  EXPECT_EQ(told(settingsFile), 1) << texts.join(" | ").toStdString();
  EXPECT_EQ(told(UsersFolder()), 1) << texts.join(" | ").toStdString();
  // The record that could not be written is what the program reads.
  TRegistryIniFile& settings = central_->Settings();
  EXPECT_EQ(settings.ReadString("Users", "LastUser", ""), Client().UserKey);
  EXPECT_EQ(settings.ReadString("Users\\" + QString::fromLatin1(Client().UserKey), "Username", ""),
            QByteArray(kUser));

  // Later changes fail too and are not told again; the log-off goes on.
  settings.WriteInteger("Main", "EngHebHint", 3);
  EXPECT_EQ(settings.ReadInteger("Main", "EngHebHint", 0), 3);
  flow_->LogOffAtExit();
  EXPECT_EQ(Requests("LogOff").size(), 1u);
  EXPECT_FALSE(Client().IsLoggedOn());
  EXPECT_EQ(messages_.boxes.size(), 2u);
  EXPECT_TRUE(runner_.exceptions.isEmpty()) << runner_.exceptions.join("; ").toStdString();

  // With room again, the next write takes every change held since, the user's record whole.
  ASSERT_TRUE(QFile::remove(dir_.path() + "/config/filler"));
  settings.WriteInteger("Main", "ColorIndex", 4);
  QFile file(settingsFile);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString written = QString::fromUtf8(file.readAll());
  const QString key = QString::fromLatin1(Client().UserKey);
  for (const QString& line :
       {"LastUser=" + key, QStringLiteral("Username=") + kUser, "[Users\\" + key + "\\CubeMembers]",
        QStringLiteral("EngHebHint=3"), QStringLiteral("ColorIndex=4")})
    EXPECT_TRUE(written.contains(line)) << line.toStdString() << " missing in\n"
                                        << written.toStdString();
}

}  // namespace
}  // namespace zabko::test
