/*
 * Tests the option helpers without any form: reading and writing a mode's option values in the
 * settings, clamping stored letters into a pack, parsing the question count, finding the time
 * item, and coupling the first and last letters. The fixture erases every section of the settings
 * before each test, so every read starts from the defaults.
 */
#include "learn/views/test_options.h"

#include <gtest/gtest.h>

#include "core/language_code.h"
#include "platform/registry_ini_file.h"
#include "tests/common/test_util.h"

namespace zabko {
namespace {

class OptionsValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const QString& s : settings.ReadSections()) settings.EraseSection(s);
  }
  TRegistryIniFile settings{QStringLiteral("Software\\Kestrani\\Zabkolex")};
};

TEST_F(OptionsValuesTest, FreshDefaultsInEveryMode) {
  // The defaults are the same in every mode, and with kRangeAll the letter getters return the
  // bounds passed to them.
  for (int mode : {kModeTest, kModeExam, kModeProd}) {
    const TOptionValues v = ReadOptionValues(settings, mode, kEnglishCode, 26);
    EXPECT_EQ(v.Range, kRangeAll);
    EXPECT_EQ(v.Sivug, -1);
    EXPECT_EQ(v.Order, 0);
    EXPECT_EQ(v.QCount, 10);
    EXPECT_EQ(v.QuestionKind, 0);
    EXPECT_EQ(v.Time, 20);
    EXPECT_EQ(v.Know, 3);
    EXPECT_EQ(v.FromLetter(0), 0);
    EXPECT_EQ(v.ToLetter(25), 25);
  }
}

TEST_F(OptionsValuesTest, SectionsPerModeAndLanguageInTableOrder) {
  TOptionValues v;
  v.Range = kRangeSpan;
  v.From = 2;
  v.To = 5;
  v.QCount = 15;
  // An unrelated section is written first, so the rewrite count checks the write of a single
  // section inside a file that already has content.
  settings.WriteInteger("Main", "X", 1);
  {
    test::RewriteCounter rewrites(settings.FileName());
    WriteOptionValues(settings, kModeTest, kEnglishCode, v);
    EXPECT_EQ(rewrites.Count(), 1) << "the section is written as one batch";
  }
  // The keys appear in a fixed order, and the language code is stored in the section itself.
  EXPECT_EQ(settings.ReadSection("Test\\20"),
            (QStringList{"LanguageId", "Range", "Unit", "From", "To", "Sivug", "TatSivug", "Order",
                         "QCount", "QuestionKind", "Time", "Know"}));
  EXPECT_EQ(settings.ReadInteger("Test\\20", "LanguageId", 0), kEnglishCode);
  EXPECT_FALSE(settings.SectionExists("Test\\10"));
  // Reading for Hebrew ignores the English section and gets the default count.
  EXPECT_EQ(ReadOptionValues(settings, kModeTest, kHebrewCode, 22).QCount, 10);
  const TOptionValues back = ReadOptionValues(settings, kModeTest, kEnglishCode, 26);
  EXPECT_EQ(back.FromLetter(0), 2);
  EXPECT_EQ(back.ToLetter(25), 5);
  EXPECT_EQ(back.QCount, 15);
}

TEST_F(OptionsValuesTest, StoredLettersAreClampedIntoThePack) {
  // In a 22-letter pack, Unit 40 and From 30 are clamped down to the last letter, 21. To -3 is
  // raised to From rather than to 0.
  settings.WriteInteger("Exam\\10", "Unit", 40);
  settings.WriteInteger("Exam\\10", "From", 30);
  settings.WriteInteger("Exam\\10", "To", -3);
  const TOptionValues v = ReadOptionValues(settings, kModeExam, kHebrewCode, 22);
  EXPECT_EQ(v.Unit, 21);
  EXPECT_EQ(v.From, 21);
  EXPECT_EQ(v.To, 21) << "To never below From";
}

TEST(OptionsRules, QuestionCountTimeAndCoupling) {
  struct Case {
    const char* text;
    int count;
  };
  // Only whole numbers from 5 to 200 pass; too large, empty, non-numeric or negative text parses
  // to 4.
  for (const Case c : {Case{"10", 10}, Case{"5", 5}, Case{"200", 200}, Case{"4", 4}, Case{"201", 4},
                       Case{"", 4}, Case{"1a", 4}, Case{"-7", 4}}) {
    EXPECT_EQ(ParseQuestionCount(QString::fromLatin1(c.text)), c.count) << c.text;
  }
  EXPECT_EQ(TimeItemIndex(20), 3);
  // Time 20 is at index 3.
  EXPECT_EQ(TimeItemIndex(7), 0) << "a time not in the list selects 5";

  int from = 3, to = 5;
  // from is assigned 7 inside the call, so to is raised from 5 to 7.
  FromLetterChanged(from = 7, to);
  EXPECT_EQ(to, 7);
  to = 2;
  ToLetterChanged(from, to);
  EXPECT_EQ(from, 2);
  from = 1;
  to = 4;
  // A first letter already at or below the last one is left unchanged.
  ToLetterChanged(from, to);
  EXPECT_EQ(from, 1);
}

}  // namespace
}  // namespace zabko
