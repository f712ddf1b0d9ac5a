// The production view against the stand-in server in process: the summary of the options, the
// word choice sent for each knowledge choice, a list handed over by the word summary, server
// failures, the settings it keeps, and each producer run from its button. Grabs of the summary
// and the three panels are left under build/frames.
#include "learn/production/prod_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <cstring>

#include "core/settings_keys.h"
#include "learn/views/options_form.h"
#include "platform/gui/printer_canvas.h"
#include "platform/registry_ini_file.h"
#include "tests/learn/frame_fixture.h"
#include "ui/component.h"
#include "ui/n_button.h"
#include "ui/tnt_label.h"

namespace zabko {
namespace {

// Runs the production view against the in-process server after logging on. The fixture chooses the
// English pack, gives the host a single "all subjects" entry, points the manager at the demo skin
// and writes sound databases, so every producer finds sounds to read. MakeForm creates options_
// and form_ per test.
class ProdFormTest : public test::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    StartAndLogOn();
    central_->CurrentLanguageId = 1;  // English words: apple, book, cat
    host.subjects = {{ViewText("OptionsForm.AllSubject"), kAllSubjects}};
    manager.SetFilename(test::DemoSkin());
    // This runs after the language is chosen because it reads CurrentWordList for the English
    // words and their sounds.
    WriteSounds();
  }
  // The sound databases: the silences and every English sound in the first, as marker texts.
  void WriteSounds() {
    // Only the first database gets content; the others are saved empty. Each silence becomes "<s>"
    // and each sound "[name]", so a produced mp3 can be checked as plain text.
    const QStringList names = central_->AudioResourceNames();
    for (int i = 0; i < names.size(); ++i) {
      TResDBWriter db;
      if (i == 0) {
        for (const char* silence : {"ShortSilence", "InterWordSilence", "LongSilence"})
          db.AddData(silence, "<s>");
        for (const auto& w : central_->CurrentWordList()->Words()) {
          db.AddData(QString::fromLatin1(w->MainSound.Name), "[" + w->MainSound.Name + "]");
          for (const TWordFile& e : w->ExtraSounds)
            db.AddData(QString::fromLatin1(e.Name), "[" + e.Name + "]");
        }
      }
      const QString path = DataPath(names[i]);
      QDir().mkpath(QFileInfo(path).path());
      db.SaveToFile(path);
    }
    // Rebuilt after the files are on disk, so central_ reads the databases just written.
    central_->BuildAudioResources();
  }
  void TearDown() override {
    // form_ is released first because it was created with a raw pointer to options_ and writes its
    // settings back as it is destroyed.
    form_.reset();
    options_.reset();
    FrameTest::TearDown();
  }
  // Writes the production options of the English pack, then makes the view.
  void MakeForm(int know = 1) {
    TRegistryIniFile& s = central_->Settings();
    // Know is the knowledge choice (1 to 3). Order 1 and Range 2 show up in the summary as
    // alphabet order and all letters.
    s.WriteInteger("Prod\\20", "Know", know);
    s.WriteInteger("Prod\\20", "Order", 1);
    s.WriteInteger("Prod\\20", "Range", 2);
    options_ = std::make_unique<TOptionsForm>(nullptr, host, &manager);
    options_->LoadCaptions();
    form_ = std::make_unique<TProdForm>(nullptr, host, &manager, options_.get());
    form_->LoadCaptions();
    // Replaces the folder dialog: it records the title it was given and answers dir_/picked, so no
    // dialog opens.
    form_->BrowseFolder = [this](QWidget*, const QString& title, QString& path) {
      browsed << title;
      path = dir_.path() + "/picked";
      return true;
    };
    // The form is shown so that the isVisible checks on its panels can return true.
    form_->show();
    form_->ShowIntro();
  }
  template <typename T>
  T* Find(const char* name) const {
    return FindComponent<T>(form_.get(), QString::fromLatin1(name));
  }
  // Lists the files under a folder recursively, relative to it and sorted, so comparisons do not
  // depend on directory order.
  QStringList Files(const QString& folder) const {
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
  }
  // Counts the word-list requests in the server's log since the last ClearLog.
  int FilterRequests() const { return static_cast<int>(Requests("GetFilterList").size()); }

  std::unique_ptr<TOptionsForm> options_;
  std::unique_ptr<TProdForm> form_;
  QStringList browsed;
};

