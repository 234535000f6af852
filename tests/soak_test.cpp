// Full matches back to back at full speed with random held keys and presses;
// after every tick the game state must make sense. Sharded so that ctest can
// spread the matches over the cores.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "headless_game.h"
#include "shell/input_bindings.h"

namespace {

// Small, fully specified generator for the test's own choices.
struct TestRandom {
  std::uint64_t State;
  std::uint32_t Next() {
    State = State * 6364136223846793005ULL + 1442695040888963407ULL;
    return std::uint32_t(State >> 33);
  }
  int Below(int n) { return int(Next() % std::uint32_t(n)); }
  bool OneIn(int n) { return Below(n) == 0; }
};

// Every key the game binds, held at random during a match.
const int kMatchKeys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, 'A', 'S', 'Q', 'Z', VK_ADD,
                          VK_RETURN, VK_SUBTRACT, 'U', 'J', 'H', 'K', 'L', VK_SPACE};

void CheckInvariants(HeadlessGame& g, bool bouncedThisTick) {
  const TGameState& s = g.Game();
  ASSERT_LE(int(s.CurrentScreen), 3);
  const bool inMatch = s.CurrentScreen == ssMatch;
  ASSERT_EQ(s.Match.has_value(), inMatch);
  if (s.EnteringName) {
    ASSERT_EQ(s.CurrentScreen, ssResults);
  }
  ASSERT_TRUE(s.MenuColumn == 0 || s.MenuColumn == 1);
  ASSERT_GE(s.MenuRow, 0);
  ASSERT_LT(s.MenuRow, s.MenuColumn == 0 ? 5 : 2);
  ASSERT_LE(s.EnteredName.size(), 15u);
  if (!inMatch) return;
  ASSERT_EQ(s.Match->FrameCount, s.FrameCount);
  for (int i = 0; i < s.Match->PlayerCount; ++i) {
    const TPlayer& p = s.Match->Players[std::size_t(i)];
    // Update keeps a player inside its bounds; only a bounce later in the
    // same tick may push it past them, by at most two 40-pixel pushes.
    const double slack = bouncedThisTick ? 80.0 : 0.0;
    ASSERT_GE(p.X, -5 - slack) << "player " << i + 1 << " at tick " << s.FrameCount;
    ASSERT_LE(p.X, 645 - p.Width + slack);
    ASSERT_GE(p.Y, -33 - slack);
    ASSERT_LE(p.Y, 400 - p.Height + slack);
  }
}

struct Shard {
  int FourPlayerMatches;
  int OnePlayerMatches;
  std::uint64_t Seed;
};

void RunShard(const Shard& shard) {
  HeadlessGame g;
  TestRandom rnd{shard.Seed};
  g.Form->RandomGenerator.Seed(shard.Seed);
  TGameState& s = g.Game();
  int fullFour = 0, fullOne = 0, cutShort = 0;
  std::vector<int>& sounds = g.Form->DXWaveList.StartedLog;

  // Generous room for matches cut short by a stray Escape, and for the menus.
  const long tickLimit = 2L * (shard.FourPlayerMatches * 9000L + shard.OnePlayerMatches * 3600L) + 100000L;
  long ticks = 0;
  while (fullFour < shard.FourPlayerMatches || fullOne < shard.OnePlayerMatches) {
    ASSERT_LT(++ticks, tickLimit) << "matches do not come to an end";
    const TScreenState before = s.CurrentScreen;
    const int playersBefore = s.PlayerCount;
    // This tick's time-out check ends the match at full time; a select key
    // still held may then leave the results screen in the same tick.
    const bool timeUp = before == ssMatch && s.Match->FrameCount >= s.Match->EndFrame();

    switch (s.CurrentScreen) {
      case ssMenu: {
        // Point the cursor at the wanted game and select it through the menu.
        g.Keys.ReleaseAll();
        const bool wantFour = fullFour < shard.FourPlayerMatches &&
                              (fullOne >= shard.OnePlayerMatches || rnd.OneIn(2));
        s.MenuColumn = 0;
        s.MenuRow = wantFour ? 3 : 0;
        if (rnd.OneIn(50)) s.MenuRow = 1 + rnd.Below(2);  // now and then a 2P or 3P match
        g.Keys.Press(VK_SPACE);
        break;
      }
      case ssMatch:
        if (s.FrameCount % 8 == 0) {
          g.Keys.ReleaseAll();
          for (int k : kMatchKeys)
            if (rnd.OneIn(3)) g.Keys.Press(k);
        }
        if (rnd.OneIn(400)) g.KeyDown('F');
        if (rnd.OneIn(60000)) g.KeyDown(VK_ESCAPE);
        g.Keys.HasFocus = !rnd.OneIn(300);
        break;
      case ssCredits:
        g.Keys.ReleaseAll();
        g.Keys.Press(VK_RETURN);
        break;
      case ssPlayers:  // never opened here: nothing presses F2
        g.KeyDown(VK_ESCAPE);
        break;
      case ssResults:
        g.Keys.ReleaseAll();
        g.Keys.HasFocus = true;
        if (s.EnteringName) {
          // Type a few random keys, some of them ignored, then confirm.
          static const int typed[] = {'A', 'Z', 'Q', '0', '9', VK_SPACE, VK_BACK, VK_ESCAPE, 'F', VK_NUMPAD2, VK_F1};
          for (int i = rnd.Below(6); i > 0; --i) g.KeyDown(typed[rnd.Below(11)], rnd.OneIn(2));
          if (rnd.OneIn(4)) g.Keys.Press(VK_RETURN);
        } else if (rnd.OneIn(3)) {
          g.KeyDown(VK_ESCAPE);
        } else {
          g.Keys.Press(VK_SPACE);
        }
        break;
      case ssWaiting:
        FAIL() << "an offline game never waits for a host";
    }

    const std::size_t soundsBefore = sounds.size();
    g.Tick();
    bool bounced = false;
    for (std::size_t i = soundsBefore; i < sounds.size(); ++i) bounced |= sounds[i] == 0;
    if (sounds.size() > 4096) sounds.clear();
    CheckInvariants(g, bounced);
    if (testing::Test::HasFatalFailure()) return;

    if (timeUp) {
      ASSERT_NE(s.CurrentScreen, ssMatch);
      if (playersBefore == 4) ++fullFour;
      if (playersBefore == 1) ++fullOne;
    } else if (before == ssMatch && s.CurrentScreen != ssMatch) {
      ASSERT_EQ(s.CurrentScreen, ssMenu);  // only Escape ends a match early
      ++cutShort;
    }
  }
  EXPECT_LT(cutShort, shard.FourPlayerMatches + shard.OnePlayerMatches);
  EXPECT_EQ(fullFour, shard.FourPlayerMatches);
  EXPECT_EQ(fullOne, shard.OnePlayerMatches);
}

class Soak : public testing::TestWithParam<Shard> {};

TEST_P(Soak, FullMatchesKeepTheGameStateSound) { RunShard(GetParam()); }

// 100 four-player and 20 one-player matches in all.
INSTANTIATE_TEST_SUITE_P(Shards, Soak,
                         testing::Values(Shard{25, 5, 1}, Shard{25, 5, 2}, Shard{25, 5, 3}, Shard{25, 5, 4}),
                         [](const testing::TestParamInfo<Shard>& info) { return "Seed" + std::to_string(info.param.Seed); });

}  // namespace
