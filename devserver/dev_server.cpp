/*
 * Runs several loopback HTTP listeners, each with its own name and port, that share one protocol
 * object and one store. Each listener thread passes POST bodies to HandlePost and file GETs to
 * ServeFile; both log the request, look up a matching fault, and otherwise let the protocol answer
 * under stateMutex_. controlMutex_ guards the fault list, the log, the held count and the release
 * generation. Held requests and dripped replies wait on heldChanged_ until ReleaseHeld bumps the
 * generation or Stop sets stopping_. Start must follow construction, because it binds the ports
 * and only then tells the protocol the group's URLs.
 */
#include "devserver/dev_server.h"

#include <httplib.h>

#include <QDateTime>
#include <algorithm>
#include <chrono>
#include <thread>

#include "core/hasher.h"
#include "platform/exception.h"
#include "platform/stream.h"

namespace zabko::dev {

namespace {

// Every listener binds only this address, so it can be reached only from the same machine.
constexpr const char* kLoopback = "127.0.0.1";
// The 16 MiB body limit is enforced twice: once by httplib's payload limit and once by the
// AccessIn reader callback, which asks to stop once the collected body passes it.
constexpr size_t kMaxBody = 16 * 1024 * 1024;

// The system's own file hash, as the client computes it over a downloaded file.
QByteArray SystemHash(const QByteArray& content) {
  TMemoryStream stream;
  if (!content.isEmpty()) stream.WriteBuffer(content.constData(), content.size());
  // Rewinds after writing, so HashStream sees the content from its first byte; for empty content
  // the stream stays empty.
  stream.SetPosition(0);
  return HashStream(stream);
}

// A reply with Body and Status, dripped as the fault says (not at all unless it drips).
THttpReply Reply(int status, const QByteArray& body, const std::optional<TFault>& fault) {
  THttpReply reply{status, body};
  // Only a Drip fault changes the reply; any other kind, or no fault, leaves dripMs at 0, so
  // SetBody sends the body at once.
  if (fault && fault->kind == TFaultKind::Drip) {
    reply.dripMs = fault->dripMs;
    // The piece length is raised to at least 1 so a drip always progresses: dripBytes 0 becomes 1
    // byte per dripMs.
    reply.dripBytes = qMax(fault->dripBytes, 1);
  }
  return reply;
}

}  // namespace

// One named listener. With no firstPort its port stays 0 until the first bind, then keeps the port
// actually bound, so BringUp after TakeDown listens on the same port. up tells whether http and
// thread are live.
struct TDevServer::TVirtualServer {
  QByteArray name;
  quint16 port = 0;
  std::unique_ptr<httplib::Server> http;
  std::thread thread;
  bool up = false;
};

QByteArray TDevServer::WrapPacket(const QByteArray& hex) {
  return "<html><body><PACKET>" + hex + "</PACKET></body></html>";
}

TDevServer::TDevServer(const TDevServerOptions& options) : options_(options) {
  if (!options_.hasher) options_.hasher = SystemHash;
  if (!options_.clock) options_.clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
  // The protocol gets references to the store, words and files, so these three must be built
  // before it.
  store_ = std::make_unique<TDevStore>(options_.database);
  words_ = std::make_unique<TDevWords>();
  files_ = std::make_unique<TDevFiles>(options_.hasher);
  protocol_ =
      std::make_unique<TDevProtocol>(*store_, *words_, *files_, options_.clock, options_.seed);
  // The order of names fixes the order of servers_: default, cube, then member0 up to
  // memberCount-1.
  std::vector<QByteArray> names{kDefaultServer, kCubeServer};
  for (int i = 0; i < options_.memberCount; ++i) names.push_back(MemberName(i));
  for (size_t i = 0; i < names.size(); ++i) {
    auto vs = std::make_unique<TVirtualServer>();
    vs->name = names[i];
    // With firstPort 9000 and two members, default gets 9000, cube 9001, member0 9002 and member1
    // 9003; with 0 every port is left for Listen to choose.
    if (options_.firstPort != 0) vs->port = static_cast<quint16>(options_.firstPort + i);
    servers_.push_back(std::move(vs));
  }
}

TDevServer::~TDevServer() {
  // Halts every listener, so no handler thread still uses the protocol or store while the members
  // are destroyed.
  Stop();
}

void TDevServer::Start() {
  {
    std::lock_guard lock(controlMutex_);
    // Cleared so that a Start after Stop lets held requests and drips wait again.
    stopping_ = false;
  }
  // Listen throws on a port it cannot bind; servers bound before that stay up.
  for (auto& vs : servers_) Listen(*vs);
  std::vector<TServerInfo> members;
  // The members' URLs contain ports that exist only after Listen, which is why the group is set
  // here rather than in the constructor.
  for (int i = 0; i < options_.memberCount; ++i)
    members.push_back({MemberName(i), BaseUrl(MemberName(i))});
  std::lock_guard lock(stateMutex_);
  protocol_->SetGroup({kCubeServer, BaseUrl(kCubeServer)}, members);
}

void TDevServer::Stop() {
  {
    std::lock_guard lock(controlMutex_);
    stopping_ = true;
  }
  // Waking waiters after setting stopping_ ends every hold and drip, so their handler threads
  // return and the stop and join in Halt can finish.
  heldChanged_.notify_all();
  for (auto& vs : servers_) Halt(*vs);
}

void TDevServer::Listen(TVirtualServer& vs) {
  // A server already up is left alone, so calling Start after BringUp does not bind twice.
  if (vs.up) return;
  auto http = std::make_unique<httplib::Server>();
  http->set_tcp_nodelay(true);
  // The library's default also sets SO_REUSEPORT, which lets a second server bind a port a
  // running one holds and silently share its connections. Only reuse ports left in TIME_WAIT.
  http->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  http->set_payload_max_length(kMaxBody);
  // The name is copied into the handlers so they do not refer to vs.
  const QByteArray name = vs.name;
  // The body is read raw: the client sends it as a form, but it is the packet's hex text, and
  // the form parser would refuse a large one.
  http->Post("/app/AccessIn.ashx", [this, name](const httplib::Request& req, httplib::Response& res,
                                                const httplib::ContentReader& reader) {
    QByteArray body;
    reader([&](const char* data, size_t length) {
      body.append(data, static_cast<qsizetype>(length));
      // Returning false once the body passes kMaxBody asks the library to stop reading.
      return static_cast<size_t>(body.size()) <= kMaxBody;
    });
    QByteArray path = QByteArray::fromStdString(req.path);
    // Only the page parameter is put back into the logged path, as in
    // "/app/AccessIn.ashx?page=APP"; other query parameters are dropped.
    if (req.has_param("page"))
      path += "?page=" + QByteArray::fromStdString(req.get_param_value("page"));
    SetBody(HandlePost(name, body, path), "text/html", res);
  });
  // matches[1] is the list name and matches[2] the file name, which may itself contain slashes
  // because of "(.+)".
  http->Get(R"(/app/files/(pre|data|music)/(.+))",
            [this, name](const httplib::Request& req, httplib::Response& res) {
              SetBody(ServeFile(name, QByteArray::fromStdString(req.matches[1].str()),
                                QByteArray::fromStdString(req.matches[2].str()),
                                QByteArray::fromStdString(req.path)),
                      "application/octet-stream", res);
            });
  http->Post("/aplication_mail.php",
             [this, name](const httplib::Request& req, httplib::Response& res) {
               // The mail form logs address, subject and content in that order; an absent field is
               // logged as an empty string. Faults are never consulted, and the answer is always
               // "OK".
               auto args = std::make_shared<TDataPacket>();
               for (const char* field : {"address", "subject", "content"})
                 args->AddUTFString(QString::fromStdString(req.get_param_value(field)));
               AddLog(TLoggedRequest{name, "mail", false, -1, QByteArray(), args,
                                     QByteArray::fromStdString(req.path)});
               res.set_content("OK", "text/plain");
             });
  if (vs.port == 0) {
    const int port = http->bind_to_any_port(kLoopback);
    if (port <= 0) throw Exception("Cannot listen on 127.0.0.1 for " + QString(vs.name));
    vs.port = static_cast<quint16>(port);
  } else if (!http->bind_to_port(kLoopback, vs.port)) {
    throw Exception(
        QString("Cannot listen on 127.0.0.1:%1 for %2").arg(vs.port).arg(QString(vs.name)));
  }
  // The raw pointer lets the thread reach the server after the unique_ptr has moved into vs.
  httplib::Server* raw = http.get();
  vs.http = std::move(http);
  vs.thread = std::thread([raw] { raw->listen_after_bind(); });
  // A stop before the accept loop runs would be lost, so wait until it does.
  while (!raw->is_running()) std::this_thread::sleep_for(std::chrono::microseconds(50));
  // up is set only once the accept loop runs, so Halt never stops a loop that has not started.
  vs.up = true;
}

void TDevServer::Halt(TVirtualServer& vs) {
  if (!vs.up) return;
  // Held requests of this server must end before its worker threads can be joined.
  ReleaseHeld();
  // The release above is not limited to this server: held requests and drips on every server are
  // let go.
  vs.http->stop();
  if (vs.thread.joinable()) vs.thread.join();
  // Freeing the server closes its socket; a later Listen builds a fresh one on the kept port.
  vs.http.reset();
  vs.up = false;
}

std::vector<QByteArray> TDevServer::ServerNames() const {
  std::vector<QByteArray> names;
  for (const auto& vs : servers_) names.push_back(vs->name);
  return names;
}

// A linear search by name that throws for an unknown name, so Port, BaseUrl, TakeDown, BringUp and
// IsUp all throw through it.
TDevServer::TVirtualServer& TDevServer::Find(const QByteArray& server) const {
  for (const auto& vs : servers_)
    if (vs->name == server) return *vs;
  throw Exception("No such server: " + QString(server));
}

QByteArray TDevServer::BaseUrl(const QByteArray& server) const {
  return "http://127.0.0.1:" + QByteArray::number(Port(server)) + "/app/";
}

quint16 TDevServer::Port(const QByteArray& server) const {
  return Find(server).port;
}

void TDevServer::TakeDown(const QByteArray& server) {
  Halt(Find(server));
}

void TDevServer::BringUp(const QByteArray& server) {
  Listen(Find(server));
}

bool TDevServer::IsUp(const QByteArray& server) const {
  return Find(server).up;
}

void TDevServer::WithState(const std::function<void(TDevProtocol&)>& f) {
  // stateMutex_ is held for the whole of f, so request handling on every server waits. The mutex
  // is not recursive, so f must not call WithState or AddUser.
  std::lock_guard lock(stateMutex_);
  f(*protocol_);
}

QByteArray TDevServer::AddUser(const QByteArray& name, const QByteArray& password) {
  std::lock_guard lock(stateMutex_);
  return store_->AddUser(name, password);
}

void TDevServer::SetFault(const QByteArray& server, const QByteArray& method, const TFault& fault) {
  std::lock_guard lock(controlMutex_);
  // Faults are appended. TakeFault scans in insertion order, so an earlier entry shadows a later
  // one for the same server and method.
  faults_.push_back({server, method, fault});
}

void TDevServer::ClearFaults() {
  std::lock_guard lock(controlMutex_);
  faults_.clear();
}

void TDevServer::ReleaseHeld() {
  {
    std::lock_guard lock(controlMutex_);
    ++releaseGeneration_;
  }
  heldChanged_.notify_all();
}

int TDevServer::HeldCount() const {
  std::lock_guard lock(controlMutex_);
  return held_;
}

std::vector<TLoggedRequest> TDevServer::Log() const {
  std::lock_guard lock(controlMutex_);
  return log_;
}

std::vector<TLoggedRequest> TDevServer::LogOf(const QByteArray& method) const {
  std::vector<TLoggedRequest> entries;
  for (const TLoggedRequest& e : Log())
    if (e.method == method) entries.push_back(e);
  return entries;
}

void TDevServer::ClearLog() {
  std::lock_guard lock(controlMutex_);
  log_.clear();
}

void TDevServer::AddLog(TLoggedRequest entry) {
  std::lock_guard lock(controlMutex_);
  log_.push_back(std::move(entry));
}

std::optional<TFault> TDevServer::TakeFault(const QByteArray& server, const QByteArray& method) {
  std::lock_guard lock(controlMutex_);
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    // An empty server or method in an entry matches any.
    if (!it->server.isEmpty() && it->server != server) continue;
    if (!it->method.isEmpty() && it->method != method) continue;
    // A skipping entry ends the search: with skip 2, the first two matching requests get no fault
    // and the third gets it. Later entries are not tried meanwhile.
    if (it->fault.skip > 0) {
      --it->fault.skip;
      return std::nullopt;
    }
    // The fault is copied before a possible erase. times 0 or below never counts down, so such an
    // entry stays until ClearFaults; times 1 is erased after one hit.
    const TFault fault = it->fault;
    if (it->fault.times > 0 && --it->fault.times == 0) faults_.erase(it);
    return fault;
  }
  return std::nullopt;
}

