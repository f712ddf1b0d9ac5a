/*
 * Checks the packet client against a scripted channel in three areas: how a reply body's marked
 * hex text becomes a packet, which channel a client owns and deletes, and how Call reads the
 * status at the head of a reply. CallTest builds each request through BeginRequest and queues
 * replies on the channel. Each test then counts what Call sent, how often it re-logged on and what
 * it left in the reply. A "Not Logged" status costs a re-logon and a try; a transport failure or
 * an unreadable reply ends the call with false, and any other status throws.
 */
#include "net/packet_client.h"

#include <gtest/gtest.h>

#include "core/data_packet.h"
#include "net/packet_channel.h"
#include "platform/exception.h"
#include "tests/net/scripted_channel.h"

namespace zabko {
namespace {

using test::Reply;
using test::TScriptedChannel;

// Hex of a packet holding one string, the form a reply body carries between its markers.
QByteArray HexOfPacketWithString(const QByteArray& text) {
  TDataPacket p;
  p.AddString(text);
  return p.SaveToHexString();
}

TEST(ParseReplyBody, TakesTheTextBetweenTheFirstMarkers) {
  const QByteArray hex = HexOfPacketWithString("ok");
  struct Case {
    const char* name;
    QByteArray body;
    bool parsed;
  } cases[] = {
      {"text around the markers", "xx<PACKET>" + hex + "</PACKET>yy", true},
      {"second packet ignored", "<PACKET>" + hex + "</PACKET><PACKET>00</PACKET>", true},
      {"closing marker first", "</PACKET><PACKET>" + hex, false},
      {"no opening marker", hex + "</PACKET>", false},
      {"no closing marker", "<PACKET>" + hex, false},
      {"not hex", "<PACKET>ZZZZ</PACKET>", false},
      {"not a packet", "<PACKET>ABCD</PACKET>", false},
      {"empty", "", false},
  };
  // Each reply starts with one integer. A failed parse shows as that integer still there; a
  // successful one shows as the integer gone, with the parsed string in its place.
  for (const Case& c : cases) {
    TDataPacket reply;
    reply.AddInteger(7);
    EXPECT_EQ(ParseReplyBody(c.body, reply), c.parsed) << c.name;
    if (c.parsed) {
      ASSERT_EQ(reply.StringCount(), 1) << c.name;
      EXPECT_EQ(reply.GetString(0), "ok") << c.name;
      EXPECT_EQ(reply.IntegerCount(), 0) << c.name;
    } else {
      EXPECT_EQ(reply.IntegerCount(), 1) << c.name << ": a failed parse leaves the reply";
    }
  }
}

// A scripted channel that tells when it is deleted.
class TWatchedChannel : public TScriptedChannel {
 public:
  // The flag must outlive the channel, since the destructor writes through the reference.
  explicit TWatchedChannel(bool& deleted) : deleted_(deleted) {}
  ~TWatchedChannel() override { deleted_ = true; }

