/*
 * Tests the game's main window. The server comes from the first argument or, failing that, from a
 * stored user record, and without either the program ends. The connect job over an in-process
 * server does the handshake, the stored log-on, the user id and the music download. The tests also
 * cover the close question and log-off, the life-cycle phases, and the shown start screen with a
 * real play screen. Each window is built from TOptions, which carry the client factory, progress
 * runner, downloader, message, confirmation and terminate hooks. Outcomes therefore land in
 * fixture fields instead of on screen. FormActivate runs the connect job, and FormCloseQuery asks
 * before quitting.
 */
#include "game/zabko_game_main_form.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <optional>

#include "audio/acm_wrapper.h"
#include "core/cube_management.h"
#include "game/action_form.h"
#include "game/end_game_form.h"
#include "net/flow_ui.h"
#include "platform/registry_ini_file.h"
#include "platform/shell.h"
#include "tests/common/open_recorder.h"
#include "tests/common/test_util.h"
#include "tests/game/game_server_fixture.h"
#include "tests/game/question_fixture.h"
#include "ui/n_button.h"
#include "ui/n_manager.h"
#include "ui/tnt_label.h"

namespace zabko::test {
namespace {

// A downloader that fetches nothing: it records each folder asked for and reports success.
class TNoDownload : public IFileListDownload {
 public:
  bool DownloadFilesWithProgress(const QString& folder, const QString&, const TDataPacket&,
                                 const QString&, const QString&, const QString&, bool) override {
    // The folder list tells the tests whether the music download was asked for.
    folders << folder;
    return true;
  }
  QStringList folders;
};

// The learning program's stored log-on, removed again at the end.
class TStoredLogOn {
 public:
  // Writes a user name and password where the learning program keeps its last log-on, for the
  // window to find.
  TStoredLogOn(const QByteArray& user, const QByteArray& password)
      : key_("Software\\Kestrani\\Zabkolex") {
    key_.WriteString("Login", "LastUsername", user);
    key_.WriteString("Login", "LastPassword", password);
  }
  ~TStoredLogOn() {
    // Blanks both values so that a later test finds no log-on.
    key_.WriteString("Login", "LastUsername", "");
    key_.WriteString("Login", "LastPassword", "");
  }

 private:
  TRegistryIniFile key_;
};

// With a URL argument, that URL wins whether or not a record is stored. Without one, the stored
// record's first cube member is used; with neither, the URL is empty and the window has already
// ended.
TEST(GameMainFormTest, TheServerIsTheFirstArgumentAndWithoutOneOrALogOnTheProgramEnds) {
  struct TCase {
    QStringList arguments;
    bool storedRecord;
    QByteArray url;
  } cases[] = {
      {{"Zabkoplay", "http://127.0.0.1:1/app/", "10"}, true, "http://127.0.0.1:1/app/"},
      {{"Zabkoplay", "http://127.0.0.1:1/app/", "10"}, false, "http://127.0.0.1:1/app/"},
      {{"Zabkoplay"}, true, "http://member-a/app/"},
      {{"Zabkoplay"}, false, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString() +
                 (c.storedRecord ? " with a record" : " without one"));
    TRegistryIniFile key("Software\\Kestrani\\Zabkolex");
    auto cube = CreateCubeManagement(key);
    if (c.storedRecord) {
      cube->UserKey = "K1";
      cube->Username = "demo";
      cube->CubeMembers = {{"http://member-a/app/", 0}, {"http://member-b/app/", 1}};
      cube->SaveUser();
      // Points the key's login id at the user key K1 saved just above.
      key.WriteString("Login", "Id", "K1");
    } else {
      cube->ClearUser();
      key.WriteString("Login", "Id", "");
      key.WriteString("Login", "User", "");
    }
    TZabkoGameMainForm::TOptions options;
    options.arguments = c.arguments;
    options.programFolder = QStringLiteral(ZABKO_DATA_OUT "/Game");
    // The window is only constructed, not activated: the server choice and ending are settled
    // here.
    TZabkoGameMainForm form(options);
    EXPECT_EQ(form.GetServerURL(), c.url) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(form.Ended(), c.url.isEmpty());
  }
}

// The connect job over the stand-in server with a stored log-on, as the learning program leaves it.
class GameMainFormSessionTest : public GameServerTest {
 protected:
  // A window on member 0's URL whose client talks to the in-process server. Its hooks record
  // messages and terminations in the fixture, and yes_ decides every confirmation.
  std::unique_ptr<TZabkoGameMainForm> MakeForm() {
    TZabkoGameMainForm::TOptions options;
    options.arguments = {"Zabkoplay",
                         QString::fromUtf8(server_->BaseUrl(dev::TDevServer::MemberName(0))), "10"};
    options.makeClient = [this] {
      return std::make_unique<TGameClient>(std::make_unique<TInProcessChannel>(*server_));
    };
    options.progress = &runner_;
    options.programFolder = QStringLiteral(ZABKO_DATA_OUT "/Game");
    options.download = &download_;
    options.terminate = [this] { ++ended_; };
    options.showMessage = [this](const QString& text) { messages_ << text; };
    options.confirm = [this](const QString&) { return yes_; };
    return std::make_unique<TZabkoGameMainForm>(options);
  }
  // The learning program's settings file, found through XDG_CONFIG_HOME.
  static QString LearningKeyFile() {
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Kestrani/Zabkolex.ini");
  }
  static QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // An unreadable or missing file reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  std::vector<dev::TLoggedRequest> Requests(const QByteArray& method) const {
    std::vector<dev::TLoggedRequest> found;
    for (const auto& e : server_->Log())
      if (e.method == method) found.push_back(e);
    return found;
  }

