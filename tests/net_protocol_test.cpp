// The netcode's messages: each one read back as written, and bytes that are
// no well-formed message refused, whatever they are.
#include <gtest/gtest.h>

#include "net/wire/protocol.h"

namespace {

TEST(NetProtocol, EveryMessageIsReadBackAsWritten) {
  net::Seats seats{};
  seats[0] = {TSeatKind::Remote, 0, true};
  seats[2] = {TSeatKind::ComputerHard, 3, false};
  const net::Message messages[] = {
      net::Hello{net::ProtocolVersion, "1.2.3", 0xFEDCBA9876543210ull, net::Role::Host, 2, seats},
      net::Input{77, 0x05, {0x0007, 0x0FFF, 0}},
      net::StateHash{450, 0x0123456789ABCDEFull},
      net::StartMatch{3, true},
      net::EndMatch{},
      net::Welcome{{2, 3, -1, -1}, net::Role::Player, "KX7Q2A"},
      net::Refused{"this game is full"},
      net::Lobby{seats, 5},
      net::MatchStart{1234, 1224, 4, false, 42, seats},
      net::Ticks{9000, {0x1000, 0x0FFF, 0}, -37},
      net::SeatChange{3000, 1, {TSeatKind::ComputerNormal, 1, false}},
      net::History{17, {1, 2, 3, 4, 5}},
      net::Desync{1515},
  };
  for (const net::Message& m : messages) {
    const std::vector<std::uint8_t> bytes = net::Encode(m);
    const std::optional<net::Message> back = net::Decode(bytes);
    ASSERT_TRUE(back) << "type " << int(bytes[0]);
    EXPECT_EQ(*back, m) << "type " << int(bytes[0]);
    // Every shorter prefix, and one byte more, is refused.
    for (std::size_t n = 0; n < bytes.size(); ++n) EXPECT_FALSE(net::Decode(std::span(bytes).first(n))) << n;
    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(net::Decode(longer));
  }
}

TEST(NetProtocol, MalformedMessagesAreRefused) {
  struct Case {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
  };
  const Case cases[] = {
      {"unknown type", {0xFF}},
      {"a role that does not exist", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"input for a fifth seat", {2, 1, 0, 0, 0, 0x10, 0}},
      {"input of more ticks than allowed", {2, 1, 0, 0, 0, 1, 9}},
      {"input bits past the four seats", {2, 1, 0, 0, 0, 1, 1, 0x00, 0x10}},
      {"a match of five players", {4, 5, 0}},
      {"a flag of 2", {4, 2, 2}},
      {"a seat beyond the table", {25, 0, 0, 0, 0, 4, 1, 0}},
      {"a history longer than it is", {26, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_FALSE(net::Decode(c.Bytes)) << c.Name;
  // A player's message larger than a player may send.
  const std::vector<std::uint8_t> big = net::Encode(net::Refused{std::string(199, 'x')});
  EXPECT_TRUE(net::Decode(big));
  EXPECT_FALSE(net::Decode(big, 64));
}

}  // namespace
