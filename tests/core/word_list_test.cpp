// Word databases of both formats through TWordList: loading, lookups by id, index and search
// text, random words, subject names and counts, and the failures of a bad database.
#include "core/word_list.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <set>

#include "platform/code_page.h"
#include "platform/exception.h"
#include "platform/stream.h"
#include "tests/common/test_util.h"

namespace zabko {
namespace {

// Test literals are UTF-8, the Hebrew ones included, so every expected text goes through this
// conversion.
QString W(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// One test word: both database builders read the same rows, so both formats must produce equal
// words.
struct WordSpec {
  int id;
  const char* search;
  const char* meanings;
  int subject;
};

// The ids are out of order and include -3, so Index must follow database order rather than id
// order. The last row repeats id 20 and "apple", so lookups by id and by text must return the
// first row. "Date" checks that text search ignores case.
const WordSpec kWords[] = {
    {20, "apple", "תפוח", 11}, {9, "banana", "בננה", 12}, {100, "cherry", "דובדבן", 11},
    {-3, "Date", "תמר", 12},   {20, "apple", "שני", 11},
};

// The subject-counts packet: Packets[level] with Integers = subject ids, and per subject an entry
// with Packets[0] = sub-subject ids and Packets[1] = counts.
void AddSubjectCounts(TDataPacket* counts) {
  // Level 0 lists subject 1, whose sub-subjects 11 and 12 count 14 and 3. ids[i] pairs with
  // numbers[i]; the short-counts case breaks this pairing to get a failure.
  TDataPacket* level0 = counts->AddNewPacket();
  level0->AddInteger(1);
  TDataPacket* entry = level0->AddNewPacket();
  TDataPacket* ids = entry->AddNewPacket();
  TDataPacket* numbers = entry->AddNewPacket();
  ids->AddInteger(11);
  numbers->AddInteger(14);
  ids->AddInteger(12);
  numbers->AddInteger(3);
  // Level 1 lists only subject 2, with sub-subject 12 counting 40, so asking level 0 for subject 2
  // finds nothing.
  TDataPacket* level1 = counts->AddNewPacket();
  level1->AddInteger(2);
  TDataPacket* entry2 = level1->AddNewPacket();
  entry2->AddNewPacket()->AddInteger(12);
  entry2->AddNewPacket()->AddInteger(40);
}

// The search text fills every slot except the meanings one, so each word's text, alternative text,
// search text and headword all equal it.
void AddTexts(TDataPacket* w, const WordSpec& s) {
  w->AddUTFString(W(s.search));
  w->AddUTFString(W(s.meanings));
  w->AddUTFString(W(s.search));
  w->AddUTFString(W(s.search));
  w->AddUTFString(W(s.search));
}

// Format 3010: Integers[0] is the format, Packets[1] the subjects, Packets[2] the counts and
// Packets[3] the words, as the index-naming messages in the bad-database test confirm.
std::unique_ptr<TDataPacket> Database3010() {
  auto db = std::make_unique<TDataPacket>();
  db->AddInteger(3010);
  db->AddNewPacket();
  TDataPacket* subjects = db->AddNewPacket();
  // Subject 2 has empty names, which the empty-names test expects to fail like an unknown id.
  for (auto [id, name, alt] : {std::tuple{11, "טבע", "Nature"}, std::tuple{12, "חברה", "Society"},
                               std::tuple{1, "כללי", "General"}, std::tuple{2, "", ""}}) {
    TDataPacket* s = subjects->AddNewPacket();
    s->AddInteger(id);
    s->AddUTFString(W(name));
    s->AddUTFString(W(alt));
  }
  AddSubjectCounts(db->AddNewPacket());
  TDataPacket* words = db->AddNewPacket();
  for (const WordSpec& s : kWords) {
    TDataPacket* w = words->AddNewPacket();
    w->AddInteger(s.id);
    // Letter number 1, then a sort-key packet holding the subject; GetWord(2)->SortKeys gives 11
    // from here.
    w->AddInteger(1);
    w->AddNewPacket()->AddInteger(s.subject);
    // One file named after the id, with length 1000; the mp3 filling turns "100" into "100.mp3",
    // and no extra sounds result.
    TDataPacket* files = w->AddNewPacket();
    files->AddString(QByteArray::number(s.id));
    files->AddInteger(1000);
    AddTexts(w, s);
  }
  return db;
}

// Format 1000: Packets[0] holds id/name pairs in a single-byte code page, Packets[1] the
// alternative names, Packets[2] the counts and Packets[3] the words.
std::unique_ptr<TDataPacket> Database1000() {
  auto db = std::make_unique<TDataPacket>();
  db->AddInteger(1000);
  TDataPacket* subjects = db->AddNewPacket();
  subjects->AddInteger(11);
  subjects->AddString(test::FromHex("E8 E1 F2"));  // old Hebrew coding
  subjects->AddInteger(12);
  subjects->AddString("Society");
  TDataPacket* alt = db->AddNewPacket();
  alt->AddInteger(11);
  // Only subject 11 gets an alternative name, the same Hebrew word, so asking for 12 must fail.
  alt->AddString(WideToCp1255(W("טבע")));
  AddSubjectCounts(db->AddNewPacket());
  TDataPacket* words = db->AddNewPacket();
  for (const WordSpec& s : kWords) {
    TDataPacket* w = words->AddNewPacket();
    // Texts come first in this format, then the id, a main sound length of 500 and an extra sound
    // length of 50. Sound names are built from the id, e.g. "100.mp3" and "100a.mp3".
    AddTexts(w, s);
    w->AddInteger(s.id);
    w->AddInteger(500);
    w->AddInteger(50);
    w->AddNewPacket()->AddInteger(s.subject);
  }
  return db;
}

void Load(TWordList& list, const TDataPacket& db) {
  TMemoryStream stream(db.SaveToBytes());
  list.LoadFromStream(stream);
}

// Any Exception becomes its message. A call that throws nothing yields a marker text that no
// expected message matches, so the comparison fails visibly.
QString MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return QStringLiteral("(no exception)");
}

class WordListFormatTest : public testing::TestWithParam<int> {
 protected:
  void SetUp() override { Load(list_, GetParam() == 1000 ? *Database1000() : *Database3010()); }
  // The mp3 filling gives format 3010 words their texts and ".mp3" sound names.
  TWordList list_{FillWordWithMp3Names};
};

TEST_P(WordListFormatTest, IndexesAndLookups) {
  ASSERT_EQ(list_.Count(), 5);
  for (int i = 0; i < list_.Count(); ++i) {
    TWord* w = list_.GetWord(i);
    EXPECT_EQ(w->Index, i);
    EXPECT_EQ(w->Id, kWords[i].id);
    if (i != 4) {
      EXPECT_EQ(list_.FindById(w->Id), w);  // 4 shares id 20 with 0
    }
  }
  EXPECT_EQ(list_.FindById(20)->Index, 0);
  EXPECT_EQ(list_.FindById(9)->SearchText, W("banana"));
  EXPECT_EQ(list_.FindById(-3)->SearchText, W("Date"));
  EXPECT_EQ(list_.FindById(10), nullptr);
  // 1 is a subject id, not a word id.
  EXPECT_EQ(list_.FindById(1), nullptr);
  // The match is on the whole text, ignoring case; a prefix such as "dat" finds nothing.
  EXPECT_EQ(list_.FindByText(W("APPLE")), list_.GetWord(0));  // the first in database order
  EXPECT_EQ(list_.FindByText(W("date")), list_.GetWord(3));
  EXPECT_EQ(list_.FindByText(W("dat")), nullptr);
  EXPECT_THROW(list_.GetWord(5), Exception);
  EXPECT_THROW(list_.GetWord(-1), Exception);
  EXPECT_EQ(list_.GetWord(2)->SortKeys.Get(0), 11);
}

// Format 1000 stores a main and an extra length and names both from the id; format 3010 lists a
// single file with its own length.
TEST_P(WordListFormatTest, SoundNamesFollowTheFormat) {
  const TWord* w = list_.FindById(100);
  EXPECT_EQ(w->MainSound.Name, QByteArray("100.mp3"));
  if (GetParam() == 1000) {
    EXPECT_EQ(w->ExtraSounds.at(0).Name, QByteArray("100a.mp3"));
    EXPECT_EQ(w->MainSound.Length, 500);
  } else {
    EXPECT_TRUE(w->ExtraSounds.empty());
    EXPECT_EQ(w->MainSound.Length, 1000);
  }
}

TEST_P(WordListFormatTest, SubjectNamesAndCounts) {
  EXPECT_EQ(list_.GetSubjectName(11), W("טבע"));
  EXPECT_EQ(list_.GetSubjectAltName(11), GetParam() == 1000 ? W("טבע") : W("Nature"));
  EXPECT_TRUE(list_.HasSubject(12));
  EXPECT_FALSE(list_.HasSubject(17));
  EXPECT_EQ(MessageOf([&] { list_.GetSubjectName(17); }), W("Failed with id 17"));
  EXPECT_EQ(MessageOf([&] { list_.GetSubjectAltName(17); }), W("Failed with id 17"));

  // The list starts non-empty to show that GetSubjectCounts appends and keeps what was there.
  // Sub-subject ids come back as decimal strings.
  TSubjectCountList counts{{W("kept"), 1}};
  list_.GetSubjectCounts(0, 1, counts);
  EXPECT_EQ(counts, (TSubjectCountList{{W("kept"), 1}, {W("11"), 14}, {W("12"), 3}}));
  counts.clear();
  list_.GetSubjectCounts(1, 2, counts);
  EXPECT_EQ(counts, (TSubjectCountList{{W("12"), 40}}));
  // A level below 0 or past the last, and a subject absent from its level, all give an empty
  // result without throwing.
  for (auto [level, subject] : {std::pair{-1, 1}, std::pair{2, 1}, std::pair{0, 2}}) {
    counts.clear();
    list_.GetSubjectCounts(level, subject, counts);
    EXPECT_TRUE(counts.isEmpty()) << level << " " << subject;
  }
}

INSTANTIATE_TEST_SUITE_P(BothFormats, WordListFormatTest, testing::Values(1000, 3010));

// No filling function here, so only what the packet loader itself fills is seen.
TEST(WordListTest, Format1000SubjectNamesInOldCoding) {
  TWordList list;
  Load(list, *Database1000());
  EXPECT_EQ(list.GetSubjectName(11), W("טבע"));
  EXPECT_EQ(list.GetSubjectName(12), W("Society"));
  // The second table has no name for 12.
  EXPECT_EQ(MessageOf([&] { list.GetSubjectAltName(12); }), W("Failed with id 12"));
  // Format 1000 meanings are set even without a filling, unlike format 3010 texts.
  EXPECT_EQ(list.GetWord(0)->Meanings, TArrOfStrings{W("תפוח")});
}

TEST(WordListTest, Format3010EmptyNamesFail) {
  TWordList list;
  Load(list, *Database3010());
  EXPECT_EQ(MessageOf([&] { list.GetSubjectName(2); }), W("Failed with id 2"));
  EXPECT_EQ(MessageOf([&] { list.GetSubjectAltName(2); }), W("Failed with id 2"));
  EXPECT_TRUE(list.GetWord(0)->Text.isEmpty());  // no filling given
}

TEST(WordListTest, RandomWordReachesEveryWord) {
  TWordList list;
  EXPECT_EQ(list.RandomWord(), nullptr);
  Load(list, *Database3010());
  // The draw function receives the word count; 5 - 1 picks the last word.
  EXPECT_EQ(list.RandomWord([](int count) { return count - 1; }), list.GetWord(4));
  EXPECT_EQ(list.RandomWord([](int) { return 99; }), list.GetWord(4));  // kept in range
  std::set<int> seen;
  // Up to 500 default draws, stopping once all five indexes have shown.
  for (int i = 0; i < 500 && seen.size() < 5; ++i) seen.insert(list.RandomWord()->Index);
  EXPECT_EQ(seen.size(), 5u);
}

// A failed load must leave the earlier list whole: a count of 5 and the 3010 alternative name
// "Nature".
TEST(WordListTest, BadDatabasesFailAndKeepTheList) {
  TWordList list;
  Load(list, *Database3010());

  auto wrongFormat = Database3010();
  wrongFormat->SetInteger(0, 2000);
  auto noWords = Database3010();
  noWords->DeletePacket(3);
  auto badWord = Database3010();
  // Word 2 loses Packets[1], its files packet, so the message names both the word position and the
  // missing index.
  badWord->GetPacket(3)->GetPacket(2)->DeletePacket(1);  // files packet missing
  auto badCounts = Database3010();
  // The level-0 entry keeps two ids but only one count, so ids and counts no longer pair up.
  badCounts->GetPacket(2)->GetPacket(0)->GetPacket(0)->GetPacket(1)->DeleteInteger(1);
  auto badSubject = Database3010();
  badSubject->GetPacket(1)->GetPacket(0)->DeleteUTFString(1);
  auto old = Database1000();
  // Drops the tables from Packets[2] on, so reading the counts fails.
  old->DeletePackets(2, 2);
  TDataPacket empty;

  struct Case {
    const char* name;
    const TDataPacket* db;
    const char* message;
  } cases[] = {
      {"format 2000", wrongFormat.get(), "Invalid DB format"},
      {"empty packet", &empty, "Invalid DB format"},
      {"no words", noWords.get(), "List index out of bounds (3)"},
      {"word without files", badWord.get(),
       "Invalid word at position 2: List index out of bounds (1)"},
      {"short counts", badCounts.get(), "Invalid subject counts at level 0"},
      {"subject without second name", badSubject.get(), "List index out of bounds (1)"},
      {"1000 without all tables", old.get(), "List index out of bounds (2)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessageOf([&] { Load(list, *c.db); }), W(c.message)) << c.name;
    EXPECT_EQ(list.Count(), 5) << c.name;
    EXPECT_EQ(list.GetSubjectAltName(11), W("Nature")) << c.name;
  }
  // A broken binary form.
  TMemoryStream garbage(QByteArray("not a packet at all"));
  // Bytes that do not form a packet fail before any table is read, and the old list stays.
  EXPECT_THROW(list.LoadFromStream(garbage), Exception);
  EXPECT_EQ(list.Count(), 5);
}

TEST(WordListTest, LoadFromFileReplacesEveryFailure) {
  QTemporaryDir dir;
  const QString good = dir.filePath(W("ClientPsyEnglish.dat"));
  Database3010()->SaveToFile(good);
  TWordList list(FillWordTexts);
  list.LoadFromFile(good);
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.GetWord(1)->Text, W("banana"));

  // A Hebrew file name checks that the path survives unchanged into the error message.
  const QString bad = dir.filePath(W("מילים.dat"));
  auto wrongFormat = Database3010();
  wrongFormat->SetInteger(0, 2000);
  wrongFormat->SaveToFile(bad);
  // A wrong format and a missing file both come back as the same wrapped message with the full
  // path.
  for (const QString& name : {bad, dir.filePath(W("missing.dat"))})
    EXPECT_EQ(MessageOf([&] { list.LoadFromFile(name); }), W("Failed to load file ") + name);
}

}  // namespace
}  // namespace zabko
