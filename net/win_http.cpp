/*
 * Runs one HTTP request at a time through libcurl on the component's worker thread and reports its
 * end on the GUI thread. Start copies the component's settings into a shared Request, so changing
 * a property later does not affect a transfer already running. Perform configures and runs curl:
 * WriteBody stores the body in a memory stream or a temporary file, and CheckStop enforces abort
 * and idle time-outs. RequestFinished then chooses the outcome event. current_ identifies the live
 * request, and progress or finish calls for any other request are dropped. The helpers at the top
 * split URLs, name temporary files and compute progress figures.
 */
#include "net/win_http.h"

#include <curl/curl.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "platform/exception.h"
#include "platform/stream.h"

namespace zabko {

// ---------------------------------------------------------------------------------------------
// URLs and progress figures

QString TransferTempFileName(const QString& outputFileName) {
  // The random 64-bit value, zero-padded to 16 hex digits, gives two transfers into the same
  // output file different temporary files. TransferTempTarget reverses this naming.
  return QStringLiteral("%1.%2.part")
      .arg(outputFileName)
      .arg(QRandomGenerator::global()->generate64(), 16, 16, QChar('0'));
}

QString TransferTempTarget(const QString& fileName) {
  // Matches only names built as above. For example, "data.bin.0123456789abcdef.part" gives
  // "data.bin". Upper-case hex or any other digit count gives an empty result.
  static const QRegularExpression kTemp(QStringLiteral("^(.+)\\.[0-9a-f]{16}\\.part$"));
  const QRegularExpressionMatch match = kTemp.match(fileName);
  return match.hasMatch() ? match.captured(1) : QString();
}

QByteArray EncodeUrlPath(const QByteArray& path) {
  static const char kHex[] = "0123456789ABCDEF";
  QByteArray out;
  out.reserve(path.size());
  for (char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    // Every other byte passes through unchanged, including '/', '?', '&' and '='. The '%' itself
    // is encoded, so "a b" becomes "a%20b" and "%20" becomes "%2520".
    const bool encode = c < 32 || c >= 128 || c == ' ' || c == '#' || c == '%' || c == '*' ||
                        c == '+' || c == '<' || c == '>';
    if (!encode) {
      out += ch;
      continue;
    }
    out += '%';
    // The high nibble comes first, then the low one: byte 0xE9 gives "%E9".
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

TCrackedUrl CrackUrl(const QByteArray& url) {
  TCrackedUrl cracked;
  QByteArray rest = url;
  // Without "://" the whole text is read as authority and path, with scheme http. For example,
  // "srv:8080/x?y" gives HostPort "srv:8080", Path "/x" and Query "?y".
  const qsizetype schemeEnd = rest.indexOf("://");
  if (schemeEnd < 0) {
    cracked.Scheme = "http";
  } else {
    cracked.Scheme = rest.left(schemeEnd).toLower();
    rest = rest.mid(schemeEnd + 3);
  }
  qsizetype authorityEnd = rest.size();
  // The authority ends at the earliest '/', '?' or '#'. When none of them occurs, the whole rest
  // is authority.
  for (char stop : {'/', '?', '#'}) {
    const qsizetype at = rest.indexOf(stop);
    if (at >= 0) authorityEnd = std::min(authorityEnd, at);
  }
  QByteArray authority = rest.left(authorityEnd);
  rest = rest.mid(authorityEnd);
  // lastIndexOf is used, so the host is whatever follows the last '@'. The password is everything
  // after the first ':' of the user info.
  const qsizetype at = authority.lastIndexOf('@');
  if (at >= 0) {
    const QByteArray userInfo = authority.left(at);
    authority = authority.mid(at + 1);
    const qsizetype colon = userInfo.indexOf(':');
    cracked.UserName = colon < 0 ? userInfo : userInfo.left(colon);
    if (colon >= 0) cracked.Password = userInfo.mid(colon + 1);
  }
  cracked.HostPort = authority;
  const qsizetype query = rest.indexOf('?');
  // Only the part before '?' is encoded. A '#' there stays in the path as "%23", so "/x#f" becomes
  // "/x%23f", while a '#' after '?' stays in Query unchanged.
  cracked.Path = EncodeUrlPath(query < 0 ? rest : rest.left(query));
  if (cracked.Path.isEmpty() || cracked.Path[0] != '/') cracked.Path.prepend('/');
  if (query >= 0) cracked.Query = rest.mid(query);
  return cracked;
}

TTransferProgress ComputeTransferProgress(qint64 contentLength, qint64 offset, qint64 bytesRead,
                                          qint64 elapsedMs) {
  TTransferProgress p;
  // An unknown length (-1) counts as 0. DataSize is then just the offset, and with no offset
  // either, no percentage is computed.
  const qint64 length = std::max<qint64>(contentLength, 0);
  p.DataSize = length + offset;
  p.BytesRead = bytesRead + offset;
  if (p.DataSize > 0)
    p.PercentsDone = static_cast<quint8>(
        std::clamp<double>(std::round(p.BytesRead * 100.0 / p.DataSize), 0, 100));
  p.ElapsedTime = static_cast<int>(elapsedMs / 1000);
  if (bytesRead > 0) {
    // The total time is extrapolated from the rate so far. For example, 25 of 100 bytes in 4 s
    // gives round(100/25*4) = 16 s in all, so 12 s left. An unknown length gives a total of 0,
    // which the max turns into 0 s left.
    const double total = std::round(static_cast<double>(length) / bytesRead * p.ElapsedTime);
    p.EstimatedTimeLeft = std::max(0, static_cast<int>(total) - p.ElapsedTime);
  }
  const double kilobytes = bytesRead / 1024.0;
  // Before the first whole second, the rate is simply the kilobytes read so far, which avoids
  // dividing by zero.
  p.TransferRate = static_cast<float>(p.ElapsedTime < 1 ? kilobytes : kilobytes / p.ElapsedTime);
  return p;
}

// ---------------------------------------------------------------------------------------------
// One request

struct TCustomWinHTTP::Request {
  // Settings, copied when the request starts.
  TCrackedUrl url;
  QByteArray userName, password;
  QByteArray method;
  QByteArray postData;
  QList<QByteArray> headers;
  QByteArray agent, referer;
  TWinHTTPProxy proxy;
  TWinHTTPTimeouts timeouts;
  TInternetOptions internetOptions = 0;
  int bufferSize = 4096;
  QString outputFileName;

  // Results: written by the worker, read on the GUI thread once the worker has finished (or from
  // the progress event, while the worker waits).
  int status = -1;
  // Set by the first positive response code, so TakeReplyHeaders fills status, type and length
  // only once. When no reply ever arrives, status stays -1, and RequestFinished reports that as an
  // unreachable host.
  bool statusKnown = false;
  QByteArray contentType;
  qint64 contentLength = -1;
  qint64 bytesRead = 0;
  CURLcode result = CURLE_OK;
  bool aborted = false;   // stopped by Abort or abandoned: no outcome
  bool timedOut = false;  // nothing moved for the time-out: an outcome by the status
  bool fileError = false;
  bool progressPending = false;  // the last block's progress is still to be reported
  std::unique_ptr<TStream> body;
  QString tempPath;  // the temporary output file while it exists
  QElapsedTimer clock;
  TTransferProgress progress;

  // Removes a temporary file not yet renamed into place when the last holder of the shared request
  // releases it.
  ~Request() { DiscardTemp(); }

  void DiscardTemp() {
    body.reset();
    if (!tempPath.isEmpty()) QFile::remove(tempPath);
    tempPath.clear();
  }

  // Only a 200 or 206 reply with an output file goes to disk. Every other reply body stays in
  // memory and is passed to the error events.
  bool WritesFile() const { return (status == 200 || status == 206) && !outputFileName.isEmpty(); }
};

namespace {

using Request = TCustomWinHTTP::Request;

// Per-run state given to the libcurl callbacks as their user pointer. It lives on Perform's stack,
// which covers every callback, since they run inside curl_easy_perform.
struct Transfer {
  Request* request;
  TEventWinThread* thread;
  CURL* curl;
  std::function<void()> progress;  // reports the figures on the GUI thread
  int receiveTimeoutMs = 0, sendTimeoutMs = 0;
  curl_off_t downloaded = 0, uploaded = 0;
  qint64 lastActivity = 0;  // on the request's clock
};

void InitCurlOnce() {
  static std::once_flag once;
  // call_once initialises libcurl once per process, even when several workers start at the same
  // moment.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The status, type and length of the reply, once its headers are in.
void TakeReplyHeaders(Transfer& t) {
  Request& r = *t.request;
  // Called on every body block and once more after the transfer. A code of 0, meaning no response
  // yet or a failed connect, leaves status at -1 so a later call can still fill it.
  if (r.statusKnown) return;
  long code = 0;
  curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &code);
  if (code <= 0) return;
  r.statusKnown = true;
  r.status = static_cast<int>(code);
  const char* type = nullptr;
  if (curl_easy_getinfo(t.curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
    r.contentType = type;
  curl_off_t length = -1;
  // libcurl gives -1 when the server sent no length. That keeps the meaning of "unknown" used by
  // ComputeTransferProgress and by the completeness check in RequestFinished.
  if (curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
    r.contentLength = length;
}

// Opens the body's target: a new temporary file beside the output file for a 200 or 206 reply
// with an output file, else a memory stream that grows as data arrives.
void OpenBody(Request& r) {
  // Does nothing when a body is already open or an earlier file open has failed. Perform calls it
  // again after the transfer, so even an empty reply gets a stream.
  if (r.body || r.fileError) return;
  if (!r.WritesFile()) {
    r.body = std::make_unique<TMemoryStream>();
    return;
  }
  r.tempPath = TransferTempFileName(r.outputFileName);
  try {
    r.body = std::make_unique<TFileStream>(r.tempPath, FileMode::Create);
  } catch (const Exception&) {
    // fileError stops every later write. For a 200/206 reply, RequestFinished then fires
    // OnOutputFileError.
    r.tempPath.clear();
    r.fileError = true;
  }
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  Transfer& t = *static_cast<Transfer*>(user);
  Request& r = *t.request;
  const size_t length = size * count;
  // Returning fewer bytes than were given makes libcurl abort the transfer with a write error. The
  // aborted flag tells RequestFinished to fire no outcome event.
  if (t.thread->CheckTerminated()) {
    r.aborted = true;
    return 0;
  }
  TakeReplyHeaders(t);
  OpenBody(r);
  if (r.fileError) return 0;
  // A short write to a memory stream does not set fileError. That transfer therefore ends as a
  // lost connection (OnConnLost), not as a file error.
  if (r.body->Write(data, static_cast<qint64>(length)) != static_cast<qint64>(length)) {
    if (r.WritesFile()) r.fileError = true;
    return 0;
  }
  r.bytesRead += static_cast<qint64>(length);
  r.progress = ComputeTransferProgress(r.contentLength, 0, r.bytesRead, r.clock.elapsed());
  // The block that completes a body of known length is reported in the same hand-off to the GUI
  // thread as the end of the request (still before the outcome): one round trip less per reply.
  if (r.contentLength >= 0 && r.bytesRead == r.contentLength)
    r.progressPending = true;
  else
    t.progress();
  return length;
}

// Polled by libcurl during the transfer, at least about once a second: stops an aborted request,
// and ends one during which no byte moved for the send or receive time-out once connected.
int CheckStop(void* user, curl_off_t, curl_off_t downloaded, curl_off_t uploadTotal,
              curl_off_t uploaded) {
  Transfer& t = *static_cast<Transfer*>(user);
  Request& r = *t.request;
  if (t.thread->CheckTerminated()) {
    r.aborted = true;
    return 1;
  }
  const qint64 now = r.clock.elapsed();
  curl_off_t connected = 0;
  curl_easy_getinfo(t.curl, CURLINFO_CONNECT_TIME_T, &connected);
  // While connect time is still 0, the idle clock keeps resetting, leaving that phase to
  // CURLOPT_CONNECTTIMEOUT_MS. Any change in the byte counts also resets it.
  if (connected == 0 || downloaded != t.downloaded || uploaded != t.uploaded) {
    t.downloaded = downloaded;
    t.uploaded = uploaded;
    t.lastActivity = now;
    return 0;
  }
  // The send limit applies only while the request body is still going out. With a 30000 ms limit
  // and the last byte at 10 s, the first poll after 40 s ends the transfer.
  const bool sending = uploadTotal > 0 && uploaded < uploadTotal;
  const int limit = sending ? t.sendTimeoutMs : t.receiveTimeoutMs;
  if (now - t.lastActivity <= limit) return 0;
  // A non-zero return makes libcurl stop with a callback-abort result. The outcome then follows
  // from the status and curl result.
  r.timedOut = true;
  return 1;
}

// Runs the request on the worker thread.
void Perform(Request& r, TEventWinThread& thread, std::function<void()> progress) {
  // The clock starts first, so progress ElapsedTime and CheckStop's idle times share one origin.
  r.clock.start();
  if (thread.CheckTerminated()) {
    r.aborted = true;
    return;
  }
  if (r.url.Scheme != "http" && r.url.Scheme != "https") return;  // no status: host unreachable
  InitCurlOnce();
  CURL* curl = curl_easy_init();
  // A failed handle also returns with status -1, which is reported as an unreachable host.
  if (!curl) return;
  Transfer t{&r, &thread, curl, std::move(progress)};

  const QByteArray url = r.url.Url();
  curl_easy_setopt(curl, CURLOPT_URL, url.constData());
  // These two lines limit the first request and every redirect to http and https.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, (r.internetOptions & ioNoAutoRedirect) ? 0L : 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  // NOSIGNAL stops libcurl from using signals for its time-outs, because this code runs on a
  // worker thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, r.agent.constData());
  if (!r.referer.isEmpty()) curl_easy_setopt(curl, CURLOPT_REFERER, r.referer.constData());
  if (!r.userName.isEmpty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, r.userName.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, r.password.constData());
  }

  switch (r.proxy.AccessType) {
    case TProxyAccessType::Preconfig: break;
    // An empty proxy string makes libcurl ignore the proxy environment variables and connect
    // directly.
    case TProxyAccessType::Direct: curl_easy_setopt(curl, CURLOPT_PROXY, ""); break;
    case TProxyAccessType::Proxy: {
      const QByteArray server = r.proxy.ProxyServer + ":" + QByteArray::number(r.proxy.ProxyPort);
      QByteArray bypass = r.proxy.ProxyBypass;
      bypass.replace(';', ',');
      curl_easy_setopt(curl, CURLOPT_PROXY, server.constData());
      curl_easy_setopt(curl, CURLOPT_NOPROXY, bypass.constData());
      // Proxy credentials are set only when both a user name and a password are given.
      if (!r.proxy.ProxyUsername.isEmpty() && !r.proxy.ProxyPassword.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, r.proxy.ProxyUsername.constData());
        curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, r.proxy.ProxyPassword.constData());
      }
      break;
    }
  }

  curl_slist* headers = nullptr;
  // libcurl reads the header list during the transfer, so it is freed only after
  // curl_easy_cleanup.
  for (const QByteArray& line : r.headers) headers = curl_slist_append(headers, line.constData());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // POSTFIELDS reads the data in place. r.postData stays alive in the shared Request for the whole
  // transfer, and the explicit size lets the body hold any bytes.
  if (!r.postData.isEmpty()) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.postData.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.postData.size()));
  }
  // A custom method changes only the verb. When POSTData is set, its body is still sent.
  if (!r.method.isEmpty()) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, r.method.constData());