 private:
  bool& deleted_;
};

// A client deletes the channel it owns, with itself or once another takes its place, and never
// one it borrows; its requests go through the channel it has now.
TEST(PacketClientChannel, AnOwnedChannelGoesWithTheClientABorrowedOneStays) {
  TDataPacket request, reply;
  bool ownedDeleted = false;
  {
    TBasePacketClient client(std::make_unique<TWatchedChannel>(ownedDeleted));
    EXPECT_TRUE(client.OwnsChannel());
    EXPECT_FALSE(ownedDeleted);
  }
  EXPECT_TRUE(ownedDeleted) << "an owned channel goes with the client";

  bool borrowedDeleted = false, firstDeleted = false, secondDeleted = false;
  TWatchedChannel borrowed(borrowedDeleted);
  {
    TBasePacketClient client(borrowed);
    EXPECT_FALSE(client.OwnsChannel());
    client.ChannelSend(request, reply);
    EXPECT_EQ(borrowed.Requests.size(), 1u);

    auto first = std::make_unique<TWatchedChannel>(firstDeleted);
    TWatchedChannel* firstSeen = first.get();
    client.SetChannel(std::move(first));
    EXPECT_FALSE(borrowedDeleted) << "a borrowed channel is left to its owner";
    EXPECT_TRUE(client.OwnsChannel());
    EXPECT_EQ(client.Channel(), firstSeen);
    client.ChannelSend(request, reply);
    EXPECT_EQ(firstSeen->Requests.size(), 1u);
    EXPECT_EQ(borrowed.Requests.size(), 1u);

    client.SetChannel(std::make_unique<TWatchedChannel>(secondDeleted));
    EXPECT_TRUE(firstDeleted) << "an owned channel goes once another takes its place";
    EXPECT_FALSE(secondDeleted);
  }
  EXPECT_TRUE(secondDeleted);
  EXPECT_FALSE(borrowedDeleted);
}

// A client whose re-logon is counted and scripted.
class TCountingClient : public TBasePacketClient {
 public:
  using TBasePacketClient::TBasePacketClient;
  // Call invokes this on a "Not Logged" reply, and its result decides whether Call tries again.
  bool Relogon() override {
    ++relogons;
    return relogonResult;
  }
  int relogons = 0;
  bool relogonResult = true;
};

class CallTest : public ::testing::Test {
 protected:
  // The client owns the scripted channel, and the raw pointer kept in channel lets each test queue
  // replies and read requests for as long as the client lives. BeginRequest fills request with the
  // envelope and returns the packet the arguments go into, here one integer.
  CallTest() : client(std::unique_ptr<TScriptedChannel>(channel = new TScriptedChannel)) {
    client.BeginRequest("Method", request)->AddInteger(1);
  }
  TScriptedChannel* channel;
  TCountingClient client;
  TDataPacket request, reply;
};

TEST_F(CallTest, PlainEnvelopeHoldsNameFalseAndArguments) {
  EXPECT_EQ(request.GetString(0), "Method");
  EXPECT_FALSE(request.GetBoolean(0));
  ASSERT_EQ(request.PacketCount(), 1);
  EXPECT_EQ(request.GetPacket(0)->GetInteger(0), 1);
  // Three members in all, so nothing besides the name, the flag and the argument packet is added
  // to the envelope.
  EXPECT_EQ(request.StringCount() + request.BooleanCount() + request.PacketCount(), 3);
}

TEST_F(CallTest, SuccessReplacesTheReplyByItsPayload) {
  channel->Queue(Reply("Success", [](TDataPacket& p) { p.AddString("payload"); }));
  ASSERT_TRUE(client.Call(request, reply, 3));
  EXPECT_EQ(reply.StringCount(), 1);
  EXPECT_EQ(reply.GetString(0), "payload");
  EXPECT_EQ(reply.PacketCount(), 0);
}

TEST_F(CallTest, NoTriesSendsNothing) {
  EXPECT_FALSE(client.Call(request, reply, 0));
  EXPECT_TRUE(channel->Requests.empty());
}

TEST_F(CallTest, TransportFailureIsNotRetried) {
  channel->QueueFailure();
  channel->Queue(Reply("Success"));
  // The queued success is never reached: a false from Send ends the call at once, after one
  // request.
  EXPECT_FALSE(client.Call(request, reply, 3));
  EXPECT_EQ(channel->Requests.size(), 1u);
}

TEST_F(CallTest, RepliesThatCannotBeReadFailLikeATransportFailure) {
  auto noPayload = std::make_unique<TDataPacket>();
  noPayload->AddString("Success");
  channel->Queue(std::move(noPayload));
  // Neither a Success status without a payload packet nor a packet with no status string throws;
  // each makes Call return false.
  EXPECT_FALSE(client.Call(request, reply, 3));
  channel->Queue(std::make_unique<TDataPacket>());  // no status at all
  EXPECT_FALSE(client.Call(request, reply, 3));
}

TEST_F(CallTest, NotLoggedRelogsOnWhileTriesRemain) {
  channel->Queue(Reply("Not Logged"));
  channel->Queue(Reply("Success", [](TDataPacket& p) { p.AddInteger(42); }));
  ASSERT_TRUE(client.Call(request, reply, 3));
  EXPECT_EQ(client.relogons, 1);
  // One request draws the Not Logged reply and one more is sent after the re-logon.
  EXPECT_EQ(channel->Requests.size(), 2u);
  EXPECT_EQ(reply.GetInteger(0), 42);
}

TEST_F(CallTest, NotLoggedWithTheLastTryRelogsOnceAndSendsNoMore) {
  channel->Queue(Reply("Not Logged"));
  channel->Queue(Reply("Success"));
  // With tries at 1 the only try is spent: the re-logon still happens, but no request is sent
  // after it, so the queued Success stays unread.
  EXPECT_FALSE(client.Call(request, reply, 1));
  EXPECT_EQ(client.relogons, 1);
  EXPECT_EQ(channel->Requests.size(), 1u);
}

TEST_F(CallTest, FailedRelogonGivesFalseWithoutException) {
  client.relogonResult = false;
  channel->Queue(Reply("Not Logged"));
  EXPECT_FALSE(client.Call(request, reply, 3));
  EXPECT_EQ(channel->Requests.size(), 1u);
  EXPECT_EQ(reply.GetString(0), "Not Logged") << "the raw reply stays for the caller";
}

// The expected numbers are the first integer plus 1000, computed wider than 32 bits. 5 gives 1005,
// -1000 gives 0, 2147483647 gives 2147484647 and -2147483648 gives -2147482648; with no integer
// the number reads UNKNOWN.
TEST_F(CallTest, OtherStatusesRaiseWithTheServerErrorNumber) {
  struct Case {
    std::vector<qint32> integers;
    const char* message;
  } cases[] = {
      {{5}, "Server-side error (ERR-1005)"},
      {{}, "Server-side error (ERR-UNKNOWN)"},
      {{-1000}, "Server-side error (ERR-0)"},
      {{2147483647}, "Server-side error (ERR-2147484647)"},
      {{-2147483647 - 1}, "Server-side error (ERR--2147482648)"},
  };
  for (const Case& c : cases) {
    auto failure = std::make_unique<TDataPacket>();
    failure->AddString("success");  // the status compares with case
    for (qint32 v : c.integers) failure->AddInteger(v);
    channel->Queue(std::move(failure));
    try {
      client.Call(request, reply, 3);
      ADD_FAILURE() << "no exception for " << c.message;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

}  // namespace
}  // namespace zabko
