/*
 * Holds the shared game model: it owns sprite sheets, characters and overlays, runs a question
 * clock, and turns clicks and ticks into the virtual hooks that concrete games fill. Time always
 * comes from TickCount, so ElapsedMs, the overlays' timing and the time-out all follow the
 * injected clock. Drawing paints the characters, then the texts, then the overlays, so overlays
 * lie on top. Music goes through MusicFactory and DataFile and stays apart from the sound switch,
 * which only decides whether a stored track actually plays.
 */
#include "game/play/game_managment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPainterPath>

#include "core/exception_log.h"
#include "core/res_manager.h"
#include "game/play/game_utils.h"
#include "platform/exception.h"

namespace zabko {

// The static timer starts on the first call, so the ticks count from then; C++ makes that first
// start happen once even across threads.
qint64 MonotonicTickCount() {
  static const QElapsedTimer clock = [] {
    QElapsedTimer timer;
    timer.start();
    return timer;
  }();
  return clock.elapsed();
}

// QFile::encodeName turns each name into the file system's 8-bit encoding before the player gets
// it.
std::unique_ptr<TBackgroundMusic> MakeMPG123Music(const QString& introFile, const QString& loopFile,
                                                  int bufferSize) {
  return std::make_unique<TMPG123BackgroundMusic>(QFile::encodeName(introFile),
                                                  QFile::encodeName(loopFile), bufferSize);
}

// --- TShowBitmap ---

TShowBitmap::TShowBitmap(const QString& resourceName, int kind, int durationMs,
                         TResManager& resManager)
    : durationMs_(durationMs), kind_(kind) {
  QImage picture;
  resManager.LoadBitmap(picture, resourceName);
  // The picture's background is whatever its bottom-left pixel shows.
  const TColor key =
      picture.isNull() ? clBlack : ToWinColor(picture.pixelColor(0, picture.height() - 1));
  // A null picture is keyed on black; otherwise a picture whose corner is white loses every white
  // pixel to transparency.
  picture_ = KeyedImage(picture, key);
}

// Only another TShowBitmap can be superseded, so other overlays are never removed or refused by a
// picture.
bool TShowBitmap::Supersedes(const TGraphicObject& other) const {
  const auto* bitmap = dynamic_cast<const TShowBitmap*>(&other);
  return bitmap && bitmap->kind_ <= kind_;
}

void TShowBitmap::Draw(QPainter& canvas, int areaWidth, int areaHeight) {
  // The picture is centred in integer steps: a 600-pixel-wide area and a 200-pixel picture give px
  // 200, and the box then starts at 160 and is 280 wide.
  const int px = (areaWidth - picture_.width()) / 2;
  const int py = (areaHeight - picture_.height()) / 2;
  const QRectF box(px - kMargin, py - kMargin, picture_.width() + 2 * kMargin,
                   picture_.height() + 2 * kMargin);
  const qreal radius = kCorner / 2.0;
  canvas.save();
  canvas.setRenderHint(QPainter::Antialiasing);
  // The backdrop: a rounded rectangle blended over the scene at a constant alpha.
  canvas.setOpacity(kBackdropAlpha / 255.0);
  canvas.setPen(Qt::NoPen);
  canvas.setBrush(WinColor(kBackdropColor));
  canvas.drawRoundedRect(box, radius, radius);
  canvas.setOpacity(1.0);
  canvas.setPen(QPen(Qt::white, 1));
  canvas.setBrush(Qt::NoBrush);
  // The half-pixel inset puts the 1-pixel antialiased outline on whole pixels, so it does not
  // smear over two.
  canvas.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  canvas.restore();
  canvas.drawImage(QPoint(px, py), picture_);
}

// --- TGameManagment ---

TGameManagment::TGameManagment(const QByteArray& name, TDataFileCallback dataFile,
                               TResManager* resManager, int areaHeight, int areaWidth)
    : DataFile(std::move(dataFile)),
      TickCount(MonotonicTickCount),
      MusicFactory(MakeMPG123Music),
      name_(name),
      areaWidth_(areaWidth),
      areaHeight_(areaHeight),
      resManager_(resManager) {}

// Overlays and music go first, then the characters, and the sheets last.
TGameManagment::~TGameManagment() {
  overlays_.clear();
  music_.reset();
  characters_.clear();
  sprites_.clear();
}

// The flag makes repeated calls harmless, so LoadSprites never adds the sheets twice.
void TGameManagment::Setup() {
  if (setUp_) return;
  setUp_ = true;
  LoadSprites(resManager_);
}

void TGameManagment::MoveAll() {
  for (const auto& character : characters_) character->Move(areaWidth_, areaHeight_);
}

void TGameManagment::DrawCharacters(QPainter& canvas) {
  for (const auto& character : characters_) character->Draw(canvas);
}

QRect TGameManagment::GetCharacterRect(int index) const {
  const TCharacter* c = Character(index);
  const int hw = c->Width() / 2;
  const int hh = c->Height() / 2;
  // Both corners are inclusive, so the size is W + 1 for an even width: X 100 and W 20 give 90 to
  // 110, 21 pixels.
  return QRect(QPoint(c->X - hw, c->Y - hh), QPoint(c->X + hw, c->Y + hh));
}

void TGameManagment::DrawInfo(QPainter& canvas, int width, int height) {
  canvas.save();
  canvas.setRenderHint(QPainter::Antialiasing);
  canvas.setPen(Qt::NoPen);
  canvas.setBrush(QColor(200, 30, 30));
  canvas.drawRoundedRect(QRectF(0, 0, width, height), 8, 8);
  QFont font = canvas.font();
  SetFontNSS(font, QStringLiteral("Arial"), 10, TFontStyle::Bold);
  canvas.setFont(font);
  canvas.setPen(Qt::white);
  // The line step is the height of "0" in the bold font; the time row goes one step under the
  // score row.
  const int line = TextRect(canvas, QStringLiteral("0")).height();
  TextOutRight(canvas, width - 8, 6, QString::fromUtf8("ניקוד: ") + QString::number(score_));
  TextOutRight(canvas, width - 8, 6 + line,
               QString::fromUtf8("זמן: ") + QString::number(ElapsedMs()));
  canvas.restore();
}

void TGameManagment::Init() {
  score_ = 0;
}

void TGameManagment::Tick() {
  MoveAll();
  CheckTimeout();
}

void TGameManagment::Shoot(int x, int y) {
  const int index = HitTest(x, y);
  if (index < 0) {
    OnMiss(x, y);
  } else {
    OnHit(index);
  }
}

void TGameManagment::DoubleClick(int x, int y) {
  const int index = HitTest(x, y);
  if (index < 0) {
    OnDoubleMiss(x, y);
  } else {
    OnDoubleHit(index);
  }
}

int TGameManagment::AddSprite(std::unique_ptr<TSprite> sheet) {
  sprites_.push_back(std::move(sheet));
  return SpriteCount() - 1;
}

int TGameManagment::AddCharacter(std::unique_ptr<TCharacter> character) {
  characters_.push_back(std::move(character));
  // This returns the new count, one past the new index, while AddSprite returns the index itself.
  return CharacterCount();
}

void TGameManagment::ReplaceCharacter(int index, std::unique_ptr<TCharacter> character) {
  characters_[static_cast<size_t>(index)] = std::move(character);
}

void TGameManagment::RemoveCharacter(int index) {
  characters_.erase(characters_.begin() + index);
}

int TGameManagment::IndexOfCharacter(const TCharacter* character) const {
  for (int i = 0; i < CharacterCount(); ++i) {
    if (characters_[static_cast<size_t>(i)].get() == character) return i;
  }
  return -1;
}

int TGameManagment::HitTest(int x, int y) const {
  // Characters are drawn in array order, so searching from the end finds the topmost one under the
  // point.
  for (int i = CharacterCount() - 1; i >= 0; --i) {
    if (GetCharacterRect(i).contains(x, y)) return i;
  }
  return -1;
}

void TGameManagment::Draw(QPainter& canvas) {
  DrawCharacters(canvas);
  DrawTexts(canvas);
  DrawOverlays(canvas);
}

void TGameManagment::ResetClock(TTestQuestion& record) {
  if (NextQuestion) NextQuestion(record);
  // The clock restarts only after the fetch, so time spent in NextQuestion is not counted toward
  // the time-out.
  clockBase_ = Now();
}

qint64 TGameManagment::CheckTimeout() {
  const qint64 elapsed = ElapsedMs();
  // With TimeOut left at 0, any non-negative elapsed time calls OnTimeout on every tick.
  if (elapsed >= TimeOut) OnTimeout();
  return elapsed;
}

QString TGameManagment::ClockText() const {
  // 7250 ms gives "07:25" and 123456 ms gives "123:45". A negative elapsed time shows as "00:00".
  const qint64 elapsed = qMax<qint64>(ElapsedMs(), 0);
  return QStringLiteral("%1:%2")
      .arg(elapsed / 1000, 2, 10, QLatin1Char('0'))
      .arg((elapsed % 1000) / 10, 2, 10, QLatin1Char('0'));
}

bool TGameManagment::AddOverlay(std::unique_ptr<TGraphicObject> overlay) {
  overlay->StartTick = Now();
  // Removals happen before the refusal check and stand even when the new overlay is refused. With
  // pictures of kinds 1 and 3 listed, a new kind 2 removes the 1 and is then refused by the 3.
  std::erase_if(overlays_, [&](const std::unique_ptr<TGraphicObject>& listed) {
    return overlay->Supersedes(*listed);
  });
  for (const auto& listed : overlays_) {
    if (listed->Supersedes(*overlay)) return false;
  }
  overlays_.push_back(std::move(overlay));
  return true;
}

void TGameManagment::DrawOverlays(QPainter& canvas) {
  for (size_t i = 0; i < overlays_.size();) {
    TGraphicObject& overlay = *overlays_[i];
    overlay.ElapsedMs = Now() - overlay.StartTick;
    overlay.Draw(canvas, areaWidth_, areaHeight_);
    // Each overlay is drawn at least once before it can be freed; the index advances only when
    // nothing was erased.
    if (overlay.Finished()) {
      overlays_.erase(overlays_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

void TGameManagment::SetSoundOn(bool on) {
  if (on == soundOn_) return;
  soundOn_ = on;
  // Turning sound off passes 0, which stops the music but leaves storedTrack_ alone, so turning it
  // back on resumes the same track.
  SetMusic(on ? storedTrack_ : 0);
}

void TGameManagment::TrackFiles(quint8 track, QString& intro, QString& loop) {
  // The letter is computed before the range check, but SetMusic only calls with 1 to 6. Track 3
  // gives C1.mp3 and C2.mp3; track 5 gives E.mp3 as both intro and loop.
  const QChar letter = QLatin1Char(static_cast<char>('A' + track - 1));
  if (track <= 4) {
    intro = QStringLiteral("Game Music\\") + letter + QStringLiteral("1.mp3");
    loop = QStringLiteral("Game Music\\") + letter + QStringLiteral("2.mp3");
  } else {
    intro = loop = QStringLiteral("Game Music\\") + letter + QStringLiteral(".mp3");
  }
}

void TGameManagment::SetMusic(quint8 track) {
  if (track > 6) return;
  // This skips a track that is already playing and a silence that already holds. A stored track
  // without music falls through, which is how SetSoundOn starts it.
  if ((track == storedTrack_ && music_) || (track == 0 && !music_)) return;
  if (track != 0) storedTrack_ = track;
  // With sound off the new track is only remembered, and any music already playing keeps on.
  if (!soundOn_ && track != 0) return;
  if (music_) {
    music_->Stop();
    music_.reset();
  }
  if (track == 0) return;
  QString intro, loop;
  TrackFiles(track, intro, loop);
  // Music is a pleasure, not a need: without it the game goes on silent.
  try {
    // With no DataFile callback the bare relative names go to the factory.
    const QString introPath = DataFile ? DataFile(intro) : intro;
    const QString loopPath = DataFile ? DataFile(loop) : loop;
    music_ = MusicFactory(introPath, loopPath, kMusicBufferSize);
    if (music_) music_->Play();
  } catch (const std::exception& e) {
    music_.reset();
    LogLine(QByteArray("Background music ") + intro.toUtf8() + " not played: " + e.what());
  }
}

}  // namespace zabko