  // A server that never answers, or stops sending, must not hang the program (see CheckStop).
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(r.timeouts.ConnectTimeout > 0 ? r.timeouts.ConnectTimeout
                                                                   : kDefaultConnectTimeoutMs));
  // These limits are not libcurl options. CheckStop compares them with the idle time it measures
  // itself.
  t.receiveTimeoutMs =
      r.timeouts.ReceiveTimeout > 0 ? r.timeouts.ReceiveTimeout : kDefaultReceiveTimeoutMs;
  t.sendTimeoutMs = r.timeouts.SendTimeout > 0 ? r.timeouts.SendTimeout : kDefaultSendTimeoutMs;
  if (r.timeouts.TotalTimeout > 0)
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeouts.TotalTimeout));
  if (r.timeouts.LowSpeedLimit > 0 && r.timeouts.LowSpeedTime > 0) {
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(r.timeouts.LowSpeedLimit));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(r.timeouts.LowSpeedTime));
  }

  // Only a buffer size between 1 KiB and 512 KiB is passed on. The 4096 default is kept, 100
  // becomes 1024, and 1 MiB becomes 512 KiB.
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE,
                   static_cast<long>(std::clamp(r.bufferSize, 1024, 512 * 1024)));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CheckStop);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  // Without progress enabled, the XFERINFO callback never runs, and with it the abort and idle
  // checks.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

  // Blocks the worker until the transfer ends. WriteBody and CheckStop run inside this call, on
  // this thread.
  r.result = curl_easy_perform(curl);
  // Read once more here so that a reply with no body still records its status, type and length.
  TakeReplyHeaders(t);
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  // A stop request that arrives after the last callback poll still counts as an abort.
  if (thread.Terminated()) r.aborted = true;
  if (r.aborted)
    r.DiscardTemp();  // nobody will place it: the request was abandoned or stopped
  else
    OpenBody(r);  // an empty body still makes an (empty) file or stream
}

