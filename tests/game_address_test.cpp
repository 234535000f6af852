// What a player types after --join, --watch or --create, as the address of
// the game: anything that is not a plain address is refused, never passed on.
#include <gtest/gtest.h>

#include "shell/game_address.h"

TEST(GameAddress, AddressesAsTypedBecomeTheGamesWebSocket) {
  struct Case {
    const char* Typed;
    const char* Url;  // empty: refused
  };
  const Case cases[] = {
      {"192.168.1.5", "ws://192.168.1.5:7777/play"},
      {"192.168.1.5:5000", "ws://192.168.1.5:5000/play"},
      {"example.org/KX7Q9M", "ws://example.org:7777/play/KX7Q9M"},
      {"relay.example.org:443/kx7q9m/", "ws://relay.example.org:443/play/kx7q9m"},
      {"http://192.168.1.5:7777/", "ws://192.168.1.5:7777/play"},
      {"ws://example.org:7000/play/AB23CD", "ws://example.org:7000/play/AB23CD"},
      {"[::1]:7000", "ws://[::1]:7000/play"},
      {"[::1]", "ws://[::1]:7777/play"},
      {"", ""},
      {"host:", ""},
      {"host:0", ""},
      {"host:65536", ""},
      {"host:12ab", ""},
      {"host name", ""},
      {"host/../../etc", ""},
      {"host/CODE?x=1", ""},
      {"[::1", ""},
      {"[zz::1]:80", ""},
      {"user@host", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GameUrl(c.Typed, 7777), c.Url) << c.Typed;
}

TEST(GameAddress, WhereTheGameIsAsPlayersAreShownIt) {
  EXPECT_EQ(GameWhere("ws://192.168.1.5:7777/play"), "192.168.1.5:7777");
  EXPECT_EQ(GameWhere("ws://example.org:7777/play/KX7Q9M"), "example.org:7777/KX7Q9M");
  EXPECT_EQ(GameWhere("wss://example.org:443/play/new"), "example.org:443");
  EXPECT_EQ(GameWhere("ws://[::1]:7000/play"), "[::1]:7000");
}
