/*
 * Builds the program's shared services, tears them down, and keeps the one registered instance
 * that Central() hands out. The constructor creates the services in a set order: the settings and
 * the data folder come from the application type, and the production log needs both the settings
 * and the data folder, so those come before the rest. Language packs and audio resources are built
 * later by separate calls. Each of those goes through LoadWithRefetch, which retries a failed load
 * once, after RefetchFiles has fetched the files named as broken.
 */
#include "net/zabkolex_central.h"

#include <QGuiApplication>

#include "core/app_data_manager.h"
#include "core/cube_management.h"
#include "core/exception_log.h"
#include "core/language_pack.h"
#include "core/res_manager.h"
#include "core/settings_keys.h"
#include "core/zabkolex_app.h"
#include "core/zabkolex_strings.h"
#include "net/answer_holder.h"
#include "net/db_handler.h"
#include "net/zabkolex_client.h"
#include "platform/exception.h"
#include "platform/registry_ini_file.h"

namespace zabko {
namespace {

// Null until SetCentral stores an instance; Central() throws while it is null, and
// SetCentral(nullptr) puts it back in that state.
TZabkolexCentral* registered = nullptr;

}  // namespace

TZabkolexCentral& Central() {
  if (!registered) throw Exception("Access to unassigned Central");
  return *registered;
}

void SetCentral(TZabkolexCentral* central) {
  registered = central;
}

TZabkolexCentral::TZabkolexCentral(THooks hooks) : hooks_(std::move(hooks)) {
  TraceLog("  Creating app type specific");
  // The application type is made first because the registry key and the data folder name below are
  // read from it.
  appType_ = hooks_.makeAppType ? hooks_.makeAppType() : GetAppTypeClass();
  settings_ = std::make_unique<TRegistryIniFile>(appType_->GetRegistryKey());

  TraceLog("  Creating app data manager");
  dataManager_ = std::make_unique<TAppDataManager>(appType_->GetAppDataFolderName());
  // Prepare runs before StartProductionLog, because the log file's path is resolved inside the
  // data folder.
  dataManager_->Prepare();
  StartProductionLog();

  TraceLog("  Creating saver");
  answerHolder_ = std::make_unique<TAnswerHolder>();

  TraceLog("  Creating db handler");
  dbHandler_ = std::make_unique<TDBHandler>();

  TraceLog("  Creating strings");
  strings_ = std::make_unique<TZabkolexStrings>(false);

  TraceLog("  Creating client");
  // The user name and password start empty; LogOnWithProgress in the flow fills them in before it
  // logs on.
  client_ = CreateServerClient(QByteArray(), QByteArray());

  TraceLog("  Creating cube manager");
  cube_ = CreateCubeManagement(*settings_);

  TraceLog("  Creating font");
  if (hooks_.hintFont) {
    hintFont_ = hooks_.hintFont();
  } else if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    hintFont_ = QGuiApplication::font();
  }
  WordHint = false;
}

TZabkolexCentral::~TZabkolexCentral() {
  client_.reset();
  packs_.clear();
  dbHandler_.reset();
  answerHolder_.reset();
  cube_.reset();
  settings_.reset();
  // The player is reset before resManager_, the manager it was made over.
  player_.reset();
  resManager_.reset();
  dataManager_.reset();
  WordHint = false;
}

void TZabkolexCentral::StartProductionLog() {
  if (ReadSetting(*settings_, kMainUseLog))
    InstallProductionLog(dataManager_->GetPath(QStringLiteral("MainLog.txt")));
}

void TZabkolexCentral::CreateLanguagePacks(
    const std::vector<std::vector<ILetterButton*>>& letterButtons,
    const TLanguagePack::TClickAllowed& clickAllowed, const TLanguagePack::TAfterClick& afterClick,
    const TLanguagePack::TCountsCallback& counts) {
  // Each pack resolves its database's path just before loading it: the last path resolved is
  // that of the pack that failed.
  QString loading;
  LoadWithRefetch(
      [&] {
        // The path is cleared at each attempt. If a failure comes before any path was resolved,
        // broken names nothing, and LoadWithRefetch rethrows instead of refetching.
        loading.clear();
        packs_ = appType_->CreateLanguagePacks(
            letterButtons, [&](const QString& name) { return loading = ResolveAppDataPath(name); },
            clickAllowed, afterClick, counts);
      },
      [&] { return loading.isEmpty() ? QStringList() : QStringList{loading}; });
  // With no packs, CurrentLanguageId keeps whatever value it had before.
  if (!packs_.empty()) CurrentLanguageId = packs_.front()->LanguageId();
}

