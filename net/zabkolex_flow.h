// The learning program's conversation with its servers around log-on and exit: the language-file
// update, the version check over the user's servers, the log-on dialog and the steps of its job
// (stale record check, group search, working-server choice by data counts, log-on, word status,
// hot words), the data-file update, the answer upload with at most two re-logons, the server
// messages by their due rule, and the log-off whose reply becomes the user's data file.
//
// Long steps run as jobs in the modal progress window (IProgressRunner); an exception raised in a
// job ends the window and goes to the application's exception handler, not to the flow. The
// client's base URL is moved by every step: after the version check it is the server that
// answered, after the working-server choice the working group member, which every later session
// request uses.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/data_packet.h"
#include "net/answer_holder.h"
#include "platform/registry_ini_file.h"

namespace zabko {

class IFileListDownload;
class IFlowClock;
class ILoginDialog;
class IMainWindowHooks;
class IMessageService;
class IProgress;
class IProgressRunner;
class TCubeManagement;
class TZabkolexCentral;
class TZabkolexClient;

// The windows and callbacks the flow works through; none is owned, all must outlive the flow.
struct TFlowServices {
  IProgressRunner* progress = nullptr;
  IMessageService* messages = nullptr;
  IFileListDownload* download = nullptr;
  IMainWindowHooks* mainWindow = nullptr;
  ILoginDialog* loginDialog = nullptr;
  IFlowClock* clock = nullptr;
};

// While it lives, the flow is also told of every settings file that cannot be written: it logs
// the failure and tells the learner once (see SaveAnswers), and the program goes on with the
// settings in memory.
class TZabkolexFlow : private ISettingsWriteFailure {
 public:
  // The program's own version number, sent with the file lists and compared with the server's.
  static constexpr qint32 kProgramVersion = 30;
  // The "CheckVersion" flag; it also chooses the exit page.
  static constexpr bool kCheckVersionFlag = true;
  // Re-logons of one upload job before it gives up.
  static constexpr int kUploadRelogons = 2;

  TZabkolexFlow(TZabkolexCentral& central, const TFlowServices& services);
  ~TZabkolexFlow() override;
  TZabkolexFlow(const TZabkolexFlow&) = delete;
  TZabkolexFlow& operator=(const TZabkolexFlow&) = delete;

  // Connect and log-on.
  // The version check under the progress window.
  void ConnectToServer();
  void CheckVersionJob(IProgress& progress);
  // The log-on dialog; any end other than OK sets MustClose.
  void RunLoginDialog();
  // What the dialog's Enter button starts: the client gets the typed name and password and no
  // base URL, the record of that user is selected (or a fresh one started), and the log-on job
  // runs in the progress window. True when the job logged on and handed over the word status.
  bool LogOnWithProgress(const QByteArray& userName, const QByteArray& password);
  // The log-on job: each failure is reported (connection error or wrong log-on) and gives false.
  bool LogOnJob(IProgress& progress);
  // False when the group server did not answer; a record the group server no longer knows is
  // cleared.
  bool CheckGroupMetaData();
  // True when the record holds the user's group and the search found no fault.
  // Progress, when given, advances once for each server that did not find the user.
  bool CheckUserGroup(IProgress* progress = nullptr);
  void FindUserGroup(IProgress* progress = nullptr);
  // Leaves the client's base URL on the working server; false when too few members answered
  // for the local data. Raises when the counts contradict each other.
  bool ChooseWorkingServer();
  // Known marks and letter counts of every language pack, and the server messages, from a
  // "GetWordsStatus" payload.
  void ApplyWordsStatus(const TDataPacket& status);
  void SetHotWords(const TDataPacket& hotWords);

