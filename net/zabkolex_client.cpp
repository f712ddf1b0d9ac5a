/*
 * Implements the server requests. Each one builds a packet with BeginRequest or
 * BeginSessionRequest, sends it through the base client's Call, and reads the reply only after
 * checking its field counts. Session requests wrap their arguments in an envelope of session id
 * and user name. RefreshRequest, an override of the base client, rewrites that envelope in place
 * with the current values. LogOn and LogOff run with noRelogon_ set through TFlagScope, so Relogon
 * answers false for as long as they are under way.
 */
#include "net/zabkolex_client.h"

#include "core/cube_management.h"
#include "core/data_packet.h"
#include "core/exception_log.h"
#include "net/web_packet_channel.h"
#include "platform/exception.h"
#include "platform/exception_handler.h"

namespace zabko {

namespace {

// Sets a flag for the length of a scope and restores it after.
class TFlagScope {
 public:
  // Saves the flag's value and sets the flag; the destructor writes the saved value back even when
  // an exception unwinds the scope, so nested scopes leave an outer setting unchanged.
  explicit TFlagScope(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
  ~TFlagScope() { flag_ = saved_; }

 private:
  bool& flag_;
  bool saved_;
};

TWebPacketChannel* WebChannel(TBasePacketChannel* channel) {
  auto* web = dynamic_cast<TWebPacketChannel*>(channel);
  // dynamic_cast yields null for any other channel class, and that null is turned into an
  // exception.
  if (web == nullptr) throw Exception("Invalid class typecast");
  return web;
}

void AppendIntegers(const TDataPacket& payload, QStringList& list) {
  for (int i = 0; i < payload.IntegerCount(); ++i)
    list.append(QString::number(payload.GetInteger(i)));
}

}  // namespace

// Layout: the method name, a true boolean, an envelope sub-packet holding the session id and the
// user name, and inside the envelope the argument packet that is returned. RefreshRequest depends
// on this order.
TDataPacket* TZabkolexClient::BeginSessionRequest(const QByteArray& methodName,
                                                  TDataPacket& request) {
  request.AddString(methodName);
  request.AddBoolean(true);
  TDataPacket* session = request.AddNewPacket();
  session->AddInteger(SessionId);
  session->AddString(UserName);
  return session->AddNewPacket();
}

void TZabkolexClient::RefreshRequest(TDataPacket& request) {
  // A request without a leading true boolean, or without any sub-packet, is left untouched.
  if (request.BooleanCount() < 1 || !request.GetBoolean(0) || request.PacketCount() < 1) return;
  TDataPacket* session = request.GetPacket(0);
  // The count checks guard against an envelope that has no id or no name.
  if (session->IntegerCount() > 0) session->SetInteger(0, SessionId);
  if (session->StringCount() > 0) session->SetString(0, UserName);
}

bool TZabkolexClient::Relogon() {
  if (noRelogon_) return false;
  // Reuses the data count of the last LogOn, with the flag false and no result packet.
  return LogOn(LastDataCount, false, nullptr);
}

bool TZabkolexClient::CallWithoutRelogon(TDataPacket& request, TDataPacket& reply) {
  TFlagScope scope(noRelogon_);
  // Passes 1 where the other requests pass kTries.
  return Call(request, reply, 1);
}

QByteArray TZabkolexClient::SetBaseURL(const QByteArray& url) {
  TWebPacketChannel* web = WebChannel(Channel());
  QByteArray previous = web->BaseURL;
  web->BaseURL = url;
  return previous;
}

QByteArray TZabkolexClient::GetBaseURL() const {
  return WebChannel(Channel())->BaseURL;
}

void TZabkolexClient::CheckVersion(bool flag, qint32& version, QByteArray& answerText,
                                   QByteArray& link, QByteArray& exitPage1, QByteArray& exitPage2,
                                   qint32& serverType, TDataPacket* messages) {
  // Every output is reset before the call, so an early return leaves it empty or zero.
  version = 0;
  answerText.clear();
  link.clear();
  exitPage1.clear();
  exitPage2.clear();
  serverType = 0;
  if (messages) messages->Clear();
  try {
    TDataPacket request, reply;
    BeginRequest("CheckVersion", request)->AddBoolean(flag);
    if (!Call(request, reply, kTries)) return;
    if (reply.IntegerCount() < 1 || reply.StringCount() < 2 || reply.PacketCount() < 1) return;
    version = reply.GetInteger(0);
    answerText = reply.GetString(0);
    link = reply.GetString(1);
    if (reply.StringCount() >= 4) {
      exitPage1 = reply.GetString(2);
      exitPage2 = reply.GetString(3);
    }
    if (messages) messages->Assign(*reply.GetPacket(0));
    // serverType is -1 for a reply that lacks the second integer, and stays 0 when the call itself
    // failed.
    serverType = reply.IntegerCount() >= 2 ? reply.GetInteger(1) : -1;
  } catch (...) {
    // A version check that fails leaves the outputs as far as they got.
    RecordCaughtException(std::current_exception());
  }
}

bool TZabkolexClient::LogOn(qint32 localDataCount, bool flag, TDataPacket* result) {
  // Both values are reset first, so any failure below leaves the client not logged on.
  LogOnRefused = false;
  SessionId = -1;
  LastDataCount = localDataCount;
  {
    TDataPacket request, reply;
    TDataPacket* args = BeginRequest("LogOn", request);
    args->AddString(UserName);
    args->AddString(Password);
    args->AddInteger(localDataCount);
    args->AddBoolean(flag);
    if (CallWithoutRelogon(request, reply) && reply.BooleanCount() >= 1) {
      // Refusal is read from the first boolean even when the rest of the reply is incomplete.
      LogOnRefused = !reply.GetBoolean(0);
      // A complete reply needs 2 integers, 3 booleans and 1 string, and a sub-packet only when the
      // caller passed result.
      const bool complete = reply.IntegerCount() >= 2 && reply.BooleanCount() >= 3 &&
                            reply.StringCount() >= 1 && (!result || reply.PacketCount() >= 1);
      // The key names the user's files: a log-on that hands out a key unfit for that fails.
      const bool safeKey = complete && TCubeManagement::IsSafeUserKey(reply.GetString(0));
      if (complete && !safeKey)
        LogLine("LogOn: the server gave a user key that cannot name the user's files");
      // When the log-on is refused or the key is unsafe, the log-on fields keep their earlier
      // values and SessionId stays -1.
      if (!LogOnRefused && safeKey) {
        SessionId = reply.GetInteger(0);
        LogOnValue = reply.GetInteger(1);
        LogOnFlag1 = reply.GetBoolean(1);
        UserKey = reply.GetString(0);
        LogOnFlag2 = reply.GetBoolean(2);
        if (result) result->Assign(*reply.GetPacket(0));
      }
    }
  }
  // Success needs a positive session id from the reply; OnLogOn is called only then.
  const bool ok = SessionId > 0;
  if (ok && OnLogOn) OnLogOn(*this);
  return ok;
}

bool TZabkolexClient::GetFilterList(QStringList& list, quint8 firstLetter, quint8 lastLetter,
                                    quint8 wordChoice, qint32 languageCode, qint32 subjectId,
                                    qint32 subSubjectId) {
  TDataPacket request, reply;
  TDataPacket* args = BeginSessionRequest("GetFilterList", request);
  args->AddByte(firstLetter);
  args->AddByte(lastLetter);
  args->AddByte(wordChoice);
  args->AddInteger(languageCode);
  args->AddInteger(subjectId);
  args->AddInteger(subSubjectId);
  if (!Call(request, reply, kTries)) return false;
  // Entries are appended without clearing list first; each reply integer becomes a decimal string.
  AppendIntegers(reply, list);
  return true;
}

bool TZabkolexClient::GetFilterList2(QStringList& list, quint8 firstLetter, quint8 lastLetter,
                                     quint8 selector1, quint8 selector2, qint32 languageCode) {
  TDataPacket request, reply;
  TDataPacket* args = BeginSessionRequest("GetFilterList2", request);
  args->AddByte(firstLetter);
  args->AddByte(lastLetter);
  args->AddByte(selector1);
  args->AddByte(selector2);
  args->AddInteger(languageCode);
  if (!Call(request, reply, kTries)) return false;
  AppendIntegers(reply, list);
  return true;
}

bool TZabkolexClient::GetWordsStatus(TDataPacket& result) {
  TDataPacket request, reply;
  // Only the envelope is sent; the argument packet stays empty.
  BeginSessionRequest("GetWordsStatus", request);
  if (!Call(request, reply, kTries)) return false;
  result.Assign(reply);
  return true;
}

bool TZabkolexClient::GetHotWordsData(TDataPacket& result) {
  TDataPacket request, reply;
  BeginSessionRequest("GetHotWordsData", request);
  if (!Call(request, reply, kTries)) return false;
  result.Assign(reply);
  return true;
}

bool TZabkolexClient::UnpackQuestions(const TDataPacket& payload,
                                      std::vector<TTestQuestion>& questions) {
  questions.clear();
  questions.reserve(static_cast<size_t>(payload.PacketCount()));
  for (int i = 0; i < payload.PacketCount(); ++i) {
    const TDataPacket& p = *payload.GetPacket(i);
    // Each sub-packet needs 5 integers and 3 bytes. For example, with three sub-packets of which
    // the second holds 4 integers, the vector ends empty and the method returns false.
    if (p.IntegerCount() < 5 || p.ByteCount() < 3) {
      questions.clear();
      return false;
    }
    TTestQuestion q;
    q.Answer1 = p.GetInteger(0);
    q.Answer2 = p.GetInteger(1);
    q.Answer3 = p.GetInteger(2);
    q.Answer4 = p.GetInteger(3);
    q.WordId = p.GetInteger(4);
    // Byte 0 is the current status, byte 1 the status if right and byte 2 the status if wrong,
    // which is not the order of the struct's fields.
    q.CurrentStatus = static_cast<TWordStatus>(p.GetByte(0));
    q.StatusIfRight = static_cast<TWordStatus>(p.GetByte(1));
    q.StatusIfWrong = static_cast<TWordStatus>(p.GetByte(2));
    questions.push_back(q);
  }
  return true;
}

bool TZabkolexClient::GetQuestions(quint8 from, quint8 to, qint32 languageCode, qint32 subject,
                                   qint32 subSubject, qint32 count, bool order, bool game,
                                   std::vector<TTestQuestion>& questions) {
  questions.clear();
  TDataPacket request, reply;
  TDataPacket* args = BeginSessionRequest(game ? "Game.GetQuestions" : "GetQuestions", request);
  args->AddByte(from);
  args->AddByte(to);
  args->AddInteger(languageCode);
  // In game mode the arguments are: from, to, language, count, order.
  if (!game) {
    args->AddInteger(subject);
    args->AddInteger(subSubject);
  }
  args->AddInteger(count);
  args->AddBoolean(order);
  if (!Call(request, reply, kTries)) return false;
  return UnpackQuestions(reply, questions);
}

void TZabkolexClient::LogOff(const std::vector<qint32>& values, TDataPacket* result) {
  try {
    TDataPacket request, reply;
    TDataPacket* args = BeginSessionRequest("LogOff", request);
    for (qint32 v : values) args->AddInteger(v);
    // The trailing boolean is true only when the caller passed a result packet.
    args->AddBoolean(result != nullptr);
    // The session id is cleared only when the call succeeds; after a failed call it keeps its old
    // value.
    if (CallWithoutRelogon(request, reply)) SessionId = -1;
    if (result) result->Assign(reply);
  } catch (...) {
    // Log-off failures are silent; an error status leaves the result untouched.
    RecordCaughtException(std::current_exception());
  }
}

bool TZabkolexClient::GetDownloadFiles(qint32 version, bool flag1, bool flag2,
                                       TDataPacket& result) {
  TDataPacket request, reply;
  TDataPacket* args = BeginRequest("GetDownloadFiles", request);
  args->AddInteger(version);
  args->AddBoolean(flag1);
  args->AddBoolean(flag2);
  if (!Call(request, reply, kTries)) return false;
  result.Assign(reply);
  return true;
}

bool TZabkolexClient::GetPreDownloadFiles(qint32 version, const QByteArray& url,
                                          TDataPacket& result) {
  TDataPacket request, reply;
  TDataPacket* args = BeginRequest("GetPreDownloadFiles", request);
  args->AddInteger(version);
  args->AddString(url);
  if (!Call(request, reply, kTries)) return false;
  result.Assign(reply);
  return true;
}

bool TZabkolexClient::FindUserCube(TDataPacket& result) {
  try {
    TDataPacket request, reply;
    TDataPacket* args = BeginRequest("FindUserCube", request);
    args->AddString(UserName);
    args->AddString(Password);
    // A reply must carry at least one boolean; the flow reads boolean 0 to learn whether the user
    // was found. Exceptions turn into false.
    if (!Call(request, reply, kTries) || reply.BooleanCount() < 1) return false;
    result.Assign(reply);
    return true;
  } catch (...) {
    RecordCaughtException(std::current_exception());
    return false;
  }
}

void TZabkolexClient::UpdateDataCount() {
  TDataPacket request, reply;
  BeginRequest("UpdateDataCount", request)->AddString(UserKey);
  // The outcome of Call is not checked, so a failure goes unreported; SetDataMetaData does the
  // same.
  Call(request, reply, kTries);
}

void TZabkolexClient::SetDataMetaData(qint32 count, const QByteArray& url) {
  TDataPacket request, reply;
  TDataPacket* args = BeginRequest("SetDataMetaData", request);
  args->AddString(UserKey);
  args->AddInteger(count);
  args->AddString(url);
  Call(request, reply, kTries);
}

bool TZabkolexClient::GetDataMetaData(qint32& count, QByteArray& url) {
  TDataPacket request, reply;
  TDataPacket* args = BeginRequest("GetDataMetaData", request);
  args->AddString(UserKey);
  // This is the same request name HasDataMetaData sends; the two differ only in this boolean.
  args->AddBoolean(false);
  if (!Call(request, reply, kTries)) return false;
  if (reply.IntegerCount() < 1 || reply.StringCount() < 2) return false;
  count = reply.GetInteger(0);
  url = reply.GetString(1);
  return true;
}

bool TZabkolexClient::HasDataMetaData(bool& hasMetaData) {
  TDataPacket request, reply;
  TDataPacket* args = BeginRequest("GetDataMetaData", request);
  args->AddString(UserKey);
  args->AddBoolean(true);
  if (!Call(request, reply, kTries)) return false;
  // A successful reply without an integer counts as no metadata.
  hasMetaData = reply.IntegerCount() >= 1;
  return true;
}

bool TZabkolexClient::GetDataCount(qint32& count) {
  TDataPacket request, reply;
  BeginRequest("GetDataCount", request)->AddString(UserKey);
  if (!Call(request, reply, kTries) || reply.IntegerCount() < 1) return false;
  count = reply.GetInteger(0);
  return true;
}

std::unique_ptr<TZabkolexClient> CreateServerClient(const QByteArray& userName,
                                                    const QByteArray& password) {
  // The client owns a new web channel, so SetBaseURL and GetBaseURL work on it.
  auto client = std::make_unique<TZabkolexClient>(std::make_unique<TWebPacketChannel>());
  client->UserName = userName;
  client->Password = password;
  return client;
}

}  // namespace zabko
