/*
 * Builds QFonts from Windows-style descriptions: it maps family names to substitutes and applies
 * point sizes, pixel heights and style flags. WinFont applies the size and then the height, so a
 * nonzero height overrides the size, while a height of 0 keeps the size's result. A size of 0
 * leaves the font's own size.
 */
#include "ui/win_font.h"

#include <QFontMetricsF>
#include <QHash>
#include <cmath>
#include <cstdlib>

namespace zabko {

QString SubstituteFontFamily(const QString& windowsName) {
  static const QHash<QString, QString> substitutes = {
      {"arial", "Liberation Sans"},
      {"helvetica", "Liberation Sans"},
      {"times new roman", "Liberation Serif"},
      {"courier new", "Liberation Mono"},
      {"tahoma", "DejaVu Sans"},
      {"verdana", "DejaVu Sans"},
      {"ms sans serif", "DejaVu Sans"},
      {"microsoft sans serif", "DejaVu Sans"},
      {"segoe ui", "DejaVu Sans"},
      {"david", "David CLM"},
      {"miriam", "Miriam CLM"},
      {"traditional arabic", "DejaVu Serif"},
  };
  // The lookup ignores case and surrounding spaces, and an unknown name is returned unchanged and
  // untrimmed.
  const QString key = windowsName.trimmed().toLower();
  if (key.isEmpty()) return QStringLiteral("Liberation Sans");
  return substitutes.value(key, windowsName);
}

void SetWinFontName(QFont& font, const QString& windowsName) {
  font.setFamily(SubstituteFontFamily(windowsName));
}

void SetWinFontHeight(QFont& font, int height) {
  if (height < 0) {
    // A negative height is the character height in pixels: -15 gives 15 px.
    font.setPixelSize(-height);
  } else if (height > 0) {
    // A cell height: scale the character height by the family's own ascent + descent.
    QFont probe(font);
    probe.setPixelSize(100);
    const qreal cell = QFontMetricsF(probe).ascent() + QFontMetricsF(probe).descent();
    // For example, with height 20 and a 115 px cell at 100 px, lround(2000 / 115) gives 17 px; the
    // result is never below 1.
    const int pixels = cell > 0 ? int(std::lround(height * 100.0 / cell)) : height;
    font.setPixelSize(pixels > 0 ? pixels : 1);
  }
}

void SetWinFontSize(QFont& font, int size) {
  // Points convert at 96 per inch: size 10 gives MulDiv(10, 96, 72) = 13, so the font gets 13 px.
  SetWinFontHeight(font, -MulDiv(size, 96, 72));
}

void SetWinFontStyle(QFont& font, TFontStyles style) {
  font.setBold(style.testFlag(TFontStyle::Bold));
  font.setItalic(style.testFlag(TFontStyle::Italic));
  font.setUnderline(style.testFlag(TFontStyle::Underline));
  font.setStrikeOut(style.testFlag(TFontStyle::StrikeOut));
}

TFontStyles WinFontStyle(const QFont& font) {
  TFontStyles style;
  style.setFlag(TFontStyle::Bold, font.bold());
  style.setFlag(TFontStyle::Italic, font.italic());
  style.setFlag(TFontStyle::Underline, font.underline());
  style.setFlag(TFontStyle::StrikeOut, font.strikeOut());
  return style;
}

QFont WinFont(const QString& windowsName, int size, int height, TFontStyles style) {
  QFont font;
  SetWinFontName(font, windowsName);
  SetWinFontSize(font, size);
  SetWinFontHeight(font, height);
  SetWinFontStyle(font, style);
  return font;
}

int MulDiv(int a, int b, int c) {
  // A zero divisor returns -1.
  if (c == 0) return -1;
  // The product is taken in long long so that a * b cannot overflow int.
  const long long product = static_cast<long long>(a) * b;
  // Adding half of |c| before dividing the magnitudes rounds halves away from zero, and the sign
  // is applied afterwards: MulDiv(-3, 1, 2) gives (3 + 1) / 2 = 2, so the result is -2.
  const long long magnitude = (std::llabs(product) + std::llabs(static_cast<long long>(c)) / 2) /
                              std::llabs(static_cast<long long>(c));
  return static_cast<int>(((product < 0) != (c < 0)) ? -magnitude : magnitude);
}

}  // namespace zabko
