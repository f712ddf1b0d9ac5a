/*
 * Wraps each of the game's server calls. Each call builds a request packet with BeginRequest, or
 * with BeginSessionRequest for questions when authenticated, and sends it through Call with kTries
 * attempts. It then reads the reply's typed fields. The packet calls return false when Call fails,
 * and HandShake also fails on a reply short of any field, reporting FailureText. SendMail instead
 * posts a form-encoded body over HTTP and drops its errors. NewGameClient builds a client over a
 * deadline channel.
 */
#include "game/play/game_client.h"

#include "core/data_packet.h"
#include "core/exception_log.h"
#include "core/str.h"
#include "net/deadline_channel.h"
#include "net/nice_http.h"
#include "platform/exception_handler.h"

namespace zabko {

QByteArray UrlEncodeWide(const QString& text) {
  static const char kHex[] = "0123456789ABCDEF";
  TStringBuilder builder;
  // Every UTF-8 byte is escaped, letters and digits included: "a@" becomes %61%40, and a two-byte
  // character becomes six characters.
  for (const char byte : text.toUtf8()) {
    const auto b = static_cast<quint8>(byte);
    const char escape[3] = {'%', kHex[b >> 4], kHex[b & 0x0F]};
    builder.Append(QByteArray(escape, 3));
  }
  return builder.GetText();
}

bool TGameClient::HandShake(THandShakeKind kind, QByteArray& uid, qint32& session,
                            QString& message) {
  message.clear();
  TDataPacket request, reply;
  TDataPacket* args = BeginRequest("Game.HandShake", request);
  args->AddInteger(static_cast<qint32>(kind));
  // An empty uid or a session of -1 is left out of the request.
  if (!uid.isEmpty()) args->AddString(uid);
  if (session != -1) args->AddInteger(session);
  const bool called = Call(request, reply, kTries);
  // Each field type must be present at least once, since index 0 of each is read below.
  if (!called || reply.StringCount() < 1 || reply.UTFStringCount() < 1 ||
      reply.BooleanCount() < 1 || reply.IntegerCount() < 1) {
    if (called) LogLine("Game.HandShake: the reply lacks a field");
    message = FailureText;
    return false;
  }
  // The uid and session are in/out parameters: the server's values replace the caller's only on a
  // complete reply.
  uid = reply.GetString(0);
  message = reply.GetUTFString(0);
  session = reply.GetInteger(0);
  // The boolean is the handshake's result; the message holds the server's text whichever way it
  // went.
  return reply.GetBoolean(0);
}

bool TGameClient::GetDownloadFiles(TDataPacket& result) {
  TDataPacket request, reply;
  BeginRequest("Game.GetDownloadFiles", request);
  if (!Call(request, reply, kTries)) return false;
  result.Assign(reply);
  return true;
}

bool TGameClient::GetQuestions(qint32 languageCode, quint8 firstLetter, quint8 lastLetter,
                               qint32 count, std::vector<TTestQuestion>& questions) {
  questions.clear();
  TDataPacket request, reply;
  TDataPacket* args = Authenticated ? BeginSessionRequest("Game.GetQuestions", request)
                                    : BeginRequest("Game.GetQuestions", request);
  args->AddByte(firstLetter);
  args->AddByte(lastLetter);
  args->AddInteger(languageCode);
  args->AddInteger(count);
  if (!Call(request, reply, kTries)) return false;
  // Once the call succeeds, UnpackQuestions decides the result. The list was emptied first, so a
  // failed call leaves no questions.
  return UnpackQuestions(reply, questions);
}

bool TGameClient::GetTop10(TDataPacket& result) {
  TDataPacket request, reply;
  BeginRequest("Game.GetTop10", request);
  if (!Call(request, reply, kTries)) return false;
  result.Assign(reply);
  return true;
}

bool TGameClient::SendStats(qint32 kind, const QString& name, qint32 points) {
  TDataPacket request, reply;
  TDataPacket* args = BeginRequest("Game.SendStats", request);
  args->AddInteger(kind);
  args->AddUTFString(name);
  args->AddInteger(points);
  return Call(request, reply, kTries);
}

void TGameClient::SendMail(const QString& address, const QString& subject, const QString& content,
                           const QByteArray& mailLink) {
  // An address without '@' is treated as absent, and nothing is sent.
  if (!address.contains(u'@')) return;
  TStringBuilder body;
  body.Append("address=");
  body.Append(UrlEncodeWide(address));
  body.Append("&subject=");
  body.Append(UrlEncodeWide(subject));
  body.Append("&content=");
  body.Append(UrlEncodeWide(content));
  try {
    // Any exception from the connection or the post is recorded and dropped; the reply body is
    // never read.
    TNiceHttp http(true);
    QByteArray reply;
    http.Post(mailLink, body.GetText(), reply, false);
  } catch (...) {
    // The mail is sent on a best-effort basis: nothing is reported.
    RecordCaughtException(std::current_exception());
  }
}

std::unique_ptr<TGameClient> NewGameClient() {
  return std::make_unique<TGameClient>(std::make_unique<TDeadlineChannel>());
}

}  // namespace zabko
