// The learning program's main window walked view by view, in the Hebrew (right-to-left) and the
// English (left-to-right) interface, against the stand-in server with the demo data set, with all
// three side panels open: at every view no visible text is wider than the room it is drawn in and
// no two visible sibling controls overlap, except the pairs listed below as stacked on purpose.
// Each walk is made on a large screen, at the window's minimum size, in the available area of a
// 1366 x 768 laptop under a 32 px top bar, and in the low areas of 960 x 540 and 1024 x 600
// screens, where the window is lower than its views and they scroll. With ZABKO_VIEW_SCREENS set
// to a folder, each view is also saved there as a PNG (the whole screen on a real X server).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "apps/program_body.h"
#include "core/language_code.h"
#include "core/zabkolex_app.h"
#include "core/zabkolex_strings.h"
#include "devserver/dev_server.h"
#include "learn/frames/follow_frame.h"
#include "learn/frames/letter_frame.h"
#include "learn/production/prod_form.h"
#include "learn/start/login.h"
#include "learn/views/filter_form.h"
#include "learn/views/sub_test_form.h"
#include "learn/views/test_form.h"
#include "learn/views/word_summary.h"
#include "platform/registry_ini_file.h"
#include "platform/shell.h"
#include "tests/common/layout_check.h"
#include "tests/common/test_util.h"
#include "ui/flow_windows.h"
#include "ui/message_form.h"