TEST_F(ProdFormTest, KnowledgeChoicesSendTheirWordChoice) {
  // 1 "all the words" sends 2, 2 sends 1, 3 "only words I don't know" sends 0.
  const std::pair<int, int> cases[] = {{1, 2}, {2, 1}, {3, 0}};
  for (const auto& [know, choice] : cases) {
    SCOPED_TRACE(know);
    MakeForm(know);
    form_->ShowMp3Panel();
    // Answering false cancels at the confirmation, so only the request and the question are
    // checked and nothing is produced.
    messages_.answers = {false};  // cancel at the confirmation
    server_->ClearLog();
    form_->Mp3BtnClick();
    const auto requests = Requests("GetFilterList");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].arguments->GetByte(2), choice);
    EXPECT_EQ(requests[0].arguments->GetInteger(0), kEnglishCode);
    ASSERT_FALSE(messages_.questions.empty());
    // The question counts the 3 English words.
    EXPECT_EQ(messages_.questions.back().text, TWStr::Format(ViewText("OutputMp3Action"), {3}));
    EXPECT_EQ(messages_.questions.back().flags, kButtonOK | kButtonCancel);
    // The view is dropped here so it is gone before the next case writes its settings and builds a
    // new one.
    form_.reset();
  }
}

TEST_F(ProdFormTest, SummaryTellsTheChoiceAndEachPanelShowsAlone) {
  MakeForm(3);
  form_->ShowCdPanel();
  EXPECT_FALSE(form_->IntroShowing());
  EXPECT_EQ(Find<TTntLabel>("LetterLbl")->Caption(), ViewText("ProdForm.AllLettersCaption"));
  EXPECT_EQ(Find<TTntLabel>("SortLbl")->Caption(), ViewText("ProdForm.AlphaBetOrder"));
  EXPECT_EQ(Find<TTntLabel>("SivugLbl")->Caption(), ViewText("ProdForm.AllSubject"));
  EXPECT_EQ(Find<TTntLabel>("KnowledgeLbl")->Caption(), ViewText("OptionsForm.K3Lbl.Caption"));
  // Each panel is opened through a member-function pointer. Only that panel is visible, the
  // explanation label stays hidden, and a grab is saved.
  const struct {
    void (TProdForm::*show)();
    const char* panel;
    const char* grab;
  } panels[] = {{&TProdForm::ShowPrintPanel, "PrintPnl", "prod_print"},
                {&TProdForm::ShowMp3Panel, "Mp3PlayerPnl", "prod_mp3"},
                {&TProdForm::ShowCdPanel, "CDPnl", "prod_cd"}};
  for (const auto& p : panels) {
    (form_.get()->*p.show)();
    for (const char* other : {"PrintPnl", "Mp3PlayerPnl", "CDPnl"}) {
      EXPECT_EQ(Find<QWidget>(other)->isVisible(), QByteArray(other) == p.panel)
          << p.panel << " / " << other;
    }
    EXPECT_FALSE(Find<QWidget>("ExpLbl")->isVisible());
    EXPECT_TRUE(test::SaveFrameGrab(*form_, p.grab));
  }
  form_->BackToPrefBtnClick();
  EXPECT_TRUE(form_->IntroShowing());
  EXPECT_TRUE(test::SaveFrameGrab(*form_, "prod_intro"));

  // The English interface reads left to right: the form mirrors itself, panels and all.
  const int backLeft = Find<QWidget>("BackToPrefBtn")->x();
  const int printLeft = Find<QWidget>("PrintBtn")->x();
  // After the mirror the captions are loaded again. Each mirrored x is the parent's width minus
  // the old x minus the control's width; the print button's parent is 536 wide.
  form_->ApplyLeftToRight();
  form_->LoadCaptions();
  form_->ShowPrintPanel();
  EXPECT_EQ(Find<QWidget>("BackToPrefBtn")->x(),
            form_->width() - backLeft - Find<QWidget>("BackToPrefBtn")->width());
  EXPECT_EQ(Find<QWidget>("PrintBtn")->x(), 536 - printLeft - Find<QWidget>("PrintBtn")->width());
  // The NoHebrewCB box is not shown once the view reads left to right.
  EXPECT_FALSE(Find<QWidget>("NoHebrewCB")->isVisible());
  EXPECT_TRUE(test::SaveFrameGrab(*form_, "prod_print_ltr"));
  // The docked options page has labels of the same names; they keep their own texts.
  EXPECT_EQ(FindComponent<TTntLabel>(options_.get(), "Label13")->Caption(),
            ViewText("OptionsForm.Label13.Caption"));
  form_->ShowCdPanel();
  QWidget* cdPanel = Find<QWidget>("CDPnl");
  // The lookup is limited to CDPnl because the options form has a "Label13" of its own.
  const auto* folderLabel = FindComponent<TTntLabel>(cdPanel, "Label13");
  EXPECT_EQ(folderLabel->Caption(), ViewText("ProdForm.Label13.Caption"));
  EXPECT_TRUE(folderLabel->isVisible());
  // The path edit starts at the label's right edge, and the label is not pushed past the left
  // edge.
  EXPECT_EQ(Find<QWidget>("ExportPath2Edt")->x(), folderLabel->x() + folderLabel->width());
  EXPECT_GE(folderLabel->x(), 0);
  EXPECT_TRUE(test::SaveFrameGrab(*form_, "prod_cd_ltr"));
}

