/*
 * Sends a packet as one HTTP POST of its hex text, waiting for the transfer to end, then parses
 * the reply body that the HTTP component's OnDone handler left in ReplyText. Send clears ReplyText
 * first, so a transfer that ends with an error outcome (OnDone not called) leaves it empty rather
 * than holding an earlier body. Any exception is recorded and turned into false.
 */
#include "net/web_packet_channel.h"

#include <algorithm>

#include "core/data_packet.h"
#include "net/win_http.h"
#include "platform/exception_handler.h"
#include "platform/stream.h"

namespace zabko {

TWebPacketChannel::TWebPacketChannel() : http_(std::make_unique<TWinHTTP>()) {
  // An empty output-file name keeps reply bodies in memory.
  http_->OutputFileName.clear();
  // Caps the whole request. A server that trickles a byte now and then, which the idle receive
  // time-out never ends, still fails after kRequestTimeLimitMs.
  http_->Timeouts.TotalTimeout = kRequestTimeLimitMs;
}

TWebPacketChannel::~TWebPacketChannel() = default;

bool TWebPacketChannel::Send(const TDataPacket& request, TDataPacket& reply) {
  try {
    const QByteArray hex = request.SaveToHexString();
    ReplyText.clear();
    if (!Post(BaseURL + "AccessIn.ashx?page=APP", hex)) return false;
    return ParseReplyBody(ReplyText, reply);
  } catch (...) {
    RecordCaughtException(std::current_exception());
    return false;
  }
}

bool TWebPacketChannel::Post(const QByteArray& url, const QByteArray& data) {
  TWinHTTP& h = *http_;
  h.URL = url;
  h.POSTData = data;
  h.OnDone = [this](TCustomWinHTTP&, const QByteArray& contentType, qint64 size, TStream& stream) {
    HttpDone(contentType, &stream, size);
  };
  return h.Read(true);
}

void TWebPacketChannel::HttpDone(const QByteArray&, TStream* body, qint64 size) {
  ReplyText.clear();
  if (!body) return;
  // The given size, but never more than the stream holds.
  const qint64 available = std::max<qint64>(body->Size() - body->Position(), 0);
  // For example, a size of 100 with 60 bytes left in the stream gives a 60-byte buffer, and a size
  // of -1 gives an empty one. The resize keeps only the bytes Read actually returned.
  QByteArray text(static_cast<qsizetype>(std::clamp<qint64>(size, 0, available)),
                  Qt::Uninitialized);
  text.resize(static_cast<qsizetype>(body->Read(text.data(), text.size())));
  ReplyText = text;
}

}  // namespace zabko
