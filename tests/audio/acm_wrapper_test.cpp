/*
 * Tests TACMWrapper and the one-per-process TACMManager under a fake wave system. A wrapper opens
 * its device only when a non-empty stream is written, builds a 16-bit PCM format from the rate and
 * channels, and becomes idle once its buffers finish. The manager's Reap frees only wrappers that
 * are both released and idle, and Get reaps before handing one out. TMPG123SoundFile takes a new
 * wrapper when its current one is still sounding. Every case releases what it takes, and TearDown
 * checks that the manager ends empty.
 */
#include "audio/acm_wrapper.h"

#include <gtest/gtest.h>

#include <QFile>

#include "audio/mpg123_sound_file.h"
#include "tests/audio/fake_wave_out.h"
#include "tests/common/test_util.h"

namespace zabko {
namespace {

using test::FakeWaveSystem;

// The manager is one for the process: every case releases the wrappers it gets, so that none
// carries a locked wrapper into the next.
class ACMWrapperTest : public testing::Test {
 protected:
  // StopAll comes first because Reap keeps any wrapper still playing, so without it a wrapper with
  // queued buffers would survive into the next case.
  void TearDown() override {
    GetACMManager().StopAll();
    GetACMManager().Reap();
    EXPECT_EQ(GetACMManager().Count(), 0) << "the case left a wrapper locked";
  }
  // As a member, the fake is destroyed after TearDown has run, so it is still in place while
  // StopAll and Reap close devices.
  FakeWaveSystem wave;
};

TEST_F(ACMWrapperTest, ADeviceOpensOnlyWhenSomethingIsWritten) {
  TACMWrapper* wrapper = GetACMManager().Get(16000, 1);
  EXPECT_EQ(wave.opens, 0);
  EXPECT_TRUE(wrapper->IsIdle());
  TMemoryStream empty;
  wrapper->Write(empty);
  EXPECT_EQ(wave.opens, 0);
  EXPECT_EQ(wrapper->WrittenCount, 0);

  TMemoryStream pcm(QByteArray(400, 'x'));
  wrapper->Write(pcm);
  ASSERT_EQ(wave.opens, 1);
  const TWaveFormat& format = wave.formats[0];
  EXPECT_EQ(format.FormatTag, kWaveFormatPcm);
  EXPECT_EQ(format.SamplesPerSec, 16000u);
  // 16000 samples a second × 1 channel × 2 bytes gives 32000 bytes a second, and a block of 1
  // channel × 16 bits is 2 bytes.
  EXPECT_EQ(format.AvgBytesPerSec, 32000u);
  EXPECT_EQ(format.BlockAlign, 2);
  EXPECT_EQ(format.BitsPerSample, 16);
  EXPECT_EQ(wave.written, QList<QByteArray>{QByteArray(400, 'x')});
  EXPECT_FALSE(wrapper->IsIdle());
  wave.CompleteAll();
  EXPECT_TRUE(wrapper->IsIdle());
  wrapper->Release();
}

// A write result of 7 makes the device write fail. The wrapper must still count as idle, so once
// released, Reap frees it and its device is closed.
TEST_F(ACMWrapperTest, AFailedWriteDoesNotLeaveTheWrapperBusy) {
  TACMWrapper* wrapper = GetACMManager().Get(16000, 1);
  wave.writeResult = 7;
  TMemoryStream pcm(QByteArray(400, 'x'));
  EXPECT_THROW(wrapper->Write(pcm), EACMOut);
  EXPECT_TRUE(wrapper->IsIdle());
  wrapper->Release();
  GetACMManager().Reap();
  EXPECT_EQ(GetACMManager().Count(), 0);
  EXPECT_TRUE(wave.devices.empty());
}

// held stays locked, playing is released with a block queued, and done is released with nothing
// played. Only done is reaped, leaving 2. After CompleteAll, Get reaps playing before adding
// fresh, so the count stays at 2 (held and fresh) and playing's device is closed.
TEST_F(ACMWrapperTest, ReapFreesOnlyWrappersThatAreReleasedAndIdle) {
  TACMManager& manager = GetACMManager();
  TACMWrapper* held = manager.Get(16000, 1);
  TACMWrapper* playing = manager.Get(16000, 1);
  TACMWrapper* done = manager.Get(16000, 1);
  TMemoryStream pcm(QByteArray(40, 'x'));
  playing->Write(pcm);
  playing->Release();
  done->Release();
  manager.Reap();
  EXPECT_EQ(manager.Count(), 2);
  EXPECT_TRUE(held->Locked);
  wave.CompleteAll();
  TACMWrapper* fresh = manager.Get(16000, 1);  // a Get reaps first
  EXPECT_EQ(manager.Count(), 2);
  EXPECT_TRUE(wave.devices.empty()) << "the finished wrapper's device is closed";
  held->Release();
  fresh->Release();
}

TEST_F(ACMWrapperTest, PlayingASoundTwiceQuicklyOverlapsOnTwoDevices) {
  TMPG123SoundFile file(QFile::encodeName(test::FixturePath("tone_b_16k_mono.mp3")), false);
  file.OpenFile();
  ASSERT_NE(file.Wrapper(), nullptr);
  // 8 * 576 samples of two bytes each: 16-bit mono decoded from the fixture.
  EXPECT_EQ(file.Pcm()->Size(), 8 * 576 * 2);
  EXPECT_EQ(wave.opens, 0) << "opening a sound file holds no device";

  file.PlayFile();
  TACMWrapper* first = file.Wrapper();
  // The first wrapper is still busy, so the file takes a second wrapper on its own device, writes
  // the same decoded bytes there, and releases the first.
  file.PlayFile();  // the first play still sounds
  EXPECT_NE(file.Wrapper(), first);
  EXPECT_EQ(wave.devices.size(), 2u);
  EXPECT_EQ(wave.written.size(), 2);
  EXPECT_EQ(wave.written[0], wave.written[1]);
  EXPECT_EQ(wave.written[0], file.Pcm()->ToByteArray());
  EXPECT_FALSE(first->Locked);

  wave.CompleteAll();
  EXPECT_TRUE(wave.devices.empty()) << "a device is held only while it sounds";
  TACMWrapper* second = file.Wrapper();
  file.PlayFile();  // idle again: the same wrapper plays, on a device opened anew
  EXPECT_EQ(file.Wrapper(), second);
  EXPECT_EQ(wave.devices.size(), 1u);
  EXPECT_EQ(wave.opens, 3);
  // This Get reaps the first wrapper, which is released and finished, so only the file's wrapper
  // and this one remain.
  TACMWrapper* other = GetACMManager().Get(16000, 1);
  EXPECT_EQ(GetACMManager().Count(), 2) << "the first wrapper, released and finished, is freed";
  other->Release();

  file.CloseFile();
  EXPECT_EQ(file.Wrapper(), nullptr);
}

// FreeACMManager closes the device of each wrapper, even ones still held, but the held wrapper
// objects stay usable until Release.
TEST_F(ACMWrapperTest, FreeingTheManagerClosesEveryDevice) {
  TMemoryStream pcm(QByteArray(40, 'x'));
  TACMWrapper* mono = GetACMManager().Get(16000, 1);
  TACMWrapper* stereo = GetACMManager().Get(44100, 2);
  mono->Write(pcm);
  stereo->Write(pcm);
  EXPECT_EQ(wave.devices.size(), 2u);
  FreeACMManager();
  EXPECT_TRUE(wave.devices.empty());
  // Held wrappers stay (stopped) until their holder lets them go.
  mono->Release();
  stereo->Release();
}

}  // namespace
}  // namespace zabko