TEST_F(ProdFormTest, AHandedOverListIsNotFetchedSkipsUnknownIdsAndKeepsItsOrder) {
  MakeForm();
  const TWordList& words = *central_->CurrentWordList();
  const QString cat = QString::number(words.FindByText("cat")->Id);
  const QString apple = QString::number(words.FindByText("apple")->Id);
  // The id 99999 matches no word and "x" is not a number, so only cat and apple are produced, in
  // that order. That is why the confirmation says 2.
  options_->ProdWords = {cat, "99999", "x", apple};
  options_->ProdTitle = "Hot words";
  form_->ShowSpecialList();
  EXPECT_FALSE(Find<QWidget>("SummaryPnl")->isVisible());
  EXPECT_EQ(Find<TTntLabel>("SpecialListCaption")->Caption(),
            TWStr::Format(ViewText("ProdForm.SpecialListCaption"), {"Hot words"}));
  EXPECT_FALSE(form_->SortBySubject());
  form_->ShowCdPanel();
  // The tracks go to the test's own folder, never to the default one in the home folder.
  Find<QLineEdit>("ExportPath2Edt")->setText(dir_.path() + "/cd");
  server_->ClearLog();
  form_->CdBtnClick();
  // A handed-over list is used as given; the server is never asked for a word list.
  EXPECT_EQ(FilterRequests(), 0);
  ASSERT_FALSE(messages_.questions.empty());
  EXPECT_EQ(messages_.questions[0].text, TWStr::Format(ViewText("OutputDiscAction"), {2}));
  // A single dated track folder holds the one track.
  const QStringList tracks = QDir(dir_.path() + "/cd").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_EQ(tracks.size(), 1);
  EXPECT_TRUE(QFile::exists(dir_.path() + "/cd/" + tracks[0] + "/Track 01.mp3"));
}

