// Whole matches replayed headless at full speed from a fixed seed and a
// scripted pilot on the keys. The census and the winner are pinned to the
// values in tests/golden/match_replays.txt, so any change in the rules of
// moving, painting, bouncing or power-ups shows here.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "assets/catalogue.h"
#include "headless_game.h"
#include "match/match.h"
#include "shell/input_bindings.h"

namespace {

struct PlayerKeys { int Forward, Left, Right; };
constexpr PlayerKeys kKeys[5] = {
    {0, 0, 0}, {VK_UP, VK_LEFT, VK_RIGHT}, {'A', 'Q', 'Z'}, {VK_ADD, VK_RETURN, VK_SUBTRACT},
    {'U', 'H', 'K'}};

// The pilot: what keys player n holds in the tick that begins with `frame`,
// decided from what the previous ticks left on the floor, the way a player
// watching the screen would. Everyone chases a power-up while one lies on
// the floor; otherwise each weaves its own pattern and turns away from the
// walls. Some players pause now and then, so not everyone is always moving.
struct Decision { bool Forward, Left, Right; };

Decision Pilot(const TGameState& game, int n, int frame) {
  const TPlayer& p = *game.Players[n - 1];
  const double cx = p.X + 14, cy = p.Y + 35;
  double target = 0;
  bool steer = false;
  if (game.CurrentPowerUp) {
    const TPowerUp& pu = *game.CurrentPowerUp;
    target = std::atan2(pu.Y + pu.Height / 2.0 - cy, pu.X + pu.Width / 2.0 - cx);
    steer = true;
  } else if (cx < 40 || cx > 600 || cy < 30 || cy > 360) {
    target = std::atan2(200 - cy, 320 - cx);
    steer = true;
  }
  if (steer) {
    double diff = std::remainder(target - p.Angle, 2 * std::numbers::pi);
    return {true, diff < -0.1, diff > 0.1};
  }
  const int phase = (frame / (37 + 11 * n) + n) % 5;
  const bool pause = n % 2 == 0 && (frame / 200 + n) % 7 == 0;
  return {!pause, phase == 1, phase == 3 || phase == 4};
}

struct ReplayResult {
  std::array<std::int32_t, 4> Counts{};
  std::int32_t Winner = 0;
  std::vector<int> Sounds;
  int MatchTicks = 0;
};

ReplayResult Replay(int players, std::uint64_t seed) {
  HeadlessGame g;
  TMainForm& form = *g.Form;
  // The pinned counts hold for the catalogue's brush and icon sizes.
  EXPECT_EQ(form.ImageList.Width(imgBrush), 28);
  EXPECT_EQ(form.ImageList.Height(imgBrush), 43);
  form.RandomGenerator.Seed(seed);
  form.Game.PlayerCount = players;
  form.StartMatch();
  // As when the menu starts it inside a tick: that tick's count makes it 1.
  form.Game.FrameCount = 1;

  ReplayResult r;
  while (form.Game.CurrentScreen == ssMatch) {
    if (form.Game.FrameCount < form.Game.MatchSeconds * 30) {
      ++r.MatchTicks;
      for (int n = 1; n <= players; ++n) {
        const Decision d = Pilot(form.Game, n, form.Game.FrameCount);
        d.Forward ? g.Keys.Press(kKeys[n].Forward) : g.Keys.Release(kKeys[n].Forward);
        d.Left ? g.Keys.Press(kKeys[n].Left) : g.Keys.Release(kKeys[n].Left);
        d.Right ? g.Keys.Press(kKeys[n].Right) : g.Keys.Release(kKeys[n].Right);
      }
    }
    g.Tick();
  }
  for (int i = 0; i < 4; ++i) r.Counts[i] = form.Game.Results[i].PixelCount;
  r.Winner = form.Game.WinnerIndex;
  r.Sounds = form.DXWaveList.StartedLog;
  return r;
}

// The pinned line of one replay: name, seed, four counts, winner.
struct Golden {
  std::uint64_t Seed = 0;
  std::array<std::int32_t, 4> Counts{};
  std::int32_t Winner = -1;
};

Golden ReadGolden(const std::string& name) {
  std::ifstream in(std::string(SMUDGECLASH_SOURCE_DIR) + "/tests/golden/match_replays.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    Golden g;
    if (words >> key && key == name) {
      words >> g.Seed >> g.Counts[0] >> g.Counts[1] >> g.Counts[2] >> g.Counts[3] >> g.Winner;
      return g;
    }
  }
  ADD_FAILURE() << "no golden line for " << name;
  return {};
}

std::string Describe(const ReplayResult& r) {
  std::ostringstream s;
  s << "got " << r.Counts[0] << " " << r.Counts[1] << " " << r.Counts[2] << " " << r.Counts[3]
    << " winner " << r.Winner;
  return s.str();
}

int Started(const ReplayResult& r, int sound) { return int(std::count(r.Sounds.begin(), r.Sounds.end(), sound)); }

TEST(GoldenReplay, FourPlayerWar) {
  const Golden want = ReadGolden("four_players");
  const ReplayResult r = Replay(4, want.Seed);
  EXPECT_EQ(r.MatchTicks, 8999);
  // The script must exercise the whole match: bounces and every kind taken.
  EXPECT_GT(Started(r, sndBounce), 0);
  EXPECT_GT(Started(r, sndPaint), 0) << "pkThick";
  EXPECT_GT(Started(r, sndNoPaint), 0) << "pkNoPaint";
  EXPECT_GT(Started(r, sndThud), 0) << "pkSpray";
  EXPECT_GT(Started(r, sndSpeed), 0) << "pkSpeed";
  EXPECT_EQ(r.Counts, want.Counts) << Describe(r);
  EXPECT_EQ(r.Winner, want.Winner) << Describe(r);
}

TEST(GoldenReplay, OnePlayerScore) {
  const Golden want = ReadGolden("one_player");
  const ReplayResult r = Replay(1, want.Seed);
  EXPECT_EQ(r.MatchTicks, 3599);
  EXPECT_EQ(Started(r, sndBounce), 0);
  EXPECT_EQ(Started(r, sndNoPaint), 0);
  EXPECT_EQ(Started(r, sndTada), 1) << "a fresh game has no high score yet";
  EXPECT_EQ(r.Counts, want.Counts) << Describe(r);
  EXPECT_EQ(r.Winner, want.Winner) << Describe(r);
}

}  // namespace