// True only when the temporary file now carries the output name. On false, the temporary file
// keeps its name and DiscardTemp removes it.
bool RenameOver(const QString& from, const QString& to) {
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The component

TCustomWinHTTP::TCustomWinHTTP() : thread_(std::make_unique<TCustomWinThread>()) {
  // Passes the thread's wait time-out to the component's event, with the component as sender. The
  // handler is copied first, so the handler may replace OnWaitTimeoutExpired.
  thread_->OnWaitTimeoutExpired = [this](TCustomWinThread&, bool& terminateThread) {
    if (auto handler = OnWaitTimeoutExpired) handler(*this, terminateThread);
  };
  thread_->SetOnException(
      [](TEventWinThread&, std::exception_ptr error) { TGuiDispatcher::HandleException(error); });
}

TCustomWinHTTP::~TCustomWinHTTP() {
  // The guard is revoked first, so a Start or RequestFinished still on the stack sees Alive()
  // false and returns without touching members.
  guard_.Revoke();
  thread_.reset();  // abandons the worker: no event reaches us from now on
  current_.reset();
}

bool TCustomWinHTTP::Read(bool wait) {
  return Start(Range.StartRange, Range.EndRange, wait);
}

bool TCustomWinHTTP::ReadRange(qint64 from, qint64 to, bool wait) {
  return Start(from, to, wait);
}

bool TCustomWinHTTP::Resume() {
  // A range of 0..0 adds no Range header, so the whole resource is fetched again.
  return Start(0, 0, false);
}

bool TCustomWinHTTP::Start(qint64 from, qint64 to, bool wait) {
  Q_ASSERT(TGuiDispatcher::IsGuiThread());
  // Only one request runs at a time. busy_ is cleared only in EndRequest.
  if (busy_) return false;
  auto r = std::make_shared<Request>();
  r->url = CrackUrl(URL);
  // Credentials in the URL override Username and Password. Both values come from the same source,
  // so a URL user without a password sends an empty password.
  r->userName = r->url.UserName.isEmpty() ? Username : r->url.UserName;
  r->password = r->url.UserName.isEmpty() ? Password : r->url.Password;
  r->method = RequestMethod;
  r->postData = POSTData;
  r->agent = Agent;
  r->referer = Referer;
  r->proxy = Proxy;
  r->timeouts = Timeouts;
  r->internetOptions = InternetOptions;
  r->bufferSize = TransferBufferSize;
  r->outputFileName = OutputFileName;
  // No "Expect: 100-continue" round trip before a POST body.
  r->headers = {"Accept: " + AcceptTypes, "Expect:"};
  if (CacheOptions & (coAlwaysReload | coPragmaNoCache))
    r->headers << "Pragma: no-cache"
               << "Cache-Control: no-cache";
  for (const QByteArray& line : AddHeaders)
    if (!line.trimmed().isEmpty()) r->headers << line.trimmed();
  // from 100 with to 0 gives "Range: bytes=100-". from 0 with to 499 gives "Range: bytes=0-499".
  if (from > 0 || to > 0)
    r->headers << "Range: bytes=" + QByteArray::number(from) + "-" +
                      (to > 0 ? QByteArray::number(to) : QByteArray());
  if (!POSTData.isEmpty()) r->headers << "Content-Type: application/x-www-form-urlencoded";

  busy_ = true;
  current_ = r;
  TCustomWinThread& thread = *thread_;
  // Execute waits for the end when either this call's wait flag or the component's WaitThread asks
  // for it.
  thread.WaitThread = wait || WaitThread;
  thread.WaitTimeout = WaitTimeout;
  thread.SetPriority(ThreadPriority);
  // The handlers hold r by shared_ptr, so the Request outlives the component when its worker is
  // abandoned.
  thread.SetOnExecute([this, r](TEventWinThread& worker) {
    Request* request = r.get();
    // `this` is only used on the GUI thread, where the worker's calls are dropped once the
    // component is gone.
    Perform(*r, worker, [this, request, &worker] {
      worker.Synchronize([this, request] { FireProgress(*request); });
    });
  });
  thread.SetOnFinish([this, r](TEventWinThread&) { RequestFinished(r); });

  // Execute may run event handlers that destroy the component. The token shows whether members may
  // still be touched afterwards.
  const TLifeGuard::Token alive = guard_.GetToken();
  const bool started = thread.Execute();
  if (!alive.Alive()) return false;
  if (!started && current_ == r) EndRequest();  // a wait time-out ended it
  return started;
}

void TCustomWinHTTP::Abort(bool deleteFile, bool kill) {
  if (!busy_) return;
  // With kill, the request ends now, and the worker's later finish is dropped because current_ no
  // longer matches. Without kill, busy_ stays set until RequestFinished handles the worker's end.
  if (kill) {
    thread_->ResetThread(true);
    EndRequest();
  } else {
    thread_->ResetThread(false);
  }
}

void TCustomWinHTTP::EndRequest() {
  busy_ = false;
  current_.reset();
}

void TCustomWinHTTP::FireProgress(Request& request) {
  // Progress is dropped for a request that is no longer current_, and for one with no stream yet.
  if (current_.get() != &request || !request.body) return;
  auto handler = OnProgress;
  if (!handler) return;
  try {
    // Exceptions from the handler go to the dispatcher instead of propagating into Synchronize.
    handler(*this, request.contentType, request.progress, *request.body);
  } catch (...) {
    TGuiDispatcher::HandleException(std::current_exception());
  }
}

void TCustomWinHTTP::RequestFinished(const std::shared_ptr<Request>& request) {
  if (current_ != request) return;  // ended already (abort, time-out)
  Request& r = *request;
  const TLifeGuard::Token alive = guard_.GetToken();
  // First delivers the progress that WriteBody held back for the last block of a body of known
  // length, before any outcome event.
  if (r.progressPending && !r.aborted) {
    FireProgress(r);
    if (!alive.Alive() || current_ != request) return;  // destroyed or aborted by the handler
  }
  // The component stops being busy before any outcome handler runs, so a handler can start the
  // next request.
  EndRequest();
  if (r.aborted) {
    r.DiscardTemp();
    return;
  }
  const bool statusOk = r.status == 200 || r.status == 206;
  const qint64 fileSize = r.bytesRead;
  auto failed = [&] {
    // Skipped when a handler destroyed the component. The Request's destructor still removes its
    // temporary file.
    if (!alive.Alive()) return;
    r.DiscardTemp();
    if (auto handler = OnAnyError) handler(*this);
  };

  // A file error on a 200/206 reply fires OnOutputFileError and then OnAnyError.
  if (statusOk && r.fileError) {
    if (auto handler = OnOutputFileError) handler(*this);
    failed();
    return;
  }
  // The body is still null when Perform returned before reaching OpenBody. This line makes every
  // outcome event receive a stream.
  if (!r.body) r.body = std::make_unique<TMemoryStream>();
  // A request counts as complete only with status 200 or 206, libcurl success and, when a length
  // was announced, every byte. 500 of 1000 bytes with CURLE_OK is a lost connection.
  const bool completed =
      statusOk && r.result == CURLE_OK && (r.contentLength < 0 || r.bytesRead == r.contentLength);
  if (completed) {
    if (!r.tempPath.isEmpty()) {
      r.body.reset();
      // The file stream is closed before the rename. Once the file is in place, it is reopened for
      // reading, so OnDone gets the final file.
      bool placed = RenameOver(r.tempPath, r.outputFileName);
      if (placed) {
        r.tempPath.clear();
        try {
          r.body = std::make_unique<TFileStream>(r.outputFileName, FileMode::OpenRead);
        } catch (const Exception&) {
          placed = false;
        }
      }
      if (!placed) {
        if (auto handler = OnOutputFileError) handler(*this);
        failed();
        return;
      }
    }
    r.body->SetPosition(0);
    if (auto handler = OnDone) handler(*this, r.contentType, fileSize, *r.body);
    r.body.reset();  // the request object may live on with its finished worker
    return;
  }

  r.body->SetPosition(0);
  // An incomplete 200/206 is a lost connection, and no status at all is an unreachable host. Any
  // other status, for example 204 or a 302 that was not followed, is an HTTP error.
  if (statusOk) {
    if (auto handler = OnConnLost) handler(*this, r.contentType, fileSize, r.bytesRead, *r.body);
  } else if (r.status == -1) {
    if (auto handler = OnHostUnreachable) handler(*this);
  } else {
    if (auto handler = OnHTTPError) handler(*this, r.status, *r.body);
  }
  failed();
}

}  // namespace zabko
