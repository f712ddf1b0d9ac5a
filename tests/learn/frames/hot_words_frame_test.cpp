/*
 * Tests for the hot words frame and for GroupDigits, the thousands grouping that the frame's total
 * is checked against. The fixture builds the frame inside a 186×149 panel and counts the calls of
 * its size-changed callback. Each test feeds the frame a TDataPacket laid out the same way. Its
 * first sub-packet holds two counts, and the total label shows their sum. Then comes one
 * sub-packet of word ids per pack, in pack order. The tests check the labels, the word list, the
 * cut line, the fitted font and the collapsed state stored under "ShowHotWords".
 */
#include "learn/frames/hot_words_frame.h"

#include <climits>

#include "core/data_packet.h"
#include "core/word.h"
#include "learn/frames/text_fit.h"
#include "platform/registry_ini_file.h"
#include "tests/learn/frame_fixture.h"
#include "ui/component.h"
#include "ui/n_button.h"
#include "ui/tnt_label.h"
#include "ui/win_font.h"

namespace zabko::test {
namespace {

// LLONG_MIN has no positive qint64 of the same size, yet the expected text still groups all 19 of
// its digits behind the sign.
TEST(GroupDigitsTest, GroupsOfThreeWithTheSignInFront) {
  const std::pair<qint64, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {1502, "1,502"},
      {1234567, "1,234,567"},
      {-502, "-502"},
      {-123456, "-123,456"},
      {-1502, "-1,502"},
      {4294967294LL, "4,294,967,294"},
      {LLONG_MIN, "-9,223,372,036,854,775,808"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(GroupDigits(value), text) << value;
}

class HotWordsFrameTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    panel.resize(186, 149);
    frame = new THotWordsFrm(&panel, &manager, &host);
    // Each call of the callback adds one, so a test can tell how many times the frame reported a
    // new size.
    frame->SetSizeChanged([this](QWidget*) { ++sizeChanges; });
  }
  qint32 IdOf(int pack, int index) {
    return central_->LanguagePacks()[size_t(pack)]->WordList().GetWord(index)->Id;
  }
  QString Headword(int pack, int index) {
    return central_->LanguagePacks()[size_t(pack)]->WordList().GetWord(index)->Headword;
  }
  QString Caption(const char* name) { return FindComponent<TTntLabel>(frame, name)->Caption(); }
  QString Text(const char* key) { return central_->Strings().GetString(key); }
  // The total as the frame should show it: the grouped number between the prefix and suffix
  // strings of the current language.
  QString Total(const QString& grouped) {
    return Text("HotWordsFrm.TotalLbl.CaptionPre") + grouped +
           Text("HotWordsFrm.TotalLbl.CaptionSuf");
  }

  QWidget panel;
  THotWordsFrm* frame = nullptr;
  int sizeChanges = 0;
};

// The words answered wrong on the stand-in server arrive with the log-on; ids the client's word
// list does not know are skipped.
TEST_F(HotWordsFrameTest, ShowsTheServersHotWordsAfterLogOn) {
  LoadPacks();
  // Word 1 is answered wrong three times and word 0 once, so word 1 leads the line. Id 99999 is
  // answered wrong twice but is not in the list and is dropped. The counters give 1500 + 2 =
  // 1,502.
  const qint32 second = IdOf(0, 1), first = IdOf(0, 0);
  server_->WithState([&](dev::TDevProtocol& p) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < 3; ++i) p.Store().LogAnswer(kHebrewCode, second, false, now);
    p.Store().LogAnswer(kHebrewCode, 99999, false, now);
    p.Store().LogAnswer(kHebrewCode, 99999, false, now);
    p.Store().LogAnswer(kHebrewCode, first, false, now);
    p.Store().AddToCounter("questions", 1500);
    p.Store().AddToCounter("answers", 2);
  });
  StartAndLogOn();
  // The log-on must already have fetched the hot words; the packet it brought is then handed to
  // the frame by hand.
  ASSERT_GE(window_->hotWordCalls, 1);
  frame->Init();
  frame->SetPacket(window_->hotWords);
  EXPECT_EQ(Caption("TotalLbl"), Total("1,502"));
  EXPECT_EQ(Caption("WordsLbl"), Headword(0, 1) + ", " + Headword(0, 0));
  ASSERT_EQ(frame->Words().size(), 2);
  EXPECT_EQ(frame->Words()[0].Word->Id, second);

  frame->WordsLblClick();
  EXPECT_EQ(host.calls, QStringList{"ShowStringList " + Text("HotWordsFrm.ListCaption")});
  // Both known words reach the list; the unknown id adds no item.
  EXPECT_EQ(host.shown.size(), 2);

  // English has no hot words: an empty line and list.
  central_->CurrentLanguageId = 1;
  frame->PackChanged();
  EXPECT_EQ(Caption("WordsLbl"), "");
  EXPECT_TRUE(frame->Words().isEmpty());
  // Even with no words, the line takes the English reading direction.
  EXPECT_EQ(FindComponent<TTntLabel>(frame, "WordsLbl")->layoutDirection(), Qt::LeftToRight);
}