namespace zabko {
namespace {

// The one application type with an English interface: every form mirrors itself.
class TEnglishInterfaceApp : public TZabkolexApp {
 public:
  bool EnglishInterface() const override { return true; }
};

// Controls that stand on each other by design.
const std::vector<test::TStackedPair> kStacked = {
    {"HeaderBkg", "WordLbl", "the asked word stands on its rounded header box"},
    {"QuestHdrBkg", "QuestLbl", "the asked word stands on its rounded header box"},
    {"LblBckg", "BigWordLbl", "a row's headword stands in its rounded word box"},
    {"LblBckg", "SmallWord", "a row's two-line headword stands in its rounded word box"},
    {"Shape1", "SummaryPnl", "the production summary's lines stand in their rounded frame"},
    {"Shape1", "SpecialListCaption", "a handed-over list's caption stands in the summary's frame"},
    {"FaceStat", "FollowLbl1",
     "the follow-up panel's fixed positions: the face's blank bottom rows over the caption's top"},
    {"NStatic1", "MiniBtn", "a side panel's collapse button stands on its title strip"},
    {"NStatic1", "PoweredBy2Lbl",
     "the header's spare \"powered by\" line lies under the logo, which hides it"},
    {"NStatic1", "ExitBtn",
     "the header's fixed positions: the exit button's 2 px edge over the logo's blank rim"},
    {"NStatic1", "HelpBtn",
     "the header's fixed positions, mirrored: the help button's edge over the logo's blank rim"},
    {"NStatic1", "HomeBtn",
     "the header's fixed positions, mirrored: the home button's edge over the logo's blank rim"},
    {"HelpBtn", "HomeBtn",
     "the header's fixed positions: the home button's top pixel row under the help button"},
    {"QSearchBtn", "ExplainMemo",
     "the search panel's fixed positions: the button's lowest pixel row over the translation box"},
    {"TntShape1", "LettersPnl1", "the letters bar's 1 px edge lines run along the letters' panel"},
    {"TntShape2", "LettersPnl1", "the letters bar's 1 px edge lines run along the letters' panel"},
    {"TntShape3", "LettersPnl1", "the letters bar's 1 px edge lines run along the letters' panel"},
    {"TntShape4", "LettersPnl1", "the letters bar's 1 px edge lines run along the letters' panel"},
    {"TntShape1", "LettersPnl2", "the letters bar's 1 px edge lines run along the letters' panel"},
    {"TntShape2", "LettersPnl2", "the letters bar's 1 px edge lines run along the letters' panel"},
    {"TntShape3", "LettersPnl2", "the letters bar's 1 px edge lines run along the letters' panel"},
    {"TntShape4", "LettersPnl2", "the letters bar's 1 px edge lines run along the letters' panel"},
    {"OpenPageText", "Image3", "the welcome text flows around its picture"},
    {"Panel1", "Image3", "the welcome picture stands in the welcome text's frame"},
    {"Panel1", "OpenPageText", "the welcome text stands in its frame"},
    {"*", "OpenPageText",
     "the markup layouter's line labels: each line's label reaches 1 px into the next line"},
    {"*", "OpenPanel",
     "the markup layouter's line labels: each line's label reaches 1 px into the next line"},
};

// Faults seen here that are not mended yet: printed with the run, not failed (remove an entry
// with its fix).
struct TKnownFault {
  const char* contains;
  const char* reason;
};
const std::vector<TKnownFault> kKnownFaults = {};

// Sprite sheets whose three-slice buttons carry an icon in the left cap (tools/skin): the
// caption's room starts right of it.
const std::vector<test::TIconSheet> kIconSheets = {
    {"Main\\HeadBtns.bmp", 36},     // 22 px icon at 14 in a 50 px cap
    {"Main\\ProdPrefBtn.bmp", 29},  // the gear, centred in the 35 px cap
    {"prod\\prod_btns.bmp", 13},    // the note, centred in the 15 px cap
    {"Main\\GamesBtn2.bmp", 49},    // the game pad, centred in the cap, sheet scaled to 184 wide
};

struct TView {
  const char* name;
  std::function<void(TZabkolexMainForm&)> open;
};

// Where the window is walked.
enum class TWindowSize {
  Large,    // fitted to a 1280 x 1024 screen
  Minimum,  // made as small as it lets itself be, as a hand can make it
  Laptop,   // fitted to a 1366 x 768 screen less a 32 px top bar: a 1366 x 736 area
  Low960,   // fitted to a whole 960 x 540 screen
  Low1024,  // fitted to a whole 1024 x 600 screen
};

struct TWalk {
  bool leftToRight;
  TWindowSize size;
};

class LayoutWalkTest : public testing::TestWithParam<TWalk> {
 protected:
  void SetUp() override {
    savedConfig_ = qgetenv("XDG_CONFIG_HOME");
    savedData_ = qgetenv("XDG_DATA_HOME");
    savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_CONFIG_HOME", (dir_.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (dir_.path() + "/data").toUtf8());
    QDir().mkpath(dir_.path() + "/runtime");
    qputenv("XDG_RUNTIME_DIR", (dir_.path() + "/runtime").toUtf8());
    savedOpener_ = DocumentOpener();
    SetDocumentOpener("/bin/true");

    server_ = std::make_unique<dev::TDevServer>();
    const QDir data(QStringLiteral(ZABKO_DATA_OUT));
    server_->WithState([&](dev::TDevProtocol& p) {
      p.Words().LoadDatabase(data.filePath("ClientPsyHebrew.dat"), kHebrewCode);
      p.Files().AddFromDisk(dev::TFileList::PreDownload, data.filePath("ClientPsyHebrew.dat"));
      p.Words().LoadDatabase(data.filePath("ClientPsyEnglish.dat"), kEnglishCode);
      p.Files().AddFromDisk(dev::TFileList::PreDownload, data.filePath("ClientPsyEnglish.dat"));
      for (const QFileInfo& file :
           QDir(data.filePath("Data")).entryInfoList(QDir::Files, QDir::Name))
        p.Files().AddFromDisk(dev::TFileList::Download, file.filePath());
      p.SeedDemoHotWords();
    });
    server_->AddUser("demo", "demo");
    server_->Start();
    TRegistryIniFile settings("Software\\Kestrani\\Zabkolex");
    settings.WriteString("Main", "ConnectionURL", server_->BaseUrl("default"));
    settings.WriteString("Login", "User", "demo");
    settings.WriteString("Login", "Password", "demo");
    // The one-time tips of a practice and an exam are boxes of their own, not views.
    settings.WriteBool("Test", "DidYouKnowShowTest", true);
    settings.WriteBool("Test", "DidYouKnowShowExam", true);
    // All three side panels open, however low the window.
    for (const char* panel : {"ShowHotWords", "ShowSearch", "ShowFollow"})
      settings.WriteBool("Main", panel, true);
  }
  void TearDown() override {
    server_->Stop();
    SetDocumentOpener(savedOpener_);
    qputenv("XDG_CONFIG_HOME", savedConfig_);
    qputenv("XDG_DATA_HOME", savedData_);
    qputenv("XDG_RUNTIME_DIR", savedRuntime_);
  }

