/*
 * Tests TACMOut against FakeWaveSystem, which takes the place of the wave-output opener, records
 * every block that reaches a device in wave.written, and finishes a buffer only when the test
 * completes it. The cases cover how NumBuffers holds blocks back, how PlayBuffer refuses input,
 * which device an Open picks, and how blocks are copied, reported and freed. They also cover how a
 * close or a reopen drops reports still on their way, and what failed opens and writes leave
 * behind. In each case the fake is declared before the TACMOut, so it is destroyed after it and
 * outlives the devices the output holds.
 */
#include "audio/acm_out.h"

#include <gtest/gtest.h>

#include "audio/acm_wrapper.h"
#include "tests/audio/fake_wave_out.h"
#include "tests/common/test_util.h"

namespace zabko {
namespace {

using test::FakeWaveSystem;
using test::RunPostedCalls;

QByteArray Block(int i) {
  // Each block is four bytes of one letter, 'a' + i, so Block(0) is "aaaa" and Block(1) is "bbbb".
  // This lets an equality check on wave.written catch a wrong order.
  return QByteArray(4, static_cast<char>('a' + i));
}

// numBuffers is the NumBuffers setting, blocks is how many PlayBuffer calls are made, and
// reachDevice is how many of those blocks wave.written must hold afterwards, counted from the
// first.
struct HoldBackCase {
  int numBuffers;
  int blocks;
  int reachDevice;
};

// gtest uses this to print a failing parameter as readable text instead of raw bytes.
void PrintTo(const HoldBackCase& c, std::ostream* os) {
  *os << c.numBuffers << " buffers, " << c.blocks << " blocks, " << c.reachDevice
      << " reach the device";
}

class HoldBack : public testing::TestWithParam<HoldBackCase> {};

// BufferCount must equal blocks in every row, so it counts blocks still held back together with
// blocks queued on the device.
TEST_P(HoldBack, HeldBuffersGoOutInOrderWithTheNextOne) {
  FakeWaveSystem wave;
  TACMOut out;
  out.NumBuffers = GetParam().numBuffers;
  out.Open(PcmFormat(16000, 1));
  for (int i = 0; i < GetParam().blocks; ++i) EXPECT_TRUE(out.PlayBuffer(Block(i).constData(), 4));
  QList<QByteArray> expected;
  for (int i = 0; i < GetParam().reachDevice; ++i) expected.append(Block(i));
  EXPECT_EQ(wave.written, expected);
  EXPECT_EQ(out.BufferCount(), GetParam().blocks);
}

// With 4 buffers, 3 blocks stay held and none are written. The 5th block sends out the 4 held ones
// in order and then itself. With 0 buffers each block goes out at once. With 1 buffer the second
// block releases the first.
INSTANTIATE_TEST_SUITE_P(ACMOut, HoldBack,
                         testing::Values(HoldBackCase{4, 5, 5}, HoldBackCase{4, 3, 0},
                                         HoldBackCase{0, 1, 1}, HoldBackCase{1, 3, 3}));

// NumBuffers 0 means no block is held back, so an empty wave.written proves both refused calls
// queued nothing, rather than holding it.
TEST(ACMOut, NothingIsQueuedForAnEmptyBlockOrWhileClosed) {
  FakeWaveSystem wave;
  TACMOut out;
  out.NumBuffers = 0;
  EXPECT_FALSE(out.PlayBuffer("abcd", 4));
  out.Open(PcmFormat(16000, 1));
  EXPECT_FALSE(out.PlayBuffer("abcd", 0));
  EXPECT_TRUE(wave.written.isEmpty());
  EXPECT_EQ(out.BufferCount(), 0);
}

// A second Open on an open object neither calls the opener again nor replaces the format: opens
// stays 1 and the rate stays 16000.
TEST(ACMOut, SecondOpenKeepsTheFirstFormat) {
  FakeWaveSystem wave;
  TACMOut out;
  out.Open(PcmFormat(16000, 1));
  out.Open(PcmFormat(44100, 2));
  EXPECT_EQ(wave.opens, 1);
  EXPECT_EQ(out.Format().SamplesPerSec, 16000u);
}

// deviceIds records the device id of each opener call in order: kWaveMapper for the PCM open, then
// device 0 for the one with a non-PCM tag.
TEST(ACMOut, PcmOpensOnTheMapperOtherFormatsOnDeviceZero) {
  FakeWaveSystem wave;
  TACMOut pcm;
  pcm.Open(PcmFormat(16000, 1));
  TWaveFormat other = PcmFormat(16000, 1);
  other.FormatTag = 0x55;
  TACMOut mapped;
  mapped.Open(other);
  EXPECT_EQ(wave.deviceIds, (std::vector<unsigned>{kWaveMapper, 0u}));
}

TEST(ACMOut, BlocksAreCopiedAndReportedInOrderThenFreed) {
  FakeWaveSystem wave;
  TACMOut out;
  out.NumBuffers = 0;
  QList<QByteArray> reported;
  out.OnBufferDone = [&](TACMOut* sender, TWaveHeader* header) {
    EXPECT_EQ(sender, &out);
    reported.append(QByteArray(header->Data, header->BufferLength));
  };
  out.Open(PcmFormat(16000, 1));
  QByteArray data = "first";
  out.PlayBuffer(data.constData(), data.size());
  // If PlayBuffer kept the caller's pointer, the first block written would read "again";
  // wave.written holding "first" shows the block was copied.
  data = "again";  // the caller may reuse its memory at once
  out.PlayBuffer(data.constData(), data.size());
  EXPECT_EQ(wave.written, (QList<QByteArray>{"first", "again"}));

  // CompleteNext only posts the report, so the handler runs at RunPostedCalls. BufferCount drops
  // to 1 after it, which shows the buffer is freed once its report has run.
  wave.devices[0]->CompleteNext();
  EXPECT_TRUE(reported.isEmpty()) << "reports come from the event loop, not from the device";
  RunPostedCalls();
  EXPECT_EQ(reported, QList<QByteArray>{"first"});
  EXPECT_EQ(out.BufferCount(), 1);
  wave.CompleteAll();
  EXPECT_EQ(reported, (QList<QByteArray>{"first", "again"}));
  EXPECT_EQ(out.BufferCount(), 0);
}

// With NumBuffers 1, "held" waits and "next" sends both out. CompleteNext then posts a report for
// "held". The close must free both buffers and destroy the device, whose destructor removes it
// from wave.devices, and the report posted earlier must never reach the handler.
TEST(ACMOut, CloseFreesEverythingAndDropsReportsOnTheirWay) {
  FakeWaveSystem wave;
  TACMOut out;
  out.NumBuffers = 1;
  int reports = 0;
  out.OnBufferDone = [&](TACMOut*, TWaveHeader*) { ++reports; };
  out.Open(PcmFormat(16000, 1));
  out.PlayBuffer("held", 4);
  out.PlayBuffer("next", 4);
  wave.devices[0]->CompleteNext();  // a report posted before the close
  out.ACMOutClose();
  EXPECT_FALSE(out.IsOpen());
  EXPECT_EQ(out.BufferCount(), 0);
  EXPECT_TRUE(wave.devices.empty());
  RunPostedCalls();
  EXPECT_EQ(reports, 0);

  out.Open(PcmFormat(16000, 1));  // a closed object opens again
  EXPECT_TRUE(out.IsOpen());
}

// firstOpening is the done callback bound to the first Open. After a close and a reopen it must
// ignore both the freed header and the live header of the new opening, so no report runs and the
// new buffer stays counted.
TEST(ACMOut, AReportOfAnEarlierOpeningIsIgnoredAfterReopening) {
  FakeWaveSystem wave;
  TACMOut out;
  out.NumBuffers = 0;
  int reports = 0;
  out.OnBufferDone = [&](TACMOut*, TWaveHeader*) { ++reports; };
  out.Open(PcmFormat(16000, 1));
  TWaveDoneCallback firstOpening = wave.lastCallback;
  out.PlayBuffer("old!", 4);
  TWaveHeader* oldHeader = wave.devices[0]->queued.front();
  out.ACMOutClose();
  out.Open(PcmFormat(16000, 1));
  out.PlayBuffer("new!", 4);
  TWaveHeader* newHeader = wave.devices[0]->queued.front();

  firstOpening(oldHeader);  // the old header is freed: it must not be touched
  firstOpening(newHeader);  // the right header, but from the wrong opening
  EXPECT_EQ(reports, 0);
  EXPECT_EQ(out.BufferCount(), 1);
}

// Taking the header off the fake's queue and clearing kWaveHeaderInQueue makes it look finished to
// the device. Calling the done callback directly then runs the handler in place, so the exception
// surfaces in EXPECT_THROW, yet the buffer must already be freed.
TEST(ACMOut, AHandlerThatRaisesStillFreesItsBuffer) {
  FakeWaveSystem wave;
  TACMOut out;
  out.NumBuffers = 0;
  out.OnBufferDone = [](TACMOut*, TWaveHeader*) { throw Exception("handler failed"); };
  out.Open(PcmFormat(16000, 1));
  out.PlayBuffer("data", 4);
  TWaveHeader* header = wave.devices[0]->queued.front();
  wave.devices[0]->queued.clear();
  header->Flags &= ~kWaveHeaderInQueue;
  EXPECT_THROW(wave.lastCallback(header), Exception);
  EXPECT_EQ(out.BufferCount(), 0);
}

// An opener result of 4 fails the open. The format is stored before the device is opened, so
// Format() still reports 22050 although IsOpen is false.
TEST(ACMOut, FailedOpenLeavesItClosedWithTheFormatCopied) {
  FakeWaveSystem wave;
  wave.openResult = 4;
  TACMOut out;
  try {
    out.Open(PcmFormat(22050, 2));
    FAIL() << "no exception";
  } catch (const EACMOut& e) {
    EXPECT_EQ(e.Message(), "WaveOutOpen The specified resource is already in use.");
  }
  EXPECT_FALSE(out.IsOpen());
  EXPECT_EQ(out.Format().SamplesPerSec, 22050u);
}

// With "held" waiting, the write of "next" tries to queue both and fails with 7. Neither block
// survives (BufferCount 0, nothing in wave.written), and the object stays open, so "more" is the
// only block ever written.
TEST(ACMOut, FailedWriteKeepsNothingOfTheBlock) {
  FakeWaveSystem wave;
  TACMOut out;
  out.NumBuffers = 1;
  out.Open(PcmFormat(16000, 1));
  out.PlayBuffer("held", 4);
  wave.writeResult = 7;
  try {
    out.PlayBuffer("next", 4);
    FAIL() << "no exception";
  } catch (const EACMOut& e) {
    EXPECT_EQ(e.Message(), "WaveOut-Write The system is unable to allocate resources.");
  }
  EXPECT_EQ(out.BufferCount(), 0);
  wave.writeResult = 0;
  EXPECT_TRUE(out.PlayBuffer("more", 4));
  EXPECT_EQ(wave.written, QList<QByteArray>{"more"});
}

TEST(ACMOut, ErrorTexts) {
  const struct {
    int code;
    const char* message;
  } cases[] = {
      {2, "Op The specified resource does not exist."},
      {5, "Op The specified handle is invalid."},
      {6, "Op A suitable driver is not available to provide valid format selections."},
      {10, "Op At least one flag is invalid."},
      {11, "Op At least one parameter is invalid."},
      {32, "Op Unsupported audio format."},
      {35, "Op The specified device does not support asynchronous operation."},
      {512, "Op The requested operation cannot be performed."},
      {513, "Op The conversion stream is already in use."},
      {514, "Op Cannot perform this action on a header that has not been prepared."},
      {33, "Op raised an unknown error (code #33)"},
      {-1, "Op raised an unknown error (code #-1)"},
  };
  // RaiseError prefixes the text with the operation name. Codes without a text of their own, such
  // as 33 or -1, get the generic "unknown error" form with the code.
  for (const auto& c : cases) {
    try {
      TACMOut::RaiseError("Op", c.code);
      ADD_FAILURE() << "no exception for " << c.code;
    } catch (const EACMOut& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // Code 0 is success and must not raise.
  EXPECT_NO_THROW(TACMOut::RaiseError("Op", 0));
}

}  // namespace
}  // namespace zabko
