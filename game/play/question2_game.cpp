/*
 * Runs one word question at a time over the shooting layer. NextQuestion sets up the question and,
 * when asked, the four answer characters through ReMakeAnswer. Each answer character keeps its
 * answer position in Slot, so labels and hits look up the answer through AnswerAt(Slot) rather
 * than through the character's index. OnHit and OnTimeout score the question and mark it closed
 * with Answered or TimedOut. When its explosions have finished, Respawn opens the next question.
 * SetStage swaps every character to the stage's sheet and speeds, and DrawLabel draws both the
 * question and the answer labels.
 */
#include "game/play/question2_game.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "core/exception_log.h"
#include "core/word.h"
#include "game/play/game_utils.h"
#include "game/play/sprite.h"
#include "net/answer_holder.h"
#include "platform/exception.h"

namespace zabko {

namespace {

// How long each stage or comment picture stays on screen, passed to TShowBitmap.
constexpr int kOverlayMs = 1000;
// Points and one life lost when a question runs out of time; a wrong hit costs kWrongPenalty and a
// life.
constexpr int kTimeoutPenalty = 5;
constexpr int kWrongPenalty = 2;
// A right answer scores this minus the whole seconds elapsed, but never less than 1.
constexpr int kBestScore = 10;
constexpr int kLabelAlpha = 128;
constexpr qreal kLabelRadius = 7.5;  // corner ellipses 15 pixels across

// Picture numbers for "Texts\commentN.bmp"; ShowComment draws one from the bad or good list.
constexpr int kBadComments[] = {5, 6, 7, 10, 11, 12, 13, 14, 15, 19, 20, 21};
constexpr int kGoodComments[] = {1, 2, 3, 4, 8, 9, 16, 17, 18, 22, 23};
constexpr const char* kWrongSounds[] = {"shoot_laugh.mp3", "shoot_whistle.mp3", "shoot_boing.mp3",
                                        "shoot_mehehe.mp3"};
// New answer characters start on one of these diagonals, never straight along an axis.
constexpr quint8 kDiagonals[] = {dirSE, dirSW, dirNW, dirNE};

}  // namespace

TQuestion2Game::TQuestion2Game(const QByteArray& name, const QByteArray& answerFontName,
                               const QByteArray& questionFontName, TDataFileCallback dataFile,
                               TResManager* resManager, int areaHeight, int areaWidth)
    : TShootGame(name, std::move(dataFile), resManager, areaHeight, areaWidth),
      QuestionFontName(questionFontName),
      AnswerFontName(answerFontName) {
  // Filled here so that CurrentStage has its table before any answer is spawned.
  InitStages();
}

void TQuestion2Game::InitStages() {
  // One row per stage as {MinSpeed, MaxSpeed, Sheet}; stage 1 draws speeds of 1 to 2 on sheet 5,
  // and stage 9 draws 5 to 6 on sheet 2.
  Stages = {{{1, 2, 5},
             {1, 3, 6},
             {2, 3, 5},
             {2, 4, 1},
             {3, 4, 4},
             {3, 5, 6},
             {4, 5, 0},
             {4, 6, 3},
             {5, 6, 2}}};
}

const TQuestion2Game::TStage& TQuestion2Game::CurrentStage() const {
  // Stage starts at 0, before any SetStage, and is clamped to 1, so row 0 is used; stage 9 gives
  // row 8.
  return Stages[static_cast<size_t>(std::clamp(Stage, 1, kStageCount) - 1)];
}

qint32 TQuestion2Game::AnswerAt(int position) const {
  switch (position) {
    case 0: return Question.Answer1;
    case 1: return Question.Answer2;
    case 2: return Question.Answer3;
    case 3: return Question.Answer4;
    // Any other position yields -1 as the answer id.
    default: return -1;
  }
}

void TQuestion2Game::NextQuestion(bool spawn) {
  // Answered and TimedOut are cleared below, so OnHit and OnTimeout treat the new question as
  // still open.
  ResetClock(Question);
  Answered = false;
  const TWord* word = WordLookup ? WordLookup(Question.WordId) : nullptr;
  // With no lookup or an unknown word the text stays empty, and DrawLabel then draws no question
  // box.
  QuestionText = word ? word->PickMeaning(Random) : QString();
  TimedOut = false;
  if (spawn) SpawnAnswers();
}

void TQuestion2Game::SpawnAnswers() {
  for (int position = 0; position < kAnswerCount; ++position) ReMakeAnswer(position);
}

void TQuestion2Game::ChangeSheet(int index) {
  const TCharacter* old = Character(index);
  // The replacement keeps position, speeds and direction, and restarts its tick count from the new
  // sheet's frame delay.
  auto changed = std::make_unique<TCharacter>(old->X, Sprite(CurrentStage().Sheet), old->Direction,
                                              old->Dy, old->Dx, old->Y);
  // The answer position is copied by hand because the constructor does not carry it.
  changed->Slot = old->Slot;
  ReplaceCharacter(index, std::move(changed));
}

void TQuestion2Game::ReMakeAnswer(int position) {
  if (position < CharacterCount()) {
    // An exploding answer finishes as it is, its answer with it.
    if (IsExploding(Character(position))) return;
    ChangeSheet(position);
  } else {
    // SpawnRandom appends, so the new character is the last one; its random direction and 1 to 3
    // speeds are then overwritten.
    SpawnRandom(CurrentStage().Sheet);
    // Position becomes the new character's actual index, and that index is stored as its Slot
    // below.
    position = CharacterCount() - 1;
    Character(position)->Direction = kDiagonals[RandomIndex(4)];
    SetSpeeds(position);
  }
  Character(position)->Slot = position;
}

void TQuestion2Game::SetSpeeds(int index) {
  TCharacter* c = Character(index);
  c->Dx = RandomBetween(CurrentStage().MinSpeed, CurrentStage().MaxSpeed, Random);
  c->Dy = RandomBetween(CurrentStage().MinSpeed, CurrentStage().MaxSpeed, Random);
}

void TQuestion2Game::ShowPicture(const QString& name, int kind) {
  if (!ResManager()) return;
  try {
    AddOverlay(std::make_unique<TShowBitmap>(name, kind, kOverlayMs, *ResManager()));
  } catch (const Exception& e) {
    // A picture missing from the game's graphics: the game goes on without it.
    LogLine("Picture " + name.toUtf8() + " cannot show: " + e.Message().toUtf8());
  }
}

bool TQuestion2Game::StageUpDue(int correctCount, int stage) {
  // Example: 30 right answers at stage 1 give 30 / 30 = 1, so the stage goes up; 60 at stage 1
  // gives 2, so it does not; stage 9 never rises.
  return correctCount / kCorrectPerStage == stage && stage < kStageCount;
}

void TQuestion2Game::SetStage(int stage) {
  // A repeated stage shows no picture and keeps the characters as they are.
  if (stage == Stage) return;
  Stage = std::clamp(stage, 1, kStageCount);
  ShowPicture("Texts\\Stage" + QString::number(Stage) + ".bmp", kStageOverlay);
  // Each character keeps its answer and only changes its sheet and speeds: after a wrong answer
  // has exploded and gone, the characters' indexes no longer match their answers, and numbering
  // them afresh would hand the right answer to a second character while the first explodes.
  for (int i = 0; i < CharacterCount(); ++i) {
    // Exploding characters keep the explosion sheet, but they still get the new stage's speeds.
    if (!IsExploding(Character(i))) ChangeSheet(i);
    SetSpeeds(i);
  }
}

void TQuestion2Game::ShowComment(bool bad) {
  const int n = bad ? kBadComments[RandomIndex(std::size(kBadComments))]
                    : kGoodComments[RandomIndex(std::size(kGoodComments))];
  ShowPicture("Texts\\comment" + QString::number(n) + ".bmp", kCommentOverlay);
}

void TQuestion2Game::OnTimeout() {
  // A question answered right waits only for its explosion; the time-out fires once.
  if (TimedOut || Answered) return;
  // The flag is set before the base call explodes every character, so a repeated time-out finds
  // this question already closed.
  TimedOut = true;
  TShootGame::OnTimeout();
  SetScore(Score() - kTimeoutPenalty);
  --Lives;
}

void TQuestion2Game::OnHit(int index) {
  // Read before the base OnHit, because Explode replaces the character with an explosion that has
  // no Slot.
  const int slot = Character(index)->Slot;
  const qint32 answer = AnswerAt(slot);
  if (answer == Question.WordId) {
    Answered = true;
    // Example: a hit 3 seconds in scores 10 - 3 = 7; a hit 12 seconds in scores 1.
    SetScore(Score() + std::max<int>(1, kBestScore - static_cast<int>(ElapsedSeconds())));
    ++CorrectCount;
    ShowComment(false);
    // The callback gets the 1-based answer position, so slot 0 is reported as 1.
    if (AnswerCallback) AnswerCallback(Question.WordId, kAnswerRight, slot + 1, Question);
  } else {
    PlaySound(kWrongSounds[RandomIndex(4)]);
    SetScore(Score() - kWrongPenalty);
    --Lives;
    ShowComment(true);
    // A word enters Missed once, however many wrong hits it gets.
    if (!Missed.Contains(Question.WordId)) Missed.Add(Question.WordId);
    if (AnswerCallback) AnswerCallback(Question.WordId, kAnswerWrong, slot + 1, Question);
  }
  TShootGame::OnHit(index);
}

void TQuestion2Game::Reset() {
  // The base Reset clears Dying first, so the explosion list is empty before NextQuestion spawns
  // the new answers.
  TShootGame::Reset();
  Missed.Clear();
  SetScore(0);
  MissCount = 0;
  CorrectCount = 0;
  SetElapsed(0);
  NextQuestion(true);
}

void TQuestion2Game::SpawnInitial() {
  // Replaces the base's random crowd with the four answer characters.
  SpawnAnswers();
}

void TQuestion2Game::Respawn(int count) {
  if (Answered) PlaySound("shoot_good.mp3");
  // The count is ignored. A new question starts only when the old one is answered or no characters
  // remain, and no explosion is still running.
  if ((Answered || CharacterCount() == 0) && Dying.empty()) NextQuestion(true);
}

void TQuestion2Game::DrawTexts(QPainter& canvas) {
  TShootGame::DrawTexts(canvas);
  // Answers are drawn before the question, so the question box lies on top wherever they overlap.
  DrawAnswers(canvas);
  DrawQuestion(canvas);
}

void TQuestion2Game::DrawQuestion(QPainter& canvas) {
  // The question is limited to 500 pixels, starts at size 20 and is centred 30 pixels down at
  // mid-width.
  DrawLabel(canvas, QuestionText, 500, TFontStyle::Bold, 20, QString::fromLatin1(QuestionFontName),
            5, 25, 30, AreaWidth() / 2);
}

void TQuestion2Game::DrawAnswers(QPainter& canvas) {
  for (int i = 0; i < CharacterCount(); ++i) {
    const TCharacter* c = Character(i);
    if (IsExploding(c)) continue;
    const TWord* word = WordLookup ? WordLookup(AnswerAt(c->Slot)) : nullptr;
    if (!word) continue;
    // The label sits Height / 4 + 20 pixels below the character's centre; for a 96-pixel sprite
    // that is 44 pixels down.
    DrawLabel(canvas, word->Headword, 0, TFontStyle::Bold, 13, QString::fromLatin1(AnswerFontName),
              2, 10, c->Y + c->Height() / 4 + 20, c->X);
  }
}

QString TQuestion2Game::ShownText(const QString& text) const {
  if (!Hidden) return text;
  return QString::fromLatin1(ReplaceCharsInSet(text.toLatin1(), FullCharSet(), '*'));
}

QRect TQuestion2Game::LabelBox(const QString& text, int maxWidth, TFontStyles style, int size,
                               const QString& fontName, int verticalPadding, int horizontalPadding,
                               int centerY, int centerX, QFont& fitted) const {
  SetFontNSS(fitted, fontName, size, style);
  int textWidth = QFontMetrics(fitted).horizontalAdvance(text);
  // Size drops one step at a time and is re-measured each time. A 620-pixel text at size 20
  // shrinks until it fits 500 or the size reaches 6.
  while (maxWidth > 0 && textWidth > maxWidth && size > kSmallestFontSize) {
    SetFontNSS(fitted, fontName, --size, style);
    textWidth = QFontMetrics(fitted).horizontalAdvance(text);
  }
  // A text too wide even at the smallest size is clipped to the maximum width.
  if (maxWidth > 0) textWidth = std::min(textWidth, maxWidth);
  const int width = textWidth + 2 * horizontalPadding;
  const int height = QFontMetrics(fitted).height() + 2 * verticalPadding;
  // Centred with integer halves: a 100-pixel text with padding 10 is 120 wide, so at centre 300 it
  // spans 240 to 360.
  return QRect(centerX - width / 2, centerY - height / 2, width, height);
}

void TQuestion2Game::DrawLabel(QPainter& canvas, const QString& text, int maxWidth,
                               TFontStyles style, int size, const QString& fontName,
                               int verticalPadding, int horizontalPadding, int centerY,
                               int centerX) {
  if (text.isEmpty()) return;
  const QString shown = ShownText(text);
  QFont font;
  const QRect box = LabelBox(shown, maxWidth, style, size, fontName, verticalPadding,
                             horizontalPadding, centerY, centerX, font);

  // A white rounded box with the default black pen, blended onto the scene at half strength.
  canvas.save();
  // 128 / 255 gives about half opacity for the fill and its outline.
  canvas.setOpacity(kLabelAlpha / 255.0);
  canvas.setRenderHint(QPainter::Antialiasing);
  canvas.setPen(Qt::black);
  canvas.setBrush(Qt::white);
  // The half-pixel inset puts the 1-pixel antialiased outline on pixel centres, so it stays sharp.
  canvas.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), kLabelRadius, kLabelRadius);
  canvas.restore();

  // A second, fully opaque pass: the white outline and the text are not faded by the first pass's
  // opacity.
  canvas.save();
  canvas.setRenderHint(QPainter::Antialiasing);
  canvas.setPen(Qt::white);
  canvas.setBrush(Qt::NoBrush);
  canvas.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), kLabelRadius, kLabelRadius);
  const QRect textArea =
      box.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
  // Clipping keeps a text that is still too wide (see LabelBox) inside the padded box.
  canvas.setClipRect(textArea);
  canvas.setFont(font);
  canvas.setPen(Qt::black);
  canvas.setLayoutDirection(Qt::RightToLeft);
  canvas.drawText(textArea, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, shown);
  canvas.restore();
}

}  // namespace zabko
