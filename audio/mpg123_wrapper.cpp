/*
 * Binds libmpg123 at run time by looking up its functions in the shared library, and wraps one
 * decoder handle per file. The constructor calls EnsureMpg123, which must succeed before a handle
 * exists. SetupFormat, which DecodeToStream calls first, sets the output to 16-bit PCM. Reads then
 * append blocks to a stream until the limit or the end of the stream. ExitMpg123 ends the library;
 * a later EnsureMpg123 initialises it again.
 */
#include "audio/mpg123_wrapper.h"

#include <dlfcn.h>

#include <QString>
#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/exception.h"

namespace zabko {

namespace {

// The few parts of libmpg123's interface the program uses, declared here from its documented
// ABI (the library is loaded at run time, so its header is not needed).
struct mpg123_handle;
// These are result codes compared with the library's returns, plus the encoding and flag values
// passed into its calls.
constexpr int kMpg123Ok = 0;
constexpr int kMpg123NewFormat = -11;
constexpr int kMpg123Done = -12;
constexpr int kMpg123EncSigned16 = 0xD0;
constexpr int kMpg123AddFlags = 2;   // parameter: flags to set
constexpr long kMpg123Quiet = 0x20;  // flag: no messages on stderr

struct Mpg123Api {
  int (*init)();
  void (*exit)();
  mpg123_handle* (*create)(const char* decoder, int* error);
  void (*destroy)(mpg123_handle*);
  int (*param)(mpg123_handle*, int type, long value, double fvalue);
  int (*open)(mpg123_handle*, const char* path);
  int (*getformat)(mpg123_handle*, long* rate, int* channels, int* encoding);
  int (*format_none)(mpg123_handle*);
  int (*format)(mpg123_handle*, long rate, int channels, int encodings);
  size_t (*outblock)(mpg123_handle*);
  int (*read)(mpg123_handle*, void* out, size_t size, size_t* done);
  off_t (*seek)(mpg123_handle*, off_t offset, int whence);
  int (*close)(mpg123_handle*);
};

template <typename F>
bool Bind(void* library, const char* name, F& target) {
  target = reinterpret_cast<F>(dlsym(library, name));
  return target != nullptr;
}

// The library's entry points, or none when it cannot be loaded; loaded once per process.
const Mpg123Api* Api() {
  static Mpg123Api api;
  static bool loaded = false;
  static std::once_flag once;
  // call_once runs the loading a single time, even with concurrent callers. If the library or any
  // one symbol is missing, loaded stays false and every later call returns null without retrying.
  // The && chain stops at the first missing symbol.
  std::call_once(once, [] {
    void* library = dlopen("libmpg123.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return;
    loaded =
        Bind(library, "mpg123_init", api.init) && Bind(library, "mpg123_exit", api.exit) &&
        Bind(library, "mpg123_new", api.create) && Bind(library, "mpg123_delete", api.destroy) &&
        Bind(library, "mpg123_param", api.param) && Bind(library, "mpg123_open", api.open) &&
        Bind(library, "mpg123_getformat", api.getformat) &&
        Bind(library, "mpg123_format_none", api.format_none) &&
        Bind(library, "mpg123_format", api.format) &&
        Bind(library, "mpg123_outblock", api.outblock) && Bind(library, "mpg123_read", api.read) &&
        Bind(library, "mpg123_seek", api.seek) && Bind(library, "mpg123_close", api.close);
  });
  return loaded ? &api : nullptr;
}

bool g_initialised = false;

}  // namespace

struct TMPG123Wrapper::Handle {
  mpg123_handle* h;
};

void CheckMpg123Result(int result, const char* method) {
  // Any nonzero result raises the exception, positive ones included.
  if (result != kMpg123Ok)
    throw Exception(QStringLiteral("mpg123 failed with method ") + QString::fromLatin1(method));
}

void EnsureMpg123() {
  if (g_initialised) return;
  // A missing library and a failing mpg123_init are both rethrown as the single message "Failed to
  // load mpg123". g_initialised is set only after success, so a failed attempt is retried on the
  // next call.
  try {
    const Mpg123Api* api = Api();
    if (api == nullptr) throw Exception("mpg123 not loaded");
    CheckMpg123Result(api->init(), "mpg123_init");
  } catch (...) {
    throw Exception("Failed to load mpg123");
  }
  g_initialised = true;
}

void ExitMpg123() {
  // Api() is not null here, since g_initialised is set only after Api() returned entry points.
  if (g_initialised) Api()->exit();
  g_initialised = false;
}

TMPG123Wrapper::TMPG123Wrapper(const QByteArray& path) {
  EnsureMpg123();
  const Mpg123Api* api = Api();
  int error = kMpg123Ok;
  // A null decoder name asks for the library's default. When creation fails without an error code,
  // -1 is substituted so that CheckMpg123Result still throws.
  mpg123_handle* h = api->create(nullptr, &error);
  if (h == nullptr) CheckMpg123Result(error == kMpg123Ok ? -1 : error, "mpg123_new");
  handle_ = new Handle{h};
  api->param(h, kMpg123AddFlags, kMpg123Quiet, 0.0);
  const int opened = api->open(h, path.constData());
  // A constructor that throws gets no destructor call, so the handle is destroyed here before the
  // error is raised.
  if (opened != kMpg123Ok) {
    api->destroy(h);
    delete handle_;
    handle_ = nullptr;
    CheckMpg123Result(opened, "mpg123_open");
  }
}

TMPG123Wrapper::~TMPG123Wrapper() {
  if (handle_ == nullptr) return;
  const Mpg123Api* api = Api();
  api->close(handle_->h);
  api->destroy(handle_->h);
  delete handle_;
}

void TMPG123Wrapper::SetupFormat(long rate, int channels) {
  const Mpg123Api* api = Api();
  // format_none clears every allowed output format, so format then leaves exactly this rate,
  // channel count and 16-bit encoding. formatForced_ stops the other overload from replacing it.
  CheckMpg123Result(api->format_none(handle_->h), "mpg123_format_none");
  CheckMpg123Result(api->format(handle_->h, rate, channels, kMpg123EncSigned16), "mpg123_format");
  sampleRate_ = rate;
  channels_ = channels;
  formatForced_ = true;
  outBlock_ = api->outblock(handle_->h);
}

void TMPG123Wrapper::SetupFormat() {
  if (formatForced_) return;
  const Mpg123Api* api = Api();
  int encoding = 0;
  // getformat writes the stream's own rate and channels straight into the members that SampleRate
  // and Channels report.
  CheckMpg123Result(api->getformat(handle_->h, &sampleRate_, &channels_, &encoding),
                    "mpg123_getformat");
  CheckMpg123Result(api->format_none(handle_->h), "mpg123_format_none");
  // The wave output plays 16-bit samples, whatever the library would pick by itself.
  CheckMpg123Result(api->format(handle_->h, sampleRate_, channels_, kMpg123EncSigned16),
                    "mpg123_format");
  outBlock_ = api->outblock(handle_->h);
}

qint64 TMPG123Wrapper::DecodeToStream(TStream& stream, qint64 limit) {
  SetupFormat();
  const Mpg123Api* api = Api();
  // The buffer holds one output block, and at least one byte when outblock reports 0.
  std::vector<char> buffer(std::max<size_t>(outBlock_, 1));
  qint64 total = 0;
  int emptyReads = 0;
  while (total < limit) {
    // Each read asks for no more than what is left under the limit. With outBlock_ 4608 and limit
    // 10000, the reads ask for 4608, 4608 and 784 bytes.
    const size_t wanted =
        static_cast<size_t>(std::min<qint64>(static_cast<qint64>(buffer.size()), limit - total));
    size_t done = 0;
    const int result = api->read(handle_->h, buffer.data(), wanted, &done);
    if (done > 0) {
      stream.WriteBuffer(buffer.data(), static_cast<qint64>(done));
      total += static_cast<qint64>(done);
      emptyReads = 0;
    }
    // Bytes delivered along with the end-of-stream result have already been written above before
    // the loop stops.
    if (result == kMpg123Done) {
      endOfStream_ = true;
      break;
    }
    if (result == kMpg123NewFormat) {
      // The format fixed above is announced once; a real change would garble the PCM.
      long rate = 0;
      int channels = 0;
      int encoding = 0;
      api->getformat(handle_->h, &rate, &channels, &encoding);
      // An announcement matching the chosen format skips the error checks below and reads on.
      if (rate == sampleRate_ && channels == channels_ && encoding == kMpg123EncSigned16) continue;
      CheckMpg123Result(result, "mpg123_read");
    }
    // A decode error is reported rather than passing off a truncated sound as whole.
    CheckMpg123Result(result, "mpg123_read");
    // A thousand successful reads in a row that return no bytes raise an error instead of looping
    // forever. Any read that yields data resets the count.
    if (done == 0 && ++emptyReads > 1000) CheckMpg123Result(-1, "mpg123_read");
  }
  return total;
}

void TMPG123Wrapper::Rewind() {
  // seek returns the new offset, so anything other than 0 counts as failure.
  if (Api()->seek(handle_->h, 0, SEEK_SET) != 0) throw Exception("Failed to mpg123_seek");
  endOfStream_ = false;
}

}  // namespace zabko