  // Updates, upload, messages, log-off.
  // The language files from the first of the user's servers that lists them; false on any
  // failure.
  bool UpdateLanguageFiles();
  // The data files under the progress window, then the pronunciation resources and player.
  // Fails with "Missing data file: " + name when a pronunciation database is still missing.
  void UpdateDataFiles();
  // False when the file list could not be had or a file could not be fetched.
  bool DownloadDataFilesJob(IProgress& progress);
  // Fetches downloaded files once more after they failed to load (their whole paths): each
  // loses its entry in its folder's index ("LangIndex.dat" of the language files in the data
  // folder, "Index.dat" of the data files in its data subfolder), so that a download of that
  // folder's list takes it again, and those downloads run. True when they went through. The
  // flow hands it to the central object, whose loads call it.
  bool RefetchFiles(const QStringList& paths);
  // The upload in its own progress window; true when no answers remain.
  bool UploadAnswersWithProgress();
  // The upload inside a progress window already showing; true when no answers remain.
  bool UploadAnswers(IProgress& progress);
  void UploadJob(IProgress& progress);
  // A server message shown when due; its counters live in "Messages\<id>".
  bool ShowMessage(const TDataPacket& message);
  // The first due message of the list, at most one.
  void ShowMessages(const TDataPacket& list);
  void ShowPendingMessages();
  // Only when logged on: "LogOff", its reply saved as the user's data file, and the data count
  // brought up to date on the group server when it held metadata at log-on.
  void LogOffAtExit();

  void OpenExitPage();

  // The user's own files in the data folder: the answer queue and the log-off reply. A write
  // that fails stops nothing: what it held stays in memory (the answers go to the server all the
  // same), the first failure after a good write is told once in a box that names the folder
  // that cannot be written, whole, and the next write tries again. True when written.
  bool SaveAnswers(const QString& fileName);
  bool SaveUserFile(const QString& fileName, const QByteArray& contents);

  // Only http and https links are handed on or opened.
  static bool IsWebLink(const QByteArray& url);
  // The text markup of a server message: the text parts with line breaks and link 0.
  static QString MessageText(const TDataPacket& message);

  TZabkolexCentral* AppCentral;
  // Set when a step failed in a way that must end the program; never cleared.
  bool MustClose = false;
  QByteArray ExitPage1;
  QByteArray ExitPage2;
  // The server messages that came with the word status, shown later.
  TDataPacket Messages;

 private:
  TZabkolexClient& Client() const;
  TCubeManagement& Cube() const;
  QString Text(const QString& key) const;
  // The data files' folder, with its trailing separator.
  QString DataFilesFolder() const;
  void ShowWrongLogOn();
  // The user's data file read again for the user whose key the client now holds.
  void LoadLocalData();
  // The links of a message box: the link when it is a web link, else none.
  static QStringList WebLinks(const QByteArray& link);
  // Runs Write; a failure is logged and told once (above). True when Write succeeded.
  bool KeepOnThisComputer(const QString& fileName, const std::function<void()>& write);
  // Why a file could not be written, for the learner: a full disk, a folder that cannot be
  // written, or the system's own text.
  QString WriteErrorText(int error) const;
  void SettingsNotWritten(const QString& fileName, int error, const QString& message) override;

  TFlowServices services_;
  // The failure to write a user's file has been told since the last good write.
  bool notKeptTold_ = false;
  // Answers of a log-on tried before that their file could not take, and whose they are.
  TAnswerHolder unsaved_;
  QByteArray unsavedOwner_;

  // An answers file that cannot be rewritten still holds answers that went up. Once every one
  // of them has, the file is emptied in place (which needs no free space). Until then, how many
  // of its first answers went up is kept in the settings store beside the file's digest and
  // which writing of it this is (inode and time), so that a later start that finds that very
  // file sends only the rest, and a record left behind matches no later file. With neither file
  // writable the count lives in memory only: a start after a session that ended with part of
  // the file sent sends that part again.
  void LoadAnswersFile(const QString& fileName);
  void AnswersWentUp(int count);
  void AnswersFileSaved(const QString& fileName, bool saved);
  QString answersFile_;       // the file below, as loaded or last written
  int fileAnswers_ = 0;       // the answers it holds
  int fileSent_ = 0;          // how many of its first answers went up since
  bool fileEmptied_ = false;  // emptied in place, and not written since
  // This flow is told of failed settings writes while it lives; declared last, so that it stops
  // listening before anything it tells with goes.
  TSettingsWriteListening settingsListening_{this};
};

}  // namespace zabko
