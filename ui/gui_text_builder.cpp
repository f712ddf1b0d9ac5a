/*
 * Turns markup into queued runs and flows them into lines of labels. ParseRun reads each piece's
 * attribute part into a TGUILabel, or into a TGUILink for "<n>". LayoutInRect fills each line
 * greedily through TakeNext, which takes, splits at words or forces the front run. PlaceLine then
 * bottom-aligns the line and creates one label per run, kept in created_ for CreatedLabels. Sizes
 * come from the shared MeasureCanvas.
 */
#include "ui/gui_text_builder.h"

#include <QWidget>
#include <algorithm>

#include "platform/exception.h"
#include "ui/component.h"
#include "ui/event_guard.h"
#include "ui/tnt_label.h"

namespace zabko {

namespace {

// The class library's string-to-integer rule: optional blanks and sign, decimal or "$" hex.
int ParseInteger(const QString& text) {
  // Blanks are trimmed, "$" or "0x" in any case picks hex, and anything else is decimal: "$1F"
  // gives 31, while "1F" or an empty string throws.
  const QString t = text.trimmed();
  bool ok = false;
  int value = 0;
  if (t.startsWith('$')) {
    value = t.mid(1).toInt(&ok, 16);
  } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    value = t.mid(2).toInt(&ok, 16);
  } else {
    value = t.toInt(&ok, 10);
  }
  if (!ok) throw Exception("'" + text + "' is not a valid integer value");
  return value;
}

[[noreturn]] void Malformed(const QString& piece) {
  throw Exception("Invalid text markup: " + piece);
}

// The whole style is replaced, so a bold link is measured as plain underlined text.
TGUIFont UnderlineOnly(TGUIFont font) {
  font.Style = TFontStyle::Underline;
  return font;
}

}  // namespace

// ---- TGUILabel -------------------------------------------------------------------------------

int TGUILabel::TextWidth(const QString& text) {
  return MeasureCanvas().TextWidth(Font, text);
}

int TGUILabel::TextHeight(const QString& text) {
  return MeasureCanvas().TextHeight(Font, text);
}

// Empty pieces are dropped, so inner runs of blanks collapse to one, and trailing blanks become
// one last word: "ab cd  " gives "ab", "cd", "  ". Words join while the prefix fits, so an
// over-wide first word gives an empty prefix.
QString TGUILabel::FitPrefix(int width, QStringList* rest) {
  QStringList words = Text.split(' ', Qt::SkipEmptyParts);
  if (Text.size() > 1 && Text.endsWith(' ')) {
    const qsizetype end = Text.size();
    qsizetype start = end;
    while (start > 0 && Text[start - 1] == ' ') --start;
    words.append(Text.mid(start));
  }
  QString part;
  while (!words.isEmpty()) {
    const QString candidate = part.isEmpty() ? words.first() : part + ' ' + words.first();
    if (TextWidth(candidate) > width) break;
    part = candidate;
    words.removeFirst();
  }
  if (rest) *rest = words;
  return part;
}

bool TGUILabel::CanSplit(int width) {
  return !FitPrefix(width, nullptr).isEmpty();
}

std::unique_ptr<TGUITextItem> TGUILabel::Split(int width) {
  QStringList rest;
  const QString part = FitPrefix(width, &rest);
  // Trailing blanks join the word before them, so the join adds no separator: rest "cd", "  "
  // becomes Text "cd  ".
  if (rest.size() >= 2 && rest.last().trimmed().isEmpty()) {
    const QString spaces = rest.takeLast();
    rest.last() += spaces;
  }
  // The head is a copy of the same class with the same font, colour and link number, holding only
  // the fitted words.
  std::unique_ptr<TGUILabel> head = Clone();
  head->Text = part;
  Text = rest.join(' ');
  return head;
}

TTntLabel* TGUILabel::MakeControl(QWidget* owner) {
  return new TTntLabel(owner);
}