// Only the options' choice is sorted by subject, and only in subject order; a handed-over list
// keeps its own order, also after a summary of the options' choice.
TEST_F(ProdFormTest, OnlyTheOptionsChoiceInSubjectOrderIsSortedBySubject) {
  MakeForm();
  const QString cat = QString::number(central_->CurrentWordList()->FindByText("cat")->Id);
  struct Case {
    const char* name;
    bool handedOver;
    bool alphabetical;
    bool bySubject;
  };
  const Case cases[] = {
      {"subject order", false, false, true},
      {"a handed-over list", true, false, false},
      {"alphabetical order", false, true, false},
      {"subject order again", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case returns to the intro and then opens the print panel, so the summary and the sort
    // are worked out again from the current order and list.
    form_->ShowIntro();
    // false selects subject order; true selects alphabetical order.
    options_->OrderClick(c.alphabetical);
    // An empty list means the words come from the options' choice.
    options_->ProdWords = c.handedOver ? QStringList{cat} : QStringList{};
    form_->ShowPrintPanel();
    EXPECT_EQ(Find<QWidget>("SummaryPnl")->isVisible(), !c.handedOver);
    EXPECT_EQ(form_->SortBySubject(), c.bySubject);
  }
}

TEST_F(ProdFormTest, AServerFailureOrNoWordsProducesNothing) {
  MakeForm();
  form_->ShowMp3Panel();
  Find<QLineEdit>("ExportPathEdt")->setText(dir_.path() + "/mp3");
  // A transport failure: the connection error.
  Fault("", "GetFilterList", dev::TFaultKind::Http500);
  form_->Mp3BtnClick();
  EXPECT_EQ(host.connectionErrors, 1);
  // An error status fails the fetch job, which reports it: nothing more is said or done.
  server_->ClearFaults();
  Fault("", "GetFilterList", dev::TFaultKind::ErrorStatus);
  form_->Mp3BtnClick();
  // The runner records the failed job's message, and the connection error count stays at 1.
  EXPECT_EQ(runner_.exceptions.back(), "Server-side error (ERR-UNKNOWN)");
  EXPECT_EQ(host.connectionErrors, 1);
  EXPECT_TRUE(messages_.questions.empty());
  EXPECT_TRUE(messages_.boxes.empty());
  // No failure creates the output folder.
  EXPECT_FALSE(QDir(dir_.path() + "/mp3").exists());

  // A letter without words: the no-words box under the production's caption.
  server_->ClearFaults();
  central_->Settings().WriteInteger("Prod\\20", "Range", 0);
  central_->Settings().WriteInteger("Prod\\20", "Unit", 25);
  form_->ShowMp3Panel();
  form_->Mp3BtnClick();
  ASSERT_FALSE(messages_.boxes.empty());
  EXPECT_EQ(messages_.boxes.back().caption, ViewText("OutputMp3Caption"));
  EXPECT_EQ(messages_.boxes.back().text, ViewText("OutputMp3NoWords"));
  EXPECT_TRUE(messages_.questions.empty());
}

TEST_F(ProdFormTest, CreateMp3WritesTheDatedFolderAndCreateCdItsTracks) {
  MakeForm();
  form_->ShowMp3Panel();
  Find<QLineEdit>("ExportPathEdt")->setText(dir_.path() + "/mp3");
  form_->Mp3BtnClick();
  // The first of the five files is apple's. Its content is the main sound's marker, a silence, the
  // first extra sound's marker and a silence.
  const QString dated = dir_.path() + "/mp3/10-12-2026";
  const QStringList mp3 = Files(dated);
  ASSERT_EQ(mp3.size(), 5) << mp3.join(", ").toStdString();
  EXPECT_EQ(mp3[0], "0001 - apple - m.mp3");
  const TWord& apple = *central_->CurrentWordList()->FindByText("apple");
  QFile file(dated + "/" + mp3[0]);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(),
            "[" + apple.MainSound.Name + "]<s>[" + apple.ExtraSounds.at(0).Name + "]<s>");
  ASSERT_FALSE(messages_.boxes.empty());
  EXPECT_EQ(messages_.boxes.back().text, ViewText("SucessfulOutput"));

  form_->ShowCdPanel();
  Find<QLineEdit>("ExportPath2Edt")->setText(dir_.path() + "/cd");
  // Index 1 of TracksBy puts these words into a single track.
  Find<QComboBox>("TracksByCombo")->setCurrentIndex(1);
  form_->CdBtnClick();
  EXPECT_EQ(Files(dir_.path() + "/cd/10-12-2026"), QStringList{"Track 01.mp3"});
}

TEST_F(ProdFormTest, PrintChecksTheRightSpaceFirstAndPrintsTheChosenLayout) {
  MakeForm();
  form_->ShowPrintPanel();
  QLineEdit* space = Find<QLineEdit>("RightSpaceEdt");
  const std::size_t runs = runner_.runs.size();
  // An empty field, 51 (above the accepted range), -1 and "1x" are each refused with the integer
  // message. The refusal comes before any request or job run.
  for (const char* bad : {"", "51", "-1", "1x"}) {
    space->setText(bad);
    EXPECT_EQ(test::MessageOf([&] { form_->PrintBtnClick(); }),
              QString("'%1' is not a valid integer value").arg(bad));
  }
  EXPECT_EQ(FilterRequests(), 0);
  EXPECT_EQ(runner_.runs.size(), runs);
  // Typing lets only digits in.
  space->clear();
  // The edit accepts only digits, so the letter typed between them is dropped.
  QTest::keyClicks(space, "1a2");
  EXPECT_EQ(space->text(), "12");

  const QString pdf = QDir(ZABKO_BUILD_DIR).filePath("test_output/printing/prod_form.pdf");
  QDir().mkpath(QFileInfo(pdf).path());
  QFile::remove(pdf);
  // The printer canvas is replaced with a PDF file under the build folder, and the test checks
  // that the file appears.
  form_->MakePrinterCanvas = [&] { return TQtPrinterCanvas::ToPdf(pdf, 150); };
  // One handler serves all four print buttons and is given the button that was clicked.
  form_->Cards8RBClick(Find<TNButton>("PageSeperateRB"));
  form_->PrintBtnClick();
  EXPECT_TRUE(QFile::exists(pdf));
  EXPECT_TRUE(Find<TNButton>("PageSeperateRB")->Down());
  EXPECT_FALSE(Find<TNButton>("Cards8RB")->Down());
}

