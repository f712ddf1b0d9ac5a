// The question panel's controls: how they are made, laid out for the panel's size and the
// question's kind, and mirrored for a left-to-right interface. What the panel does with them
// is in sub_test_form.cpp.
#include <QFontMetrics>
#include <QStackedWidget>
#include <algorithm>

#include "core/app_type_specific.h"
#include "core/language_pack.h"
#include "learn/frames/text_fit.h"
#include "learn/views/sub_test_form.h"
#include "learn/views/view_host.h"
#include "net/zabkolex_central.h"
#include "ui/anchors.h"
#include "ui/component.h"
#include "ui/form_loading.h"
#include "ui/mirror.h"
#include "ui/my_shape.h"
#include "ui/n_button.h"
#include "ui/n_manager.h"
#include "ui/text_measure.h"
#include "ui/tnt_label.h"
#include "ui/win_color.h"
#include "ui/win_font.h"

namespace zabko {

namespace {

constexpr TColor kButtonInk = 0x033333;
constexpr TColor kCaptionInk = 0x9F7829;
// Around the rounded corners of the pages' backgrounds.
constexpr TColor kPageColour = 0xF0EBDC;

// Every control is made with its object name and its design-size geometry. FormResize and the
// anchors move many of them later.
template <class T>
T* Make(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* control = new T(parent, QString::fromLatin1(name));
  control->setGeometry(left, top, width, height);
  return control;
}

// A size of 0, used for the radio buttons, keeps the button's default font. Any other size gets
// the bold Arial caption font in the button ink.
TNButton* MakeButton(QWidget* parent, const char* name, TNManager* manager,
                     TNBitmapComponent* sheet, int left, int top, int width, int height, int size) {
  auto* b = Make<TNButton>(parent, name, left, top, width, height);
  b->SetManager(manager);
  b->SetBitmapComponent(sheet);
  b->SetSize(size);
  if (size > 0) {
    b->setFont(WinFont(QStringLiteral("Arial"), 0, -15, TFontStyle::Bold));
    SetFontColor(b, kButtonInk);
  }
  return b;
}

}  // namespace

// The side where the answers and definition lines start: beside the radio buttons, at the
// interface's reading start. A label flips a plain left or right alignment for a text that runs
// the other way (Hebrew meanings in a left-to-right panel, or in a right-to-left one), which would
// put the answers at the far side of a wide panel: the side is given as absolute.
Qt::Alignment TSubTestForm::ReadingStart(bool leftToRight) {
  // AlignVCenter centres the one line in the label's height, which FormResize sets to the font
  // height plus 4.
  return (leftToRight ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter;
}

// Everything is laid out at 536 by 173 for a right-to-left interface. ApplyLeftToRight mirrors it,
// and FormResize fits it to the real size once the form has been shown.
void TSubTestForm::BuildControls() {
  resize(536, 173);
  setLayoutDirection(Qt::RightToLeft);
  TFormLoading loading(this);
  orngBtns_ = new TNBitmapComponent(this, QStringLiteral("OrngBtnsCmp"));
  orngBtns_->SetManager(manager_);
  orngBtns_->SetFilename(QStringLiteral("tirgul\\OrngBtns.bmp"));
  radioBtns_ = new TNBitmapComponent(this, QStringLiteral("RadioCmp"));
  radioBtns_->SetManager(manager_);
  radioBtns_->SetFilename(QStringLiteral("tirgul\\radio_bt_gary_blue.bmp"));

  // The notebook fills the form here, and resizeEvent sets its geometry again on every resize.
  notebook_ = new QStackedWidget(this);
  notebook_->setObjectName(QStringLiteral("Notebook"));
  notebook_->setGeometry(0, 0, 536, 173);
  const TAnchors all =
      TAnchorKind::Left | TAnchorKind::Top | TAnchorKind::Right | TAnchorKind::Bottom;
  SetAnchors(notebook_, all);
  firstPage_ = new QWidget(notebook_);
  firstPage_->setObjectName(QStringLiteral("First"));
  questionPage_ = new QWidget(notebook_);
  questionPage_->setObjectName(QStringLiteral("Question"));
  summaryPage_ = new QWidget(notebook_);
  summaryPage_->setObjectName(QStringLiteral("Summary"));
  for (QWidget* page : {firstPage_, questionPage_, summaryPage_}) {
    page->resize(536, 173);
    notebook_->addWidget(page);
  }
  const TAnchors acrossTheTop = TAnchorKind::Left | TAnchorKind::Top | TAnchorKind::Right;

  // What the first two pages share: the background in the question's colour, the white header
  // with the question word and the question's number, the "next" link.
  const auto background = [&](QWidget* page, const char* name) {
    // The colour is read from the model at build time. ApplyParity recolours both question
    // backgrounds for each question word.
    auto* panel = Make<TRoundedPanel>(page, name, 0, 0, 536, 173);
    panel->SetBackgroundColor(kPageColour);
    panel->SetColor(model_.Look().Background);
    SetAnchors(panel, all);
    return panel;
  };
  const auto header = [&](TRoundedPanel* panel, const char* name, int height) {
    // Both pages' white headers start at the same place and stretch across the top. FormResize
    // sets their height from HeaderHeight.
    auto* shape = Make<TMyShape>(panel, name, 84, 7, 369, height);
    shape->SetShape(TShapeType::RoundRect);
    shape->SetPenColor(clWhite);
    SetAnchors(shape, acrossTheTop);
    return shape;
  };
  const auto wordLabel = [&](TRoundedPanel* panel, const char* name, int top, int height) {
    auto* label = Make<TLabel2>(panel, name, 85, top, 367, height);
    label->SetAutoSize(false);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(WinFont(QStringLiteral("David"), 0, 20, TFontStyle::Bold));
    SetAnchors(label, acrossTheTop);
    return label;
  };
  const auto countLabel = [&](TRoundedPanel* panel, const char* name) {
    // The count sits at the top right corner in the design layout. ApplyLeftToRight aligns it to
    // the left when the form is mirrored.
    auto* label = Make<TTntLabel>(panel, name, 480, 0, 50, 32);
    label->SetAutoSize(false);
    label->setFont(WinFont(QStringLiteral("Arial"), 0, -24, TFontStyle::Bold));
    SetFontColor(label, kCaptionInk);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetAnchors(label, TAnchorKind::Top | TAnchorKind::Right);
    return label;
  };
  const auto nextLink = [&](TRoundedPanel* panel, const char* name) {
    // The link starts hidden and at a fixed width. ShowStep shows it, and FormResize sizes and
    // places it beside the verdict bar.
    auto* link = Make<TLinkLabel2>(panel, name, 16, 144, 120, 19);
    link->SetLinkColor(0xFF0000);
    SetFontColor(link, 0xFF0000);
    link->setFont(
        WinFont(QStringLiteral("Arial"), 0, -13, TFontStyle::Bold | TFontStyle::Underline));
    link->hide();
    SetAnchors(link, TAnchorKind::Left | TAnchorKind::Bottom);
    return link;
  };

  // Page "First".
  firstBkgrd_ = background(firstPage_, "FirstBkgrd");
  headerBkg_ = header(firstBkgrd_, "HeaderBkg", 29);
  wordLbl_ = wordLabel(firstBkgrd_, "WordLbl", 12, 19);
  countLbl_ = countLabel(firstBkgrd_, "CountLbl");
  // These positions hold only until the first FormResize, which centres the two buttons around the
  // panel's middle.
  knowBtn_ = MakeButton(firstBkgrd_, "KnowBtn", manager_, orngBtns_, 156, 81, 90, 26, 15);
  dontKnowBtn_ = MakeButton(firstBkgrd_, "DontKnowBtn", manager_, orngBtns_, 291, 81, 90, 26, 15);
  for (TNButton* b : {knowBtn_, dontKnowBtn_}) {
    b->SetDeltaYPlain(-1);
    SetAnchors(b, TAnchorKind::Left | TAnchorKind::Bottom);
  }
  static const char* kLblNames[] = {"Lbl1", "Lbl2", "Lbl3", "Lbl4", "Lbl5"};
  for (int i = 0; i < 5; ++i) {
    const int top = 48 + 16 * i;
    TTntLabel* l =
        i < 2
            ? static_cast<TTntLabel*>(Make<TTntLabel>(firstBkgrd_, kLblNames[i], 60, top, 417, 17))
            : Make<TLinkLabel2>(firstBkgrd_, kLblNames[i], 60, top, 417, 17);
    l->SetAutoSize(false);
    l->setFont(WinFont(QStringLiteral("Arial"), 0, 17));
    l->hide();
    SetAnchors(l, acrossTheTop);
    lbl_[i] = l;
  }
  nextLbl_ = nextLink(firstBkgrd_, "NextLbl");

  // Page "Question".
  secondBkg_ = background(questionPage_, "SecondBkg");
  questHdrBkg_ = header(secondBkg_, "QuestHdrBkg", 25);
  questLbl_ = wordLabel(secondBkg_, "QuestLbl", 9, 21);
  questCountLbl_ = countLabel(secondBkg_, "QuestCountLbl");
  // The time runs left to right so that the countdown text reads in order inside a right-to-left
  // form.
  timeLbl_ = Make<TTntLabel>(secondBkg_, "TimeLbl", 4, 2, 60, 31);
  timeLbl_->SetAutoSize(false);
  timeLbl_->setFont(WinFont(QStringLiteral("Times New Roman"), 0, -27));
  timeLbl_->setLayoutDirection(Qt::LeftToRight);
  timeLbl_->hide();
  static const char* kALbl[] = {"A1Lbl", "A2Lbl", "A3Lbl", "A4Lbl"};
  static const char* kABtn[] = {"A1Btn", "A2Btn", "A3Btn", "A4Btn"};
  // Rows are 24 pixels apart, and each radio button is 3 pixels below its label's top at the right
  // edge. FormResize spaces the rows again for the panel's height.
  for (int i = 0; i < 4; ++i) {
    aLbl_[i] = Make<TTntLabel>(secondBkg_, kALbl[i], 16, 42 + 24 * i, 479, 19);
    aLbl_[i]->SetAutoSize(false);
    aLbl_[i]->setAlignment(ReadingStart(false));
    SetAnchors(aLbl_[i], acrossTheTop);
    aBtn_[i] = MakeButton(secondBkg_, kABtn[i], manager_, radioBtns_, 504, 45 + 24 * i, 13, 13, 0);
    aBtn_[i]->SetCanBeDown(true);
    SetAnchors(aBtn_[i], TAnchorKind::Top | TAnchorKind::Right);
  }
  // The check button's top is also the bottom of the answer rows, because FormResize divides the
  // space above it into four steps.
  checkAnswerBtn_ =
      MakeButton(secondBkg_, "CheckAnswerBtn", manager_, orngBtns_, 427, 140, 90, 26, 15);
  checkAnswerBtn_->SetDeltaYPlain(-1);
  SetAnchors(checkAnswerBtn_, TAnchorKind::Right | TAnchorKind::Bottom);
  nextLbl2_ = nextLink(secondBkg_, "NextLbl2");
  // The bar's part drawer is set per question by ShowVerdict from the parity's footer strip.
  fotterBkg_ = Make<TNStatic>(secondBkg_, "FotterBkg", 84, 151, 369, 21);
  fotterBkg_->SetManager(manager_);
  // The bar grows with the panel: its strip is stretched over the whole bar, and the verdict
  // stays in its middle.
  fotterBkg_->SetStretchDraw(true);
  fotterBkg_->hide();
  SetAnchors(fotterBkg_, TAnchorKind::Left | TAnchorKind::Bottom | TAnchorKind::Right);
  // The verdict label is a child of the bar, so it moves and stretches with it.
  anwerLbl_ = Make<TTntLabel>(fotterBkg_, "AnwerLbl", 76, 1, 217, 19);
  anwerLbl_->SetAutoSize(false);
  SetAnchors(anwerLbl_, acrossTheTop);
  anwerLbl_->setAlignment(Qt::AlignCenter);
  anwerLbl_->setFont(WinFont(QStringLiteral("Arial"), 0, -15, TFontStyle::Bold));

  // Page "Summary".
  lastBkg_ = Make<TRoundedPanel>(summaryPage_, "LastBkg", 0, 0, 536, 173);
  lastBkg_->SetBackgroundColor(kPageColour);
  lastBkg_->SetRadiusX(5);
  lastBkg_->SetRadiusY(5);
  SetAnchors(lastBkg_, all);
  headerLbl_ = Make<TTntLabel>(lastBkg_, "HeaderLbl", 104, 10, 327, 19);
  headerLbl_->SetAutoSize(false);
  headerLbl_->setAlignment(Qt::AlignCenter);
  headerLbl_->setFont(WinFont(QStringLiteral("Arial"), 0, -15, TFontStyle::Bold));
  SetFontColor(headerLbl_, kCaptionInk);
  // The three summary links are children of this block, so centring it in FormResize centres them
  // too.
  sumSpace_ = Make<TNStatic>(lastBkg_, "SumSpace", 165, 40, 206, 94);
  sumSpace_->SetManager(manager_);
  dontKnowLbl_ = Make<TLinkLabel2>(sumSpace_, "DontKnowLbl", 3, 8, 200, 22);
  SetFontColor(dontKnowLbl_, 0x333333);
  dontKnowLbl_->SetLinkColor(0x333333);
  correctLbl_ = Make<TLinkLabel2>(sumSpace_, "CorrectLbl", 3, kCorrectRow, 200, 22);
  SetFontColor(correctLbl_, 0x009900);
  correctLbl_->SetLinkColor(0x009900);
  wrongLbl_ = Make<TLinkLabel2>(sumSpace_, "WrongLbl", 3, kWrongRow, 200, 22);
  SetFontColor(wrongLbl_, 0x0000CC);
  wrongLbl_->SetLinkColor(0x0000CC);
  for (TLinkLabel2* l : {dontKnowLbl_, correctLbl_, wrongLbl_}) {
    l->SetAutoSize(false);
    l->setFont(WinFont(QStringLiteral("Arial"), 0, -15, TFontStyle::Bold | TFontStyle::Underline));
    l->setAlignment(Qt::AlignCenter);
  }
  // FormResize places these buttons 10 pixels each side of the middle, below the summary block.
  backToDefBtn_ = MakeButton(lastBkg_, "BackToDefBtn", manager_, orngBtns_, 107, 144, 154, 26, 15);
  moreTestBtn_ = MakeButton(lastBkg_, "MoreTestBtn", manager_, orngBtns_, 275, 144, 154, 26, 15);
  for (TNButton* b : {backToDefBtn_, moreTestBtn_})
    b->setFont(WinFont(QStringLiteral("Arial"), 0, -13, TFontStyle::Bold));
  loading.Finish();
}

// SetQuestionWord calls this, so each new question word repaints the backgrounds and moves the
// buttons to the parity's sprite column.
void TSubTestForm::ApplyParity() {
  const TParityLook look = model_.Look();
  firstBkgrd_->SetColor(look.Background);
  secondBkg_->SetColor(look.Background);
  for (TNButton* b : {knowBtn_, dontKnowBtn_, checkAnswerBtn_}) b->SetX(look.ButtonX);
}

// Fits the font to the text and the header. It picks the pack's font and direction for the kind,
// finds a size, and gives the same font to both pages' labels, which show the same text.
void TSubTestForm::SetQuestionWord(const QString& text) {
  const TLanguagePack* pack = Central().CurrentLanguagePack();
  const bool upsideDown = model_.Kind() == kKindUpsideDown;
  const QString fontName = pack ? (upsideDown ? pack->GetMeaningFontName() : pack->GetFontName())
                                : QStringLiteral("David");
  QFont font = wordLbl_->font();
  SetWinFontName(font, fontName);
  // The size starts at 20. The first loop shrinks it until the text fits 5 pixels inside the
  // label, and the second grows it while the text is shorter than the label, up to 50. The last
  // loop shrinks a too-wide word, never below 12.
  int height = 20;
  const bool rtl =
      pack ? (upsideDown ? pack->IsMeaningRightToLeft() : pack->IsRightToLeft()) : true;
  wordLbl_->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
  questLbl_->setLayoutDirection(wordLbl_->layoutDirection());
  TTextMeasure& measure = MeasureCanvas();
  const auto measured = [&](int h) {
    QFont f = font;
    SetWinFontHeight(f, h);
    return GUIFontOf(f);
  };
  const int labelHeight = wordLbl_->height();
  while (height > 1 && measure.TextHeight(measured(height), text) > labelHeight - 5) --height;
  while (measure.TextHeight(measured(height), text) < labelHeight && height < 50) ++height;
  while (height > 12 && measure.TextWidth(measured(height), text) > wordLbl_->width()) --height;
  SetWinFontHeight(font, height);
  wordLbl_->setFont(font);
  questLbl_->setFont(font);
  // The label is the font height plus 5 and is centred in its header. For example, a header at top
  // 7 and 29 high with a size-20 font gives a 25-pixel label at top 9.
  const int lblHeight = height + 5;
  const QRect hb = headerBkg_->geometry();
  wordLbl_->setGeometry(wordLbl_->x(), hb.top() + (hb.height() - lblHeight) / 2, wordLbl_->width(),
                        lblHeight);
  const QRect qb = questHdrBkg_->geometry();
  questLbl_->setGeometry(questLbl_->x(), qb.top() + (qb.height() - lblHeight) / 2,
                         questLbl_->width(), lblHeight);
  ApplyParity();
  wordLbl_->SetCaption(text);
  questLbl_->SetCaption(text);
}

void TSubTestForm::FormResize() {
  // Nothing is laid out before the first show; showEvent sets shown_ and then calls this.
  if (!shown_) return;
  const int w = width(), h = height();
  // The pages that do not show are not sized by the notebook: they take its size now, so that
  // the rows below are spaced for the panel's height on every page (the check button's place
  // on the question page spaces the definition lines of the first page too).
  for (QWidget* page : {firstPage_, questionPage_, summaryPage_}) {
    page->setGeometry(notebook_->rect());
    ApplyAnchors(page);
    for (QWidget* background : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      ApplyAnchors(background);
  }
  const bool large = Central().AppType().LargeTestLayout();
  const bool largeUpside = large && model_.Kind() == kKindUpsideDown;
  const int middle = w / 2;
  // The gap is at least 20 or a fifteenth of the width, for example 35 at 536 pixels. The know
  // buttons stand gap pixels each side of the middle.
  const int gap = std::max(20, w / 15);
  // The left button is found by position, because mirroring for a left-to-right interface swaps
  // the two.
  TNButton* leftBtn = knowBtn_->x() <= dontKnowBtn_->x() ? knowBtn_ : dontKnowBtn_;
  TNButton* rightBtn = leftBtn == knowBtn_ ? dontKnowBtn_ : knowBtn_;
  leftBtn->move(middle - gap - leftBtn->width(), leftBtn->y());
  rightBtn->move(middle + gap, rightBtn->y());
  headerLbl_->move((w - headerLbl_->width()) / 2, headerLbl_->y());
  sumSpace_->move((w - sumSpace_->width()) / 2, sumSpace_->y());
  backToDefBtn_->move(middle - 10 - backToDefBtn_->width(), backToDefBtn_->y());
  moreTestBtn_->move(middle + 10, moreTestBtn_->y());

  const int header = HeaderHeight(h, largeUpside);
  for (QWidget* c : {static_cast<QWidget*>(headerBkg_), static_cast<QWidget*>(questHdrBkg_)})
    c->resize(c->width(), header);
  wordLbl_->resize(wordLbl_->width(), header);
  questLbl_->resize(questLbl_->width(), header);

  // The summary content is centred for a height of 170, and never placed above the top. A height
  // of 173 puts the header at 1.
  headerLbl_->move(headerLbl_->x(), std::max(0, (h - 170) / 2));
  sumSpace_->move(sumSpace_->x(), headerLbl_->y() + headerLbl_->height() + 10);
  for (TNButton* b : {backToDefBtn_, moreTestBtn_})
    b->move(b->x(), sumSpace_->y() + sumSpace_->height() + 15);

  // The answer and definition labels share one font height f, and each label is f + 4 high.
  const int f = AnswerFontHeight(header, largeUpside);
  for (TTntLabel* l : aLbl_) {
    QFont font = l->font();
    SetWinFontHeight(font, f);
    l->setFont(font);
    l->resize(l->width(), f + 4);
  }
  for (TTntLabel* l : lbl_) {
    QFont font = l->font();
    SetWinFontHeight(font, f);
    l->setFont(font);
    l->resize(l->width(), f + 4);
  }
  const int extra = large ? 10 : 0;
  // A row is at least 25 or f + 8 pixels, 10 less in the large layout. For example, f = 15 gives
  // 25, or 15 when large.
  const int row = std::max(25, f + 8) - extra;
  const bool labelHeight = Central().AppType().TestRowUsesLabelHeight();
  // The offset centres the radio button in the label's height or in the row, as the app type asks.
  // For example, row 25 and button 13 give 12 - 6 = 6.
  const int offset = (labelHeight ? aLbl_[0]->height() : row) / 2 - aBtn_[0]->height() / 2;
  const int questBottom = questLbl_->y() + questLbl_->height();
  // The large layout starts the rows 10 pixels under the question; the normal one starts them half
  // a row under it.
  const int firstTop = large ? questBottom + extra : questBottom + (row + extra) / 2;
  // The four rows share the space down to the check button equally; the division drops any
  // remainder.
  const int step = (checkAnswerBtn_->y() - firstTop) / 4;
  for (int i = 0; i < 4; ++i) {
    aBtn_[i]->move(aBtn_[i]->x(), firstTop + i * step);
    aLbl_[i]->move(aLbl_[i]->x(), aBtn_[i]->y() - offset);
  }
  for (int i = 0; i < 3; ++i) lbl_[i]->move(lbl_[i]->x(), aLbl_[i]->y());
  lbl_[3]->move(lbl_[3]->x(), lbl_[2]->y() + lbl_[2]->height());
  lbl_[4]->move(lbl_[4]->x(), lbl_[3]->y() + lbl_[3]->height());
  // The "next" links stand in the bottom corner beside the verdict bar, sized to their caption
  // in a font that ends a gap before the bar.
  for (TLinkLabel2* next : {nextLbl_, nextLbl2_}) {
    QWidget* parent = next->parentWidget();
    // The room is the space between the panel's edge and the verdict bar, less the margin and the
    // gap.
    const int room = fotterBkg_->x() - kNextLinkMargin - kNextLinkGap;
    const QString caption = next->Caption();
    ShrinkFontUntil(next, [&](const QFont& font) {
      return QFontMetrics(font).horizontalAdvance(caption) + 2 <= room;
    });
    const int width = qMin(room, next->fontMetrics().horizontalAdvance(next->Caption()) + 2);
    // In a left-to-right interface the link stands at the right edge, and otherwise at the left.
    const int left = leftToRight_ ? parent->width() - kNextLinkMargin - width : kNextLinkMargin;
    next->setGeometry(left, next->y(), width, next->height());
  }
  // Re-fits the question word to the header height set above.
  SetQuestionWord(wordLbl_->Caption());
}

void TSubTestForm::showEvent(QShowEvent* event) {
  TModalForm::showEvent(event);
  Guarded([this] {
    // The plain fonts and the large layout's check button are applied on the first show only.
    if (shown_) return;
    if (Central().AppType().PlainQuestionFonts()) {
      for (QWidget* l : {static_cast<QWidget*>(wordLbl_), static_cast<QWidget*>(questLbl_)}) {
        QFont f = l->font();
        f.setBold(false);
        l->setFont(f);
      }
    }
    if (Central().AppType().LargeTestLayout()) {
      if (Central().IsHebrewInterface()) {
        // In the large layout, a Hebrew interface puts the check button 20 pixels from the left.
        // Otherwise the button is mirrored and anchored to the right.
        checkAnswerBtn_->move(20, checkAnswerBtn_->y());
        SetAnchors(checkAnswerBtn_, TAnchorKind::Left | TAnchorKind::Bottom);
      } else {
        MirrorControl(checkAnswerBtn_);
        SetAnchors(checkAnswerBtn_, TAnchorKind::Right | TAnchorKind::Bottom);
      }
    }
    // shown_ is set before FormResize, which would otherwise return without laying anything out.
    shown_ = true;
    FormResize();
  });
}

void TSubTestForm::resizeEvent(QResizeEvent* event) {
  TModalForm::resizeEvent(event);
  // The notebook is sized first, because FormResize sizes the pages from its rectangle.
  notebook_->setGeometry(rect());
  Guarded([this] { FormResize(); });
}

void TSubTestForm::LoadCaptions() {
  // Both "next" links get the same caption. FormResize fits their font and width to it.
  nextLbl_->SetCaption(ViewText(QStringLiteral("SubTestForm.NextWord")));
  nextLbl2_->SetCaption(ViewText(QStringLiteral("SubTestForm.NextWord")));
  knowBtn_->SetCaption(ViewText(QStringLiteral("SubTestForm.KnowBtn.Caption")));
  dontKnowBtn_->SetCaption(ViewText(QStringLiteral("SubTestForm.DontKnowBtn.Caption")));
  checkAnswerBtn_->SetCaption(ViewText(QStringLiteral("SubTestForm.CheckAnswerBtn.Caption")));
}

// The summary buttons' captions are cleared here and set again by ShowSummary for the practice or
// exam mode.
void TSubTestForm::ApplyLeftToRight() {
  leftToRight_ = true;
  const struct {
    TNButton* button;
    const char* key;
  } captions[] = {{knowBtn_, "SubTestForm.KnowBtn.Caption"},
                  {dontKnowBtn_, "SubTestForm.DontKnowBtn.Caption"},
                  {checkAnswerBtn_, "SubTestForm.CheckAnswerBtn.Caption"}};
  for (const auto& c : captions) {
    c.button->SetCaption(ViewText(QString::fromLatin1(c.key)));
    c.button->setToolTip(QString());
    QFont f = c.button->font();
    SetWinFontSize(f, 9);
    c.button->setFont(f);
    c.button->setLayoutDirection(Qt::LeftToRight);
  }
  // The check button's sprite offsets are set for the plain, down and over states.
  checkAnswerBtn_->SetDeltaYPlain(-1);
  checkAnswerBtn_->SetDeltaYDown(0);
  checkAnswerBtn_->SetDeltaYOver(0);
  for (TNButton* b : {backToDefBtn_, moreTestBtn_}) {
    QFont f = b->font();
    SetWinFontSize(f, 9);
    b->setFont(f);
    b->setLayoutDirection(Qt::LeftToRight);
    b->SetCaption(QString());
    b->setToolTip(QString());
  }
  for (QWidget* w : {static_cast<QWidget*>(headerLbl_), static_cast<QWidget*>(dontKnowLbl_),
                     static_cast<QWidget*>(correctLbl_), static_cast<QWidget*>(wrongLbl_)})
    w->setLayoutDirection(Qt::LeftToRight);
  // Only the two question backgrounds are mirrored. The summary page stays centred by FormResize,
  // and its labels only change their text direction.
  MirrorChildren(secondBkg_, true);
  MirrorChildren(firstBkgrd_, true);
  for (TTntLabel* l : aLbl_) l->setAlignment(ReadingStart(true));
  SetAnchors(nextLbl_, TAnchorKind::Right | TAnchorKind::Bottom);
  SetAnchors(nextLbl2_, TAnchorKind::Right | TAnchorKind::Bottom);
  SetAnchors(timeLbl_, TAnchorKind::Top | TAnchorKind::Right);
  countLbl_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  questCountLbl_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The form's own direction changes last, after the controls have been mirrored from the
  // right-to-left design.
  setLayoutDirection(Qt::LeftToRight);
}

}  // namespace zabko