void TDevServer::Hold() {
  std::unique_lock lock(controlMutex_);
  // The generation is taken on entry, so only a ReleaseHeld after this point ends the wait. A stop
  // or maxHoldMs ends it too; the caller then answers normally.
  const quint64 generation = releaseGeneration_;
  ++held_;
  heldChanged_.wait_for(lock, std::chrono::milliseconds(options_.maxHoldMs),
                        [&] { return stopping_ || releaseGeneration_ != generation; });
  --held_;
}

void TDevServer::SetBody(const THttpReply& reply, const char* contentType, httplib::Response& res) {
  res.status = reply.status;
  // No drip when dripMs is 0 or below, or when there is nothing to send.
  if (reply.dripMs <= 0 || reply.body.isEmpty()) {
    res.set_content(reply.body.toStdString(), contentType);
    return;
  }
  quint64 generation = 0;
  {
    std::lock_guard lock(controlMutex_);
    generation = releaseGeneration_;
  }
  const QByteArray body = reply.body;
  const int dripMs = reply.dripMs;
  const size_t dripBytes = static_cast<size_t>(qMax(reply.dripBytes, 1));
  // The total length goes out at once, and the library calls the provider again with offset
  // advanced by what was written. A 10-byte body with dripBytes 4 and dripMs 100 sends 4, 4, then
  // 2 bytes, each after a 100 ms wait.
  res.set_content_provider(
      static_cast<size_t>(body.size()), contentType,
      [this, body, dripMs, dripBytes, generation](size_t offset, size_t, httplib::DataSink& sink) {
        bool released = false;
        {
          std::unique_lock lock(controlMutex_);
          heldChanged_.wait_for(lock, std::chrono::milliseconds(dripMs),
                                [&] { return stopping_ || releaseGeneration_ != generation; });
          // Returning false on a stop aborts the response instead of sending more.
          if (stopping_) return false;
          released = releaseGeneration_ != generation;
        }
        const size_t rest = static_cast<size_t>(body.size()) - offset;
        const size_t length = released ? rest : std::min(rest, dripBytes);
        return sink.write(body.constData() + offset, length);
      });
}