TTntLabel* TGUILabel::CreateControl(QWidget* parent, int bottom, int left) {
  TTntLabel* label = MakeControl(parent);
  TTextMeasure& measure = MeasureCanvas();
  label->SetAutoSize(false);
  label->SetCaption(Text);
  label->setFont(measure.LabelFont(Font));
  SetFontColor(label, Color);
  // The label's own size is its caption's, in its own font.
  const int labelHeight = measure.TextHeight(Font, Text);
  label->resize(measure.TextWidth(Font, Text), labelHeight);
  // The label's bottom sits on the line's base; a bold run's label goes one pixel lower.
  int top = bottom - labelHeight;
  if (Font.Style.testFlag(TFontStyle::Bold)) ++top;
  label->move(left, top);
  label->SetTransparent(true);
  // The tag carries the link number, which click handlers read back from the control.
  SetTag(label, LinkNumber);
  label->setLayoutDirection(Builder->RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  label->show();
  return label;
}

// ---- TGUILink --------------------------------------------------------------------------------

TGUILink::TGUILink(TGUITextBuilder* builder)
    : TGUILabel(builder), LinkHandler(builder->LinkHandler) {}

int TGUILink::TextWidth(const QString& text) {
  return MeasureCanvas().TextWidth(UnderlineOnly(Font), text);
}

int TGUILink::TextHeight(const QString& text) {
  return MeasureCanvas().TextHeight(UnderlineOnly(Font), text);
}

TTntLabel* TGUILink::MakeControl(QWidget* owner) {
  return new TLinkLabel2(owner);
}

TTntLabel* TGUILink::CreateControl(QWidget* parent, int bottom, int left) {
  auto* label = static_cast<TLinkLabel2*>(TGUILabel::CreateControl(parent, bottom, left));
  if (LinkHandler) {
    QObject::connect(label, &TTntLabel::OnClick, label,
                     [handler = LinkHandler, label] { handler(label); });
  }
  label->SetShowLink(true);
  label->SetLinkColor(Color);
  return label;
}

// ---- TGUITextBuilder -------------------------------------------------------------------------

void TGUITextBuilder::Parse(const QString& text) {
  // Empty pieces are dropped, so "a~~b" adds two runs and a leading or trailing "~" adds none.
  for (const QString& piece : text.split('~', Qt::SkipEmptyParts)) ParseRun(piece);
}

void TGUITextBuilder::ParseRun(const QString& piece) {
  TFontStyles style = DefaultStyle;
  QStringList fields{QString(), QString(), QString()};
  QString runText = piece;
  if (piece.startsWith('[')) {
    const qsizetype close = piece.indexOf(']');
    if (close < 0) Malformed(piece);
    // Empty fields are kept, so "[,,]" gives three defaults; fewer than three fields is malformed,
    // and any beyond the third are ignored.
    fields = piece.mid(1, close - 1).split(',', Qt::KeepEmptyParts);
    if (fields.size() < 3) Malformed(piece);
    runText = piece.mid(close + 1);
    // Bold is read only after an attribute part; a plain run keeps a leading "^" as text.
    if (runText.startsWith('^')) {
      runText.remove(0, 1);
      style |= TFontStyle::Bold;
    }
  }

  TGUIFont font;
  font.Name = fields[0].isEmpty() ? DefaultFontName : fields[0];
  font.Style = style;
  const QString& size = fields[1];
  if (size.isEmpty()) {
    font.Size = DefaultFontSize;
  } else if (const qsizetype colon = size.indexOf(':'); colon >= 0) {
    font.Size = ParseInteger(size.left(colon));
    font.Height = ParseInteger(size.mid(colon + 1));
  } else {
    font.Size = ParseInteger(size);
  }
  const TColor color = fields[2].isEmpty() ? DefaultColor : TColor(ParseInteger(fields[2]));

  std::unique_ptr<TGUILabel> run;
  if (runText.startsWith('<')) {
    const qsizetype close = runText.indexOf('>');
    if (close < 0) Malformed(piece);
    // The number lies between "<" and the first ">": "<0>Open" is link 0 with text "Open"; an
    // empty number throws.
    const int number = ParseInteger(runText.mid(1, close - 1));
    // Link numbers index their owner's list of links.
    if (number < 0) Malformed(piece);
    run = std::make_unique<TGUILink>(this);
    run->LinkNumber = number;
    run->Text = runText.mid(close + 1);
  } else {
    run = std::make_unique<TGUILabel>(this);
    // Only the two-character run of a backslash and "n" is a break, and its text stays empty.
    if (runText == QLatin1String("\\n")) {
      run->Break = true;
    } else {
      run->Text = runText;
    }
  }
  run->Font = font;
  run->Color = color;
  runs_.push_back(std::move(run));
}

// The front run comes out whole only when it is narrower than Remaining, so a run exactly as wide
// counts as too wide. Otherwise the line ends, and the run is split at words, taken whole under
// Force, or left queued.
std::unique_ptr<TGUITextItem> TGUITextBuilder::TakeNext(int remaining, bool force,
                                                        bool& endOfLine) {
  endOfLine = false;
  if (runs_.empty()) return nullptr;
  TGUITextItem& first = *runs_.front();
  const auto takeWhole = [this] {
    std::unique_ptr<TGUITextItem> run = std::move(runs_.front());
    runs_.pop_front();
    return run;
  };
  if (first.Width() < remaining) {
    endOfLine = first.IsBreak();
    return takeWhole();
  }
  endOfLine = true;
  if (first.CanSplit(remaining)) {
    std::unique_ptr<TGUITextItem> head = first.Split(remaining);
    // Everything fitted once blanks were collapsed: nothing is left to place.
    if (auto* rest = dynamic_cast<TGUILabel*>(&first); rest && rest->Text.isEmpty())
      runs_.pop_front();
    return head;
  }
  if (force) return takeWhole();
  return nullptr;
}

// All runs of the line share one bottom, at Y plus the tallest height. With Left 10, Width 200 and
// runs 50 and 30 wide, right to left they stand at 160 and 130, and left to right at 10 and 60.
int TGUITextBuilder::PlaceLine(QWidget* parent, std::vector<std::unique_ptr<TGUITextItem>>& line,
                               int y, int left, int width) {
  int lineHeight = 0;
  for (const auto& run : line) lineHeight = std::max(lineHeight, run->Height());
  int sum = 0;
  for (const auto& run : line) {
    const int w = run->Width();
    const int x = RightToLeft ? left + width - sum - w : left + sum;
    created_.append(run->CreateControl(parent, y + lineHeight, x));
    sum += w;
  }
  return std::max(lineHeight, MinLineHeight);
}

void TGUITextBuilder::LayoutInRect(QWidget* parent, const TNRect& rect) {
  created_.clear();
  const int width = rect.Right - rect.Left;
  int y = rect.Top;
  // No width: nothing can be placed, and no line would ever take a run.
  while (width > 0 && y < rect.Bottom && !runs_.empty()) {
    std::vector<std::unique_ptr<TGUITextItem>> line;
    int remaining = width;
    while (remaining > 0) {
      bool endOfLine = false;
      std::unique_ptr<TGUITextItem> run = TakeNext(remaining, false, endOfLine);
      // An empty line takes the front run even when it is too wide for the rect, so each line
      // takes at least one run and the outer loop ends.
      if (!run && line.empty()) {
        run = TakeNext(remaining, true, endOfLine);
        endOfLine = true;
      }
      if (!run) break;
      remaining -= run->Width();
      line.push_back(std::move(run));
      if (endOfLine) break;
    }
    y += PlaceLine(parent, line, y, rect.Left, width);
  }
  // LastY lies below the last line, which may pass Rect.Bottom, since a line only has to start
  // above it.
  LastY = y;
  Overflow = !runs_.empty();
  // Anchors go only to this call's labels, because created_ was cleared at the start.
  for (TTntLabel* label : CreatedLabels()) SetAnchors(label, Anchors);
}

void TGUITextBuilder::LayoutInPanel(QWidget* panel) {
  LayoutInRect(panel, {0, 0, panel->width(), panel->height()});
}

QList<TTntLabel*> TGUITextBuilder::CreatedLabels() const {
  QList<TTntLabel*> labels;
  for (const QPointer<TTntLabel>& label : created_) {
    if (label) labels.append(label);
  }
  return labels;
}

}  // namespace zabko
