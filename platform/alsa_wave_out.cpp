// The wave-output device over ALSA: one PCM handle and one writer thread per open device. The
// GUI thread queues headers; the writer thread feeds them to ALSA a period at a time, follows
// the device's delay to see which blocks have really been played, and reports those. Every ALSA
// call on a handle is made by its writer thread once the thread runs.
//
// A block counts as played only when both the device and the clock say so: the device by its
// delay, or by having run dry after the block (a stream through PulseAudio's plugin that has run
// dry reports XRUN while its delay stays a little above zero for ever); the clock by the time the
// block takes to play at the format's rate. A device that takes data without pacing (ALSA's
// "null") would otherwise report every block at once, and a caller that refills on each report
// would decode ahead without end. Writes do not block, so that a reset or a close is seen within
// a moment even when the device has stopped taking data (a suspended sound server).
#include <alsa/asoundlib.h>

#include <QByteArray>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/signal_stack.h"
#include "platform/wave_out.h"

namespace zabko {
namespace {

// ALSA prints its errors on stderr; the program reports its own.
void SilentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
  static std::once_flag once;
  std::call_once(once, [] { snd_lib_error_set_handler(&SilentAlsaErrors); });
}

// ALSA's error codes in the device's own terms.
int OpenErrorToResult(int error) {
  switch (-error) {
    case ENOENT:
    case ENODEV:
    case ENXIO: return wave_result::kBadDeviceId;
    case EBUSY:
    case EAGAIN: return wave_result::kAllocated;
    case ENOMEM: return wave_result::kNoMemory;
    default: return wave_result::kNoDriver;
  }
}

bool AlsaFormatOf(const TWaveFormat& format, snd_pcm_format_t& alsaFormat) {
  if (format.FormatTag != kWaveFormatPcm || format.Channels == 0 || format.SamplesPerSec == 0)
    return false;
  switch (format.BitsPerSample) {
    case 8: alsaFormat = SND_PCM_FORMAT_U8; break;
    case 16: alsaFormat = SND_PCM_FORMAT_S16_LE; break;
    case 24: alsaFormat = SND_PCM_FORMAT_S24_3LE; break;
    case 32: alsaFormat = SND_PCM_FORMAT_S32_LE; break;
    default: return false;
  }
  return format.BlockAlign == format.Channels * format.BitsPerSample / 8;
}

class TAlsaWaveOut final : public TWaveOutDevice {
 public:
  TAlsaWaveOut(snd_pcm_t* pcm, unsigned frameBytes, unsigned rate, snd_pcm_uframes_t periodFrames,
               TWaveDoneCallback done)
      : TWaveOutDevice(std::move(done)),
        pcm_(pcm),
        frameBytes_(frameBytes),
        rate_(rate),
        periodFrames_(periodFrames) {
    thread_ = std::thread([this] {
      InstallThreadSignalStack();
      Run();
    });
  }
  ~TAlsaWaveOut() override { ShutdownOnce(); }

  int Reset() override {
    std::unique_lock lock(mutex_);
    if (stop_) return wave_result::kInvalidHandle;
    const uint64_t wanted = ++resetRequests_;
    wake_.notify_all();
    resetDone_.wait(lock, [&] { return resetsDone_ >= wanted; });
    return wave_result::kNoError;
  }

 protected:
  int Enqueue(TWaveHeader* header) override {
    std::lock_guard lock(mutex_);
    queue_.push_back(header);
    wake_.notify_all();
    return wave_result::kNoError;
  }

