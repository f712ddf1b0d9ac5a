/*
 * Runs one call of the packet protocol over a channel. A request carries the method name, a false
 * flag and a payload packet; a reply starts with a status string and, on success, carries its
 * payload as the first sub-packet. Call retries after "Not Logged" through Relogon and
 * RefreshRequest, which here only let the retry go ahead.
 */
#include "net/packet_client.h"

#include "core/data_packet.h"
#include "net/packet_channel.h"
#include "platform/exception.h"

namespace zabko {

namespace {
constexpr const char* kSuccess = "Success";
constexpr const char* kNotLogged = "Not Logged";
}  // namespace

// This constructor owns the channel; the reference one borrows a channel that must outlive the
// client.
TBasePacketClient::TBasePacketClient(std::unique_ptr<TBasePacketChannel> channel)
    : owned_(std::move(channel)), channel_(owned_.get()) {}

TBasePacketClient::TBasePacketClient(TBasePacketChannel& channel) : channel_(&channel) {}

TBasePacketClient::~TBasePacketClient() = default;

void TBasePacketClient::SetChannel(std::unique_ptr<TBasePacketChannel> channel) {
  owned_ = std::move(channel);
  channel_ = owned_.get();
}

TDataPacket* TBasePacketClient::BeginRequest(const QByteArray& methodName, TDataPacket& request) {
  request.AddString(methodName);
  request.AddBoolean(false);
  // The caller fills the returned payload packet.
  return request.AddNewPacket();
}

bool TBasePacketClient::ChannelSend(const TDataPacket& request, TDataPacket& reply) {
  return channel_ != nullptr && channel_->Send(request, reply);
}

bool TBasePacketClient::Relogon() {
  return true;
}

void TBasePacketClient::RefreshRequest(TDataPacket&) {}

// An integer 5 in the reply gives "Server-side error (ERR-1005)".
QString ServerErrorText(const TDataPacket& reply) {
  // The number is widened first, so a number near the 32-bit limit cannot overflow.
  const QString code = reply.IntegerCount() > 0
                           ? "ERR-" + QString::number(qint64(reply.GetInteger(0)) + 1000)
                           : QString("ERR-UNKNOWN");
  return "Server-side error (" + code + ")";
}

bool TBasePacketClient::Call(TDataPacket& request, TDataPacket& reply, int tries) {
  // Each "Not Logged" reply uses up one try; with tries at 3 and three such replies, the call
  // gives false.
  for (; tries > 0; --tries) {
    reply.Clear();
    if (!ChannelSend(request, reply)) return false;
    if (reply.StringCount() < 1) return false;  // no status: not a reply of the protocol
    const QByteArray status = reply.GetString(0);
    if (status == kNotLogged) {
      if (!Relogon()) return false;
      RefreshRequest(request);
      continue;
    }
    if (status != kSuccess) throw Exception(ServerErrorText(reply));
    // "Success" without a payload carries nothing to read: a reply the caller cannot use.
    if (reply.PacketCount() < 1) return false;
    TDataPacket payload;
    // The payload is copied out first because it lives inside the reply that Assign overwrites.
    payload.Assign(*reply.GetPacket(0));
    reply.Assign(payload);
    return true;
  }
  return false;
}

}  // namespace zabko
