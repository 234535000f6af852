// The simulation alone: a program that links only smudgeclash_sim (base,
// the platform's core, the assets, the match, replays) plays every golden
// replay and checks its hashes, its end and its pinned census. It proves
// that the match needs nothing above it, neither the shell nor the network.
//   sim_golden_replays tests/golden
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "replay/replay.h"
#include "replay/replay_check.h"

namespace {

// Plays `name`.replay from `folder` and compares it with its pinned line;
// says what differs on stderr.
bool Check(const std::string& folder, const std::string& name, const std::array<std::int32_t, 4>& counts,
           std::int32_t winner) {
  std::ifstream in(folder + "/" + name + ".replay", std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const TReplayRead read = DecodeReplay(bytes);
  if (!read.Replay) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), read.Error.c_str());
    return false;
  }
  const TReplayCheck check = CheckReplay(*read.Replay, GameFloor());
  bool same = check.HashesMatch && check.EndMatches && check.Final.WinnerIndex == winner;
  for (int i = 0; i < 4; ++i) same = same && check.Final.Results[std::size_t(i)].PixelCount == counts[std::size_t(i)];
  std::printf("%s: %d hashes, census %d %d %d %d, winner %d: %s\n", name.c_str(), check.HashesChecked,
              check.Final.Results[0].PixelCount, check.Final.Results[1].PixelCount, check.Final.Results[2].PixelCount,
              check.Final.Results[3].PixelCount, check.Final.WinnerIndex, same ? "as pinned" : "NOT as pinned");
  if (!check.HashesMatch) std::fprintf(stderr, "%s: the state differs at tick %d\n", name.c_str(), check.FirstBadTick);
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sim_golden_replays FOLDER (tests/golden)\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::ifstream pinned(folder + "/match_replays.txt");
  int played = 0, wrong = 0;
  std::string line;
  while (std::getline(pinned, line)) {
    std::istringstream words(line);
    std::string name;
    std::uint64_t seed = 0;
    std::array<std::int32_t, 4> counts{};
    std::int32_t winner = 0;
    if (!(words >> name) || name.starts_with("#")) continue;
    if (!(words >> seed >> counts[0] >> counts[1] >> counts[2] >> counts[3] >> winner)) {
      std::fprintf(stderr, "match_replays.txt: a line without its figures: %s\n", line.c_str());
      return 1;
    }
    ++played;
    wrong += !Check(folder, name, counts, winner);
  }
  if (played == 0) {
    std::fprintf(stderr, "no golden replay in %s/match_replays.txt: nothing was checked\n", folder.c_str());
    return 1;
  }
  return wrong == 0 ? 0 : 1;
}
