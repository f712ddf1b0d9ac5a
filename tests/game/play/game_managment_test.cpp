/*
 * Exercises the base play model through TRecordingGame, whose hooks log their calls, and
 * TFakeMusic, which logs make, play, stop and free into a TMusicLog shared with the test. The
 * fixture writes one 20 x 10 frame into in-memory resources before MakeGame builds the game,
 * because the subclass loads its sheet while it is built. A manual clock stands in for the tick
 * count, so every elapsed time is exact. Each test compares the logged calls or events, in order,
 * with what hit testing, the character list, the score, the question clock, overlays and the sound
 * switch should produce.
 */
#include "game/play/game_managment.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPainter>

#include "platform/exception.h"
#include "tests/common/test_util.h"
#include "tests/game/game_fixture.h"

namespace zabko {
namespace {

// Passed both to the sheet and, as a colour, to the test frame, so the sheet's key and the frame
// agree.
constexpr int kKey = 0x29425E;

// A music object that records what the model does with it.
struct TMusicLog {
  QStringList events;
  // Each failing make counts it down, so 1 makes exactly the next make throw and later ones
  // succeed.
  int failMaking = 0;  // the next makes that raise
  // While set, every Play throws instead of logging.
  bool failPlaying = false;
};

class TFakeMusic : public TBackgroundMusic {
 public:
  TFakeMusic(TMusicLog& log, QString name) : log_(log), name_(std::move(name)) {}
  // Logging in the destructor lets tests tell freeing the music apart from only stopping it.
  ~TFakeMusic() override { log_.events << "free " + name_; }
  void Play() override {
    if (log_.failPlaying) throw Exception("WaveOutOpen The specified resource does not exist.");
    log_.events << "play " + name_;
  }
  void Stop() override { log_.events << "stop " + name_; }

 private:
  // A reference, so the log must outlive every fake; the fixture keeps this by declaring music
  // before game.
  TMusicLog& log_;
  QString name_;
};

// The base model with hooks that record their calls, over a sheet of 20 x 10 characters.
class TRecordingGame : public TGameManagment {
 public:
  // The 100 and 200 become the area's height and width, in that order; the path function prefixes
  // "/data/", which shows up in every logged make.
  TRecordingGame(TResManager* res, TMusicLog& music, test::TManualClock& clock)
      : TGameManagment(
            "", [](const QString& name) { return "/data/" + name; }, res, 100, 200) {
    // Elapsed times now follow clock.now alone.
    TickCount = clock.Function();
    // Each make throws while failMaking is positive; otherwise it logs intro, loop and buffer size
    // and returns a fake named by the intro's last backslash section, e.g. "/data/Game
    // Music\B1.mp3" gives "B1.mp3".
    MusicFactory = [&music](const QString& intro, const QString& loop,
                            int bufferSize) -> std::unique_ptr<TBackgroundMusic> {
      if (music.failMaking > 0) {
        --music.failMaking;
        throw Exception("Failed to load file " + intro);
      }
      music.events << QStringLiteral("make %1 %2 %3").arg(intro, loop).arg(bufferSize);
      return std::make_unique<TFakeMusic>(music, intro.section(QLatin1Char('\\'), -1));
    };
  }
  // Runs while the game is built, so loads is already 1 when a test starts; the sheet has delay 1,
  // height 10, width 20 and one frame, matching the 20 x 10 image S0000.bmp.
  void LoadSprites(TResManager* res) override {
    ++loads;
    AddSprite(std::make_unique<TSprite>("S", skOneSet, 1, kKey, 10, 20, *res, 1));
  }
  // Each hook only records its call, so tests read which of timeout, hit or miss the model chose
  // and the index or point it passed.
  void OnTimeout() override { calls << "timeout"; }
  void OnHit(int index) override { calls << QStringLiteral("hit %1").arg(index); }
  void OnDoubleHit(int index) override { calls << QStringLiteral("double hit %1").arg(index); }
  void OnMiss(int x, int y) override { calls << QStringLiteral("miss %1,%2").arg(x).arg(y); }
  void OnDoubleMiss(int x, int y) override {
    calls << QStringLiteral("double miss %1,%2").arg(x).arg(y);
  }

