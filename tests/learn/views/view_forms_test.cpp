/*
 * UI tests for four views shown in the fixture's view. The filter form pages through a letter's
 * words so that words can be marked known; the others are the options form, the word summary list
 * and the single question panel. Each fixture builds its form after ViewTest::SetUp and destroys
 * it before the base TearDown. The checks find widgets by object name through FindComponent, read
 * captions through TTntLabel, and read what the view recorded: answers, calls and message boxes.
 * Several tests save frame grabs of the forms they show.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

#include "learn/frames/word_frame.h"
#include "learn/start/extra_info_form.h"
#include "learn/views/filter_form.h"
#include "learn/views/options_form.h"
#include "learn/views/sub_test_form.h"
#include "learn/views/tick_clock.h"
#include "learn/views/word_summary.h"
#include "net/answer_report.h"
#include "platform/registry_ini_file.h"
#include "tests/learn/view_fixture.h"
#include "ui/component.h"
#include "ui/n_button.h"
#include "ui/tnt_label.h"

namespace zabko::test {
namespace {

TNButton* Button(QWidget* form, const char* name) {
  return FindComponent<TNButton>(form, name);
}
QString Caption(QWidget* form, const char* name) {
  return FindComponent<TTntLabel>(form, name)->Caption();
}

// ---- Known-words sorter ----

class FilterFormTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    form = std::make_unique<TFilterForm>(nullptr, view, &manager);
    form->show();
  }
  void TearDown() override {
    form.reset();
    ViewTest::TearDown();
  }
  // Counts the visible rows among all kSorterRows rows, which tells how many words the current
  // page shows.
  int VisibleRows() const {
    int n = 0;
    for (int i = 0; i < kSorterRows; ++i) n += form->Row(i)->isVisible() ? 1 : 0;
    return n;
  }
  std::unique_ptr<TFilterForm> form;
};

TEST_F(FilterFormTest, PagesMarksAndFlushes) {
  form->ShowLetter(kLetterD);
  // Letter d holds 17 words, so pages of 8 rows give 3 pages. On page 1 the previous button stands
  // at its disabled position.
  EXPECT_EQ(Caption(form.get(), "LocationLbl"), "page 1 of 3");
  EXPECT_EQ(VisibleRows(), 8);
  EXPECT_EQ(Button(form.get(), "PrevBtn")->Y(), kPageButtonDisabledY);
  EXPECT_EQ(Button(form.get(), "NextBtn")->Y(), kPageButtonEnabledY);

  TWordFrm* first = form->Row(0);
  TWordFrm* second = form->Row(1);
  // A mark sets the word's Known flag and shows its translation at once, but reporting waits for a
  // page change.
  form->MarkClicked(first);
  form->MarkClicked(second);
  form->MarkClicked(second);  // set and cleared before the flush: one entry, kind 4
  EXPECT_TRUE(first->Word()->Known);
  EXPECT_TRUE(first->ShowExplanation());
  EXPECT_TRUE(view.answers.empty()) << "nothing is reported before the page changes";
  form->NextBtnClick();
  EXPECT_EQ(Caption(form.get(), "LocationLbl"), "page 2 of 3");
  ASSERT_EQ(view.answers.size(), 2u);
  EXPECT_EQ(central_->AnswerHolder().Count(), 2);
  // Page 3 shows only the seventeenth word, and a further Next there stays on page 3.
  form->NextBtnClick();
  EXPECT_EQ(VisibleRows(), 1) << "17 words: the last page shows one row";
  form->NextBtnClick();
  EXPECT_EQ(Caption(form.get(), "LocationLbl"), "page 3 of 3");
  SaveFrameGrab(*form, "filter_form_last_page");
}

TEST_F(FilterFormTest, FlushKindsFollowTheMarkAtFlushTime) {
  form->ShowLetter(kLetterD);
  TWord* a = form->Row(0)->Word();
  TWord* b = form->Row(1)->Word();
  form->MarkClicked(form->Row(0));
  form->MarkClicked(form->Row(1));
  form->MarkClicked(form->Row(1));
  form->FlushChanges();
  // The last mark state at flush decides the kind: 3 for a word left marked, 4 for one marked and
  // then cleared.
  std::map<qint32, quint8> kinds(view.answers.begin(), view.answers.end());
  EXPECT_EQ(kinds[a->Id], 3);
  EXPECT_EQ(kinds[b->Id], 4);
  // Ids in the text order of their decimals.
  EXPECT_EQ(QByteArray::number(view.answers[0].first) < QByteArray::number(view.answers[1].first),
            true);
}

TEST_F(FilterFormTest, MarkAllAlsoShowsTranslationsAndSecondPressUnmarks) {
  form->ShowLetter(kLetterD);
  // The first press marks all eight rows and shows their translations, and the button stays down.
  form->MarkAllBtnClick();
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(form->Row(i)->Marked());
    EXPECT_TRUE(form->Row(i)->ShowExplanation());
  }
  EXPECT_TRUE(Button(form.get(), "ShowAllBtn")->Down());
  form->MarkAllBtnClick();
  for (int i = 0; i < 8; ++i) {
    EXPECT_FALSE(form->Row(i)->Marked());
    EXPECT_TRUE(form->Row(i)->ShowExplanation()) << "translations stay shown";
  }
}

TEST_F(FilterFormTest, ContinueLaterSummaryAndTheSavedPage) {
  // Leaving before any letter never writes a page.
  form->ShowOpenPage();
  // SavePage from the open page, before any letter has been shown, writes no Filter section.
  form->SavePage();
  EXPECT_FALSE(central_->Settings().SectionExists("Filter"));

  form->ShowLetter(kLetterD);
  // One word is marked on page 1 and one on page 3. Continue later saves page index 2 (shown as
  // page 3) and flushes both marks.
  form->MarkClicked(form->Row(0));
  form->NextBtnClick();
  form->NextBtnClick();
  form->MarkClicked(form->Row(0));
  form->ContinueLaterBtnClick();
  EXPECT_EQ(central_->Settings().ReadInteger("Filter", "L20_3", -1), 2);
  EXPECT_EQ(Caption(form.get(), "SumLbl"), "Letter 'D': 2 words removed (out of 17)");
  EXPECT_EQ(central_->AnswerHolder().Count(), 2);
  form->ShowFilterBtnClick();
  // The filter list shows only the two marked words; with 8 or fewer the scroll bar is disabled.
  EXPECT_EQ(VisibleRows(), 2);
  EXPECT_FALSE(FindComponent<QScrollBar>(form.get(), "Scrool")->isEnabled())
      << "8 or fewer marked words";
  SaveFrameGrab(*form, "filter_form_summary");

  // A new visit of the letter opens on the saved page with both words still marked.
  form->DoneBtnClick();
  EXPECT_TRUE(form->OnOpenPage());
  form->ShowLetter(kLetterD);
  EXPECT_EQ(Caption(form.get(), "LocationLbl"), "page 3 of 3");
  EXPECT_TRUE(form->Row(0)->Marked());
  // Leaving from the open page after the visit keeps the saved page instead of overwriting it.
  form->ShowOpenPage();
  form->SavePage();
  EXPECT_EQ(central_->Settings().ReadInteger("Filter", "L20_3", -1), 2);
}

TEST_F(FilterFormTest, EmptyLetterAndLeftToRight) {
  // With no words, the caption reads "page 1 of 0" and both page buttons are disabled.
  form->ShowLetter(25);  // z has no words
  EXPECT_EQ(Caption(form.get(), "LocationLbl"), "page 1 of 0");
  EXPECT_EQ(VisibleRows(), 0);
  EXPECT_FALSE(Button(form.get(), "PrevBtn")->isEnabled());
  EXPECT_FALSE(Button(form.get(), "NextBtn")->isEnabled());

  view.leftToRight = true;
  // A second form is built with left-to-right applied, so the fixture's right-to-left form is not
  // changed.
  TFilterForm ltr(nullptr, view, &manager);
  ltr.ApplyLeftToRight();
  ltr.show();
  ltr.ShowLetter(kLetterD);
  // The right-hand button (PrevBtn) now goes forward.
  EXPECT_TRUE(Button(&ltr, "PrevBtn")->isEnabled());
  EXPECT_FALSE(Button(&ltr, "NextBtn")->isEnabled());
  // The PrevBtnClick slot still goes back, which does nothing on page 1, while the button's click
  // signal goes forward to page 2.
  ltr.PrevBtnClick();
  EXPECT_EQ(Caption(&ltr, "LocationLbl"), "page 1 of 3");
  emit Button(&ltr, "PrevBtn")->OnClick();
  EXPECT_EQ(Caption(&ltr, "LocationLbl"), "page 2 of 3");
  SaveFrameGrab(ltr, "filter_form_page");
}

// Docked into a view larger than its design (the main window sets the form's geometry while it
// is hidden, then shows it), the eight rows share the page's new height: separators
// (600 - 32 - 50) / 8 = 64.75 apart, the last one 50 above the bottom. In summary mode the
// rows stand one separator lower and reach near the bottom.
TEST_F(FilterFormTest, RowsFillThePageOfTheViewItIsDockedInto) {
  form->ShowLetter(kLetterD);
  form->hide();
  QWidget view820;
  view820.resize(820, 600);
  view820.show();
  // The reparenting and geometry are set while the form is hidden, then the form is shown, as the
  // main window does.
  form->setParent(&view820);
  form->setGeometry(view820.rect());
  form->show();
  const auto top = [&](const char* name) { return FindComponent<QWidget>(form.get(), name)->y(); };
  const auto rowPanel = [&](int i) { return form->Row(i)->parentWidget(); };
  EXPECT_EQ(top("Shape1"), 32);
  EXPECT_EQ(top("Shape2"), 32 + 65);  // round(64.75)
  EXPECT_EQ(top("Shape9"), 600 - 50);
  // Row 8's panel starts one pixel below separator 8 and is 2 pixels shorter than the pitch.
  EXPECT_EQ(rowPanel(7)->y(), top("Shape8") + 1);
  EXPECT_EQ(rowPanel(7)->height(), 63);  // round(64.75 - 2)
  EXPECT_EQ(rowPanel(0)->width(), 820 - rowPanel(0)->x());
  EXPECT_EQ(form->Row(0)->height(), 63) << "the word row fills its panel";
  const QWidget* location = FindComponent<QWidget>(form.get(), "LocationLbl");
  // The location caption is centred in the 820-pixel width.
  EXPECT_EQ(location->x(), (820 - location->width()) / 2);

  // After one mark, the summary lists that word, and its rows are laid out one separator lower.
  form->MarkClicked(form->Row(0));
  form->ContinueLaterBtnClick();
  form->ShowFilterBtnClick();
  ASSERT_TRUE(form->Row(0)->isVisible());
  EXPECT_EQ(rowPanel(7)->y(), top("Shape9") + 1);
  EXPECT_GT(rowPanel(7)->y() + rowPanel(7)->height(), 600 * 9 / 10)
      << "the summary's rows use the page's height";

  // The form is detached before view820 goes out of scope. Otherwise Qt would delete it as a child
  // while the unique_ptr still owns it.
  form->hide();
  form->setParent(nullptr);
}

// ---- Options page ----

class OptionsFormTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    form = std::make_unique<TOptionsForm>(nullptr, view, &manager);
    form->LoadCaptions();
    form->show();
  }
  void TearDown() override {
    form.reset();
    ViewTest::TearDown();
  }
  std::unique_ptr<TOptionsForm> form;
};

TEST_F(OptionsFormTest, FreshSetupAndSections) {
  int done = 0;
  // Exam mode starts from the defaults and shows the time panel. Done runs the callback, which
  // counts calls in done.
  form->Setup(kModeExam, false, [&] { ++done; });
  EXPECT_EQ(FindComponent<QLineEdit>(form.get(), "CountEdt")->text(), "10");
  EXPECT_EQ(FindComponent<QComboBox>(form.get(), "TimeCB")->currentText(), "20");
  EXPECT_TRUE(Button(form.get(), "AllLtrRB")->Down());
  EXPECT_TRUE(Button(form.get(), "NoOrderRB")->Down());
  EXPECT_TRUE(Button(form.get(), "NormalQuestionBtn")->Down());
  EXPECT_TRUE(FindComponent<QWidget>(form.get(), "TimePnl")->isVisible());
  EXPECT_EQ(form->GetFromLetter(), 0);
  EXPECT_EQ(form->GetToLetter(), 25);
  SaveFrameGrab(*form, "options_form_exam");

  // A count of 3 is below the allowed range, so a box appears and the callback is not run.
  FindComponent<QLineEdit>(form.get(), "CountEdt")->setText("3");
  form->DoneBtnClick();
  EXPECT_EQ(done, 0);
  ASSERT_EQ(viewMessages.boxes.size(), 1u);
  EXPECT_EQ(viewMessages.boxes[0].text, "Please choose between 5 and 200 questions.");
  // 12 is accepted, stored in the exam's section together with the language code, and not in the
  // practice section.
  FindComponent<QLineEdit>(form.get(), "CountEdt")->setText("12");
  form->DoneBtnClick();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(central_->Settings().ReadInteger("Exam\\20", "QCount", 0), 12);
  EXPECT_EQ(central_->Settings().ReadInteger("Exam\\20", "LanguageId", 0), kEnglishCode);
  EXPECT_FALSE(central_->Settings().ValueExists("Test\\20", "QCount"));

  // Practice hides the time panel and reads its own, still default, count.
  form->Setup(kModeTest, false, {});
  EXPECT_FALSE(FindComponent<QWidget>(form.get(), "TimePnl")->isVisible());
  EXPECT_EQ(FindComponent<QLineEdit>(form.get(), "CountEdt")->text(), "10")
      << "practice keeps its own section";

  TOptionsForm ltr(nullptr, view, &manager);
  ltr.LoadCaptions();
  ltr.ApplyLeftToRight();
  ltr.show();
  ltr.Setup(kModeExam, false, {});
  SaveFrameGrab(ltr, "options_form_exam_ltr");
}

TEST_F(OptionsFormTest, RangeCouplingAndUpsideDown) {
  form->Setup(kModeTest, false, {});
  auto* from = FindComponent<QComboBox>(form.get(), "FromCB");
  auto* to = FindComponent<QComboBox>(form.get(), "ToCB");
  // The same coupling as the option helpers, driven through the combo boxes and their change
  // handlers.
  from->setCurrentIndex(5);
  to->setCurrentIndex(2);
  form->ToCBChange();
  EXPECT_EQ(from->currentIndex(), 2) << "a last letter before the first lowers the first";
  from->setCurrentIndex(7);
  form->FromCBChange();
  EXPECT_EQ(to->currentIndex(), 7) << "a first letter after the last raises the last";
  EXPECT_TRUE(Button(form.get(), "RangeLtrRB")->Down());
  EXPECT_EQ(form->GetFromLetter(), 7);

  // An upside-down question disables the subject box, and a normal question enables it again.
  form->KindClick(kKindUpsideDown);
  EXPECT_FALSE(FindComponent<QComboBox>(form.get(), "SivugCB")->isEnabled());
  form->KindClick(kKindNormal);
  EXPECT_TRUE(FindComponent<QComboBox>(form.get(), "SivugCB")->isEnabled());

  // A single letter takes the letters bar's letter.
  view.selected = 4;
  // Choosing all letters clears the bar's selection. Choosing a single letter selects the form's
  // remembered letter 4 again and uses it as the first letter.
  form->LetterRangeClick(kRangeAll);
  EXPECT_EQ(view.selected, -1) << "a range releases the bar's letter";
  form->LetterRangeClick(kRangeSingle);
  EXPECT_EQ(view.selected, 4) << "the single letter is selected again";
  EXPECT_EQ(form->GetFromLetter(), 4);
}

// Both subject boxes count the words of the letters chosen, from the first to the last: a span of
// c..f is asked as such, never the other way round, also for a subject's sub-subjects.
TEST_F(OptionsFormTest, SubjectBoxesAreFilledForTheChosenLetters) {
  form->Setup(kModeTest, false, {});
  auto* to = FindComponent<QComboBox>(form.get(), "ToCB");
  // The last letter is set to 5 before the first is set to 2, so the span built is 2..5 in that
  // order.
  to->setCurrentIndex(5);
  form->ToCBChange();
  FindComponent<QComboBox>(form.get(), "FromCB")->setCurrentIndex(2);
  view.calls.clear();
  form->FromCBChange();
  EXPECT_EQ(view.calls.filter("BuildSubject"),
            (QStringList{"BuildSubjectList 2..5", "BuildSubjectListOfSubject -2 2..5"}));

  auto* subjects = FindComponent<QComboBox>(form.get(), "SivugCB");
  ASSERT_EQ(subjects->count(), 2);
  subjects->setCurrentIndex(1);  // "General"
  view.calls.clear();
  form->SivugCBChange();
  // Choosing subject 1 rebuilds only the sub-subject list, for the same span.
  EXPECT_EQ(view.calls.filter("BuildSubject"), QStringList{"BuildSubjectListOfSubject 1 2..5"});
  auto* subSubjects = FindComponent<QComboBox>(form.get(), "TatSivugCB");
  ASSERT_EQ(subSubjects->count(), 2);
  EXPECT_EQ(subSubjects->itemText(1), "Home");
}

// ---- Word summary ----

class WordSummaryTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    summary = std::make_unique<TWordSummary>(nullptr, view, &manager);
    summary->NoModalLoop = true;
    summary->OpenCard = [this](TWord* w) { cards << w->Headword; };
  }
  void TearDown() override {
    summary.reset();
    ViewTest::TearDown();
  }
  // Words d01..dNN, looked up by their text and passed with empty texts.
  TWordItemList Words(int n) {
    TWordItemList list;
    for (int i = 1; i <= n; ++i)
      list.append({QString(), WordByText(QStringLiteral("d%1").arg(i, 2, 10, QChar(u'0')))});
    return list;
  }
  std::unique_ptr<TWordSummary> summary;
  QStringList cards;
};

TEST_F(WordSummaryTest, NineRowsAndScrolling) {
  struct Case {
    int words;
    bool scrolls;
    int max;
  };
  // Nine rows fit with no scrolling; a tenth word enables the bar with a maximum of 1.
  for (const Case c : {Case{9, false, 0}, Case{10, true, 1}}) {
    summary->ShowStringList("Words I knew", Words(c.words));
    EXPECT_EQ(summary->ScrollBar()->isEnabled(), c.scrolls) << c.words;
    EXPECT_EQ(summary->ScrollBar()->maximum(), c.max) << c.words;
    summary->hide();
  }
  summary->show();
  EXPECT_EQ(summary->windowTitle(), "Words I knew");
  EXPECT_EQ(Caption(summary.get(), "SumLbl"), "Words I knew");  // the title alone, no stray " :"
  // Scrolling by one puts d02 in the first row and d10 in the last, which is the word the click
  // opens.
  summary->ScrollBar()->setValue(1);
  EXPECT_EQ(summary->Row(0)->Word()->Headword, "d02");
  // The empty texts passed in are replaced by each word's id in decimal.
  EXPECT_EQ(summary->Words().first().Text, QString::number(summary->Words().first().Word->Id));
  summary->OnWordClick(summary->Row(8));
  EXPECT_EQ(cards, QStringList{"d10"});
  SaveFrameGrab(*summary, "word_summary");

  // Nine equal rows between Shape1 and the bottom, each 2 px shorter than the pitch.
  const TSummaryLayout l = SummaryLayout(438, 42);
  // Rows are spaced 44 pixels apart and are 42 pixels high, 2 less than the pitch.
  EXPECT_EQ(l.ShapeTops[1] - l.ShapeTops[0], 44);
  EXPECT_EQ(l.RowHeight, 42);
}

TEST_F(WordSummaryTest, AnEmptyListOnlyTellsSo) {
  // An empty list opens no window, only a single message box with the Summary caption.
  summary->ShowStringList("Words I knew", {});
  EXPECT_FALSE(summary->isVisible());
  ASSERT_EQ(viewMessages.boxes.size(), 1u);
  EXPECT_EQ(viewMessages.boxes[0].caption, ViewText("Summary"));
  EXPECT_EQ(viewMessages.boxes[0].text, "There is nothing to show in the list of words I knew");
}

// ---- Question panel ----

class SubTestFormTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    form = std::make_unique<TSubTestForm>(nullptr, view, &manager, tick);
    form->LoadCaptions();
    form->SetEventCallback([this](TSubTestEvent event) { events.push_back(event); });
    form->show();
    // The ids of d01..d04 feed Question; the third one is the word asked.
    for (int i = 1; i <= 4; ++i)
      ids[i - 1] = WordByText(QStringLiteral("d%1").arg(i, 2, 10, QChar(u'0')))->Id;
  }
  void TearDown() override {
    form.reset();
    ViewTest::TearDown();
  }
  // Answers are ids[0..3] and the word asked is ids[2]. A right answer moves it to partly known,
  // while wrong and current are both not known.
  TTestQuestion Question() const {
    return {ids[0],          ids[1],          ids[2], ids[3], ids[2], kStatusPartlyKnown,
            kStatusNotKnown, kStatusNotKnown, 0};
  }

  TManualTickClock tick;
  std::unique_ptr<TSubTestForm> form;
  std::vector<TSubTestEvent> events;
  qint32 ids[4] = {};
};

TEST_F(SubTestFormTest, PracticeIsAlwaysKindZeroAndKeysDriveIt) {
  // A practice ignores the requested upside-down kind and asks a normal question. Position 2
  // counts as even.
  form->ShowQuestion(Question(), false, kKindUpsideDown, 20, 2);
  EXPECT_EQ(form->Kind(), kKindNormal);
  EXPECT_TRUE(form->IsEvenQuestion());
  EXPECT_EQ(Caption(form.get(), "WordLbl"), "d03");
  form->HandleKey(vk::kLeft);  // right to left: the left arrow knows
  EXPECT_EQ(form->Page(), TPanelPage::Question);
  EXPECT_EQ(Caption(form.get(), "A3Lbl"), "meaning d3");
  EXPECT_EQ(form->Model().RightIndex(), 2) << "A3Lbl holds the right answer";
  // 3400 ms is reported as 3 seconds. Digit 1 plus 2 picks A3, the right answer, and is reported
  // as choice 3.
  tick.Advance(3400);
  form->HandleKey(vk::kDigit1 + 2);
  form->HandleKey(vk::kReturn);
  EXPECT_TRUE(events.empty()) << "a practice waits for the next-word link";
  EXPECT_EQ(Caption(form.get(), "AnwerLbl"), "Correct answer!");
  const TDataPacket& r = form->GetAnswerPacket();
  EXPECT_EQ(r.GetInteger(report::kChosen), 3);
  EXPECT_EQ(r.GetInteger(report::kSeconds), 3);
  EXPECT_EQ(r.GetInteger(report::kKind), 100);
  EXPECT_EQ(r.GetInteger(report::kPosition), 2);
  SaveFrameGrab(*form, "sub_test_form_checked");
  // Space follows the next-word link, and only then is the Right event raised.
  form->HandleKey(vk::kSpace);
  EXPECT_EQ(events, std::vector<TSubTestEvent>{TSubTestEvent::Right});

  // Odd position, don't know: the definition, then event 0 with a report of zeros but 16.
  form->ShowQuestion(Question(), false, kKindNormal, 20, 3);
  EXPECT_FALSE(form->IsEvenQuestion());
  // In right-to-left the right arrow means don't know and shows the definition.
  form->HandleKey(vk::kRight);
  EXPECT_EQ(Caption(form.get(), "Lbl1"), "meaning d3");
  SaveFrameGrab(*form, "sub_test_form_definition");
  form->HandleKey(vk::kReturn);
  EXPECT_EQ(events.back(), TSubTestEvent::NotKnown);
  // All 17 slots are zero except 16, the position 3.
  for (int i = 0; i < 17; ++i)
    EXPECT_EQ(form->GetAnswerPacket().GetInteger(i), i == 16 ? 3 : 0) << i;
}

// Where a label's text is drawn, in the coordinates of In: the box of its dark pixels.
QRect InkOf(QWidget* label, QWidget* in) {
  // The label and its children are drawn on white, and every pixel darker than gray 160 is added
  // to the box, so the box bounds the text alone.
  QImage image(label->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  QRect ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 160) ink |= QRect(x, y, 1, 1);
  return ink.translated(label->mapTo(in, QPoint(0, 0)));
}

// Each answer stands beside its radio button, and a definition line at the reading start, in
// both reading directions of the interface and whatever the direction of the meanings: in a
// panel as wide as a maximised window shows it.
TEST_F(SubTestFormTest, AnswersStandBesideTheirButtonsInBothDirectionsAndBothPacks) {
  struct TCase {
    bool leftToRight;
    const char* meanings[4];
  } const cases[] = {
      {false, {"meaning d1", "meaning d2", "meaning d3", "meaning d4"}},
      {false, {"כפר", "לשווא", "לשקול", "זיהום"}},
      {true, {"meaning d1", "meaning d2", "meaning d3", "meaning d4"}},
      {true, {"כפר", "לשווא", "לשקול", "זיהום"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.leftToRight ? "left to right, " : "right to left, ") << c.meanings[0]);
    for (int i = 0; i < 4; ++i)
      central_->CurrentWordList()->FindById(ids[i])->SetMeanings(QString::fromUtf8(c.meanings[i]));
    view.leftToRight = c.leftToRight;
    // A new panel is built for each case, with the reading direction set before it is shown and
    // sized.
    TSubTestForm panel(nullptr, view, &manager, tick);
    panel.LoadCaptions();
    if (c.leftToRight) panel.ApplyLeftToRight();
    panel.show();
    panel.resize(900, 173);
    panel.ShowQuestion(Question(), false, kKindNormal, 20, 1);
    panel.KnowBtnClick();
    for (int i = 1; i <= 4; ++i) {
      const QByteArray name = "A" + QByteArray::number(i);
      const QRect ink = InkOf(FindComponent<QWidget>(&panel, name + "Lbl"), &panel);
      const QRect button = FindComponent<QWidget>(&panel, name + "Btn")->geometry();
      ASSERT_FALSE(ink.isEmpty()) << name.constData();
      // The gap is measured on the reading side: the text stands right of its button in
      // left-to-right and left of it otherwise, within 16 pixels.
      const int gap = c.leftToRight ? ink.left() - button.right() : button.left() - ink.right();
      EXPECT_GE(gap, 0) << name.constData();
      EXPECT_LE(gap, 16) << name.constData() << " stands " << gap << " px from its button";
    }
    panel.ShowQuestion(Question(), false, kKindNormal, 20, 1);
    panel.DontKnowBtnClick();
    QWidget* line = FindComponent<QWidget>(&panel, "Lbl1");
    const QRect ink = InkOf(line, &panel);
    const QRect room = line->geometry();
    ASSERT_FALSE(ink.isEmpty());
    // The ink must begin within 8 pixels of the label's reading edge, whatever the direction of
    // the meanings.
    EXPECT_LE(c.leftToRight ? ink.left() - room.left() : room.right() - ink.right(), 8)
        << "the definition starts " << ink.left() << ".." << ink.right() << " in " << room.left()
        << ".." << room.right();
  }
}

TEST_F(SubTestFormTest, TheExampleLinkShowsWhenAnExampleSoundIsNamed) {
  TWord* asked = central_->CurrentWordList()->FindById(ids[2]);
  form->ShowQuestion(Question(), false, kKindNormal, 20, 1);
  form->DontKnowBtnClick();
  // Without a named example sound the example link stays hidden.
  EXPECT_FALSE(FindComponent<QWidget>(form.get(), "Lbl5")->isVisible());
  asked->ExampleSound1.Name = "ex1";
  form->ShowQuestion(Question(), false, kKindNormal, 20, 1);
  form->DontKnowBtnClick();
  EXPECT_TRUE(FindComponent<QWidget>(form.get(), "Lbl5")->isVisible());
  EXPECT_EQ(Caption(form.get(), "Lbl5"), "Example and explanation");
  // The extra-info window takes the asked word's headword as its title, and its first link raises
  // PlayExample on the panel.
  TExtraInfoForm info;
  form->FillExtraInfo(info);
  EXPECT_EQ(info.windowTitle(), asked->Headword);
  info.Label1Click();
  EXPECT_EQ(events, std::vector<TSubTestEvent>{TSubTestEvent::PlayExample});

  // The word card's link opens the same window for the card's word, and plays its example.
  events.clear();
  // A separate panel shown as a word card gives the same link and event for the card's word.
  TSubTestForm card(nullptr, view, &manager, tick);
  card.LoadCaptions();
  card.SetEventCallback([this](TSubTestEvent event) { events.push_back(event); });
  card.ShowAsWordCard(*asked);
  card.show();
  EXPECT_TRUE(FindComponent<QWidget>(&card, "Lbl5")->isVisible());
  TExtraInfoForm cardInfo;
  card.FillExtraInfo(cardInfo);
  EXPECT_EQ(cardInfo.windowTitle(), asked->Headword);
  cardInfo.Label1Click();
  EXPECT_EQ(events, std::vector<TSubTestEvent>{TSubTestEvent::PlayExample});
}

TEST_F(SubTestFormTest, SummaryAndItsLinks) {
  form->ShowSummary(3, 1, 6, false, 1);
  EXPECT_EQ(form->Page(), TPanelPage::Summary);
  EXPECT_EQ(Caption(form.get(), "CorrectLbl"), "Right answers: 3");
  EXPECT_EQ(Caption(form.get(), "DontKnowLbl"), "Words I did not know: 1");
  SaveFrameGrab(*form, "sub_test_form_summary");
  // The wrong-answers link and the more-tests button each raise their own event, in the order they
  // were clicked.
  emit FindComponent<TTntLabel>(form.get(), "WrongLbl")->OnClick();
  form->MoreTestBtnClick();
  EXPECT_EQ(events,
            (std::vector<TSubTestEvent>{TSubTestEvent::ShowWrong, TSubTestEvent::AnotherSeries}));
  // With the fourth argument true, the don't-know line is hidden and the right-answers line stands
  // at 37 - 15.
  form->ShowSummary(3, 2, 6, true, 0);
  EXPECT_FALSE(FindComponent<QWidget>(form.get(), "DontKnowLbl")->isVisible());
  EXPECT_EQ(FindComponent<QWidget>(form.get(), "CorrectLbl")->y(), 37 - 15);
}

}  // namespace
}  // namespace zabko::test
