// Online play over real sockets on 127.0.0.1: a game hosted as --host does
// it (the relay in its process, the page and the players on one port), a
// guest joining as --join does, both playing one match and keeping the same
// replay; and an address where nobody listens is given up with a reason.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "assets/catalogue.h"
#include "headless_game.h"
#include "shell/online_start.h"

namespace {

using Clock = std::chrono::steady_clock;

// Ticks both games, as their loops would, until `done` holds (a minute at most).
template <typename Done>
bool TickUntil(std::initializer_list<HeadlessGame*> games, Done done) {
  const auto deadline = Clock::now() + std::chrono::minutes(1);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    for (HeadlessGame* g : games) g->Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

OnlineStart Start(CommandLine options, HeadlessGame& g) {
  std::string error;
  OnlineStart start = StartOnline(options, g.Form->Fingerprint(), GameFloor(), EmbeddedSite(), error);
  EXPECT_TRUE(start.Session) << error;
  return start;
}

}  // namespace

TEST(OnlineOverWebSocket, AHostedGameIsJoinedPlayedAndKeptAlikeByBoth) {
  OnlineStart served;  // the relay outlives the games' links to it
  HeadlessGame host, guest;
  CommandLine hosting;
  hosting.HostPort = 0;  // any free port
  served = Start(hosting, host);
  ASSERT_TRUE(served.Relay);
  const std::string port = served.Share.substr(served.Share.rfind(':') + 1);
  host.Form->GoOnline(std::move(served.Session));

  CommandLine joining;
  joining.Join = "127.0.0.1:" + port;
  OnlineStart joined = Start(joining, guest);
  ASSERT_TRUE(joined.Session);
  guest.Form->GoOnline(std::move(joined.Session));
  ASSERT_TRUE(TickUntil({&host, &guest}, [&] { return guest.Form->Online()->Client().Me().YourSeats[0] == 1; }))
      << guest.Form->Online()->LostWhy();
  EXPECT_EQ(guest.Game().CurrentScreen, ssWaiting);

  // The host starts "2P Game (War)"; both play; the host's Escape ends it for both.
  host.Game().MenuColumn = 0;
  host.Game().MenuRow = 1;
  host.Keys.Press(VK_SPACE);
  ASSERT_TRUE(TickUntil({&host, &guest}, [&] {
    return host.Game().CurrentScreen == ssMatch && guest.Game().CurrentScreen == ssMatch;
  }));
  host.Keys.Release(VK_SPACE);
  host.Keys.Press(VK_UP);
  guest.Keys.Press(VK_UP);
  ASSERT_TRUE(TickUntil({&host, &guest}, [&] {
    const net::RollbackMatch* m = host.Form->Online()->Client().Match();
    return m && m->Current().FrameCount > 60;
  }));
  host.KeyDown(VK_ESCAPE);
  ASSERT_TRUE(TickUntil({&host, &guest}, [&] {
    return host.Game().CurrentScreen == ssMenu && guest.Game().CurrentScreen == ssWaiting &&
           guest.Replays.Replays.size() == 1;
  }));
  ASSERT_EQ(host.Replays.Replays.size(), 1u);
  EXPECT_EQ(host.Replays.Replays[0].Bytes, guest.Replays.Replays[0].Bytes) << "the same replay, to the byte";
}

TEST(OnlineOverWebSocket, NobodyAtTheAddressIsGivenUpWithAReason) {
  HeadlessGame guest;
  // A port that was free a moment ago: a server started and stopped.
  HeadlessGame host;
  CommandLine hosting;
  hosting.HostPort = 0;
  OnlineStart served = Start(hosting, host);
  ASSERT_TRUE(served.Relay);
  const std::string port = served.Share.substr(served.Share.rfind(':') + 1);
  served.Session.reset();
  served.Relay->Stop();

  CommandLine joining;
  joining.Join = "127.0.0.1:" + port;
  OnlineStart joined = Start(joining, guest);
  ASSERT_TRUE(joined.Session);
  guest.Form->GoOnline(std::move(joined.Session));
  ASSERT_TRUE(TickUntil({&guest}, [&] { return guest.Form->Online()->Lost(); }));
  EXPECT_FALSE(guest.Form->Online()->LostWhy().empty());
  EXPECT_EQ(guest.Game().CurrentScreen, ssWaiting);
}
