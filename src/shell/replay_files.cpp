#include "shell/replay_files.h"

#include <cinttypes>

#include "assets/catalogue.h"
#include "persistence/file_reading.h"
#include "replay/replay_check.h"
#include "screens/screens.h"

namespace {

std::string FingerprintText(std::uint64_t fingerprint) {
  char text[24];
  std::snprintf(text, sizeof text, "%016" PRIx64, fingerprint);
  return text;
}

}  // namespace

std::optional<TReplay> ReadReplayFile(const std::string& path, std::uint64_t fingerprint, std::string& error) {
  const auto bytes = ReadRegularFile(path, MaxReplayBytes, error);
  if (!bytes) return std::nullopt;
  TReplayRead read = DecodeReplay(*bytes);
  if (!read.Replay) {
    error = read.Error;
    return std::nullopt;
  }
  if (read.Replay->Fingerprint != fingerprint) {
    error = "this replay needs Smudgeclash " + (read.Replay->GameVersion.empty() ? "?" : read.Replay->GameVersion) +
            " (simulation " + FingerprintText(read.Replay->Fingerprint) + "), and this is Smudgeclash " +
            SMUDGECLASH_VERSION + " (simulation " + FingerprintText(fingerprint) + ")";
    return std::nullopt;
  }
  return std::move(read.Replay);
}

int VerifyReplayFile(const std::string& path, std::FILE* out, std::FILE* err) {
  const SharedSurface floor = GameFloor();
  const TSpriteSizes sizes;
  std::string error;
  const std::optional<TReplay> replay = ReadReplayFile(path, SimulationFingerprint(floor, sizes), error);
  if (!replay) {
    std::fprintf(err, "smudgeclash: %s: %s\n", path.c_str(), error.c_str());
    return 2;
  }
  const TReplayCheck check = CheckReplay(*replay, floor, sizes);
  for (int n = 1; n <= replay->PlayerCount; ++n) {
    const TPlayerResult& r = check.Final.Results[std::size_t(n - 1)];
    std::fprintf(out, "Player %d: %d pixels, %s%%\n", n, r.PixelCount, FormatPercent1(r.Percent).c_str());
  }
  if (!check.HashesMatch) {
    std::fprintf(out, "The state differs from the recorded one at tick %d.\n", check.FirstBadTick);
    return 1;
  }
  if (!check.EndMatches) {
    std::fprintf(out, "All %d state hashes matched, but the match ended otherwise than recorded.\n",
                 check.HashesChecked);
    return 1;
  }
  std::fprintf(out, "All %d state hashes matched.\n", check.HashesChecked);
  return 0;
}