  TNoDownload download_;
  int ended_ = 0;
  QStringList messages_;
  bool yes_ = true;
};

TEST_P(GameMainFormSessionTest, ConnectOutcomes) {
  struct TCase {
    const char* name;
    QByteArray password;
    std::function<void()> arrange;
    bool authenticated, ends;
    QString message;  // the box's text, empty for none
  };
  // A wrong password leaves the game unauthenticated but running and silent. A refused handshake
  // shows its text and ends the program, and a failing handshake shows the localized connection
  // failure and ends it.
  std::vector<TCase> cases = {
      {"stored log-on", kPassword, [] {}, true, false, {}},
      {"wrong password", "wrong", [] {}, false, false, {}},
      {"handshake refused", kPassword,
       [this] {
         server_->WithState(
             [](dev::TDevProtocol& p) { p.Config().handShakeRefusal = "Come back later"; });
       },
       true, true, "Come back later"},
      {"handshake fault", kPassword, [this] { Fault("Game.HandShake", dev::TFaultKind::Http500); },
       true, true, "FailedConnection"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    server_->ClearFaults();
    // An earlier case may have set a refusal, so it is cleared before arranging this one.
    server_->WithState([](dev::TDevProtocol& p) { p.Config().handShakeRefusal.clear(); });
    c.arrange();
    TStoredLogOn logOn(kUser, c.password);
    ended_ = 0;
    messages_.clear();
    download_.folders.clear();
    auto form = MakeForm();
    // A user id from an earlier game goes with the handshake.
    form->Parameters().WriteString("Main", "UId", "G77");
    server_->ClearLog();
    form->FormActivate();
    EXPECT_EQ(form->Client().Authenticated, c.authenticated);
    EXPECT_EQ(ended_ > 0, c.ends);
    EXPECT_TRUE(Requests("UpdateWords").empty()) << "nothing is uploaded at the start";
    const auto shakes = Requests("Game.HandShake");
    ASSERT_FALSE(shakes.empty());
    // The first handshake carries the integer 2 alone and the stored user id as its string; with
    // no session yet there is no second integer.
    EXPECT_EQ(shakes[0].arguments->GetInteger(0), 2);
    EXPECT_EQ(shakes[0].arguments->GetString(0), "G77");
    EXPECT_EQ(shakes[0].arguments->IntegerCount(), 1) << "no session yet";
    // The user id is written back whatever the handshake answered.
    EXPECT_EQ(form->Parameters().ReadString("Main", "UId", "-"), "G77");
    if (c.message.isEmpty()) {
      EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
      EXPECT_EQ(download_.folders.size(), 1) << "the music is fetched";
    } else {
      // The FailedConnection marker stands for the window's localized string of that name.
      const QString expected = c.message == "FailedConnection"
                                   ? form->Strings().GetString("GameWebControl.FailedConnection")
                                   : c.message;
      EXPECT_EQ(messages_, QStringList{expected});
      // An ended connect job never gets as far as the music download.
      EXPECT_TRUE(download_.folders.isEmpty());
    }
  }
}

TEST_P(GameMainFormSessionTest, TheConnectJobRunsOnceAndAuthenticatesAStoredLogOn) {
  TStoredLogOn logOn(kUser, kPassword);
  auto form = MakeForm();
  ASSERT_FALSE(form->Ended());
  form->FormActivate();
  // A second activation must not run the connect job again.
  form->FormActivate();
  EXPECT_EQ(ended_, 0);
  EXPECT_TRUE(form->Client().Authenticated);
  ASSERT_EQ(runner_.runs.size(), 1u) << "the connect job runs once";
  EXPECT_EQ(download_.folders.size(), 1);
  // The server assigns an id on a first game, and the window stores it in its settings.
  EXPECT_FALSE(form->UId().isEmpty()) << "a first game gets its user id";
  EXPECT_EQ(form->Parameters().ReadString("Main", "UId", ""), form->UId());
}

// A first game whose settings cannot be written: a full disk (here a file size limit), or a
// settings file the player made read-only (0444, in a folder that can be written). The connect
// job goes on, the user id the server gave is kept in memory, and the player is told once, with
// the settings file's path; a read-only file keeps its content and its mode.
TEST_P(GameMainFormSessionTest, ASettingsFileThatCannotBeWrittenEndsNothingAndIsToldOnce) {
  for (const bool readOnlyFile : {false, true}) {
    SCOPED_TRACE(readOnlyFile ? "read-only file" : "full disk");
    messages_.clear();
    TStoredLogOn logOn(kUser, kPassword);
    auto form = MakeForm();
    // An empty id makes the server hand out a new one, which must then be written.
    form->Parameters().WriteString("Main", "UId", "");
    const QString file = TRegistryIniFile(GameRegistryKey(form->Strings())).FileName();
    const QByteArray before = ReadAll(file);
    {
      // The size cap lives in an optional so that it is lifted when the block ends; the read-only
      // case changes the file mode instead.
      std::optional<test::FileSizeCap> cap;
      if (readOnlyFile)
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
      else
        cap.emplace(4);
      form->FormActivate();
      // A second write while the file still cannot be written must not bring a second message.
      form->Parameters().WriteBool("Main", "SoundOn", false);
    }
    EXPECT_EQ(ended_, 0);
    EXPECT_TRUE(form->Client().Authenticated);
    EXPECT_EQ(download_.folders.size(), 1) << "the music is fetched";
    download_.folders.clear();
    ASSERT_FALSE(form->UId().isEmpty());
    EXPECT_EQ(form->Parameters().ReadString("Main", "UId", ""), form->UId());
    // The value reads back from memory even though it never reached the file.
    EXPECT_FALSE(form->Parameters().ReadBool("Main", "SoundOn", true));
    ASSERT_EQ(messages_.size(), 1) << messages_.join('|').toStdString();
    EXPECT_TRUE(messages_[0].contains(file)) << messages_[0].toStdString();
    if (readOnlyFile) {
      EXPECT_EQ(ReadAll(file), before);
      EXPECT_EQ(test::FileMode(file), 0444);
      // Restores a writable mode so that the write below, and later tests, can succeed.
      ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);
    }
    // Written once there is room, or the file may be written again.
    form->Parameters().WriteInteger("Main", "Audio", 3);
    EXPECT_TRUE(ReadAll(file).contains("UId=" + form->UId()));
  }
}

TEST_P(GameMainFormSessionTest,
       YesAtCloseSendsTheLastHandshakeAndLogsOffLeavingTheLearningKeyAlone) {
  TStoredLogOn logOn(kUser, kPassword);
  // TStoredLogOn has just written the learning key, so it cannot be empty; the copy lets the end
  // of the test check it for changes.
  const QByteArray before = ReadAll(LearningKeyFile());
  ASSERT_FALSE(before.isEmpty());
  {
    auto form = MakeForm();
    form->FormActivate();
    ASSERT_EQ(ended_, 0);
    server_->ClearLog();
    yes_ = false;
    // Answering No keeps the window open and sends no handshake.
    EXPECT_FALSE(form->FormCloseQuery());
    EXPECT_TRUE(Requests("Game.HandShake").empty()) << "No keeps the session";
    yes_ = true;
    EXPECT_TRUE(form->FormCloseQuery());
    const auto shakes = Requests("Game.HandShake");
    ASSERT_EQ(shakes.size(), 1u);
    // The closing handshake has two integers, and the second, the session, is a real one, not -1.
    EXPECT_EQ(shakes[0].arguments->IntegerCount(), 2) << "the kind and the session";
    EXPECT_NE(shakes[0].arguments->GetInteger(1), -1);
    // Asked again after Yes, the window agrees without another handshake.
    EXPECT_TRUE(form->FormCloseQuery());
    EXPECT_EQ(Requests("Game.HandShake").size(), 1u) << "sent once";
  }
  const auto offs = Requests("LogOff");
  ASSERT_EQ(offs.size(), 1u);
  EXPECT_EQ(offs[0].arguments->IntegerCount(), 2);
  // The log-off's first integer is -1.
  EXPECT_EQ(offs[0].arguments->GetInteger(0), -1);
  // The window reads the learning program's key but never writes it.
  EXPECT_EQ(ReadAll(LearningKeyFile()), before) << "the learning program's key is only read";
}

// The life cycle as the window's hooks see it: the connect job, No to the quit question (back
// to Running), Yes (ShuttingDown while the game hands in), Terminate's Ended, which a later
// close leaves as it is. A signal before the first activation ends the window at once, without
// the question and without a connect job.
TEST_P(GameMainFormSessionTest, ThePhasesFollowTheConnectJobAndTheClose) {
  using TPhase = TZabkoGameMainForm::TPhase;
  TStoredLogOn logOn(kUser, kPassword);
  auto form = MakeForm();
  std::vector<TPhase> seen;
  // Records the phase each time a hook fires, so the expected list is the order of those calls.
  const auto see = [&] { seen.push_back(form->Phase()); };
  form->OnShowPage = [&](QWidget*) { see(); };
  form->OnCloseQuestion = [&](bool asking) {
    if (asking) see();
  };
  form->OnClosing = see;
  // Before activation the window is in Created.
  see();
  form->FormActivate();
  yes_ = false;
  EXPECT_FALSE(form->FormCloseQuery());
  see();
  yes_ = true;
  form->close();
  see();
  EXPECT_EQ(ended_, 1);
  EXPECT_TRUE(form->Ended());
  EXPECT_TRUE(form->Activated());
  // A close query after Ended agrees at once and does not ask.
  EXPECT_TRUE(form->FormCloseQuery());
  const std::vector<TPhase> expected = {TPhase::Created, TPhase::Running, TPhase::Asking,
                                        TPhase::Running, TPhase::Asking,  TPhase::ShuttingDown,
                                        TPhase::Ended,   TPhase::Ended,   TPhase::Ended};
  EXPECT_EQ(seen, expected);

  // A second window, ended by a signal before it was ever activated.
  auto signalled = MakeForm();
  ended_ = 0;
  signalled->OnCloseQuestion = [&](bool) { ADD_FAILURE() << "no question after a signal"; };
  signalled->EndBySignal();
  EXPECT_EQ(signalled->Phase(), TPhase::Ended);
  EXPECT_EQ(ended_, 1);
  EXPECT_TRUE(signalled->EndingBySignal());
  signalled->FormActivate();
  // After a signal, activation does nothing, so no connect job joins the first window's.
  EXPECT_FALSE(signalled->Activated());
  EXPECT_EQ(runner_.runs.size(), 1u) << "only the first window's connect job";
}

// A single instantiation, with the parameter false.
INSTANTIATE_TEST_SUITE_P(InProcess, GameMainFormSessionTest, ::testing::Values(false));

TEST(GameMainFormTest, TheWindowGoingShutsTheMediaLayerDown) {
  // A wave output that no sound holds any more stays with the media layer until it shuts down.
  GetACMManager().Get(22050, 1)->Locked = false;
  ASSERT_GE(GetACMManager().Count(), 1);
  {
    TZabkoGameMainForm::TOptions options;
    options.arguments = {"Zabkoplay", "http://127.0.0.1:1/app/"};
    options.programFolder = QStringLiteral(ZABKO_DATA_OUT "/Game");
    // With no client connected, the destructor has no log-off to wait for.
    TZabkoGameMainForm form(options);  // not connected: no log-off to wait for
  }
  // Destroying the window shut the media layer down, emptying it.
  EXPECT_EQ(GetACMManager().Count(), 0);
}

// The shown main window with its dialogs and a real play screen over the stand-in server, the
// play screen's clock, draws, sounds and music in the test's hands. Clicks go to the window where
// the window system delivers them: the control under the pointer gets them.
class GameStartScreenTest : public GameServerTest {
 protected:
  // Builds a started window whose every confirmation is recorded and answered No, with both word
  // databases copied into its data folder. A play screen is attached, driven by the manual clock
  // and scripted random source.
  void SetUp() override {
    GameServerTest::SetUp();
    const QByteArray url = server_->BaseUrl(dev::TDevServer::MemberName(0));
    TZabkoGameMainForm::TOptions main;
    main.arguments = {"Zabkoplay", QString::fromUtf8(url)};
    main.programFolder = QStringLiteral(ZABKO_DATA_OUT "/Game");
    main.makeClient = [this] {
      return std::make_unique<TGameClient>(std::make_unique<TInProcessChannel>(*server_));
    };
    main.progress = &runner_;
    main.download = &download_;
    main.showMessage = [this](const QString& text) { messages_ << text; };
    main.confirm = [this](const QString& text) {
      messages_ << text;
      return false;
    };
    main.terminate = [] {};
    main_ = std::make_unique<TZabkoGameMainForm>(main);
    for (const QString& source : {HebrewPath(), EnglishPath()}) {
      const QString target = main_->DataManager().GetPath(QFileInfo(source).fileName());
      QFile::remove(target);
      // Old copies are removed first, since a copy does not overwrite an existing file.
      ASSERT_TRUE(QFile::copy(source, target));
    }

    TActionForm::TOptions options;
    options.tickCount = clock_.Function();
    options.random = random_.Function();
    options.soundOutput = [](const QByteArray&) {};
    options.musicFactory = [](const QString&, const QString&,
                              int) -> std::unique_ptr<TBackgroundMusic> { return nullptr; };
    options.showMessage = [this](const QString& text) { messages_ << text; };
    options.progress = &playRunner_;
    options.programFolder = QStringLiteral(ZABKO_DATA_OUT "/Game");
    form_ = std::make_unique<TActionForm>(*main_, options);
    // The dialogs must exist before activation; the connect job runs before the window shows.
    main_->CreateDialogs();
    main_->FormActivate();  // the connect job, before the window shows
    main_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_.get()));
    // Forgets the connect job, so that tests count only the jobs they cause.
    runner_.runs.clear();
  }

  void TearDown() override {
    // The play screen was built on a reference to the main window, so it goes first.
    form_.reset();
    main_.reset();
    GameServerTest::TearDown();
  }

  // Every control of the start screen, by name; the opening sign's labels as "sign <n>".
  std::vector<std::pair<QString, QWidget*>> StartScreen() const {
    std::vector<std::pair<QString, QWidget*>> controls;
    for (const char* name : {"NewGameBtn", "FixGameBtn", "Top10Btn", "InstrucBtn", "SendToBtn",
                             "ExitBtn", "TryNowBtn", "LangBtn"}) {
      controls.emplace_back(QString::fromLatin1(name), main_->Button(name));
    }
    controls.emplace_back("TryNowLink", main_->TryNowLink());
    int n = 0;
    for (TTntLabel* label :
         main_->BackGround()->findChildren<TTntLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (label != main_->TryNowLink()) controls.emplace_back(QString("sign %1").arg(++n), label);
    }
    return controls;
  }

  // A left click at Point of the window, as the pointer gives it.
  void ClickWindowAt(const QPoint& point) {
    // Moving the pointer first makes the control under it the one the window system hands the
    // click to.
    QTest::mouseMove(main_->windowHandle(), point);
    QTest::mouseClick(main_->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
  }
  // A click on Control's middle, through the window.
  void ClickOn(QWidget* control) {
    // The control's centre, in the main window's coordinates.
    ClickWindowAt(control->mapTo(main_.get(), control->rect().center()));
  }

  // The windows other than the main one that showed while Action ran; a modal one is closed with
  // Esc so that the action returns.
  QStringList WindowsOpenedBy(const std::function<void()>& action) {
    QStringList opened;
    // Every 10 ms the timer notes each visible top-level window other than the main one by object
    // name, and closes any modal one with Esc so that the action returns.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == main_.get() || !window->isVisible()) continue;
        if (!opened.contains(window->objectName())) opened << window->objectName();
      }
      if (QWidget* modal = QApplication::activeModalWidget())
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    watch.start();
    action();
    // A short wait catches windows that open after the click has returned.
    QTest::qWait(50);
    return opened;
  }

  // The background picture of the start screen, as the window draws it.
  QImage Background() const {
    QImage image(main_->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter canvas(&image);
    // Draws only the background layer onto a black image, for comparison with a grab of the
    // window.
    main_->Manager()->DrawPlain(canvas, 0, main_->BackGround()->DrawerIndex(), 0);
    return image;
  }
  // The points of the window outside the main area whose pixel is not the background's.
  int ForeignPixelsOutsideTheMainArea() const {
    const QImage shot = main_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage background = Background();
    const QRect area = main_->MainArea()->geometry();
    int foreign = 0;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        // Only pixels outside the main area are compared, since a page is expected inside it.
        if (!area.contains(x, y) && shot.pixel(x, y) != background.pixel(x, y)) ++foreign;
      }
    }
    return foreign;
  }

  int Requests(const QByteArray& method) const {
    int n = 0;
    for (const auto& e : server_->Log()) n += e.method == method;
    return n;
  }

  TNoDownload download_;
  TFakeRunner playRunner_;
  TManualClock clock_;
  TScriptedRandom random_;
  QStringList messages_;
  std::unique_ptr<TZabkoGameMainForm> main_;
  std::unique_ptr<TActionForm> form_;
};

