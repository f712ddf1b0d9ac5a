/*
 * Fits text into labels and buttons. GUIFontOf turns a QFont into the measuring canvas's font
 * description, and FittingPrefixLength finds how much of a text fits a width. SplitTextToLabels
 * uses it to spread a text over two or three labels. ShrinkFontUntil lowers a widget's font pixel
 * by pixel until a test such as CaptionFits passes.
 */
#include "learn/frames/text_fit.h"

#include <QFontMetrics>
#include <QLabel>

#include "ui/n_button.h"
#include "ui/tnt_label.h"

namespace zabko {

TGUIFont GUIFontOf(const QFont& font) {
  TGUIFont result;
  result.Name = font.family();
  if (font.pixelSize() > 0) {
    // A pixel-sized font travels as a negative Height with Size 0; a point-sized one travels as
    // its Size.
    result.Height = -font.pixelSize();
    result.Size = 0;
  } else {
    result.Size = font.pointSize();
  }
  result.Style = WinFontStyle(font);
  return result;
}

int FittingPrefixLength(const QString& text, bool wordMode, const TGUIFont& font, int width) {
  TTextMeasure& measure = MeasureCanvas();
  const auto fits = [&](qsizetype length) {
    return measure.TextWidth(font, text.left(length)) <= width;
  };
  // Prefix lengths: the candidate taken last and the one before it (0: none yet).
  qsizetype remembered = 0;
  qsizetype taken = 0;
  for (qsizetype pos = 1; pos <= text.size(); ++pos) {
    // In word mode the only candidates end just after a space; otherwise every length is a
    // candidate.
    if (wordMode && text.at(pos - 1) != QLatin1Char(' ')) continue;
    remembered = taken;
    taken = pos;
    // Example in word mode: in "ab cd ef", "ab " fits but "ab cd " does not; taken 3 fits, then
    // taken 6 fails with 3 remembered, so 3 is returned. When the whole text fits, its full length
    // is returned.
    if (!fits(taken)) break;
  }
  if (fits(taken)) taken = text.size();
  return int(fits(taken) ? taken : remembered);
}

namespace {

void SetLabelText(TTntLabel* label, const QString& text) {
  if (label) label->SetCaption(text);
}

}  // namespace

void SplitTextToLabels(const QString& text, TTntLabel* first, TTntLabel* third, TTntLabel* second) {
  const TGUIFont font = GUIFontOf(first->font());
  const int width = first->width();
  // With three labels the recursion passes the second label as first and the third as last, so
  // words fill the first two and the rest is cut with an ellipsis in the third; each level
  // measures with its first label's font and width.
  const int n = FittingPrefixLength(text, true, font, width);
  SetLabelText(first, text.left(n));
  QString rest = text.mid(n);
  if (rest.isEmpty()) {
    SetLabelText(second, QString());
    SetLabelText(third, QString());
    return;
  }
  if (third) {
    SplitTextToLabels(rest, second, nullptr, third);
    return;
  }
  const int m = FittingPrefixLength(rest, false, font, width);
  // Fewer than three fitting characters leave no room before the ellipsis: "..." alone.
  if (m < rest.size()) rest = rest.left(qMax(0, m - 3)) + QStringLiteral("...");
  SetLabelText(second, rest);
}

bool ShrinkFontUntil(QWidget* widget, const std::function<bool(const QFont&)>& fits) {
  QFont font = widget->font();
  while (!fits(font)) {
    if (font.pixelSize() > 0) {
      if (font.pixelSize() <= kSmallestFittedPixels) return false;
      // Shrinks one pixel at a time and never below kSmallestFittedPixels; each size tried is set
      // on the widget, so a false result leaves the widget at the last size tried.
      font.setPixelSize(font.pixelSize() - 1);
    } else {
      // A point size: the pixel height of the font as the screen shows it.
      const int pixels = QFontMetrics(font).height();
      if (pixels <= kSmallestFittedPixels) return false;
      font.setPixelSize(pixels - 1);
    }
    widget->setFont(font);
  }
  return true;
}

bool CaptionFits(const QLabel* label, const QFont& font) {
  const QFontMetrics metrics(font);
  const QRect room = label->contentsRect();
  // A wrapping label must fit in both width and height; an unwrapped one is checked only for its
  // widest line's width.
  if (label->wordWrap()) {
    const QRect needed =
        metrics.boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, label->text());
    return needed.width() <= room.width() && needed.height() <= room.height();
  }
  int width = 0;
  for (const QString& line : label->text().split(QLatin1Char('\n')))
    width = qMax(width, metrics.horizontalAdvance(line));
  return width <= room.width();
}

bool FitLabelFont(QLabel* label) {
  return ShrinkFontUntil(label, [label](const QFont& font) { return CaptionFits(label, font); });
}

bool FitButtonFont(TNButton* button, int room) {
  return ShrinkFontUntil(button, [button, room](const QFont& font) {
    // Only the caption's width against Room is tested.
    return QFontMetrics(font).horizontalAdvance(button->Caption()) <= room;
  });
}

}  // namespace zabko