  void Shutdown() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      wake_.notify_all();
    }
    thread_.join();
    snd_pcm_close(pcm_);
    pcm_ = nullptr;
  }

 private:
  struct Sent {
    TWaveHeader* header;
    uint64_t endFrame;  // the frame count written once this block was complete
  };

  void Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
      if (resetsDone_ < resetRequests_) {
        DropEverything();
        resetsDone_ = resetRequests_;
        resetDone_.notify_all();
        continue;
      }
      if (!queue_.empty()) {
        WriteSome(lock);
      } else if (!sent_.empty()) {
        StartIfPrepared();
        wake_.wait_for(lock, UntilFrontPlayed());
      } else {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty() || resetsDone_ < resetRequests_; });
      }
      ReportPlayed();
    }
  }

  // Writes up to one period of the first queued block.
  void WriteSome(std::unique_lock<std::mutex>& lock) {
    TWaveHeader* header = queue_.front();
    const uint64_t totalFrames = header->BufferLength / frameBytes_;
    if (offsetFrames_ >= totalFrames) {
      FinishFront();
      return;
    }
    const snd_pcm_uframes_t count = std::min<uint64_t>(periodFrames_, totalFrames - offsetFrames_);
    const char* data = header->Data + offsetFrames_ * frameBytes_;
    const uint64_t resetsBefore = resetRequests_;
    lock.unlock();
    snd_pcm_sframes_t written = snd_pcm_writei(pcm_, data, count);
    if (written == -EAGAIN) {
      // The device is full: wait for room, for a moment only, so that a reset or a close is seen.
      snd_pcm_wait(pcm_, 50);
      written = 0;
    } else if (written < 0) {
      written = snd_pcm_recover(pcm_, static_cast<int>(written), 1) == 0 ? 0 : written;
    }
    lock.lock();
    if (resetRequests_ != resetsBefore) return;  // the block was dropped meanwhile
    if (written < 0) {
      // The device has failed: this block cannot be played; it is reported so that it is freed.
      offsetFrames_ = totalFrames;
    } else {
      AdvanceClock();  // frames written now cannot have played before now
      offsetFrames_ += static_cast<uint64_t>(written);
      framesWritten_ += static_cast<uint64_t>(written);
    }
    if (offsetFrames_ >= totalFrames) FinishFront();
  }

  void FinishFront() {
    sent_.push_back({queue_.front(), framesWritten_});
    queue_.pop_front();
    offsetFrames_ = 0;
  }

  // A stream shorter than the start threshold is started by hand.
  void StartIfPrepared() {
    if (snd_pcm_state(pcm_) == SND_PCM_STATE_PREPARED && framesWritten_ > 0) snd_pcm_start(pcm_);
  }

  // Reports the blocks whose last frame has been played by the device and by the clock.
  void ReportPlayed() {
    AdvanceClock();
    if (sent_.empty()) return;
    const uint64_t played = std::min(DevicePlayed(), static_cast<uint64_t>(clockPlayed_));
    while (!sent_.empty() && sent_.front().endFrame <= played) {
      ReportDone(sent_.front().header);
      sent_.pop_front();
    }
  }

  // The frames the device has played: all those written once it has run dry, whatever its delay
  // says; else those written less its delay.
  uint64_t DevicePlayed() {
    snd_pcm_sframes_t delay = 0;
    const bool delayKnown = snd_pcm_delay(pcm_, &delay) == 0;
    switch (snd_pcm_state(pcm_)) {
      case SND_PCM_STATE_PREPARED:
      case SND_PCM_STATE_RUNNING:
      case SND_PCM_STATE_DRAINING: break;
      case SND_PCM_STATE_XRUN:
        snd_pcm_prepare(pcm_);  // ran dry; ready for what comes next
        return framesWritten_;
      case SND_PCM_STATE_SUSPENDED: snd_pcm_recover(pcm_, -ESTRPIPE, 1); return framesWritten_;
      default: return framesWritten_;  // stopped or gone: nothing more will play
    }
    if (!delayKnown || delay <= 0) return framesWritten_;
    return framesWritten_ - std::min<uint64_t>(framesWritten_, static_cast<uint64_t>(delay));
  }

  // Moves the clock's play position on by the time since it last moved, never past what has been
  // written: a device that has nothing to play builds up no time ahead.
  void AdvanceClock() {
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - clockTime_).count();
    clockTime_ = now;
    clockPlayed_ = std::min(clockPlayed_ + seconds * rate_, static_cast<double>(framesWritten_));
  }

  // How long to wait before the first block sent may have played, by the clock; at least a few
  // milliseconds (the device may be behind the clock), at most a tenth of a second.
  std::chrono::milliseconds UntilFrontPlayed() const {
    const double frames = static_cast<double>(sent_.front().endFrame) - clockPlayed_;
    const auto ms = static_cast<int64_t>(frames * 1000.0 / rate_);
    return std::chrono::milliseconds(std::clamp<int64_t>(ms, 5, 100));
  }

  void DropEverything() {
    snd_pcm_drop(pcm_);
    snd_pcm_prepare(pcm_);
    for (const Sent& sent : sent_) ReportDone(sent.header);
    for (TWaveHeader* header : queue_) ReportDone(header);
    sent_.clear();
    queue_.clear();
    offsetFrames_ = 0;
    framesWritten_ = 0;
    clockPlayed_ = 0;
  }

  snd_pcm_t* pcm_;
  const unsigned frameBytes_;
  const double rate_;  // frames a second
  const snd_pcm_uframes_t periodFrames_;
  std::thread thread_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable resetDone_;
  bool stop_ = false;
  uint64_t resetRequests_ = 0;
  uint64_t resetsDone_ = 0;
  std::deque<TWaveHeader*> queue_;  // written by the program, not yet all given to ALSA
  std::deque<Sent> sent_;           // given to ALSA, not yet played
  uint64_t offsetFrames_ = 0;       // frames of queue_.front() already given to ALSA
  uint64_t framesWritten_ = 0;
  double clockPlayed_ = 0;  // the frames that could have played by now, by the clock
  std::chrono::steady_clock::time_point clockTime_ = std::chrono::steady_clock::now();
};

}  // namespace