TEST_P(GameStartScreenTest, UnderAGameNoStartScreenControlShowsOrTakesAClick) {
  const auto controls = StartScreen();
  // Eight buttons plus the link make nine, so more than nine means the sign has at least one
  // label.
  ASSERT_GT(controls.size(), 9u) << "the opening sign has its labels";
  for (const auto& [name, control] : controls)
    EXPECT_TRUE(control->isVisible()) << name.toStdString();

  TOpenRecorder links;
  main_->StartGame(0, 25, true, true);
  ASSERT_TRUE(form_->InGame());
  ASSERT_TRUE(form_->Timer()->isActive());
  TQuestion2Game& game = form_->Game();
  // Three lives, a value the game itself did not set, shows whether any click changes the game.
  game.Lives = 3;
  const qint32 question = game.Question.WordId;
  // The batch count taken now shows that no click starts a new game.
  const int batches = Requests("Game.GetQuestions");
  for (const auto& [name, control] : controls) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_FALSE(control->isVisible());
    const QStringList opened = WindowsOpenedBy([&] { ClickOn(control); });
    EXPECT_TRUE(opened.isEmpty()) << opened.join(", ").toStdString();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(", ").toStdString();
    messages_.clear();
    // The game goes on as it was.
    EXPECT_TRUE(form_->InGame());
    EXPECT_TRUE(form_->Timer()->isActive());
    EXPECT_EQ(form_->parentWidget(), main_->MainArea());
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(game.Lives, 3);
    EXPECT_EQ(game.Question.WordId, question);
    EXPECT_EQ(Requests("Game.GetQuestions"), batches) << "no new game";
    // LangBtn keeps its x of 24 after every click.
    EXPECT_EQ(main_->LangBtn()->X(), 24);
  }
  EXPECT_EQ(links.Opened(500), "") << "no address opened";
  EXPECT_TRUE(runner_.runs.empty()) << "no dialog's job ran";
}

