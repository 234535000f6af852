#pragma once
// Where the replays of finished matches go: a folder on the desktop, the
// browser's storage on the page, memory in tests. Keeping one must never
// hold up a tick.
#include <cstdint>
#include <vector>

class ReplayStore {
 public:
  virtual ~ReplayStore() = default;
  // Keeps the encoded replay of a match of `players` that just ended;
  // `record` when it set the solo record.
  virtual void Keep(std::vector<std::uint8_t> bytes, int players, bool record) = 0;
};