void TZabkolexCentral::LoadWithRefetch(const std::function<void()>& load,
                                       const std::function<QStringList()>& broken) {
  try {
    load();
    return;
  } catch (const Exception& e) {
    // Without a RefetchFiles callback, broken is never called and paths stays empty, so the
    // original exception is rethrown.
    const QStringList paths = RefetchFiles ? broken() : QStringList();
    if (paths.isEmpty()) throw;
    const QString what = e.Message() + QStringLiteral("; fetching once more: ") + paths.join(", ");
    LogLine(what.toUtf8());
    // A bare throw inside the catch rethrows the original load failure, not a new one.
    if (!RefetchFiles(paths)) throw;
  }
  // This second load runs outside the try, so any exception it raises goes straight to the caller;
  // there is no third attempt.
  load();
}

QStringList TZabkolexCentral::AudioResourceNames() const {
  QStringList names;
  names << appType_->GetDataFolder() + QStringLiteral("\\BaseAudio");
  for (const auto& pack : packs_) names << pack->GetAudioFolders();
  return names;
}

void TZabkolexCentral::BuildAudioResources() {
  QStringList names;
  for (const QString& name : AudioResourceNames()) names << ResolveAppDataPath(name);
  // The old player and manager are freed first, player before manager, so that neither outlives
  // the resources being replaced.
  player_.reset();
  resManager_.reset();
  LoadWithRefetch([&] { resManager_ = std::make_unique<TResManager>(names); },
                  [&] {
                    QStringList failing;
                    for (const QString& name : names) {
                      try {
                        // Each database is opened on its own by a throwaway TResLoader, and only
                        // those whose constructor throws are refetched. For example, with three
                        // names of which the second fails, failing holds just that one path.
                        TResLoader probe(name);
                      } catch (const Exception&) {
                        failing << name;
                      }
                    }
                    return failing;
                  });
  // Without a makePlayer hook, player_ stays null after the reset above.
  if (hooks_.makePlayer) {
    const int option = ReadSetting(*settings_, kSettingsAudio);
    player_ = hooks_.makePlayer(resManager_.get(), option, 2);
  }
}

QString TZabkolexCentral::ResolveAppDataPath(const QString& fileName) const {
  return dataManager_->GetPath(fileName);
}

TLanguagePack* TZabkolexCentral::CurrentLanguagePack() const {
  TLanguagePack* found = nullptr;
  // The loop does not stop at a match, so if two packs share an id the last one wins; with no
  // match the result is null. PackByCode below works the same way.
  for (const auto& pack : packs_)
    if (pack->LanguageId() == CurrentLanguageId) found = pack.get();
  return found;
}

TLanguagePack* TZabkolexCentral::PackByCode(int code) const {
  TLanguagePack* found = nullptr;
  for (const auto& pack : packs_)
    if (pack->GetCode() == code) found = pack.get();
  return found;
}

TWordList* TZabkolexCentral::CurrentWordList() const {
  TLanguagePack* pack = CurrentLanguagePack();
  return pack ? &pack->WordList() : nullptr;
}

bool TZabkolexCentral::IsHebrewInterface() const {
  return !appType_->EnglishInterface();
}

int TZabkolexCentral::FollowLanguageMode() const {
  return appType_->FollowLanguageMode();
}

void TZabkolexCentral::ResetCubeManagement() {
  // Unlike the constructor, this makes TCubeManagement directly rather than through
  // CreateCubeManagement.
  cube_ = std::make_unique<TCubeManagement>(*settings_);
}

}  // namespace zabko