TEST_F(ProdFormTest, SettingsMissingOrEmptyAndWrittenBackWhenTheViewGoes) {
  TRegistryIniFile& s = central_->Settings();
  // An empty MP3 path is kept as empty. The missing CD path falls back to a folder under home.
  // TracksBy 9 is brought down to 5, the unknown PrintKind 7 presses PageSeperateRB, and a missing
  // right space shows "0".
  s.WriteWideString("Prod", "Mp3ExportPath", "");
  s.WriteInteger("Prod", "TracksBy", 9);
  s.WriteInteger("Prod", "PrintKind", 7);
  MakeForm();
  EXPECT_EQ(Find<QLineEdit>("ExportPathEdt")->text(), "");
  EXPECT_EQ(Find<QLineEdit>("ExportPath2Edt")->text(), QDir::homePath() + "/Zabkolex/Audio/CD");
  EXPECT_EQ(Find<QComboBox>("TracksByCombo")->currentIndex(), 5);
  EXPECT_TRUE(Find<TNButton>("PageSeperateRB")->Down());
  EXPECT_EQ(Find<QLineEdit>("RightSpaceEdt")->text(), "0");

  form_->ShowMp3Panel();
  // Browsing on the MP3 panel fills ExportPathEdt with the folder the stub picked.
  form_->DirSearchBtnClick();
  EXPECT_EQ(browsed, QStringList{ViewText("ProdForm.ChooseDirectory")});
  Find<QCheckBox>("CreateSubDirCB")->setChecked(true);
  Find<QLineEdit>("ExportPath2Edt")->setText(QString::fromUtf8("/tmp/קול"));
  form_->Cards8RBClick(Find<TNButton>("Cards4RB"));
  // Destroying the view writes its state back: Cards4RB as 2, the picked MP3 path, the Hebrew CD
  // path unchanged, the subfolder box as true, and TracksBy as 5.
  form_.reset();
  EXPECT_EQ(s.ReadInteger("Prod", "PrintKind", 0), 2);
  EXPECT_EQ(s.ReadWideString("Prod", "Mp3ExportPath", "default"), dir_.path() + "/picked");
  EXPECT_EQ(s.ReadWideString("Prod", "CDExportPath", "default"), QString::fromUtf8("/tmp/קול"));
  // With the key deleted, reading through kProdCDExportPath gives the caller's default.
  s.DeleteKey("Prod", "CDExportPath");
  EXPECT_EQ(ReadWideSetting(s, kProdCDExportPath, "default"), "default");
  EXPECT_TRUE(s.ReadBool("Prod", "Mp3CreateSubDir", false));
  EXPECT_EQ(s.ReadInteger("Prod", "TracksBy", -1), 5);
}

// Each stored print choice presses its own button, and the button pressed is stored back as
// that number.
TEST_F(ProdFormTest, EachPrintChoiceIsStoredAsItsOwnNumber) {
  const struct {
    int kind;
    const char* button;
  } cases[] = {{1, "Cards8RB"}, {2, "Cards4RB"}, {3, "PageBothRB"}, {4, "PageSeperateRB"}};
  TRegistryIniFile& s = central_->Settings();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    s.WriteInteger("Prod", "PrintKind", c.kind);
    MakeForm();
    for (const char* name : {"Cards8RB", "Cards4RB", "PageBothRB", "PageSeperateRB"})
      EXPECT_EQ(Find<TNButton>(name)->Down(), std::strcmp(name, c.button) == 0) << name;
    // 0 is stored before the view goes, so the value read afterwards can only come from the view's
    // write-back.
    s.WriteInteger("Prod", "PrintKind", 0);
    form_.reset();
    EXPECT_EQ(s.ReadInteger("Prod", "PrintKind", 0), c.kind);
  }
}

}  // namespace
}  // namespace zabko