TEST_P(GameStartScreenTest, APageStandsAloneOnTheBackgroundAndTheStartScreenComesBackWhole) {
  const QString folder = QStringLiteral(ZABKO_BUILD_DIR "/test-shots/game-start");
  // The grabs saved here are for looking at; the checks use pixel comparison.
  QDir().mkpath(folder);
  main_->grab().save(folder + "/start.png");
  main_->StartGame(0, 25, true, true);
  ASSERT_TRUE(form_->InGame());
  main_->grab().save(folder + "/play.png");
  EXPECT_EQ(ForeignPixelsOutsideTheMainArea(), 0)
      << "beside the play screen only the background shows";
  // Ending the game brings the result page into the main area.
  form_->EndGame();
  ASSERT_EQ(main_->EndGameForm()->parentWidget(), main_->MainArea());
  ASSERT_TRUE(main_->EndGameForm()->isVisible());
  main_->grab().save(folder + "/result.png");
  EXPECT_EQ(ForeignPixelsOutsideTheMainArea(), 0)
      << "beside the result page only the background shows";
  // A null page returns to the start screen, every control of which must show again.
  main_->ShowPage(nullptr);
  for (const auto& [name, control] : StartScreen())
    EXPECT_TRUE(control->isVisible()) << name.toStdString();
}

