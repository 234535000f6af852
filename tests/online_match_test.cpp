// Online play through the form: a host and a machine that joined play a
// match that a relay in this process confirms. Both show the same results,
// keep the same replay, and come back to the menu and the waiting screen.
#include <gtest/gtest.h>

#include "assets/catalogue.h"
#include "base/hash64.h"
#include "headless_game.h"
#include "in_process_relay.h"
#include "replay/replay_check.h"
#include "replay_pilot.h"

namespace {

const SharedSurface& Floor() {
  static const SharedSurface floor = GameFloor();
  return floor;
}

net::RelayOptions RelayOptions(std::uint64_t fingerprint) {
  net::RelayOptions o;
  o.GameVersion = SMUDGECLASH_VERSION;
  o.Fingerprint = fingerprint;
  o.NewSeed = [] { return std::uint64_t(77); };
  return o;
}

net::ClientOptions ClientOptions(HeadlessGame& g, net::Role as) {
  net::ClientOptions o;
  o.As = as;
  o.GameVersion = SMUDGECLASH_VERSION;
  o.Fingerprint = g.Form->Fingerprint();
  if (as == net::Role::Host) o.HostSeats[0].Kind = TSeatKind::Remote;
  return o;
}

std::uint64_t FrameHash(const Surface& frame) {
  Hash64 h;
  h.AddBytes(frame.Data(), 640 * 480 * sizeof(TColor));
  return h.Value();
}

struct OnlinePair {
  std::unique_ptr<InProcessRelay> Relay;  // outlives the games' links to it
  HeadlessGame Host, Guest;

