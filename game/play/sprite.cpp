/*
 * Loads the animation sheets and moves their characters. A TSprite loads every frame bitmap named
 * from its prefix, direction and frame number, crops it to the sheet size and keys out its
 * transparent colour. Images are stored direction by direction. A TCharacter borrows a sprite,
 * advances its frame every FrameDelay ticks, moves by Dx and Dy along its direction and bounces
 * off the play area's edges by changing direction.
 */
#include "game/play/sprite.h"

#include "core/res_manager.h"

namespace zabko {

namespace {

// Indexed by direction value, in the same order that the bounce tables in Move use.
const char* const kSuffixes[kDirectionCount] = {" e", " se", " s", " sw", " w", " nw", " n", " ne"};

}  // namespace

const char* DirectionSuffix(int direction) {
  return direction >= 0 && direction < kDirectionCount ? kSuffixes[direction] : "";
}

QImage KeyedImage(const QImage& picture, TColor key) {
  QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  // Only the RGB bits are compared, whatever the alpha of the source pixel.
  const QRgb keyRgb = WinColor(key).rgb() & 0xFFFFFF;
  for (int y = 0; y < image.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if ((line[x] & 0xFFFFFF) == keyRgb) line[x] = 0;
    }
  }
  // Premultiplied format is what QPainter draws fastest; keyed pixels are already fully
  // transparent zeros.
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TSprite::TSprite(const QByteArray& prefix, quint8 kind, int frameDelay, TColor transparentColor,
                 int height, int width, TResManager& resManager, int framesPerSet)
    : prefix_(prefix),
      kind_(kind),
      frameDelay_(frameDelay),
      framesPerSet_(framesPerSet),
      transparentColor_(transparentColor),
      width_(width),
      height_(height) {
  // Directed sheets hold 8 sets of frames, one per direction; the explosion holds one set.
  const int sets = kind == skDirected ? kDirectionCount : 1;
  images_.reserve(static_cast<size_t>(sets * qMax(framesPerSet, 0)));
  for (int direction = 0; direction < sets; ++direction) {
    for (int frame = 0; frame < framesPerSet; ++frame) {
      QImage picture;
      resManager.LoadBitmap(picture, FrameName(prefix, kind, direction, frame));
      // Every image of the sheet has the sheet's size, whatever the bitmap's.
      if (picture.size() != QSize(width, height)) picture = picture.copy(0, 0, width, height);
      images_.push_back(KeyedImage(picture, transparentColor));
    }
  }
}

QString TSprite::FrameName(const QByteArray& prefix, quint8 kind, int direction, int frame) {
  const QString suffix =
      kind == skDirected ? QString::fromLatin1(DirectionSuffix(direction)) : QString();
  // Example: prefix "Sprites\croing", direction 1 and frame 3 give "Sprites\croing se0003.bmp".
  return QString::fromLatin1(prefix) + suffix +
         QStringLiteral("%1.bmp").arg(frame, 4, 10, QLatin1Char('0'));
}

int TSprite::ImageIndex(int direction, int frame) const {
  switch (kind_) {
    // Example: with 16 frames per set, direction 2 and frame 5 give image 37.
    case skDirected: return direction * framesPerSet_ + frame;
    case skOneSet: return frame;
    default: return 0;
  }
}

TCharacter::TCharacter(int x, TSprite* sprite, quint8 direction, int dy, int dx, int y)
    : Sprite(sprite),
      X(x),
      Y(y),
      Dy(dy),
      Dx(dx),
      Direction(direction),
      TicksLeft(sprite->FrameDelay()) {}

void TCharacter::Move(int areaWidth, int areaHeight) {
  // Post-decrement: the frame advances on the tick where the count was 1, so a delay of 3 changes
  // frames every third tick.
  if (TicksLeft-- == 1) {
    Frame = Sprite->FramesPerSet() > 0 ? (Frame + 1) % Sprite->FramesPerSet() : 0;
    TicksLeft = Sprite->FrameDelay();
  }

  switch (Direction) {
    case dirE:
    case dirSE:
    case dirNE: X += Dx; break;
    case dirSW:
    case dirW:
    case dirNW: X -= Dx; break;
    default: break;
  }
  switch (Direction) {
    case dirNW:
    case dirN:
    case dirNE: Y -= Dy; break;
    case dirSE:
    case dirS:
    case dirSW: Y += Dy; break;
    default: break;
  }

  // Directions outside 0 to 7 neither move nor bounce.
  if (Direction >= kDirectionCount) return;
  const int hw = Width() / 2;
  const int hh = Height() / 2;
  const bool west = Direction == dirSW || Direction == dirW || Direction == dirNW;
  const bool east = Direction == dirE || Direction == dirSE || Direction == dirNE;
  // Turns back when the next step would bring the sprite's edge too near the wall: with width 96
  // and Dx 2, a west-moving character at X 49 (49 < 48 + 2) turns east.
  if ((X < hw + Dx && west) || (areaWidth - hw - Dx < X && east)) {
    static const quint8 mirrored[kDirectionCount] = {dirW, dirSW, dirS, dirSE,
                                                     dirE, dirNE, dirN, dirNW};
    Direction = mirrored[Direction];
  }
  const bool north = Direction == dirNW || Direction == dirN || Direction == dirNE;
  const bool south = Direction == dirSE || Direction == dirS || Direction == dirSW;
  // The vertical bounce is checked after the horizontal one, so a corner can flip both components
  // in one tick.
  if ((Y < hh + Dy && north) || (areaHeight - hh - Dy < Y && south)) {
    static const quint8 flipped[kDirectionCount] = {dirE, dirNE, dirN, dirNW,
                                                    dirW, dirSW, dirS, dirSE};
    Direction = flipped[Direction];
  }
}

void TCharacter::Draw(QPainter& canvas) const {
  const int index = ImageIndex();
  // A direction or frame outside the sheet draws nothing.
  if (index < 0 || index >= Sprite->ImageCount()) return;
  canvas.drawImage(QPoint(X - Width() / 2, Y - Height() / 2), Sprite->Image(index));
}

bool TCharacter::IsLastFrame() const {
  // True only on the last tick of the last frame, just before Move would wrap back to frame 0.
  return Frame == Sprite->FramesPerSet() - 1 && TicksLeft == 1;
}

}  // namespace zabko
