// What the view tests share: the frames' fixture (stand-in server in process, demo skin, word
// databases), a larger English word list with 17 words under "d", and a main window that
// records what the views ask of it and forwards answers and word moves to the real services,
// with boxes of its own.
#pragma once

#include "core/word.h"
#include "core/word_list.h"
#include "tests/learn/frame_fixture.h"
#include "tools/word_db_writer.h"

namespace zabko::test {

class ViewTest : public FrameTest {
 protected:
  static constexpr int kLetterD = 3;
  static constexpr int kLetterDWords = 17;

  void SetUp() override {
    FrameTest::SetUp();
    view.subjects = {{QStringLiteral("All subjects"), kAllSubjects},
                     {QStringLiteral("General"), 1}};
    view.subSubjects[1] = {{QStringLiteral("Home"), 2}};
    WriteLargerEnglish();
    LoadPacks();
    SelectEnglish();
  }

  // apple, book, cat keep their ids; d01..d17 come after them, then one word for each of e..h.
  void WriteLargerEnglish() {
    TWordDBWriter db(WordLanguage::English);
    db.AddSubject({1, 0, QString::fromUtf8("כללי"), "General"});
    db.AddSubject({2, 1, QString::fromUtf8("בית"), "Home"});
    for (const char* w : {"apple", "book", "cat"}) db.AddWord(QString::fromLatin1(w), "m", 2);
    for (int i = 1; i <= kLetterDWords; ++i)
      db.AddWord(QStringLiteral("d%1").arg(i, 2, 10, QChar(u'0')),
                 QStringLiteral("meaning d%1").arg(i), 2);
    for (const char* w : {"egg", "fig", "gum", "hat"}) db.AddWord(QString::fromLatin1(w), "m", 2);
    const QString file = DataPath("ClientPsyEnglish.dat");
    db.SaveToFile(file, 3010);
    server_->WithState([&](dev::TDevProtocol& p) { p.Words().LoadDatabase(file, kEnglishCode); });
  }

  void SelectEnglish() {
    for (const auto& pack : central_->LanguagePacks()) {
      if (pack->GetCode() == kEnglishCode) central_->CurrentLanguageId = pack->LanguageId();
    }
    ASSERT_EQ(central_->CurrentLanguagePack()->GetCode(), kEnglishCode);
  }

  TWord* WordByText(const QString& headword) {
    for (const auto& w : central_->CurrentWordList()->Words()) {
      if (w->Headword == headword || w->Text == headword || w->SearchText == headword)
        return w.get();
    }
    return nullptr;
  }

  // The views' boxes, apart from the flow's.
  TFakeMessages viewMessages;
  TFakeViewHost view{runner_, viewMessages, clock_, flow_};
};

}  // namespace zabko::test