TEST_P(GameStartScreenTest, RoundedButtonsShowTheBackgroundAroundTheirFaces) {
  const QImage shot = main_->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage background = Background();
  for (const char* name : {"NewGameBtn", "ExitBtn", "TryNowBtn", "LangBtn"}) {
    SCOPED_TRACE(name);
    const QRect box = main_->Button(name)->geometry();
    for (const QPoint& corner :
         {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
      // A rounded face leaves its box's corners to the background, while the centre differs
      // because the face is drawn there.
      EXPECT_EQ(shot.pixel(corner), background.pixel(corner)) << corner.x() << "," << corner.y();
    }
    EXPECT_NE(shot.pixel(box.center()), background.pixel(box.center())) << "the face is drawn";
  }
}

TEST_P(GameStartScreenTest, TheLinkAndTheButtonBothOpenTheFullProgramsAddress) {
  TTntLabel* link = main_->TryNowLink();
  // The link looks like one: link colour, underlined, pointing-hand cursor, and wide enough for
  // its whole text.
  EXPECT_EQ(link->palette().color(QPalette::WindowText), WinColor(TZabkoGameMainForm::kLinkColor));
  EXPECT_TRUE(link->font().underline());
  EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(link->text(), main_->Strings().GetString("OpenSignLinkText"));
  EXPECT_LE(link->fontMetrics().horizontalAdvance(link->text()), link->width())
      << "the whole link shows";
  TOpenRecorder links;
  for (QWidget* control :
       {static_cast<QWidget*>(main_->Button("TryNowBtn")), static_cast<QWidget*>(link)}) {
    SCOPED_TRACE(control->objectName().toStdString());
    ClickOn(control);
    // The button and the link open the same address, the TryNowBtnClick string.
    EXPECT_EQ(links.Opened(5000), main_->Strings().GetString("TryNowBtnClick"));
  }
}

INSTANTIATE_TEST_SUITE_P(InProcess, GameStartScreenTest, ::testing::Values(false));

}  // namespace
}  // namespace zabko::test