  bool LeftToRight() const { return GetParam().leftToRight; }
  TWindowSize Size() const { return GetParam().size; }
  QString Prefix() const {
    static const char* const kSizes[] = {"", "min_", "laptop_", "960x540_", "1024x600_"};
    return QString::fromLatin1(LeftToRight() ? "ltr_" : "rtl_") + kSizes[int(Size())];
  }

  // The faults of the main window and of the question panels that are windows of their own.
  QStringList Faults(TZabkolexMainForm& window) {
    test::TLayoutCheck check(kStacked, kIconSheets);
    QStringList faults = check.Check(&window);
    if (TWordSummary* summary = window.WordSummary(); summary->isVisible())
      faults << check.Check(summary);
    TTestForm* test = window.TestForm();
    if (test->isVisible())
      for (TSubTestForm* form : {test->UpperForm(), test->LowerForm(), test->SlidingForm()})
        if (form && form->isWindow() && form->isVisible()) faults << check.Check(form);
    return faults;
  }

  void Grab(TZabkolexMainForm& window, int index, const char* name) {
    const QString folder = qEnvironmentVariable("ZABKO_VIEW_SCREENS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    const QString file = QString("%1/%2%3_%4.png")
                             .arg(folder, Prefix())
                             .arg(index, 2, 10, QChar('0'))
                             .arg(QString::fromLatin1(name));
    QWidget* shown =
        window.WordSummary()->isVisible() ? static_cast<QWidget*>(window.WordSummary()) : &window;
    const QPixmap picture = QGuiApplication::platformName() == "xcb"
                                ? QGuiApplication::primaryScreen()->grabWindow(0)
                                : shown->grab();
    picture.save(file);
  }

  // Logs on, answers the first start's boxes, then opens the views one by one and checks each
  // once the program is idle; returns the faults by view.
  QStringList Walk(const std::vector<TView>& views) {
    TProgramOptions options;
    options.mainForm.programFolder = ZABKO_DATA_OUT;
    if (Size() == TWindowSize::Laptop) {
      options.mainForm.screenSize = [] { return QSize(1366, 768); };
      options.mainForm.availableArea = [] { return QRect(0, 32, 1366, 736); };
    } else if (Size() == TWindowSize::Low960 || Size() == TWindowSize::Low1024) {
      const QSize screen = Size() == TWindowSize::Low960 ? QSize(960, 540) : QSize(1024, 600);
      options.mainForm.screenSize = [screen] { return screen; };
      options.mainForm.availableArea = [screen] { return QRect(QPoint(0, 0), screen); };
    } else {
      options.mainForm.screenSize = [] { return QSize(1280, 1024); };
    }
    options.mainForm.launcher = [](const QString&, const QStringList&, const QString&) {
      return false;
    };
    options.mainForm.plainBox = [this](const QString& text) { result_ << "plain box: " + text; };
    if (LeftToRight())
      options.mainForm.centralHooks.makeAppType = [] {
        return std::make_unique<TEnglishInterfaceApp>();
      };
    options.splashInterval = 1;
    size_t next = 0;
    bool waiting = false;  // a view was opened and waits for its check
    int idleTicks = 0;
    test::TRunActs acts;  // the opening of a view, and the end, from the event loop
    QTimer script;
    options.started = [&](TZabkolexMainForm& window) {
      QObject::connect(&script, &QTimer::timeout, [&, w = &window] {
        TZabkolexMainForm& main = *w;
        TMessageForm& box = main.FlowWindows().Messages();
        if (box.InModalLoop()) {
          // The first start's notices, and the question whether to leave a running practice.
          box.SetModalResult(mrOk);
          return;
        }
        if (TLogin* login = main.Login(); login && login->InModalLoop()) {
          if (login->isVisible() && !login->Busy())
            QTimer::singleShot(0, login, [login] { login->EnterBtnClick(); });
          return;
        }
        const bool summaryOpen = main.WordSummary() && main.WordSummary()->InModalLoop();
        if (!main.StartupComplete() || (QApplication::activeModalWidget() && !summaryOpen)) return;
        // Made as small as it goes once fitted to the screen (and again after a refit that the
        // window manager's frame brings).
        if (Size() == TWindowSize::Minimum && main.size() != main.minimumSize()) {
          main.resize(main.minimumSize());
          idleTicks = 0;
          return;
        }
        // Lets the layout settle, and on a real X server the windows map and paint.
        const int settleTicks = QGuiApplication::platformName() == "xcb" ? 80 : 3;
        if (++idleTicks < settleTicks) return;
        idleTicks = 0;
        if (waiting) {
          waiting = false;
          const QStringList faults = Faults(main);
          for (const QString& fault : faults) {
            const QString line =
                QString("%1 %2: %3")
                    .arg(Prefix().chopped(1).replace('_', ' '), views[next - 1].name, fault);
            bool known = false;
            for (const TKnownFault& k : kKnownFaults)
              known = known || fault.contains(QLatin1String(k.contains));
            if (known)
              known_ << line;
            else
              result_ << line;
          }
          Grab(main, int(next), views[next - 1].name);
          if (summaryOpen) main.WordSummary()->SetModalResult(mrCancel);
          return;
        }
        if (next == views.size()) {
          script.stop();
          acts.Later([w] { w->EndBySignal(); });
          return;
        }
        waiting = true;
        acts.Later([w, open = views[next++].open] { open(*w); });
      });
      script.start(5);
    };
    const test::HangGuard hung(120000);
    const int status = ProgramBody({"zabkolex"}, options);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(next, views.size()) << "views walked";
    return result_;
  }

  QTemporaryDir dir_;
  QByteArray savedConfig_, savedData_, savedRuntime_;
  QString savedOpener_;
  std::unique_ptr<dev::TDevServer> server_;
  QStringList result_;
  QStringList known_;
};

// The letter with the most words of the current pack.
int FullestLetter(TZabkolexMainForm& w) {
  TLanguagePack& pack = *w.CurrentLanguagePack();
  int best = 0;
  for (int i = pack.GetFirstLetter(); i <= pack.GetLastLetter(); ++i)
    if (pack.GetLetterTotal(i) > pack.GetLetterTotal(best)) best = i;
  return best;
}

void FinishSlide(TTestForm& test) {
  while (test.Sliding()) test.TimerTimer();
}

TEST_P(LayoutWalkTest, EveryViewFitsItsTextsAndKeepsItsControlsApart) {
  const std::vector<TView> views = {
      {"home", [](TZabkolexMainForm&) {}},
      {"home_progress", [](TZabkolexMainForm& w) { w.FollowFrame()->FollowOkBtnClick(); }},
      {"sorter_open", [](TZabkolexMainForm& w) { w.FilterBtnClick(); }},
      {"sorter_letter", [](TZabkolexMainForm& w) { w.FilterForm()->ShowLetter(FullestLetter(w)); }},
      {"sorter_summary", [](TZabkolexMainForm& w) { w.FilterForm()->ContinueLaterBtnClick(); }},
      {"practice_options", [](TZabkolexMainForm& w) { w.TestBtnClick(); }},
      {"practice_question", [](TZabkolexMainForm& w) { w.TestForm()->StartTest(); }},
      {"practice_answers", [](TZabkolexMainForm& w) { w.TestForm()->UpperForm()->KnowBtnClick(); }},
      {"practice_checked",
       [](TZabkolexMainForm& w) {
         TSubTestForm* form = w.TestForm()->UpperForm();
         form->AnswerBtnClick(1);
         form->CheckAnswerBtnClick();
       }},
      {"practice_definition",
       [](TZabkolexMainForm& w) {
         TTestForm& test = *w.TestForm();
         test.UpperForm()->NextLbl2Click();
         FinishSlide(test);
         test.UpperForm()->DontKnowBtnClick();
       }},
      {"exam_options", [](TZabkolexMainForm& w) { w.ExamBtnClick(); }},
      {"exam_question",
       [](TZabkolexMainForm& w) {
         w.TestForm()->StartTest();
         w.TestForm()->PauseCountDown();
       }},
      {"exam_checked",
       [](TZabkolexMainForm& w) {
         TTestForm& test = *w.TestForm();
         test.UpperForm()->AnswerBtnClick(2);
         test.UpperForm()->CheckAnswerBtnClick();
         FinishSlide(test);
         test.PauseCountDown();
       }},
      {"word_summary",
       [](TZabkolexMainForm& w) {
         w.HomeBtnClick();
         TWordItemList words;
         w.AddWordsOfLetters(words, 0, 0, false);
         w.ShowWords(w.AppCentral().Strings().GetString("LetterFrm.AllWords"), words);
       }},
      {"production_options", [](TZabkolexMainForm& w) { w.ProdBtnClick(); }},
      {"production_print", [](TZabkolexMainForm& w) { w.PrintBtnClick(); }},
      {"production_player", [](TZabkolexMainForm& w) { w.PlayerBtnClick(); }},
      {"production_cd", [](TZabkolexMainForm& w) { w.CDBtnClick(); }},
      // The other pack: English words with Hebrew meanings, and its hot words.
      {"other_pack_home",
       [](TZabkolexMainForm& w) {
         w.HomeBtnClick();
         w.LetterFrame()->SwitchBtnClick();
       }},
      {"other_pack_practice_answers",
       [](TZabkolexMainForm& w) {
         w.TestBtnClick();
         w.TestForm()->StartTest();
         w.TestForm()->UpperForm()->KnowBtnClick();
       }},
      {"other_pack_practice_definition",
       [](TZabkolexMainForm& w) {
         TTestForm& test = *w.TestForm();
         TSubTestForm* form = test.UpperForm();
         form->AnswerBtnClick(1);
         form->CheckAnswerBtnClick();
         form->NextLbl2Click();
         FinishSlide(test);
         test.UpperForm()->DontKnowBtnClick();
       }},
  };
  QStringList faults = Walk(views);
  faults.removeDuplicates();
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join('\n').toStdString();
  known_.removeDuplicates();
  if (!known_.isEmpty())
    std::printf("%d known faults:\n%s\n", int(known_.size()), qPrintable(known_.join('\n')));
}

const TWalk kWalks[] = {
    {false, TWindowSize::Large},  {true, TWindowSize::Large},   {false, TWindowSize::Minimum},
    {true, TWindowSize::Minimum}, {false, TWindowSize::Laptop}, {true, TWindowSize::Laptop},
    {false, TWindowSize::Low960}, {true, TWindowSize::Low960},  {false, TWindowSize::Low1024},
    {true, TWindowSize::Low1024},
};

std::string WalkName(const testing::TestParamInfo<TWalk>& walk) {
  static const char* const kSizeNames[] = {"", "AtMinimumSize", "InALaptopArea", "In960x540Area",
                                           "In1024x600Area"};
  return std::string(walk.param.leftToRight ? "LeftToRight" : "RightToLeft") +
         kSizeNames[int(walk.param.size)];
}

INSTANTIATE_TEST_SUITE_P(BothDirections, LayoutWalkTest, testing::ValuesIn(kWalks), WalkName);

}  // namespace
}  // namespace zabko
