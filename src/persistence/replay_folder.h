#pragma once
// The folder of saved replays, $XDG_DATA_HOME/smudgeclash/replays: the last
// matches played, and every match that set the solo record, for good.
#include <cstdint>
#include <string>
#include <vector>

// The folder, or empty when no home is known.
std::string ReplayFolder();

// How many replays the folder keeps, besides the records.
constexpr int KeptReplays = 50;

// A file name for a match that ended at `unixSeconds`: the time (UTC), with
// `sameSecond` when an earlier match ended in that second too, the players,
// and "-record" for a new solo record, which is never pruned.
std::string ReplayFileName(std::int64_t unixSeconds, int sameSecond, int players, bool record);

// Saves `bytes` as `name` in `folder` (made 0700 when missing) atomically,
// then removes the oldest ordinary replays past KeptReplays. False, with the
// reason, when the replay was not saved.
bool SaveReplayFile(const std::string& folder, const std::string& name, const std::vector<std::uint8_t>& bytes,
                    std::string& error);
