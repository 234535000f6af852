// The netcode's figures from a simulated network (no socket, a virtual
// clock): a four-player match between a host and three machines whose links
// delay every message by 75 ms ± 20 ms (150 ms round trip), hold 2 % back
// by 200-400 ms more, and keep TCP's order. Each player steers as the test
// pilot would. Prints, per remote machine:
//   - rollbacks per second and their mean depth (ticks played again);
//   - bytes per second each way, with WebSocket framing;
//   - how long after a player's key a remote machine shows it (median, p95);
// and the time from a key to the player's own brush, which is the next tick
// as offline. Then the worst tick's cost on this machine: an 8-tick
// rollback of a 4-player match (the confirmed tick, the current match
// restored, 7 predicted ticks again), plus the tick played and drawn.
//   ./bench/net_figures [seed]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "assets/catalogue.h"
#include "headless_game.h"
#include "match/match_drawing.h"
#include "net_test_wire.h"
#include "replay_pilot.h"

namespace {

const SharedSurface& Floor() {
  static const SharedSurface floor = GameFloor();
  return floor;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

void NetworkFigures(std::uint32_t seed) {
  net::RelayOptions relay;
  relay.GameVersion = "bench";
  relay.Fingerprint = SimulationFingerprint(Floor(), TSpriteSizes{});
  relay.NewSeed = [seed] { return std::uint64_t(seed); };
  SimulatedGame game(Floor(), relay);
  const LinkShape far{75, 20, 0.02, 0, true};
  for (int i = 0; i < 4; ++i) {
    net::ClientOptions o;
    o.As = i == 0 ? net::Role::Host : net::Role::Player;
    o.GameVersion = "bench";
    o.Fingerprint = relay.Fingerprint;
    if (i == 0) o.HostSeats[0].Kind = TSeatKind::Remote;
    game.Connect(o, Floor(), i == 0 ? LinkShape{} : far, seed * 10 + std::uint32_t(i));
  }
  // The pilot steers each machine's one player from what that machine shows.
  // When a player's input changes, note the moment; when each other machine
  // first plays that tick with it, note the delay.
  std::map<std::pair<int, std::uint32_t>, std::uint32_t> changedAt;  // (seat, tick) -> ms
  std::array<std::uint8_t, 4> lastBits{};
  auto input = [&](int machine, const net::RollbackMatch* match) {
    TTickInput in;
    if (!match) return in;
    const TMatch& m = match->Current();
    const int seat = machine;  // seats follow the machines here
    const Decision d = Pilot(m, seat + 1, m.FrameCount);
    in.Players[0] = {d.Forward, d.Left, d.Right};
    const std::uint8_t bits = in.Players[0].Bits();
    if (bits != lastBits[std::size_t(seat)]) {
      changedAt[{seat, std::uint32_t(m.FrameCount)}] = game.Now;
      lastBits[std::size_t(seat)] = bits;
    }
    return in;
  };
  for (int i = 0; i < 500; ++i) game.Step(input);
  game.Machines[0].Client->StartMatch(4, false);

  // Seen: the first time a machine's confirmed match contains a remote change.
  std::vector<double> seenMs;
  std::array<std::uint32_t, 4> confirmedSeen{};
  std::array<double, 4> aheadSum{}, leadSum{};
  std::array<long, 4> samples{};
  const std::uint32_t start = game.Now;
  bool over = false;
  while (!over && game.Now < start + 400000) {
    game.Step(input);
    over = true;
    for (std::size_t k = 0; k < game.Machines.size(); ++k) {
      net::RollbackMatch* m = game.Machines[k].Client->Match();
      if (!m || !m->Ended()) over = false;
      if (!m || k == 0) continue;
      if (!m->Ended()) {
        aheadSum[k] += m->Current().FrameCount - m->Confirmed().FrameCount;
        leadSum[k] += game.Machines[k].Client->LeadMs();
        ++samples[k];
      }
      // Changes of other seats that this machine has now confirmed.
      const std::uint32_t confirmed = m->LastConfirmedTick();
      for (std::uint32_t t = confirmedSeen[k] + 1; t <= confirmed; ++t)
        for (int seat = 0; seat < 4; ++seat)
          if (seat != int(k))
            if (auto it = changedAt.find({seat, t}); it != changedAt.end()) seenMs.push_back(game.Now - it->second);
      confirmedSeen[k] = confirmed;
    }
  }
  const double seconds = double(game.Now - start) / 1000;
  std::printf("A 4-player match over links of 75 ms +- 20 ms each way (150 ms round trip), 2%% late by 200-400 ms\n");
  std::printf("(seed %u, %.0f s of play):\n", seed, seconds);
  for (std::size_t k = 1; k < game.Machines.size(); ++k) {
    const auto& mc = game.Machines[k];
    const net::RollbackMatch* m = mc.Client->Match();
    std::printf("  machine %zu: %.2f rollbacks/s, mean depth %.2f ticks; %.0f B/s up, %.0f B/s down;"
                " predicting %.1f ticks ahead, inputs %.0f ms early, on average\n",
                k, m->Rollbacks() / seconds, m->Rollbacks() ? double(m->RolledBackTicks()) / m->Rollbacks() : 0.0,
                mc.BytesUp / seconds, mc.BytesDown / seconds, aheadSum[k] / double(std::max(samples[k], 1L)),
                leadSum[k] / double(std::max(samples[k], 1L)));
  }
  std::printf("  a key shows on the other machines after %.0f ms (median), %.0f ms (95th percentile)\n",
              Median(seenMs), Percentile(seenMs, 0.95));
  std::printf("  a key moves its own player's brush in the next tick, as offline (input delay 0)\n");
}

void WorstTick() {
  // A 4-player match well under way, 8 ticks predicted, then the confirmation
  // of those 8 with another input for one seat: restore, 8 ticks again, the
  // next tick, and its frame drawn and composed.
  HeadlessGame g;
  g.Form->CompleteCatalogue();
  net::MatchStart start;
  start.Players = 4;
  start.RandomState = 5;
  for (auto& seat : start.Table) seat.Kind = TSeatKind::Remote;
  std::vector<double> us;
  for (int round = 0; round < 200; ++round) {
    net::RollbackMatch m(start, Floor(), {true, false, false, false}, 1, "bench");
    TTickInput mine;
    mine.Players[0] = {true, false, true};
    for (int t = 1; t < 1500 + round; ++t) {
      m.Advance(mine);
      net::Ticks ticks{std::uint32_t(t), {std::uint16_t(mine.Bits() | 0x249)}, 40};  // everyone forward
      m.Confirmed(ticks);
      m.Resolve();
    }
    for (int t = 0; t < 8; ++t) m.Advance(mine);
    // The first of the 8 confirmed otherwise: that tick on the confirmed
    // match, the current one restored from it, the other 7 played again.
    net::Ticks late;
    late.FirstTick = m.LastConfirmedTick() + 1;
    late.Inputs.push_back(std::uint16_t(mine.Bits() | 0x249 | 0x400));
    m.Confirmed(late);
    const auto t0 = std::chrono::steady_clock::now();
    const int again = m.Resolve();
    g.Form->DXDraw.FrameSurface.ResyncGround();
    g.Form->DXDraw.FrameSurface.CopyFrom(m.Current().Canvas);
    m.Advance(mine);
    DrawMatch(m.Current(), {g.Form->ImageList, g.Form->DXStars}, g.Form->DXDraw, "");
    g.Form->DXDraw.Flip();
    const auto t1 = std::chrono::steady_clock::now();
    if (again == 7) us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  std::printf("The worst tick on this machine, an 8-tick rollback of a 4-player match and the next tick drawn:\n");
  std::printf("  %.0f us median, %.0f us at the 95th percentile (%zu rounds)\n", Median(us), Percentile(us, 0.95),
              us.size());
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint32_t seed = argc > 1 ? std::uint32_t(std::strtoul(argv[1], nullptr, 10)) : 1;
  NetworkFigures(seed);
  WorstTick();
  return 0;
}