  int loads = 0;
  QStringList calls;
};

class GameModelTest : public ::testing::Test {
 protected:
  // The image has to be in the resources before MakeGame, since the sheet is loaded while the game
  // is built.
  GameModelTest() {
    res.writer.AddImage("S0000.bmp", test::TaggedFrame(20, 10, 1, test::RgbOf(kKey)),
                        BitmapKind::RleBmp);
    game = TGameManagment::MakeGame<TRecordingGame>(&res.Manager(), music, clock);
  }
  // A character of the sheet at (X, Y).
  void Add(int x, int y) {
    // X is the first argument and Y the last; each new character goes to the end of the list and
    // so is drawn over the earlier ones.
    game->AddCharacter(std::make_unique<TCharacter>(x, game->Sprite(0), dirE, 0, 0, y));
  }

  test::TMemoryResources res;
  TMusicLog music;
  test::TManualClock clock;
  // Declared last, so it is destroyed first, while music and clock, which it refers to, still
  // exist.
  std::unique_ptr<TRecordingGame> game;
};

TEST_F(GameModelTest, SetupLoadsTheSubclassSheetsOnce) {
  EXPECT_EQ(game->loads, 1);
  EXPECT_EQ(game->SpriteCount(), 1);
  game->Setup();
  EXPECT_EQ(game->loads, 1);
  // Width 200 and height 100 come from the constructor's 100, 200: height is passed before width.
  EXPECT_EQ(game->AreaWidth(), 200);
  EXPECT_EQ(game->AreaHeight(), 100);
}

TEST_F(GameModelTest, TheCharacterOnTopIsHitAndBordersCount) {
  Add(50, 50);  // rectangle (40, 45) to (60, 55)
  Add(58, 50);  // (48, 45) to (68, 55), drawn over the first
  EXPECT_EQ(game->GetCharacterRect(0), QRect(QPoint(40, 45), QPoint(60, 55)));
  struct Case {
    int x, y;
    int index;
  };
  // The 20 x 10 frame is centred on the character and both borders count: (60, 55) lies on both
  // rectangles and goes to the top one, 1, while (69, 50) is one past the right border at 68 and
  // hits nothing.
  const Case cases[] = {{45, 50, 0},  {50, 50, 1},  {40, 45, 0},  {60, 55, 1}, {68, 55, 1},
                        {69, 50, -1}, {39, 50, -1}, {50, 44, -1}, {50, 56, -1}};
  for (const Case& c : cases) EXPECT_EQ(game->HitTest(c.x, c.y), c.index) << c.x << "," << c.y;

  // Shoot and DoubleClick use the same hit test: a character under the point reports its index,
  // empty space reports the point itself.
  game->Shoot(50, 50);
  game->Shoot(5, 6);
  game->DoubleClick(45, 50);
  game->DoubleClick(7, 8);
  EXPECT_EQ(game->calls, QStringList({"hit 1", "miss 5,6", "double hit 0", "double miss 7,8"}));
}

TEST_F(GameModelTest, CharactersAreOwnedReplacedAndRemovedInPlace) {
  Add(1, 1);
  Add(2, 2);
  // AddCharacter returns the count after adding, 3 here, not the new index 2.
  EXPECT_EQ(game->AddCharacter(std::make_unique<TCharacter>(3, game->Sprite(0), dirE, 0, 0, 3)), 3);
  TCharacter* second = game->Character(1);
  EXPECT_EQ(game->IndexOfCharacter(second), 1);
  // Replacing keeps position 1 and takes ownership of the new character.
  game->ReplaceCharacter(1, std::make_unique<TCharacter>(9, game->Sprite(0), dirW, 0, 0, 9));
  EXPECT_EQ(game->Character(1)->X, 9);
  // Removing shifts later characters down: X 9 moves to index 0 and X 3 to index 1.
  game->RemoveCharacter(0);
  ASSERT_EQ(game->CharacterCount(), 2);
  EXPECT_EQ(game->Character(0)->X, 9);
  EXPECT_EQ(game->Character(1)->X, 3);
  EXPECT_EQ(game->IndexOfCharacter(nullptr), -1);

  // A tick moves every character.
  game->Character(0)->Dx = 2;
  // A long time-out keeps this tick from reaching OnTimeout, so only movement happens.
  game->TimeOut = 10000;
  game->Tick();
  // The character facing west with Dx 2 moves from X 9 to 7.
  EXPECT_EQ(game->Character(0)->X, 7);
}

TEST_F(GameModelTest, TheScoreNeverGoesBelowZero) {
  game->SetScore(1);
  // 1 - 2 = -1 is clamped to 0.
  game->SetScore(game->Score() - 2);
  EXPECT_EQ(game->Score(), 0);
  game->SetScore(12);
  // Init resets the score to 0.
  game->Init();
  EXPECT_EQ(game->Score(), 0);
}

TEST_F(GameModelTest, TheQuestionClockRunsOnTheTickCount) {
  int questions = 0;
  game->NextQuestion = [&](TTestQuestion& record) { record.WordId = ++questions; };
  TTestQuestion record;
  // ResetClock asks NextQuestion to fill the record, so WordId becomes 1, and restarts elapsed
  // time at 0.
  game->ResetClock(record);
  EXPECT_EQ(record.WordId, 1);
  EXPECT_EQ(game->ElapsedMs(), 0);
  clock.now += 7250;
  EXPECT_EQ(game->ElapsedMs(), 7250);
  EXPECT_EQ(game->ElapsedSeconds(), 7);
  // The text is seconds, a colon, then hundredths: 7250 ms is 7 s and 25 hundredths.
  EXPECT_EQ(game->ClockText(), "07:25");
  clock.now += 5;
  EXPECT_EQ(game->ClockText(), "07:25") << "hundredths are cut, not rounded";
  // SetElapsed sets the elapsed time directly: 430 ms is 0 s and 43 hundredths.
  game->SetElapsed(430);
  EXPECT_EQ(game->ClockText(), "00:43");
  // 123456 ms is 123 s and 45 hundredths; the seconds field grows past two digits.
  game->SetElapsed(123456);
  EXPECT_EQ(game->ClockText(), "123:45");

  game->TimeOut = 10000;
  game->SetElapsed(9999);
  // CheckTimeout returns the elapsed time and fires nothing below the 10000 ms time-out.
  EXPECT_EQ(game->CheckTimeout(), 9999);
  EXPECT_TRUE(game->calls.isEmpty());
  // Elapsed time keeps running with the clock after SetElapsed, so one more ms makes 10000 and the
  // next Tick calls OnTimeout.
  clock.now += 1;
  game->Tick();
  EXPECT_EQ(game->calls, QStringList{"timeout"});
}

// A picture of 30 x 20 on a plain background, with a mark of another colour.
QImage Picture(QRgb background) {
  QImage image(30, 20, QImage::Format_RGB32);
  image.fill(background);
  for (int y = 5; y < 15; ++y) {
    for (int x = 5; x < 25; ++x) image.setPixel(x, y, qRgb(200, 0, 0));
  }
  return image;
}

TEST_F(GameModelTest, OverlaysFollowTheirPriorityAndEndAfterTheirTime) {
  res.writer.AddImage("Texts\\comment1.bmp", Picture(qRgb(1, 2, 3)), BitmapKind::RleBmp);
  res.writer.AddImage("Texts\\Stage1.bmp", Picture(qRgb(1, 2, 3)), BitmapKind::RleBmp);
  res.writer.AddImage("texts\\game-over.bmp", Picture(qRgb(1, 2, 3)), BitmapKind::RleBmp);
  // Drops the manager the fixture built, so Manager() below serves one that holds the three images
  // just written.
  res.manager.reset();
  TResManager& m = res.Manager();
  auto comment = [&] {
    return std::make_unique<TShowBitmap>("Texts\\comment1.bmp", kCommentOverlay, 1000, m);
  };
  auto stage = [&] {
    return std::make_unique<TShowBitmap>("Texts\\Stage1.bmp", kStageOverlay, 1000, m);
  };

  // At most one overlay is left here: a comment gives way to a comment or a stage picture, a stage
  // picture refuses comments, and a newer stage or game-over picture replaces what shows.
  EXPECT_TRUE(game->AddOverlay(comment()));
  EXPECT_TRUE(game->AddOverlay(comment())) << "a comment replaces a comment";
  EXPECT_EQ(game->OverlayCount(), 1);
  EXPECT_TRUE(game->AddOverlay(stage())) << "a stage picture replaces the comment";
  ASSERT_EQ(game->OverlayCount(), 1);
  EXPECT_EQ(static_cast<TShowBitmap*>(game->Overlay(0))->Kind(), kStageOverlay);
  EXPECT_FALSE(game->AddOverlay(comment())) << "no comment while a stage picture shows";
  EXPECT_EQ(game->OverlayCount(), 1);
  clock.now += 400;
  EXPECT_TRUE(game->AddOverlay(stage())) << "a newer stage picture replaces the older";
  // The replacement's start is the moment it was added, 400 ms in.
  EXPECT_EQ(game->Overlay(0)->StartTick, clock.now);
  // A game-over picture lasting 1 ms, added at 400 ms, replaces the stage picture.
  EXPECT_TRUE(game->AddOverlay(
      std::make_unique<TShowBitmap>("texts\\game-over.bmp", kGameOverOverlay, 1, m)));
  EXPECT_EQ(game->OverlayCount(), 1);

  // Drawn while its time is not over, then freed.
  QImage canvas(200, 100, QImage::Format_RGB32);
  QPainter p(&canvas);
  // DrawOverlays frees an overlay only once its elapsed time passes its duration: 1 ms of 1 keeps
  // it, 2 ms frees it.
  clock.now += 1;
  game->DrawOverlays(p);
  EXPECT_EQ(game->OverlayCount(), 1) << "1 ms elapsed of 1 ms: still shown";
  clock.now += 1;
  game->DrawOverlays(p);
  EXPECT_EQ(game->OverlayCount(), 0);
  EXPECT_TRUE(game->AddOverlay(comment())) << "with nothing shown a comment is welcome again";
}

TEST_F(GameModelTest, APictureShowsCentredOnATranslucentBackdrop) {
  res.writer.AddImage("Texts\\comment2.bmp", Picture(qRgb(9, 9, 9)), BitmapKind::RleBmp);
  res.manager.reset();
  TShowBitmap bitmap("Texts\\comment2.bmp", kCommentOverlay, 1000, res.Manager());
  // Centring the 30 x 20 picture on the 200 x 100 area puts it at ((200 - 30) / 2, (100 - 20) / 2)
  // = (85, 40).
  EXPECT_EQ(bitmap.BackdropSize(), QSize(110, 100));
  QImage canvas(200, 100, QImage::Format_RGB32);
  canvas.fill(qRgb(0, 0, 0));
  {
    QPainter p(&canvas);
    bitmap.Draw(p, 200, 100);
  }
  // Picture origin (85, 40); its mark covers (90, 45) to (109, 54); the box is (45, 0) to (155,
  // 100).
  EXPECT_EQ(canvas.pixel(90, 45), qRgb(200, 0, 0));
  EXPECT_EQ(canvas.pixel(109, 54), qRgb(200, 0, 0));
  // The picture's background (its bottom-left colour) lets the backdrop through: 80/255 of
  // 0xECBB0F (red 15, green 187, blue 236) over black.
  const QRgb backdrop = canvas.pixel(86, 41);
  // Integer division gives 4, 58 and 74; a tolerance of 2 allows for the painter's rounding.
  EXPECT_NEAR(qRed(backdrop), 15 * 80 / 255, 2);
  EXPECT_NEAR(qGreen(backdrop), 187 * 80 / 255, 2);
  EXPECT_NEAR(qBlue(backdrop), 236 * 80 / 255, 2);
  // The same colour off the picture shows that the picture's background is dropped entirely rather
  // than blended.
  EXPECT_EQ(canvas.pixel(60, 50), backdrop) << "inside the box, off the picture";
  EXPECT_EQ(canvas.pixel(40, 50), qRgb(0, 0, 0)) << "outside the box";
  // (46, 2) lies inside the box's square bounds but outside its rounded corner.
  EXPECT_EQ(canvas.pixel(46, 2), qRgb(0, 0, 0)) << "the box's corners are rounded";
  // The bottom row of the box, y 99, carries the outline.
  EXPECT_EQ(canvas.pixel(100, 99), qRgb(255, 255, 255)) << "a white outline";
}

TEST_F(GameModelTest, MusicFollowsTheTrackAndTheSoundSwitch) {
  game->SetMusic(2);
  EXPECT_TRUE(music.events.isEmpty()) << "with sound off a track is only stored";
  EXPECT_EQ(game->StoredTrack(), 2);

  // Sound on makes the stored track 2 from /data paths, intro B1 and loop B2 with a buffer of
  // 1048576 (1024 x 1024), then plays it.
  game->SetSoundOn(true);
  EXPECT_EQ(music.events,
            QStringList(
                {"make /data/Game Music\\B1.mp3 /data/Game Music\\B2.mp3 1048576", "play B1.mp3"}));
  music.events.clear();
  game->SetMusic(2);
  EXPECT_TRUE(music.events.isEmpty()) << "the playing track is not restarted";
  // A new track stops and frees the old music before making the next; track 5 uses E.mp3 as both
  // intro and loop.
  game->SetMusic(5);
  EXPECT_EQ(
      music.events,
      QStringList({"stop B1.mp3", "free B1.mp3",
                   "make /data/Game Music\\E.mp3 /data/Game Music\\E.mp3 1048576", "play E.mp3"}));
  music.events.clear();
  // Sound off stops and frees the music and leaves no music object.
  game->SetSoundOn(false);
  EXPECT_EQ(music.events, QStringList({"stop E.mp3", "free E.mp3"}));
  EXPECT_EQ(game->Music(), nullptr);
  // Neither call logs: there is no music to stop and sound is already off.
  game->SetMusic(0);
  game->SetSoundOn(false);
  EXPECT_EQ(music.events.size(), 2) << "silence while silent changes nothing";
  music.events.clear();
  game->SetSoundOn(true);
  EXPECT_EQ(
      music.events,
      QStringList({"make /data/Game Music\\E.mp3 /data/Game Music\\E.mp3 1048576", "play E.mp3"}))
      << "sound on restarts the stored track";
  music.events.clear();
  // Track 0 is silence: it stops the music but leaves 5 stored, so sound on would bring E back.
  game->SetMusic(0);
  EXPECT_EQ(music.events, QStringList({"stop E.mp3", "free E.mp3"}));
  EXPECT_EQ(game->StoredTrack(), 5) << "silence keeps the stored track";

  const QString files[][2] = {{"A1", "A2"}, {"B1", "B2"}, {"C1", "C2"},
                              {"D1", "D2"}, {"E", "E"},   {"F", "F"}};
  // Tracks 1 to 4 have separate intro and loop files; 5 and 6 loop their single file.
  for (quint8 track = 1; track <= 6; ++track) {
    QString intro, loop;
    TGameManagment::TrackFiles(track, intro, loop);
    EXPECT_EQ(intro, "Game Music\\" + files[track - 1][0] + ".mp3");
    EXPECT_EQ(loop, "Game Music\\" + files[track - 1][1] + ".mp3");
  }
}

// A failing make is swallowed by SetMusic: no music is held, but track 3 is stored.
TEST_F(GameModelTest, MusicThatCannotPlayLeavesTheGameSilentAndTheTrackStored) {
  game->SetSoundOn(true);
  music.failMaking = 1;
  EXPECT_NO_THROW(game->SetMusic(3));
  EXPECT_EQ(game->Music(), nullptr);
  EXPECT_EQ(game->StoredTrack(), 3);
  music.failPlaying = true;
  // Now make succeeds and Play throws; the made music is dropped and track 4 is still stored.
  EXPECT_NO_THROW(game->SetMusic(4));
  EXPECT_EQ(game->Music(), nullptr) << "music that does not play is freed";
  EXPECT_EQ(game->StoredTrack(), 4);
  // Once the device is back, asking again plays the stored track.
  music.failPlaying = false;
  music.events.clear();
  // Asking for the stored track again makes and plays it, because no music object is held; with
  // one playing, the same track is left alone.
  game->SetMusic(4);
  EXPECT_EQ(music.events.last(), "play D1.mp3");
  EXPECT_NE(game->Music(), nullptr);
}

}  // namespace
}  // namespace zabko