THttpReply TDevServer::HandlePost(const QByteArray& server, const QByteArray& body,
                                  const QByteArray& path) {
  TDataPacket request;
  TRequestSummary summary;
  bool parsed = false;
  try {
    // Surrounding whitespace is trimmed before decoding. A parse failure is swallowed, leaving
    // parsed false and summary at its defaults.
    request.LoadFromHexString(body.trimmed());
    parsed = TDevProtocol::Summarise(request, summary);
  } catch (const Exception&) {
  }
  // Logging comes before any fault, so every request appears in the log, including ones then held,
  // failed or rejected.
  AddLog(TLoggedRequest{
      server, summary.method, summary.session, summary.sessionId, summary.userName,
      summary.arguments ? summary.arguments : std::make_shared<TDataPacket>(), path});

  const std::optional<TFault> fault = TakeFault(server, summary.method);
  TDataPacket reply;
  // afterHandling applies the request to the state and throws its reply away, so the fault's
  // answer below replaces a reply that did take effect.
  if (fault && fault->afterHandling && parsed) {
    std::lock_guard lock(stateMutex_);
    protocol_->Handle({server, BaseUrl(server)}, request, reply, false);
    reply.Clear();
  }
  if (fault) {
    switch (fault->kind) {
      // After a hold ends, the request goes on to normal handling below.
      case TFaultKind::NoAnswer: Hold(); break;
      case TFaultKind::Http404: return {404, "Not Found"};
      case TFaultKind::Http500: return {500, "Internal Server Error"};
      case TFaultKind::NoMarkers: return {200, "<html><body>Service unavailable</body></html>"};
      case TFaultKind::BadHex: return {200, WrapPacket("EE1199XYZ")};
      case TFaultKind::NotLogged:
        reply.AddString(kNotLogged);
        return {200, WrapPacket(reply.SaveToHexString())};
      case TFaultKind::ErrorStatus:
        reply.AddString("Failed");
        if (fault->withErrorNumber) reply.AddInteger(fault->errorNumber);
        return {200, WrapPacket(reply.SaveToHexString())};
      case TFaultKind::MissingFields:
        reply.AddString(kSuccess);
        reply.AddNewPacket();
        return {200, WrapPacket(reply.SaveToHexString())};
      // WrongHash and Drip both fall through: WrongHash becomes Handle's last argument, and Drip
      // is applied by Reply.
      case TFaultKind::WrongHash: break;
      case TFaultKind::Drip: break;
    }
  }
  if (!parsed) {
    // An unparsable body still gets HTTP 200, with a "Bad request" status and the number 1 in the
    // packet.
    reply.AddString("Bad request");
    reply.AddInteger(1);
    return {200, WrapPacket(reply.SaveToHexString())};
  }
  {
    std::lock_guard lock(stateMutex_);
    protocol_->Handle({server, BaseUrl(server)}, request, reply,
                      fault && fault->kind == TFaultKind::WrongHash);
  }
  return Reply(200, WrapPacket(reply.SaveToHexString()), fault);
}

