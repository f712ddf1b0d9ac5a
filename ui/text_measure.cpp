/*
 * Measures text with Qt font metrics over the canvas font, adjusted for each run. A file-level
 * pointer holds the one shared measure, and MeasureCanvas throws when none is set.
 */
#include "ui/text_measure.h"

#include <QFontMetrics>

#include "platform/exception.h"

namespace zabko {

namespace {
// Not owned here.
TTextMeasure* sharedMeasure = nullptr;
}

int TCanvasTextMeasure::TextWidth(const TGUIFont& font, const QString& text) {
  return QFontMetrics(LabelFont(font)).horizontalAdvance(text);
}

int TCanvasTextMeasure::TextHeight(const TGUIFont& font, const QString&) {
  // Only the font is used: the text argument does not change the line height.
  return QFontMetrics(LabelFont(font)).height();
}

QFont TCanvasTextMeasure::LabelFont(const TGUIFont& font) {
  QFont result = canvasFont_;
  SetWinFontName(result, font.Name);
  SetWinFontSize(result, font.Size);
  // The height is applied after the size, so when set it takes precedence.
  if (font.Height != 0) SetWinFontHeight(result, font.Height);
  SetWinFontStyle(result, font.Style);
  return result;
}

void SetMeasureCanvas(TTextMeasure* measure) {
  sharedMeasure = measure;
}

TTextMeasure& MeasureCanvas() {
  if (!sharedMeasure) throw Exception("Missing Canvas object");
  return *sharedMeasure;
}

}  // namespace zabko