TEST_F(HotWordsFrameTest, ALongLineIsCut) {
  LoadPacks();
  central_->CurrentLanguageId = 1;  // English: "book" is word 1
  TDataPacket packet;
  packet.AddNewPacket()->AddInteger(7);
  packet.GetPacket(0)->AddInteger(8);
  packet.AddNewPacket();
  TDataPacket* english = packet.AddNewPacket();
  // Thirty-four copies of "book" make a line far over the limit. It is cut to kMaxLineLength
  // characters, and three dots follow.
  for (int i = 0; i < 34; ++i) english->AddInteger(IdOf(1, 1));
  frame->SetPacket(packet);
  const QString shown = Caption("WordsLbl");
  EXPECT_EQ(shown.size(), THotWordsFrm::kMaxLineLength + 3);
  EXPECT_TRUE(shown.startsWith("book, book, "));
  EXPECT_TRUE(shown.endsWith("..."));
  // The two counts 7 and 8 give the total 15.
  EXPECT_EQ(Caption("TotalLbl"), Total("15"));
  // Every line of it fits the label, in a font fitted down from the designed one.
  auto* label = FindComponent<TTntLabel>(frame, "WordsLbl");
  EXPECT_TRUE(CaptionFits(label, label->font()));
  const int designed = WinFont("Arial", 0, 16).pixelSize();
  EXPECT_LT(label->font().pixelSize(), designed);
  // The frame keeps its own copy.
  packet.Clear();
  frame->Refresh();
  EXPECT_EQ(Caption("WordsLbl"), shown);
  // A short line is shown in the designed font again.
  packet.AddNewPacket()->AddInteger(7);
  packet.GetPacket(0)->AddInteger(8);
  packet.AddNewPacket();
  packet.AddNewPacket()->AddInteger(IdOf(1, 1));
  frame->SetPacket(packet);
  EXPECT_EQ(Caption("WordsLbl"), "book");
  EXPECT_EQ(label->font().pixelSize(), designed);
}

TEST_F(HotWordsFrameTest, ShortPacketsShowNothingAndRaiseNothing) {
  LoadPacks();
  TDataPacket empty;
  TDataPacket oneCount;
  oneCount.AddNewPacket()->AddInteger(5);
  TDataPacket noPackItem;
  noPackItem.AddNewPacket()->AddInteger(5);
  noPackItem.GetPacket(0)->AddInteger(6);
  // The packets are empty, have only one count, or have both counts but no sub-packet per pack.
  // None of them gives a word line or a word list.
  for (const TDataPacket* packet : {&empty, &oneCount, &noPackItem}) {
    frame->SetPacket(*packet);
    EXPECT_EQ(Caption("WordsLbl"), "");
    EXPECT_TRUE(frame->Words().isEmpty());
  }
  // After the loop the last packet was noPackItem, whose two counts 5 and 6 give 11. A packet with
  // one count leaves the total blank.
  EXPECT_EQ(Caption("TotalLbl"), Total("11"));
  frame->SetPacket(oneCount);
  EXPECT_EQ(Caption("TotalLbl"), "");
}

TEST_F(HotWordsFrameTest, CollapseDoesNothingWhileHidden) {
  LoadPacks();
  frame->Init();
  frame->LoadCaptions();
  EXPECT_EQ(FindComponent<TNButton>(frame, "MiniBtn")->toolTip(), Text("SearchFrm.MiniBtn.Hint"));
  // The first click collapses the panel to its 24-px title and stores false.
  frame->MiniBtnClick();
  EXPECT_EQ(panel.height(), 24);
  EXPECT_FALSE(central_->Settings().ReadBool("Main", "ShowHotWords", true));
  central_->Settings().DeleteKey("Main", "ShowHotWords");
  // With the key deleted and the panel at height 0, a second click must change neither the height
  // nor the settings, and must not report a size change. The count therefore stays at 1.
  panel.resize(186, 0);
  frame->MiniBtnClick();
  EXPECT_EQ(panel.height(), 0);
  EXPECT_FALSE(central_->Settings().ValueExists("Main", "ShowHotWords"));
  EXPECT_EQ(sizeChanges, 1);
}

TEST_F(HotWordsFrameTest, StartsCollapsedWhenStored) {
  LoadPacks();
  // A stored false collapses the frame during Init, with no click.
  central_->Settings().WriteBool("Main", "ShowHotWords", false);
  frame->Init();
  EXPECT_EQ(panel.height(), 24);
  EXPECT_EQ(FindComponent<TNButton>(frame, "MiniBtn")->X(), 0);
}

}  // namespace
}  // namespace zabko::test
