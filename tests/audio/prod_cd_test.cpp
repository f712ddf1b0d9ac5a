// CD production: packing words into tracks and tracks into discs, as a table of word sets, and
// one run that writes its tracks.
#include <QList>

#include "tests/audio/prod_fixture.h"

namespace zabko {
namespace {

// A word of the splitting table: its first letter, its subject (0 for none) and its cost.
struct W {
  const char* search;
  int subject;
  qint64 cost;
};

// One row of the splitting table. tracksBy and sortKind go to SetTracksBy and SetSortKind; names
// and wordsPerTrack are the Files() list expected in order.
struct SplitCase {
  const char* name;
  int tracksBy;
  int sortKind;
  std::vector<W> words;
  QStringList names;         // the tracks' names
  QList<int> wordsPerTrack;  // the words of each track
};

// Gives n copies of one word; with the defaults each copy costs 10,000 and sits in subject 1.
std::vector<W> Many(int n, const char* search = "a", qint64 cost = 10000, int subject = 1) {
  return std::vector<W>(static_cast<std::size_t>(n), W{search, subject, cost});
}

// Builds expected track names numbered from 1 with two digits and an optional folder prefix:
// Tracks(2, "CD 1/") gives "CD 1/Track 01.mp3" and "CD 1/Track 02.mp3".
QStringList Tracks(int n, const QString& folder = QString()) {
  QStringList names;
  for (int k = 1; k <= n; ++k)
    names << folder + QStringLiteral("Track %1.mp3").arg(k, 2, 10, QChar(u'0'));
  return names;
}

std::vector<SplitCase> SplitCases() {
  std::vector<SplitCase> cases;
  // tracksBy 1 allows five words a track, so 12 words split as 5, 5 and 2.
  cases.push_back({"five words a track", 1, 0, Many(12), Tracks(3), {5, 5, 2}});
  // tracksBy 5 allows 40 words a track, so 41 words split as 40 and 1.
  cases.push_back({"forty words a track", 5, 0, Many(41), Tracks(2), {40, 1}});
  // tracksBy 0 sets no word limit, so the split follows first letters with case ignored, and the
  // two empty search texts share one track.
  cases.push_back(
      {"a and A are one letter",
       0,
       0,
       {{"apple", 1, 10000}, {"Ant", 1, 10000}, {"bee", 1, 10000}, {"", 1, 10000}, {"", 1, 10000}},
       Tracks(3),
       {2, 1, 2}});
  // Sort kind 1 splits by subject: the two words without a subject share a track, and subjects 7
  // and 8 get one track each.
  cases.push_back(
      {"words without subject stay together",
       0,
       1,
       {{"a", 0, 10000}, {"b", 0, 10000}, {"c", 7, 10000}, {"d", 7, 10000}, {"e", 8, 10000}},
       Tracks(3),
       {2, 2, 1}});
  // 2,000,000 + 2,379,999 fill one disc; the next word starts a track on a new disc.
  cases.push_back({"a full disc", 0, 0, {{"a", 1, 2000000}, {"a", 1, 2379999}}, Tracks(1), {2}});
  // Adding 4,573 to the full disc's 4,379,999 passes the disc size, so the third word opens a
  // second disc and every track name gains a CD folder.
  cases.push_back({"one word more than a full disc",
                   0,
                   0,
                   {{"a", 1, 2000000}, {"a", 1, 2379999}, {"a", 1, 4573}},
                   {"CD 1/Track 01.mp3", "CD 2/Track 01.mp3"},
                   {2, 1}});
  // Filled as two discs, but 4,380,000 together still fit one when tracks are dealt.
  cases.push_back(
      {"exactly 4,380,000", 0, 0, {{"a", 1, 4375000}, {"a", 1, 5000}}, Tracks(2), {1, 1}});
  // One unit over 4,380,000, so the two tracks no longer share a disc and go to CD 1 and CD 2.
  cases.push_back({"4,380,001",
                   0,
                   0,
                   {{"a", 1, 4375000}, {"a", 1, 5001}},
                   {"CD 1/Track 01.mp3", "CD 2/Track 01.mp3"},
                   {1, 1}});
  // A 5,000,000 word, larger than a disc, still gets a track, on a disc between its neighbours'
  // discs.
  cases.push_back({"a word bigger than a disc",
                   0,
                   0,
                   {{"a", 1, 10000}, {"a", 1, 5000000}, {"a", 1, 10000}},
                   {"CD 1/Track 01.mp3", "CD 2/Track 01.mp3", "CD 3/Track 01.mp3"},
                   {1, 1, 1}});
  {
    // 100 small tracks fit one disc by size, not by count.
    SplitCase c{"100 tracks", 0, 1, {}, Tracks(99, "CD 1/") + Tracks(1, "CD 2/"), {}};
    // Each word has its own subject, so sort kind 1 gives one track per word. The total is
    // 1,000,000, yet the expected names put 99 tracks on CD 1 and the last one on CD 2.
    for (int i = 0; i < 100; ++i) {
      c.words.push_back({"a", i + 1, 10000});
      c.wordsPerTrack << 1;
    }
    cases.push_back(c);
  }
  return cases;
}

TEST(ProdCDSplit, WordsIntoTracksAndTracksIntoDiscs) {
  for (const SplitCase& c : SplitCases()) {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<TWord>> words;
    TWordItemList items;
    for (const W& w : c.words) {
      auto word = std::make_unique<TWord>();
      word->SearchText = QString::fromUtf8(w.search);
      if (w.subject) word->SortKeys.Add(w.subject);
      // The main sound carries the cost less the silences, split with one extra sound.
      word->MainSound.Length = static_cast<qint32>(w.cost - kWordSilenceCost - 1);
      word->ExtraSounds.push_back({"x", 1});
      EXPECT_EQ(TProdCD::WordCost(*word), w.cost);
      items.append({word->SearchText, word.get()});
      words.push_back(std::move(word));
    }
    // Only splitting is checked here, so empty services are enough.
    TProdCD cd{TProdServices{}};
    cd.SetTracksBy(c.tracksBy);
    cd.SetSortKind(c.sortKind);
    cd.BuildTracks(items);
    QStringList names;
    QList<int> counts;
    // Summing TrackCost over all tracks must give back the sum of the word costs, so the split
    // neither loses a word nor counts one twice.
    qint64 total = 0;
    for (const auto& track : cd.Files()) {
      names << track->Name;
      counts << static_cast<int>(track->Words.size());
      total += TProdCD::TrackCost(*track);
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(counts, c.wordsPerTrack);
    qint64 expected = 0;
    for (const W& w : c.words) expected += w.cost;
    EXPECT_EQ(total, expected);
    // Every word once, in order.
    std::size_t at = 0;
    // Walks the tracks in order against the input list, so each word must appear exactly once and
    // in input order.
    for (const auto& track : cd.Files()) {
      for (const TWord* w : track->Words) EXPECT_EQ(w, words[at++].get());
    }
    EXPECT_EQ(at, words.size());
  }
}

// Choices 1 to 5 give 5, 10, 20, 30 and 40 words a track; both 0 and the unknown 6 give INT_MAX,
// which means no limit.
TEST(ProdCDSplit, TracksByChoicesAndUnknownValues) {
  const std::pair<int, int> cases[] = {{1, 5},  {2, 10},      {3, 20},     {4, 30},
                                       {5, 40}, {0, INT_MAX}, {6, INT_MAX}};
  for (const auto& [choice, words] : cases) {
    TProdCD cd{TProdServices{}};
    cd.SetTracksBy(choice);
    EXPECT_EQ(cd.WordsPerTrack(), words) << choice;
  }
}

using ProdCDTest = test::ProdFixture;

// bat has no meanings and no extra sounds, so in its track it is just its main sound, a short
// silence and a long silence.
TEST_F(ProdCDTest, TracksHoldTheirWordsOneAfterAnotherAndNoPlayLists) {
  WriteWords({{"ant", "x", 11}, {"bat", "", 11}, {"bee", "y", 11}});
  Word("bat").ExtraSounds.clear();
  WriteSounds();
  TProdCD cd(Services());
  cd.SetWordList(Items());
  cd.SetTracksBy(0);
  cd.SetOutputFolder(Out());
  cd.Produce();

  // With tracksBy 0 the split follows first letters: ant is alone, and bat and bee share the
  // second track.
  EXPECT_EQ(Tree(Dated()), (QStringList{"Track 01.mp3", "Track 02.mp3"}));
  const QByteArray ant = QByteArray::number(Word("ant").Id);
  const QByteArray bat = QByteArray::number(Word("bat").Id);
  const QByteArray bee = QByteArray::number(Word("bee").Id);
  // The fixture's sounds are their own bracketed names, so a track file reads each word in turn as
  // main sound, short silence, extras, then a long silence.
  EXPECT_EQ(Read(Dated() + "Track 01.mp3"), "[m" + ant + "]<S>[e" + ant + ".0]<L>");
  EXPECT_EQ(Read(Dated() + "Track 02.mp3"),
            "[m" + bat + "]<S><L>[m" + bee + "]<S>[e" + bee + ".0]<L>");
  ASSERT_EQ(runner_.runs.size(), 1u);
  EXPECT_EQ(runner_.runs[0].caption, texts_.GetString("Audio.Mp3Caption"));
  EXPECT_EQ(runner_.runs[0].steps, 3 + 5);
  ASSERT_EQ(messages_.boxes.size(), 1u);
  EXPECT_EQ(messages_.boxes[0].caption, texts_.GetString("OutputDiscCaption"));
  // The dated folder is opened once, after the run ends.
  EXPECT_EQ(opened_, QStringList{Dated()});
}

// Each 3,000,000 word exceeds half of a 4,380,000 disc, so the two words land on separate discs,
// and both CD folders must exist before their tracks are written.
TEST_F(ProdCDTest, DiscFoldersAreMadeBeforeTheTracksAreWritten) {
  WriteWords({{"ant", "x", 11}, {"bat", "x", 11}});
  for (const char* w : {"ant", "bat"}) Word(w).MainSound.Length = 3000000;
  WriteSounds();
  TProdCD cd(Services());
  cd.SetWordList(Items());
  cd.SetOutputFolder(Out());
  cd.Produce();
  EXPECT_EQ(Tree(Dated()), (QStringList{"CD 1/Track 01.mp3", "CD 2/Track 01.mp3"}));
}

}  // namespace
}  // namespace zabko
