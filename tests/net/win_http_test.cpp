/*
 * Drives TWinHTTP against a local TestServer and checks, through a Recorder attached to its
 * callbacks, which events each request raises. It also checks the body, sizes and progress figures
 * those events carry, and what is left in the output file. Most tests call Read(true), which waits
 * on the GUI thread and returns only after the events have been delivered. Read(false) returns at
 * once, and those tests pump events until something arrives. Further cases cover busy refusal,
 * abort, wait time-outs, transfer time limits, callbacks that start requests or free the
 * component, headers, proxies, and the free functions CrackUrl and ComputeTransferProgress.
 */
#include "net/win_http.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/stream.h"
#include "tests/common/test_util.h"
#include "tests/net/test_server.h"

namespace zabko {
namespace {

using test::ServedBody;
using test::TestServer;

// Allocates exactly the bytes between the stream's current position and its end, then reads them,
// so a stream that was already partly read yields only its rest.
QByteArray ReadAll(TStream& stream) {
  QByteArray bytes(static_cast<qsizetype>(stream.Size() - stream.Position()), Qt::Uninitialized);
  stream.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

// A missing or unreadable file yields the marker text, which equals neither a received body nor
// the seeded "previous" contents, so such a case fails its comparison.
QByteArray FileContents(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Records every event of a component, in order.
struct Recorder {
  std::vector<std::string> events;
  QByteArray body, contentType;
  // Minus one means the matching event never set the figure.
  qint64 fileSize = -1, bytesRead = -1;
  // Stays 0 unless OnHTTPError fired, which is what the outcome cases compare against.
  int errorCode = 0;
  std::vector<TTransferProgress> progress;

  // Assigns every outcome callback plus OnProgress; a test that assigns one of these afterwards
  // replaces the recording for that event only.
  void Attach(TCustomWinHTTP& h) {
    h.OnDone = [this](TCustomWinHTTP&, const QByteArray& type, qint64 size, TStream& s) {
      events.push_back("Done");
      contentType = type;
      fileSize = size;
      body = ReadAll(s);
    };
    h.OnProgress = [this](TCustomWinHTTP&, const QByteArray&, const TTransferProgress& p,
                          TStream&) { progress.push_back(p); };
    h.OnConnLost = [this](TCustomWinHTTP&, const QByteArray&, qint64 size, qint64 read, TStream&) {
      events.push_back("ConnLost");
      fileSize = size;
      bytesRead = read;
    };
    h.OnHostUnreachable = [this](TCustomWinHTTP&) { events.push_back("HostUnreachable"); };
    // Done and HTTPError both store their stream into body, so whichever fired last wins.
    h.OnHTTPError = [this](TCustomWinHTTP&, int code, TStream& s) {
      events.push_back("HTTPError");
      errorCode = code;
      body = ReadAll(s);
    };
    h.OnOutputFileError = [this](TCustomWinHTTP&) { events.push_back("OutputFileError"); };
    h.OnAnyError = [this](TCustomWinHTTP&) { events.push_back("AnyError"); };
  }
};

using Events = std::vector<std::string>;

class WinHttpTest : public ::testing::Test {
 protected:
  TestServer server;
  QTemporaryDir dir;
  QString Target() const { return dir.filePath("target.dat"); }
  // Lists only files, so the tests see any temporary or partial file that the component leaves
  // beside the target.
  QStringList FilesInDir() const { return QDir(dir.path()).entryList(QDir::Files); }
};

struct OutcomeCase {
  const char* name;
  std::string path;  // on the test server when it starts with "/", else a whole URL
  bool toFile;
  // The exact sequence of recorded event names; in every failing case here, AnyError comes after
  // the specific event.
  Events events;
  int errorCode;
};

TEST_F(WinHttpTest, EachRequestEndsInExactlyOneOutcome) {
  const OutcomeCase cases[] = {
      {"done", "/size/100000", false, {"Done"}, 0},
      {"done into a file", "/size/100000", true, {"Done"}, 0},
      {"empty body into a file", "/size/0", true, {"Done"}, 0},
      {"404", "/status/404", false, {"HTTPError", "AnyError"}, 404},
      {"500 with an output file", "/status/500", true, {"HTTPError", "AnyError"}, 500},
      {"body cut short", "/cut/5000/1200", false, {"ConnLost", "AnyError"}, 0},
      {"body cut short into a file", "/cut/5000/1200", true, {"ConnLost", "AnyError"}, 0},
      // The claimed length is never allocated up front.
      {"huge length claimed", "/cut/4000000000/100", false, {"ConnLost", "AnyError"}, 0},
      {"no listener",
       TestServer::DeadUrl().toStdString(),
       false,
       {"HostUnreachable", "AnyError"},
       0},
      {"not http", "ftp://127.0.0.1/size/10", false, {"HostUnreachable", "AnyError"}, 0},
      {"redirect followed",
       "/redirect?to=" + server.Url("/size/10").toStdString(),
       false,
       {"Done"},
       0},
      {"redirect off http refused",
       "/redirect?to=file:///etc/passwd",
       false,
       {"HTTPError", "AnyError"},
       302},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a file holding "previous", so a case that must not touch the output
    // file can be told apart from one that replaced or deleted it.
    QFile::remove(Target());
    TMemoryStream(QByteArray("previous")).SaveToFile(Target());
    TWinHTTP h;
    Recorder rec;
    rec.Attach(h);
    h.URL = c.path[0] == '/' ? server.Url(c.path.c_str()) : QByteArray(c.path.c_str());
    if (c.toFile) h.OutputFileName = Target();
    // Read(true) returns true once the request has ended, whatever its outcome; the outcome shows
    // only in the events.
    EXPECT_TRUE(h.Read(true));
    EXPECT_FALSE(h.Busy());
    EXPECT_EQ(rec.events, c.events);
    EXPECT_EQ(rec.errorCode, c.errorCode);
    // Only a completed transfer replaces the output file; no partial file is left behind.
    const bool replaced = c.toFile && c.events == Events{"Done"};
    // In the empty-body case both sides are empty, because the file was replaced by zero bytes.
    EXPECT_EQ(FileContents(Target()), replaced ? rec.body : QByteArray("previous"));
    // Exactly one file remains, so no temporary download file is kept next to the target.
    EXPECT_EQ(FilesInDir(), QStringList{"target.dat"});
  }
}

TEST_F(WinHttpTest, DoneDeliversTheBodyAndProgressFigures) {
  TWinHTTP h;
  Recorder rec;
  rec.Attach(h);
  h.URL = server.Url("/size/100000");
  ASSERT_TRUE(h.Read(true));
  ASSERT_EQ(rec.events, Events{"Done"});
  EXPECT_EQ(rec.body, ServedBody(100000));
  EXPECT_EQ(rec.fileSize, 100000);
  EXPECT_EQ(rec.contentType, "application/octet-stream");
  ASSERT_GE(rec.progress.size(), 100000u / 4096);  // one report per block of TransferBufferSize
  // 100000 / 4096 is 24 in integer division, so at least 24 reports must arrive; each must advance
  // by 1 to 4096 bytes and carry the full length as DataSize.
  qint64 last = 0;
  for (const TTransferProgress& p : rec.progress) {
    EXPECT_GT(p.BytesRead, last);
    EXPECT_LE(p.BytesRead - last, 4096);
    EXPECT_EQ(p.DataSize, 100000);
    last = p.BytesRead;
  }
  EXPECT_EQ(rec.progress.back().BytesRead, 100000);
  EXPECT_EQ(rec.progress.back().PercentsDone, 100);
}

TEST_F(WinHttpTest, ConnLostReportsWhatArrived) {
  TWinHTTP h;
  Recorder rec;
  rec.Attach(h);
  h.URL = server.Url("/cut/5000/1200");
  ASSERT_TRUE(h.Read(true));
  // The size passed to OnConnLost is what actually arrived, 1200 bytes, not the 5000 claimed in
  // the path.
  EXPECT_EQ(rec.bytesRead, 1200);
  EXPECT_EQ(rec.fileSize, 1200);
}

TEST_F(WinHttpTest, PostSendsTheBodyAsAFormAndKeepsTheReplyInMemory) {
  TWinHTTP h;
  Recorder rec;
  rec.Attach(h);
  QByteArray method, type;
  h.URL = server.Url("/echo");
  // With POSTData set, the echoed reply must match the sent bytes and arrive in memory, since no
  // OutputFileName is set.
  h.POSTData = "AA99 11EE";
  ASSERT_TRUE(h.Read(true));
  ASSERT_EQ(rec.events, Events{"Done"});
  EXPECT_EQ(rec.body, "AA99 11EE");
  EXPECT_EQ(rec.contentType, "text/plain");
}

TEST_F(WinHttpTest, OutputFileThatCannotBeWrittenGivesOutputFileError) {
  TWinHTTP h;
  Recorder rec;
  rec.Attach(h);
  h.URL = server.Url("/size/5000");
  // A path under folders that do not exist cannot be opened for writing; this is reported as
  // OutputFileError followed by AnyError, with no Done.
  h.OutputFileName = dir.filePath("no/such/folder/target.dat");
  ASSERT_TRUE(h.Read(true));
  EXPECT_EQ(rec.events, (Events{"OutputFileError", "AnyError"}));
}

TEST_F(WinHttpTest, SecondRequestWhileBusyIsRefusedAndEventsArriveOnTheGuiThread) {
  TWinHTTP h;
  Recorder rec;
  rec.Attach(h);
  h.URL = server.Url("/slow/3/50");
  // Read(false) starts the worker and returns at once, leaving the component busy.
  ASSERT_TRUE(h.Read(false));
  EXPECT_TRUE(h.Busy());
  // While busy, both a non-waiting and a waiting Read are refused with false; neither adds an
  // event, as the later count of two Done events shows.
  EXPECT_FALSE(h.Read(false));
  EXPECT_FALSE(h.Read(true));
  EXPECT_TRUE(rec.events.empty());  // nothing is delivered until the GUI thread processes events
  ASSERT_TRUE(test::PumpEventsUntil([&] { return !rec.events.empty(); }));
  EXPECT_EQ(rec.events, Events{"Done"});
  EXPECT_EQ(rec.body, ServedBody(3000));
  // The component is free again, and a new request runs on a new worker.
  h.URL = server.Url("/size/10");
  // A second waiting Read on the same component succeeds and appends its own Done.
  EXPECT_TRUE(h.Read(true));
  EXPECT_EQ(rec.events, (Events{"Done", "Done"}));
}

TEST_F(WinHttpTest, TimersKeepFiringWhileWaiting) {
  TWinHTTP h;
  Recorder rec;
  rec.Attach(h);
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  // A 10 ms timer can tick during Read(true) only if that wait keeps processing GUI events; three
  // ticks show that it did.
  timer.start(10);
  h.URL = server.Url("/slow/5/60");
  ASSERT_TRUE(h.Read(true));
  EXPECT_EQ(rec.events, Events{"Done"});
  EXPECT_GE(ticks, 3);  // the transfer takes at least 240 ms
}

TEST_F(WinHttpTest, AbortEndsTheRequestWithoutAnOutcome) {
  // kill selects the second argument of Abort; both ways must look the same to the caller.
  for (bool kill : {true, false}) {
    SCOPED_TRACE(kill ? "kill" : "stop at next check");
    QFile::remove(Target());
    TWinHTTP h;
    Recorder rec;
    rec.Attach(h);
    h.URL = server.Url("/slow/50/50");
    h.OutputFileName = Target();
    // Replaces the recorder's progress handler and aborts from inside a progress event.
    h.OnProgress = [&](TCustomWinHTTP& sender, const QByteArray&, const TTransferProgress&,
                       TStream&) { sender.Abort(true, kill); };
    // Read still returns true after an abort, but no outcome event is raised, not even AnyError.
    EXPECT_TRUE(h.Read(true));
    EXPECT_FALSE(h.Busy());
    EXPECT_TRUE(rec.events.empty());
    // The target is not created, because only a completed transfer may write it.
    EXPECT_FALSE(QFile::exists(Target()));
    // No partial file stays once the abandoned worker has gone.
    ASSERT_TRUE(test::PumpEventsUntil([&] { return FilesInDir().isEmpty(); }));
    // The same component is reused with plain settings, showing that the abort left it able to run
    // another request.
    h.OnProgress = nullptr;
    h.OutputFileName.clear();
    h.URL = server.Url("/size/10");
    EXPECT_TRUE(h.Read(true));
    EXPECT_EQ(rec.events, Events{"Done"});
  }
}

TEST_F(WinHttpTest, WaitTimeout) {
  {
    SCOPED_TRACE("the handler lets it end the request");
    TWinHTTP h;
    Recorder rec;
    rec.Attach(h);
    int fired = 0;
    // terminate arrives as true; leaving it unchanged lets the wait end the request.
    h.OnWaitTimeoutExpired = [&](TCustomWinHTTP&, bool& terminate) {
      ++fired;
      EXPECT_TRUE(terminate);
    };
    h.URL = server.Url("/slow/50/50");
    h.WaitTimeout = 150;
    // With a 150 ms wait limit on a long transfer, Read gives up and returns false after exactly
    // one call to the handler.
    EXPECT_FALSE(h.Read(true));
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(h.Busy());
    // Pumping events with a condition that never holds gives any late event from the ended worker
    // a chance to show up.
    test::PumpEventsUntil([] { return false; }, 100);
    EXPECT_TRUE(rec.events.empty());
  }
  {
    SCOPED_TRACE("the handler keeps the worker");
    TWinHTTP h;
    Recorder rec;
    rec.Attach(h);
    // Clearing terminate keeps the worker: Read returns true at the time-out while the request
    // goes on, and its Done arrives through later event processing.
    h.OnWaitTimeoutExpired = [&](TCustomWinHTTP&, bool& terminate) { terminate = false; };
    h.URL = server.Url("/slow/8/100");
    h.WaitTimeout = 50;
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(h.Read(true));
    if (test::kTimeBoundsHold) {
      EXPECT_LT(t.elapsed(), 500);  // returned at the time-out, not at the end (700 ms on)
    }
    EXPECT_TRUE(h.Busy());
    ASSERT_TRUE(test::PumpEventsUntil([&] { return !rec.events.empty(); }));
    EXPECT_EQ(rec.events, Events{"Done"});
  }
}

// A server that stops sending ends by the receive time-out. One that never ends its reply, silent
// or dripping a byte at a time so that the receive time-out never comes, is ended by the total
// time limit; a transfer that stays below the lowest rate for its time is ended by the rate
// check, and one above the rate takes as long as it needs.
TEST_F(WinHttpTest, SilentAndDrippingServersEndByTheTimeLimits) {
  const struct {
    const char* name;
    const char* path;
    // Each case switches on only the limits it tests; the send time-out always takes the receive
    // value.
    int receiveMs, totalMs;
    int lowRate;     // bytes a second
    int lowSeconds;  // below the rate this long
    Events events;
    // Bounds on the time Read(true) takes; the lower one is always checked, the upper one only
    // when test::kTimeBoundsHold is set.
    int atLeastMs, atMostMs;
  } cases[] = {
      {"silent, receive", "/nostatus", 1000, 0, 0, 0, {"HostUnreachable", "AnyError"}, 0, 5000},
      {"stalled, receive", "/stall", 1000, 0, 0, 0, {"ConnLost", "AnyError"}, 0, 5000},
      {"silent, total", "/nostatus", 0, 1500, 0, 0, {"HostUnreachable", "AnyError"}, 1400, 4000},
      {"dripping, total", "/drip/100/200", 0, 1500, 0, 0, {"ConnLost", "AnyError"}, 1400, 4000},
      {"dripping, rate", "/drip/100/200", 0, 0, 1000, 2, {"ConnLost", "AnyError"}, 1900, 5500},
      {"above the rate", "/slow/30/100", 0, 0, 1000, 1, {"Done"}, 2800, 10000},
  };
  // Read returns true in every case; the outcome and the time taken show which limit ended the
  // request, for example HostUnreachable for /nostatus and ConnLost for /stall.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TWinHTTP h;
    Recorder rec;
    rec.Attach(h);
    h.URL = server.Url(c.path);
    h.Timeouts.ReceiveTimeout = c.receiveMs;
    h.Timeouts.SendTimeout = c.receiveMs;
    h.Timeouts.TotalTimeout = c.totalMs;
    h.Timeouts.LowSpeedLimit = c.lowRate;
    h.Timeouts.LowSpeedTime = c.lowSeconds;
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(h.Read(true));
    EXPECT_GE(t.elapsed(), c.atLeastMs);
    if (test::kTimeBoundsHold) {
      EXPECT_LE(t.elapsed(), c.atMostMs);
    }
    EXPECT_EQ(rec.events, c.events);
  }
}

TEST_F(WinHttpTest, ARequestStartedFromTheDoneEventRuns) {
  TWinHTTP h;
  std::vector<QByteArray> bodies;
  h.OnDone = [&](TCustomWinHTTP& sender, const QByteArray&, qint64, TStream& s) {
    bodies.push_back(ReadAll(s));
    // Only the first Done starts another request, so the chain stops at two.
    if (bodies.size() == 1) {
      sender.URL = server.Url("/size/20");
      // The nested waiting Read runs through to its own Done before the outer Read returns, since
      // both bodies are checked right after the outer call.
      EXPECT_TRUE(sender.Read(true));
    }
  };
  h.URL = server.Url("/size/10");
  ASSERT_TRUE(h.Read(true));
  EXPECT_EQ(bodies, (std::vector<QByteArray>{ServedBody(10), ServedBody(20)}));
}

TEST_F(WinHttpTest, DestroyingTheComponentFromItsEventsIsSafe) {
  {
    auto h = std::make_unique<TWinHTTP>();
    h->URL = server.Url("/size/10");
    bool done = false;
    h->OnDone = [&](TCustomWinHTTP&, const QByteArray&, qint64, TStream&) {
      done = true;
      // Resets the unique_ptr from inside the component's own callback; afterwards the component
      // must not touch itself.
      h.reset();
    };
    EXPECT_TRUE(h->Read(false));
    ASSERT_TRUE(test::PumpEventsUntil([&] { return done; }));
    EXPECT_FALSE(h);
  }
  {
    // Destroyed by a timer while the GUI thread waits for it.
    auto h = std::make_unique<TWinHTTP>();
    Recorder rec;
    rec.Attach(*h);
    h->URL = server.Url("/slow/50/50");
    const QObject scope;  // the timer goes with the block
    // After 100 ms, while Read(true) is still waiting on the slow transfer, the timer frees the
    // component.
    QTimer::singleShot(100, &scope, [&] { h.reset(); });
    // Read is called through a raw pointer because h is emptied during the call; Read must then
    // return false and raise no event.
    TWinHTTP* raw = h.get();
    EXPECT_FALSE(raw->Read(true));
    EXPECT_FALSE(h);
    EXPECT_TRUE(rec.events.empty());
  }
}

// A window closed from an HTTP event frees the component while its waiting Read is still inside
// the worker start: the wait must notice without touching the freed component.
TEST_F(WinHttpTest, AWaitingReadSurvivesAnEventThatFreesTheComponent) {
  const struct {
    const char* name;
    const char* path;
    // A captureless lambda per case converts to this function pointer; it hooks a single event to
    // the free callback.
    void (*attach)(TWinHTTP& h, std::function<void()> free);
  } cases[] = {
      {"done", "/size/10",
       [](TWinHTTP& h, std::function<void()> free) {
         h.OnDone = [free](TCustomWinHTTP&, const QByteArray&, qint64, TStream&) { free(); };
       }},
      {"error", "/status/404",
       [](TWinHTTP& h, std::function<void()> free) {
         h.OnHTTPError = [free](TCustomWinHTTP&, int, TStream&) { free(); };
       }},
      {"progress", "/size/20000",
       [](TWinHTTP& h, std::function<void()> free) {
         h.OnProgress = [free](TCustomWinHTTP&, const QByteArray&, const TTransferProgress&,
                               TStream&) { free(); };
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto h = std::make_unique<TWinHTTP>();
    h->URL = server.Url(c.path);
    int frees = 0;
    // free counts its calls and resets h; frees must end at 1, so once the component is gone no
    // further event, such as a later progress report, reaches the handler.
    c.attach(*h, [&] {
      ++frees;
      h.reset();
    });
    TWinHTTP* raw = h.get();
    EXPECT_FALSE(raw->Read(true));
    EXPECT_FALSE(h);
    EXPECT_EQ(frees, 1);
  }
}

TEST_F(WinHttpTest, RequestHeadersCredentialsAndRanges) {
  TWinHTTP h;
  Recorder rec;
  rec.Attach(h);
  h.URL = server.Url("/headers");
  h.Username = "user";
  h.Password = "secret";
  h.Agent = "Probe/1";
  // The blank second header must be dropped, so only X-Extra reaches the server.
  h.AddHeaders = {"X-Extra: 1", "  "};
  h.CacheOptions = coAlwaysReload;
  ASSERT_TRUE(h.Read(true));
  // The /headers path echoes each received header as Name=Value on its own line, in the order
  // checked here.
  EXPECT_EQ(rec.body,
            "Authorization=Basic dXNlcjpzZWNyZXQ=\nUser-Agent=Probe/1\nAccept=text/html, */*\n"
            "Pragma=no-cache\nX-Extra=1\n");
  // Credentials in the URL win over the properties.
  h.URL = "http://u:p@127.0.0.1:" + QByteArray::number(server.Port()) + "/headers";
  ASSERT_TRUE(h.Read(true));
  EXPECT_TRUE(rec.body.startsWith("Authorization=Basic dTpw\n")) << rec.body.toStdString();

  h.URL = server.Url("/size/100");
  // ReadRange bounds are inclusive: 10 to 19 gives 10 bytes, the body slice starting at offset 10,
  // and a reported size of 10.
  ASSERT_TRUE(h.ReadRange(10, 19, true));
  EXPECT_EQ(rec.body, ServedBody(100).mid(10, 10));
  EXPECT_EQ(rec.fileSize, 10);
}

TEST_F(WinHttpTest, ProxySettings) {
  const struct {
    const char* name;
    TProxyAccessType type;
    QByteArray bypass;
    Events events;
  } cases[] = {
      {"direct ignores the environment", TProxyAccessType::Direct, "", {"Done"}},
      {"loopback bypasses the proxy", TProxyAccessType::Proxy, "127.0.0.1;", {"Done"}},
      {"through a proxy that is not there",
       TProxyAccessType::Proxy,
       "",
       {"HostUnreachable", "AnyError"}},
  };
  const QByteArray deadPort = TestServer::DeadUrl().split(':').last().split('/').first();
  // The environment proxy points at the dead port, so the Direct case passes only if the component
  // ignores the environment.
  qputenv("http_proxy", "http://127.0.0.1:" + deadPort);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TWinHTTP h;
    Recorder rec;
    rec.Attach(h);
    h.URL = server.Url("/size/10");
    h.Proxy.AccessType = c.type;
    // Every case names the dead port as its proxy; only the bypass list or Direct access gets
    // around it.
    h.Proxy.ProxyServer = "127.0.0.1";
    h.Proxy.ProxyPort = deadPort.toInt();
    h.Proxy.ProxyBypass = c.bypass;
    ASSERT_TRUE(h.Read(true));
    EXPECT_EQ(rec.events, c.events);
  }
  qunsetenv("http_proxy");
}

TEST(WinHttpUrl, CrackAndEncode) {
  const struct {
    const char* in;
    const char* url;
    const char* user;
    const char* password;
  } cases[] = {
      {"example.org/a b", "http://example.org/a%20b", "", ""},
      {"HTTPS://h:8443", "https://h:8443/", "", ""},
      {"http://u:p@h/x?page=APP", "http://h/x?page=APP", "u", "p"},
      {"http://h/AccessIn.ashx?page=APP&x=a b", "http://h/AccessIn.ashx?page=APP&x=a b", "", ""},
      {"http://h/%41#*+<>", "http://h/%2541%23%2A%2B%3C%3E", "", ""},
      {"http://h/\x01\x7F\xE9", "http://h/%01\x7F%E9", "", ""},
      {"http://h?q=1", "http://h/?q=1", "", ""},
  };
  // CrackUrl adds a missing http scheme and root path and lowercases the scheme. It moves
  // credentials out of the URL into UserName and Password, and percent-encodes the path, '%' and
  // '#' included, while a space in the query stays as it is.
  for (const auto& c : cases) {
    const TCrackedUrl u = CrackUrl(c.in);
    EXPECT_EQ(u.Url(), QByteArray(c.url)) << c.in;
    EXPECT_EQ(u.UserName, QByteArray(c.user)) << c.in;
    EXPECT_EQ(u.Password, QByteArray(c.password)) << c.in;
  }
}

TEST(WinHttpProgress, Figures) {
  const struct {
    qint64 length, offset, read, elapsedMs;
    qint64 dataSize, bytesRead;
    int elapsed, left, percents;
    float rate;
  } cases[] = {
      {10240, 0, 5120, 500, 10240, 5120, 0, 0, 50, 5.0f},          // under a second: the kilobytes
      {10240, 0, 2048, 4000, 10240, 2048, 4, 16, 20, 0.5f},        // 2 KiB in 4 s: 20 s in all
      {3, 0, 2, 0, 3, 2, 0, 0, 67, 2 / 1024.0f},                   // rounded percentage
      {-1, 0, 4096, 2500, 0, 4096, 2, 0, 0, 2.0f},                 // unknown length
      {1000, 500, 250, 1000, 1500, 750, 1, 3, 50, 250 / 1024.0f},  // with an offset
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0f},
  };
  // In the offset row, DataSize is 1000 + 500 = 1500 and BytesRead is 500 + 250 = 750, giving 50
  // percent. The rate counts only the 250 bytes read in 1 s, so the 750 bytes left take 3 s; in
  // the 2 KiB row, 512 bytes a second leaves 16 of the 20 s.
  for (const auto& c : cases) {
    const TTransferProgress p = ComputeTransferProgress(c.length, c.offset, c.read, c.elapsedMs);
    SCOPED_TRACE(testing::Message() << c.length << "/" << c.read << "/" << c.elapsedMs);
    EXPECT_EQ(p.DataSize, c.dataSize);
    EXPECT_EQ(p.BytesRead, c.bytesRead);
    EXPECT_EQ(p.ElapsedTime, c.elapsed);
    EXPECT_EQ(p.EstimatedTimeLeft, c.left);
    EXPECT_EQ(p.PercentsDone, c.percents);
    EXPECT_FLOAT_EQ(p.TransferRate, c.rate);
  }
}

}  // namespace
}  // namespace zabko
