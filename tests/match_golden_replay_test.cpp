// Whole matches replayed headless at full speed from a fixed seed and a
// scripted pilot on the keys. The census and the winner are pinned to the
// values in tests/golden/match_replays.txt, and the replays the game records
// to the files beside it, so any change in the rules of moving, painting,
// bouncing or power-ups shows here (on the desktop and under node alike).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <fstream>
#include <numbers>
#include <sstream>

#include "assets/catalogue.h"
#include "headless_game.h"
#include "match/match.h"
#include "replay/replay_check.h"
#include "replay_pilot.h"
#include "shell/input_bindings.h"

namespace {

struct ReplayResult {
  std::array<std::int32_t, 4> Counts{};
  std::int32_t Winner = 0;
  std::vector<int> Sounds;
  int MatchTicks = 0;
  std::vector<std::uint8_t> Recorded;  // the replay the game kept
};

// With `computers`, those seats are the computer's at their levels; the
// pilot drives the others.
ReplayResult Replay(int players, std::uint64_t seed, const TSeats& computers = {}) {
  HeadlessGame g;
  TMainForm& form = *g.Form;
  form.Seats = computers;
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
    if (form.Game.Match->FrameCount < form.Game.Match->EndFrame()) {
      ++r.MatchTicks;
      PilotKeys(g, players);
    }
    g.Tick();
  }
  for (int i = 0; i < 4; ++i) r.Counts[i] = form.Game.Results[i].PixelCount;
  r.Winner = form.Game.WinnerIndex;
  r.Sounds = form.DXWaveList.StartedLog;
  if (!g.Replays.Replays.empty()) r.Recorded = g.Replays.Replays.back().Bytes;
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

// The golden replay file `name`.replay: the game records the pilot's match
// as it (whatever version wrote it), and playing it gives the pinned census
// with every hash matching. SMUDGECLASH_WRITE_GOLDEN=1 writes it afresh.
void ExpectGoldenFile(const std::string& name, const ReplayResult& played, const Golden& want) {
  const std::string path = std::string(SMUDGECLASH_SOURCE_DIR) + "/tests/golden/" + name + ".replay";
  if (const char* write = std::getenv("SMUDGECLASH_WRITE_GOLDEN"); write && *write == '1') {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(played.Recorded.data()), std::streamsize(played.Recorded.size()));
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no " << path;
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const TReplayRead golden = DecodeReplay(bytes);
  ASSERT_TRUE(golden.Replay) << golden.Error;
  const TReplayRead recorded = DecodeReplay(played.Recorded);
  ASSERT_TRUE(recorded.Replay) << recorded.Error;
  TReplay same = *recorded.Replay;
  same.GameVersion = golden.Replay->GameVersion;
  EXPECT_EQ(same, *golden.Replay) << "the match was recorded otherwise";

  const TReplayCheck check = CheckReplay(*golden.Replay, GameFloor());
  EXPECT_TRUE(check.HashesMatch) << "first at tick " << check.FirstBadTick;
  EXPECT_TRUE(check.EndMatches);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(check.Final.Results[std::size_t(i)].PixelCount, want.Counts[std::size_t(i)]);
}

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
  ExpectGoldenFile("four_players", r, want);
}

// Computers choose the same on every build, desktop and browser: a war of
// three computers records the same replay under node as here.
TEST(GoldenReplay, ThreeComputersWar) {
  const Golden want = ReadGolden("computers");
  TSeats seats;
  seats.Seat[0] = TSeatKind::ComputerEasy;
  seats.Seat[1] = TSeatKind::ComputerNormal;
  seats.Seat[2] = TSeatKind::ComputerHard;
  const ReplayResult r = Replay(3, want.Seed, seats);
  EXPECT_EQ(r.MatchTicks, 8999);
  EXPECT_GT(Started(r, sndBounce) + Started(r, sndPaint) + Started(r, sndThud) + Started(r, sndSpeed) +
                Started(r, sndNoPaint),
            0);
  EXPECT_EQ(r.Counts, want.Counts) << Describe(r);
  EXPECT_EQ(r.Winner, want.Winner) << Describe(r);
  ExpectGoldenFile("computers", r, want);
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
  ExpectGoldenFile("one_player", r, want);
}

}  // namespace
