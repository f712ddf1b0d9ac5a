// The second half of the connection flow: language and data files, answer upload, server
// messages, log-off and the exit page.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>

#include "core/cube_management.h"
#include "core/exception_log.h"
#include "core/file.h"
#include "core/settings_keys.h"
#include "core/str.h"
#include "core/zabkolex_strings.h"
#include "net/answer_holder.h"
#include "net/db_handler.h"
#include "net/file_downloader.h"
#include "net/flow_hooks.h"
#include "net/flow_ui.h"
#include "net/zabkolex_central.h"
#include "net/zabkolex_client.h"
#include "net/zabkolex_flow.h"
#include "platform/atomic_file.h"
#include "platform/exception.h"
#include "platform/registry_ini_file.h"

namespace zabko {
namespace {

constexpr int kDataFileSteps = 5;
constexpr int kUploadExtraSteps = 4;
constexpr int kLevelWaits = 4;
constexpr int kLevelWaitMs = 500;
constexpr int kLanguageFileMinutes = 2;
constexpr int kDataFileMinutes = 10;
constexpr char kLanguageIndex[] = "LangIndex.dat";
constexpr char kDataIndex[] = "Index.dat";

QByteArray What(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return e.Message().toUtf8();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}

}  // namespace

bool TZabkolexFlow::IsWebLink(const QByteArray& url) {
  const QUrl parsed(QString::fromLatin1(url), QUrl::StrictMode);
  const QString scheme = parsed.scheme().toLower();
  return parsed.isValid() && (scheme == "http" || scheme == "https") && !parsed.host().isEmpty();
}

QStringList TZabkolexFlow::WebLinks(const QByteArray& link) {
  if (IsWebLink(link)) return {QString::fromLatin1(link)};
  if (!link.isEmpty())
    LogLine("A server link that is not a web link is left out: " + link.left(200));
  return {};
}

bool TZabkolexFlow::UpdateLanguageFiles() {
  try {
    TZabkolexClient& client = Client();
    TCubeManagement& cube = Cube();
    quint8 kind = kServerDefault;
    QByteArray start, url;
    cube.FirstServer(kind, start, url);
    TDataPacket files;
    bool listed = false;
    for (int servers = 0; !url.isEmpty() && !listed && servers <= cube.CandidateCount();
         ++servers) {
      client.SetBaseURL(url);
      files.Clear();
      try {
        listed = client.GetPreDownloadFiles(kProgramVersion, url, files);
      } catch (const Exception& e) {
        // A server that answers with an error status is passed over like one that is down.
        LogLine("GetPreDownloadFiles at " + url + ": " + e.Message().toUtf8());
      }
      if (!listed) cube.NextServer(kind, start, url);
    }
    if (!listed) return false;
    return services_.download->DownloadFilesWithProgress(
        AppCentral->ResolveAppDataPath(QString()), QString::fromLatin1(kLanguageIndex), files,
        TWStr::Format(Text("UpdatingTimeApprox"), {kLanguageFileMinutes}),
        Text("UpdatingFilesLine1"), Text("UpdatingFilesLine2"), AppCentral->IsHebrewInterface());
  } catch (...) {
    LogLine("The language files could not be updated: " + What(std::current_exception()));
    return false;
  }
}

void TZabkolexFlow::UpdateDataFiles() {
  services_.progress->RunJob(kDataFileSteps, Text("UpdateFilesCaption"),
                             [this](IProgress& progress) { DownloadDataFilesJob(progress); });
  // Without a file the player needs (a first run whose server went away) nothing could play.
  for (const QString& name : AppCentral->AudioResourceNames()) {
    if (!QFileInfo::exists(AppCentral->ResolveAppDataPath(name))) {
      LogLine("Missing data file: " + name.toUtf8());
      throw Exception("Missing data file: " + name);
    }
  }
  AppCentral->BuildAudioResources();
}

bool TZabkolexFlow::DownloadDataFilesJob(IProgress& progress) {
  TDataPacket files;
  bool listed = false;
  try {
    listed = Client().GetDownloadFiles(kProgramVersion, false, false, files);
    if (!listed) {
      files.Clear();
      LogLine("GetDownloadFiles failed; the data files stay as they are");
    }
  } catch (const Exception& e) {
    files.Clear();
    LogLine("GetDownloadFiles failed (" + e.Message().toUtf8() +
            "); the data files stay as they are");
  }
  progress.Step();
  const QString folder = DataFilesFolder();
  TFile::ForceDirectories(folder);
  progress.Step();
  const bool downloaded = services_.download->DownloadFilesWithProgress(
      folder, QString::fromLatin1(kDataIndex), files,
      TWStr::Format(Text("UpdatingTimeApprox"), {kDataFileMinutes}), Text("UpdatingFilesLine1"),
      Text("UpdatingFilesLine2"), AppCentral->IsHebrewInterface());
  progress.Step();
  return listed && downloaded;
}

QString TZabkolexFlow::DataFilesFolder() const {
  return AppCentral->ResolveAppDataPath(AppCentral->AppType().GetDataFolder() + "\\");
}

bool TZabkolexFlow::RefetchFiles(const QStringList& paths) {
  // A file that loads is trusted by its index entry and its presence (nothing is hashed at a
  // start); one that fails to load is damaged, and its entry must not keep it.
  const QString languageFolder = QDir(AppCentral->ResolveAppDataPath(QString())).absolutePath();
  const QString dataFolder = QDir(DataFilesFolder()).absolutePath();
  bool languageFiles = false, dataFiles = false;
  for (const QString& path : paths) {
    const QFileInfo file(path);
    const QByteArray name = file.fileName().toLatin1();  // as the downloader names its files
    if (file.absolutePath() == languageFolder) {
      TFileDownloader(languageFolder, QString::fromLatin1(kLanguageIndex)).ForgetEntry(name);
      languageFiles = true;
    } else if (file.absolutePath() == dataFolder) {
      TFileDownloader(dataFolder, QString::fromLatin1(kDataIndex)).ForgetEntry(name);
      dataFiles = true;
    } else {
      LogLine("Not a downloaded file, not fetched again: " + path.toUtf8());
      return false;
    }
  }
  bool fetched = true;
  if (languageFiles) fetched = UpdateLanguageFiles();
  if (dataFiles && fetched) {
    const auto job = [&](IProgress& progress) { fetched = DownloadDataFilesJob(progress); };
    services_.progress->RunJob(kDataFileSteps, Text("UpdateFilesCaption"), job);
  }
  return fetched;
}

bool TZabkolexFlow::UploadAnswersWithProgress() {
  TAnswerHolder& holder = AppCentral->AnswerHolder();
  if (!holder.IsEmpty())
    services_.progress->RunJob(holder.Count() + kUploadExtraSteps, Text("UpdateInfoAtServer"),
                               [this](IProgress& progress) { UploadJob(progress); });
  return holder.IsEmpty();
}

bool TZabkolexFlow::UploadAnswers(IProgress& progress) {
  UploadJob(progress);
  return AppCentral->AnswerHolder().IsEmpty();
}

void TZabkolexFlow::UploadJob(IProgress& progress) {
  TAnswerHolder& holder = AppCentral->AnswerHolder();
  TZabkolexClient& client = Client();
  const bool hadAnswers = !holder.IsEmpty();
  // One file for the whole job, even if a re-logon changes the client's user key. A save that
  // fails stops nothing: what is in memory goes up all the same.
  const QString answersFile = services_.mainWindow->GetAnswersFileName();
  SaveAnswers(answersFile);
  progress.Step();

  int relogons = kUploadRelogons;
  try {
    while (!holder.IsEmpty()) {
      const int before = holder.Count();
      if (!holder.Upload(client)) {
        if (relogons == 0) {
          services_.messages->ShowMessageWithLinks(Text("ErrorDetection"), Text("ConnectionRetry"),
                                                   {});
          break;
        }
        --relogons;
        client.LogOn(AppCentral->DBHandler().LocalDataCount(), false, nullptr);
        continue;
      }
      // What the server took leaves the file at once, so a crash later in the job cannot
      // send it a second time.
      AnswersWentUp(before - holder.Count());
      SaveAnswers(answersFile);
      for (int removed = before - holder.Count(); removed > 0; --removed) progress.Step();
    }
  } catch (...) {
    // Batches that went up before the failure are not kept for another upload.
    SaveAnswers(answersFile);
    throw;
  }
  SaveAnswers(answersFile);

  if (hadAnswers && relogons == kUploadRelogons) {
    progress.SetCaption(Text("IncorperatingInfoLevels"));
    progress.ProcessMessages();
    for (int i = 0; i < kLevelWaits; ++i) {
      services_.clock->Wait(kLevelWaitMs);
      progress.Step();
    }
  }
}

namespace {

// The folder a write into FileName needed: the nearest one of its folders that exists.
QString FolderOf(const QString& fileName) {
  QFileInfo folder(QFileInfo(fileName).absolutePath());
  while (!folder.exists() && !folder.isRoot()) folder.setFile(folder.absolutePath());
  return folder.absoluteFilePath();
}

// A text of the system's shown in message markup: a "~" would start a new run there and vanish.
QString AsMarkupText(const QString& text) {
  QString shown = text;
  return shown.replace(u'~', QChar(0x223C));
}

// A path in a box: marked left-to-right at both ends, so that it keeps its own order in a
// right-to-left box whatever its folders are named (Hebrew names included).
QString ShownPath(const QString& path) {
  constexpr QChar kLeftToRightMark(0x200E);
  return kLeftToRightMark + AsMarkupText(path) + kLeftToRightMark;
}

}  // namespace

QString TZabkolexFlow::WriteErrorText(int error) const {
  if (error == ENOSPC) return Text("DiskFullReason");
  if (error == EROFS || error == EACCES || error == EPERM) return Text("NotWritableReason");
  return QString::fromLocal8Bit(std::strerror(error));
}

bool TZabkolexFlow::KeepOnThisComputer(const QString& fileName,
                                       const std::function<void()>& write) {
  QString reason;
  try {
    write();
    notKeptTold_ = false;
    return true;
  } catch (const TFileWriteError& e) {
    LogLine(e.Message().toUtf8());
    reason = WriteErrorText(e.Error());
  } catch (const Exception& e) {
    LogLine("Cannot write file " + fileName.toUtf8() + ": " + e.Message().toUtf8());
    reason = e.Message();
  }
  if (notKeptTold_) return false;
  notKeptTold_ = true;
  const QString text =
      TWStr::Format(Text("AnswersNotKept"), {ShownPath(FolderOf(fileName)), AsMarkupText(reason)});
  services_.messages->ShowMessageWithLinks(Text("AttentionCaption"), text, {});
  return false;
}

void TZabkolexFlow::SettingsNotWritten(const QString& fileName, int error, const QString& message) {
  LogLine(message.toUtf8() + "; the settings are kept in memory");
  const QString reason = error != 0 ? WriteErrorText(error) : message;
  const QString text =
      TWStr::Format(Text("SettingsNotKept"), {ShownPath(fileName), AsMarkupText(reason)});
  services_.messages->ShowMessageWithLinks(Text("AttentionCaption"), text, {});
}

bool TZabkolexFlow::SaveAnswers(const QString& fileName) {
  // A file emptied in place holds an empty queue already. Written anyway, it would take the
  // room that emptying it freed on a full disk, and the next of the user's files would fail
  // (and be told) anew.
  if (fileEmptied_ && fileName == answersFile_ && AppCentral->AnswerHolder().IsEmpty() &&
      QFileInfo(fileName).size() == 0)
    return true;
  const bool saved =
      KeepOnThisComputer(fileName, [&] { AppCentral->AnswerHolder().SaveToFile(fileName); });
  if (saved) fileEmptied_ = false;
  AnswersFileSaved(fileName, saved);
  return saved;
}

namespace {

// A digest of the file's bytes, empty when it cannot be read.
QByteArray FileDigest(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return {};
  return hash.result().toHex();
}

// Which writing of the file this is: its inode and the time of its last change. A rewrite is a
// new file renamed over the old one, made while the old one still holds its inode, and emptying
// the file changes its time; so two writings never share this, even with equal bytes. Empty
// when the file is missing.
QByteArray FileWriting(const QString& fileName) {
  struct stat st;
  if (::stat(QFile::encodeName(fileName).constData(), &st) != 0) return {};
  return QByteArray::number(static_cast<qulonglong>(st.st_ino)) + '.' +
         QByteArray::number(static_cast<qlonglong>(st.st_mtim.tv_sec)) + '.' +
         QByteArray::number(static_cast<qlonglong>(st.st_mtim.tv_nsec));
}

// What the record of the answers sent from a file ties it to: its bytes and its writing; none
// (IsEmpty) when the file is missing or cannot be read.
struct TFileTie {
  QByteArray digest;
  QByteArray writing;
  bool IsEmpty() const { return digest.isEmpty() || writing.isEmpty(); }
};
TFileTie FileTie(const QString& fileName) {
  return {FileDigest(fileName), FileWriting(fileName)};
}

// Cuts a file to nothing where it is. That needs no free space, and the file is left whole or
// empty, never in part. False (logged) when the file cannot be written.
bool EmptyInPlace(const QString& fileName) {
  const int fd = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  bool emptied = fd >= 0 && ::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0;
  int error = errno;
  if (fd >= 0 && ::close(fd) != 0 && emptied) {
    emptied = false;
    error = errno;
  }
  if (!emptied)
    LogLine("Cannot empty " + fileName.toUtf8() + ": " + QByteArray(std::strerror(error)));
  return emptied;
}

}  // namespace

void TZabkolexFlow::LoadAnswersFile(const QString& fileName) {
  TAnswerHolder& holder = AppCentral->AnswerHolder();
  holder.LoadFromFile(fileName);
  answersFile_ = fileName;
  fileAnswers_ = holder.Count();
  fileSent_ = 0;
  fileEmptied_ = false;
  const QByteArray key = Client().UserKey;
  TRegistryIniFile& settings = AppCentral->Settings();
  // The record: the file's digest, how many of its first answers went up, the file's writing.
  const QList<QByteArray> record = ReadSetting(settings, kUserSentAnswers.At(key)).split(' ');
  if (record.size() == 1 && record[0].isEmpty()) return;
  const TFileTie tie = FileTie(fileName);
  if (record.size() != 3 || tie.IsEmpty() || record[0] != tie.digest || record[2] != tie.writing) {
    // The file was written since (or the record is of an older kind that a file with the same
    // bytes could match): the record is of no use any more.
    try {
      DeleteSetting(settings, kUserSentAnswers.At(key));
    } catch (const Exception& e) {
      LogLine("Cannot forget the answers sent from " + fileName.toUtf8() + ": " +
              e.Message().toUtf8());
    }
    return;
  }
  fileSent_ = std::clamp(record[1].toInt(), 0, fileAnswers_);
  holder.DropFirst(fileSent_);
  LogLine(QByteArray::number(fileSent_) + " answers of " + fileName.toUtf8() +
          " went up before the file could be rewritten; they are not sent again");
}

void TZabkolexFlow::AnswersWentUp(int count) {
  fileSent_ = std::min(fileAnswers_, fileSent_ + count);
}

void TZabkolexFlow::AnswersFileSaved(const QString& fileName, bool saved) {
  if (fileName != answersFile_) {
    if (!saved) return;
    answersFile_ = fileName;
  }
  const QByteArray key = Client().UserKey;
  TRegistryIniFile& settings = AppCentral->Settings();
  try {
    // Every answer the file held went up and it cannot be rewritten: emptied where it is, it
    // is an empty queue, and no record is needed (a full disk takes no settings either). A file
    // that still holds an answer the server did not take is never cut.
    bool emptied = false;
    if (!saved && fileAnswers_ > 0 && fileSent_ == fileAnswers_ && EmptyInPlace(fileName)) {
      LogLine(QByteArray::number(fileAnswers_) + " answers of " + fileName.toUtf8() +
              " went up and the file could not be rewritten; it is emptied in place");
      emptied = true;
    }
    if (saved || emptied) {
      // The file now holds the queue, or nothing.
      if (emptied) fileEmptied_ = true;
      fileAnswers_ = saved ? AppCentral->AnswerHolder().Count() : 0;
      fileSent_ = 0;
      if (SettingExists(settings, kUserSentAnswers.At(key)))
        DeleteSetting(settings, kUserSentAnswers.At(key));
      return;
    }
    const TFileTie tie = FileTie(fileName);
    if (fileSent_ > 0 && !tie.IsEmpty())
      WriteSetting(settings, kUserSentAnswers.At(key),
                   tie.digest + ' ' + QByteArray::number(fileSent_) + ' ' + tie.writing);
  } catch (const Exception& e) {
    LogLine("Cannot note the answers sent from " + fileName.toUtf8() + ": " + e.Message().toUtf8());
  }
}

bool TZabkolexFlow::SaveUserFile(const QString& fileName, const QByteArray& contents) {
  return KeepOnThisComputer(fileName,
                            [&] { WriteFileAtomically(fileName, contents, kPrivateFileMode); });
}

QString TZabkolexFlow::MessageText(const TDataPacket& message) {
  const auto part = [&](int i) {
    return i < message.UTFStringCount() ? message.GetUTFString(i) : QString();
  };
  if (part(4).isEmpty()) return part(1);
  return part(1) + "~\\n~" + part(2) + "~\\n~" + part(3) + "~[,,16646144]<0>" + part(4) + "~" +
         part(5);
}

bool TZabkolexFlow::ShowMessage(const TDataPacket& message) {
  if (message.IntegerCount() < 3 || message.DateCount() < 2) {
    LogLine("A server message without its id, counters or dates is left out");
    return false;
  }
  // The box shows a caption and a text: a message without them, or with both empty, is no
  // message and must not use up one of its showings.
  if (message.UTFStringCount() < 2 ||
      (message.GetUTFString(0).isEmpty() && MessageText(message).isEmpty())) {
    LogLine("A server message without its caption or text is left out: " +
            QByteArray::number(message.GetInteger(0)));
    return false;
  }
  const TDateTime now = services_.clock->Now();
  const TDateTime today = std::floor(now);
  if (now < message.GetDate(0) || today > message.GetDate(1)) return false;

  TRegistryIniFile& settings = AppCentral->Settings();
  const qint32 id = message.GetInteger(0);
  const qint32 count = ReadSetting(settings, kMessageCount.At(id), message.GetInteger(1));
  if (count <= 0) return false;
  const qint32 period = message.GetInteger(2);
  const TDateTime last = ReadSetting(settings, kMessageLast.At(id), today - period - 1);
  if (last + period > today) return false;

  TRegistryBatch batch(settings);
  WriteSetting(settings, kMessageLast.At(id), today);
  WriteSetting(settings, kMessageCount.At(id), count - 1);
  batch.Commit();
  const QByteArray link = message.StringCount() > 0 ? message.GetString(0) : QByteArray();
  const QString caption = message.UTFStringCount() > 0 ? message.GetUTFString(0) : QString();
  services_.messages->ShowMessageWithLinks(caption, MessageText(message), WebLinks(link));
  return true;
}

void TZabkolexFlow::ShowMessages(const TDataPacket& list) {
  for (int i = 0; i < list.PacketCount(); ++i)
    if (ShowMessage(*list.GetPacket(i))) return;
}

void TZabkolexFlow::ShowPendingMessages() {
  ShowMessages(Messages);
}

void TZabkolexFlow::LogOffAtExit() {
  TZabkolexClient& client = Client();
  if (!client.IsLoggedOn()) return;
  TDataPacket reply;
  client.LogOff(services_.mainWindow->GetFollowStates(), &reply);
  // A successful log-off ends the session. Any other reply ("Not Logged", an error) is no data
  // descriptor: its error number would become the local data count.
  if (client.IsLoggedOn()) reply.Clear();
  if (TCubeManagement::IsSafeUserKey(client.UserKey))
    SaveUserFile(services_.mainWindow->GetUserDataFileName(), reply.SaveToBytes());

  TCubeManagement& cube = Cube();
  if (cube.HasWorkingServer == 0) return;
  const QByteArray previous = client.SetBaseURL(cube.CubeServer);
  try {
    client.UpdateDataCount();
  } catch (const Exception& e) {
    LogLine("UpdateDataCount: " + e.Message().toUtf8());
  }
  client.SetBaseURL(previous);
}

void TZabkolexFlow::OpenExitPage() {
  if (!AppCentral->AppType().OpenServerPage()) return;
  const QByteArray page = kCheckVersionFlag ? ExitPage1 : ExitPage2;
  if (IsWebLink(page))
    TFile::ShellOpen(QString::fromLatin1(page));
  else if (!page.isEmpty())
    LogLine("An exit page that is not a web link is not opened: " + page.left(200));
}

}  // namespace zabko
