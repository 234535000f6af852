// Relays behind one load balancer: the code names its relay, the same way
// on the relay and in HAProxy's configuration (dist/haproxy/smudgeclash.cfg).
#include <gtest/gtest.h>

#include <array>

#include "base/crc32.h"
#include "net/relay/relay_fleet.h"
#include "net/relay/relay_rooms.h"

namespace {

TEST(RelayFleet, ParsesIndexOverSize) {
  struct Case {
    const char* Text;
    std::optional<net::Fleet> Want;
  };
  const Case cases[] = {
      {"0/1", net::Fleet{0, 1}},  {"1/2", net::Fleet{1, 2}}, {"255/256", net::Fleet{255, 256}},
      {"2/2", std::nullopt},      {"-1/2", std::nullopt},    {"0/0", std::nullopt},
      {"0/257", std::nullopt},    {"1", std::nullopt},       {"/2", std::nullopt},
      {"1/", std::nullopt},       {"1/2x", std::nullopt},    {" 1/2", std::nullopt},
      {"a/2", std::nullopt},      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(net::ParseFleet(c.Text), c.Want) << c.Text;
}

// The figures HAProxy 2.6 gives for path,field(3,/),upper,crc32,mod(N) on
// /play/CODE: a relay that disagreed would hand out codes whose joins go
// elsewhere. (tests/net/test_relay_fleet.sh checks the same end to end.)
TEST(RelayFleet, CodesGoWhereHAProxySendsThem) {
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32(""), 0u);
  struct Case {
    const char* Code;
    std::uint32_t Crc;
    std::array<int, 3> Relay;  // of 2, of 3, of 7
  };
  const Case cases[] = {
      {"KX7Q2A", 806846190u, {0, 0, 3}},  {"22222A", 3002583104u, {0, 2, 3}}, {"zzzzzz", 1610945740u, {0, 1, 5}},
      {"ABCDEF", 3145137769u, {1, 1, 4}}, {"9HJK3M", 2387895851u, {1, 2, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Crc32(net::NormalRoomCode(c.Code)), c.Crc) << c.Code;
    EXPECT_EQ(net::RelayForCode(c.Code, 2), c.Relay[0]) << c.Code;
    EXPECT_EQ(net::RelayForCode(c.Code, 3), c.Relay[1]) << c.Code;
    EXPECT_EQ(net::RelayForCode(c.Code, 7), c.Relay[2]) << c.Code;
    EXPECT_EQ(net::RelayForCode(c.Code, 1), 0);
  }
}

// Random codes spread evenly over the relays, so each takes its share of
// new games' codes without running short.
TEST(RelayFleet, CodesSpreadEvenly) {
  std::array<int, 4> count{};
  std::uint64_t x = 12345;
  for (int i = 0; i < 4000; ++i) {
    std::string code;
    for (std::size_t k = 0; k < net::RoomCodeLength; ++k) {
      x = x * 6364136223846793005u + 1442695040888963407u;
      code += net::RoomAlphabet[(x >> 33) % net::RoomAlphabet.size()];
    }
    ++count[std::size_t(net::RelayForCode(code, 4))];
  }
  for (int n : count) EXPECT_NEAR(n, 1000, 150);
}

}  // namespace
