// The two interactive paths of the learning views, offscreen: a question panel going from an
// answer to the next question painted (the new question laid out, its answers made distinct, its
// report started, the panel rendered), and the known-words sorter turning a page (the rows
// filled, the group buttons updated, the form rendered). Words come from a word database written
// with the tools' writer, the skin from the generated demo skin.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>

#include "bench/offscreen_app.h"
#include "core/language_pack.h"
#include "core/word_list.h"
#include "core/zabkolex_strings.h"
#include "learn/views/filter_form.h"
#include "learn/views/sub_test_form.h"
#include "learn/views/tick_clock.h"
#include "net/zabkolex_central.h"
#include "tests/learn/fake_view_host.h"
#include "tools/word_db_writer.h"
#include "ui/n_manager.h"
#include "ui/text_measure.h"

namespace {

using namespace zabko;

// One application, central object and English word list of 26 x 40 words for all benchmarks.
struct TViewWorld {
  TViewWorld() {
    bench::UseFolders(dir.path());
    central = std::make_unique<TZabkolexCentral>();
    SetCentral(central.get());
    central->Strings().LoadLanguage(1);
    for (WordLanguage language : {WordLanguage::Hebrew, WordLanguage::English}) {
      TWordDBWriter db(language);
      db.AddSubject({1, 0, QString::fromUtf8("כללי"), "General"});
      db.AddSubject({2, 1, QString::fromUtf8("בית"), "Home"});
      if (language == WordLanguage::English) {
        for (char c = 'a'; c <= 'z'; ++c)
          for (int i = 0; i < 40; ++i)
            db.AddWord(QStringLiteral("%1word%2").arg(QChar(c)).arg(i),
                       QStringLiteral("meaning %1%2; other %2").arg(QChar(c)).arg(i), 2);
      } else {
        db.AddWord(QString::fromUtf8("אבא"), "m", 2);
      }
      const QString file = central->ResolveAppDataPath(
          language == WordLanguage::English ? "ClientPsyEnglish.dat" : "ClientPsyHebrew.dat");
      QDir().mkpath(QFileInfo(file).path());
      db.SaveToFile(file, 3010);
    }
    central->CreateLanguagePacks({}, {}, {}, {});
    for (const auto& pack : central->LanguagePacks()) {
      if (pack->GetCode() == kEnglishCode) central->CurrentLanguageId = pack->LanguageId();
    }
    manager.SetFilename(QDir(ZABKO_DATA_OUT).filePath("Data.res"));
    SetMeasureCanvas(&measure);
  }
  ~TViewWorld() { SetCentral(nullptr); }

  QTemporaryDir dir;
  std::unique_ptr<TZabkolexCentral> central;
  TNManager manager;
  TCanvasTextMeasure measure{QFont()};
  test::TFakeViewHost host;
};

TViewWorld* World() {
  static TViewWorld* world = nullptr;
  if (world == nullptr) world = new TViewWorld();
  return world;
}

void Render(QWidget& widget, QImage& canvas) {
  QPainter painter(&canvas);
  widget.render(&painter);
}

void BM_AnswerToNextQuestionPainted(benchmark::State& state) {
  TViewWorld& w = *World();
  TSubTestForm panel(nullptr, w.host, &w.manager, SystemTickClock());
  panel.LoadCaptions();
  panel.resize(568, 169);
  panel.show();
  TWordList& list = *w.central->CurrentWordList();
  QImage canvas(panel.size(), QImage::Format_ARGB32_Premultiplied);
  int position = 1;
  for (auto _ : state) {
    const qint32 base = list.GetWord(position % (list.Count() - 4))->Id;
    const TTestQuestion q{base,     base + 1,           base + 2,        base + 3,
                          base + 2, kStatusPartlyKnown, kStatusNotKnown, kStatusNotKnown,
                          0};
    panel.ShowQuestion(q, false, kKindNormal, 20, position++);
    panel.KnowBtnClick();
    Render(panel, canvas);
    benchmark::DoNotOptimize(canvas.constBits());
  }
}
BENCHMARK(BM_AnswerToNextQuestionPainted)->Unit(benchmark::kMillisecond);

void BM_SorterPageTurn(benchmark::State& state) {
  TViewWorld& w = *World();
  TFilterForm form(nullptr, w.host, &w.manager);
  form.resize(568, 453);
  form.show();
  form.ShowLetter(0);
  QImage canvas(form.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    if (form.Model().Page() == form.Model().PageCount() - 1)
      form.FirstPageBtnClick();
    else
      form.NextBtnClick();
    Render(form, canvas);
    benchmark::DoNotOptimize(canvas.constBits());
  }
}
BENCHMARK(BM_SorterPageTurn)->Unit(benchmark::kMillisecond);

}  // namespace