int AlsaWaveOutOpen(std::unique_ptr<TWaveOutDevice>& device, unsigned deviceId,
                    const TWaveFormat& format, TWaveDoneCallback done) {
  if (deviceId != kWaveMapper && deviceId != 0) return wave_result::kBadDeviceId;
  snd_pcm_format_t alsaFormat;
  if (!AlsaFormatOf(format, alsaFormat)) return wave_result::kBadFormat;
  SilenceAlsa();

  const QByteArray name = qEnvironmentVariableIsEmpty("ZABKO_ALSA_DEVICE")
                              ? QByteArray("default")
                              : qgetenv("ZABKO_ALSA_DEVICE");
  snd_pcm_t* pcm = nullptr;
  int error = snd_pcm_open(&pcm, name.constData(), SND_PCM_STREAM_PLAYBACK, 0);
  if (error < 0) return OpenErrorToResult(error);

  error = snd_pcm_set_params(pcm, alsaFormat, SND_PCM_ACCESS_RW_INTERLEAVED, format.Channels,
                             format.SamplesPerSec, 1, 100000);
  snd_pcm_uframes_t bufferFrames = 0;
  snd_pcm_uframes_t periodFrames = 0;
  if (error == 0) error = snd_pcm_get_params(pcm, &bufferFrames, &periodFrames);
  if (error < 0) {
    snd_pcm_close(pcm);
    return error == -ENOMEM ? wave_result::kNoMemory : wave_result::kBadFormat;
  }
  // Start as soon as a period is there, so short sounds play without waiting for a full buffer.
  snd_pcm_sw_params_t* sw = nullptr;
  snd_pcm_sw_params_alloca(&sw);
  if (snd_pcm_sw_params_current(pcm, sw) == 0) {
    snd_pcm_sw_params_set_start_threshold(pcm, sw, periodFrames);
    snd_pcm_sw_params(pcm, sw);
  }
  if (periodFrames == 0) periodFrames = 1024;
  snd_pcm_nonblock(pcm, 1);
  device = std::make_unique<TAlsaWaveOut>(pcm, format.BlockAlign, format.SamplesPerSec,
                                          periodFrames, std::move(done));
  return wave_result::kNoError;
}

}  // namespace zabko