THttpReply TDevServer::ServeFile(const QByteArray& server, const QByteArray& list,
                                 const QByteArray& name, const QByteArray& path) {
  const QByteArray& fileName = name;  // the HTTP layer has decoded the path already
  auto args = std::make_shared<TDataPacket>();
  // Logged as method "GET" with the file name as its only argument; TakeFault then matches faults
  // set for "GET".
  args->AddString(fileName);
  AddLog(TLoggedRequest{server, "GET", false, -1, QByteArray(), args, path});
  const std::optional<TFault> fault = TakeFault(server, "GET");
  if (fault) {
    // A held file request is served normally once released. Kinds other than these and Drip have
    // no effect on files.
    if (fault->kind == TFaultKind::NoAnswer) Hold();
    if (fault->kind == TFaultKind::Http404) return {404, "Not Found"};
    if (fault->kind == TFaultKind::Http500) return {500, "Internal Server Error"};
  }
  // "pre" maps to PreDownload and "data" to Download; anything else is GameMusic, which the
  // route's pattern restricts to "music".
  const TFileList kind = list == "pre"    ? TFileList::PreDownload
                         : list == "data" ? TFileList::Download
                                          : TFileList::GameMusic;
  std::lock_guard lock(stateMutex_);
  const TDevFile* file = files_->Find(kind, fileName);
  // A name not in the chosen list gets 404 even without a fault.
  if (!file) return {404, "Not Found"};
  return Reply(200, files_->Content(*file), fault);
}

}  // namespace zabko::dev