  OnlinePair() {
    Host.Video.KeepFrames = Guest.Video.KeepFrames = true;
    Relay = std::make_unique<InProcessRelay>(RelayOptions(Host.Form->Fingerprint()), Floor());
    Host.Form->GoOnline(std::make_unique<OnlineSession>(Relay->Connect(), ClientOptions(Host, net::Role::Host),
                                                        Floor(), "here"));
    Guest.Form->GoOnline(std::make_unique<OnlineSession>(Relay->Connect(), ClientOptions(Guest, net::Role::Player),
                                                         Floor(), "here"));
  }
  // One tick of the relay's clock and of both machines, each steered by the pilot.
  void Tick() {
    Relay->Advance(33);
    for (HeadlessGame* g : {&Host, &Guest}) {
      g->Tick();
      for (int vk : {VK_UP, VK_LEFT, VK_RIGHT}) g->Keys.Release(vk);
      net::RollbackMatch* m = g->Form->Online() ? g->Form->Online()->Client().Match() : nullptr;
      if (m && g->Game().CurrentScreen == ssMatch) {
        // This machine's one player is player 1 on its keys, whatever its seat.
        const int seat = g->Form->Online()->Client().Me().YourSeats[0];
        const Decision d = Pilot(m->Current(), seat + 1, m->Current().FrameCount);
        d.Forward ? g->Keys.Press(VK_UP) : g->Keys.Release(VK_UP);
        d.Left ? g->Keys.Press(VK_LEFT) : g->Keys.Release(VK_LEFT);
        d.Right ? g->Keys.Press(VK_RIGHT) : g->Keys.Release(VK_RIGHT);
      }
    }
  }
  void StartFromTheHostsMenu(int players) {
    Host.Game().MenuColumn = 0;
    Host.Game().MenuRow = players - 1;
    Host.Keys.Press(VK_SPACE);
    for (int i = 0; i < 40 && (Host.Game().CurrentScreen != ssMatch || Guest.Game().CurrentScreen != ssMatch); ++i)
      Tick();
    Host.Keys.Release(VK_SPACE);
  }
};

TEST(OnlineMatch, HostAndGuestPlayTheSameMatchToTheSameResults) {
  OnlinePair p;
  p.Tick();
  p.Tick();
  EXPECT_EQ(p.Guest.Game().CurrentScreen, ssWaiting);
  EXPECT_EQ(p.Host.Game().CurrentScreen, ssMenu);
  EXPECT_EQ(p.Guest.Form->Online()->Client().Me().YourSeats[0], 1) << "the lowest free seat";
  EXPECT_NE(p.Guest.Video.Caption.find("online at here"), std::string::npos) << p.Guest.Video.Caption;

  p.StartFromTheHostsMenu(2);
  ASSERT_EQ(p.Host.Game().CurrentScreen, ssMatch);
  ASSERT_EQ(p.Guest.Game().CurrentScreen, ssMatch);
  for (int i = 0; i < 12000 && (p.Host.Game().CurrentScreen == ssMatch || p.Guest.Game().CurrentScreen == ssMatch);
       ++i)
    p.Tick();
  ASSERT_EQ(p.Host.Game().CurrentScreen, ssResults);
  ASSERT_EQ(p.Guest.Game().CurrentScreen, ssResults);
  EXPECT_EQ(p.Host.Game().Results, p.Guest.Game().Results);
  EXPECT_GT(p.Host.Game().Results[0].PixelCount, 0);
  EXPECT_GT(p.Host.Game().Results[1].PixelCount, 0);
  EXPECT_FALSE(p.Host.Game().EnteringName);
  p.Tick();
  EXPECT_EQ(FrameHash(p.Host.Video.LastFrame), FrameHash(p.Guest.Video.LastFrame)) << "the same results screen";

  ASSERT_EQ(p.Host.Replays.Replays.size(), 1u);
  ASSERT_EQ(p.Guest.Replays.Replays.size(), 1u);
  EXPECT_EQ(p.Host.Replays.Replays[0].Bytes, p.Guest.Replays.Replays[0].Bytes);
  const TReplayRead read = DecodeReplay(p.Guest.Replays.Replays[0].Bytes);
  ASSERT_TRUE(read.Replay);
  EXPECT_TRUE(CheckReplay(*read.Replay, Floor()).HashesMatch);

  // Select: the host to its menu, the guest to its waiting screen.
  p.Host.Keys.Press(VK_RETURN);
  p.Guest.Keys.Press(VK_RETURN);
  p.Tick();
  p.Host.Keys.Release(VK_RETURN);
  p.Guest.Keys.Release(VK_RETURN);
  for (int i = 0; i < 10; ++i) p.Tick();
  EXPECT_EQ(p.Host.Game().CurrentScreen, ssMenu);
  EXPECT_EQ(p.Guest.Game().CurrentScreen, ssWaiting);
}

TEST(OnlineMatch, TheHostsEscapeEndsItForAllAndTheGuestsLeavesTheGame) {
  OnlinePair p;
  p.StartFromTheHostsMenu(2);
  for (int i = 0; i < 300; ++i) p.Tick();
  p.Host.KeyDown(VK_ESCAPE);
  for (int i = 0; i < 30; ++i) p.Tick();
  EXPECT_EQ(p.Host.Game().CurrentScreen, ssMenu);
  EXPECT_EQ(p.Guest.Game().CurrentScreen, ssWaiting);
  EXPECT_FALSE(p.Host.App.Terminated());

  p.StartFromTheHostsMenu(3);
  ASSERT_EQ(p.Guest.Game().CurrentScreen, ssMatch);
  for (int i = 0; i < 200; ++i) p.Tick();
  p.Guest.KeyDown(VK_ESCAPE);
  EXPECT_EQ(p.Guest.Game().CurrentScreen, ssMenu) << "the guest plays on alone, offline";
  EXPECT_EQ(p.Guest.Form->Online(), nullptr);
  for (int i = 0; i < 30; ++i) p.Tick();
  EXPECT_EQ(p.Host.Game().CurrentScreen, ssMatch) << "the match goes on, a computer in the guest's seat";
  EXPECT_EQ(p.Relay->Game.Table()[1].Kind, TSeatKind::ComputerNormal);
}

TEST(OnlineMatch, AMachineTurnedAwaySaysWhy) {
  InProcessRelay relay(RelayOptions(SimulationFingerprint(Floor(), TSpriteSizes{})), Floor());
  HeadlessGame host;
  host.Form->GoOnline(
      std::make_unique<OnlineSession>(relay.Connect(), ClientOptions(host, net::Role::Host), Floor(), "here"));
  HeadlessGame other;
  net::ClientOptions old = ClientOptions(other, net::Role::Player);
  old.GameVersion = "0.1.0";
  other.Form->GoOnline(std::make_unique<OnlineSession>(relay.Connect(), old, Floor(), "here"));
  for (int i = 0; i < 5; ++i) {
    relay.Advance(33);
    host.Tick();
    other.Tick();
  }
  EXPECT_EQ(other.Game().CurrentScreen, ssWaiting);
  // The waiting screen names both versions.
  other.Video.KeepFrames = true;
  other.Tick();
  EXPECT_NE(other.Form->Online()->Client().RefusedWhy().find("0.1.0"), std::string::npos);
}

}  // namespace
