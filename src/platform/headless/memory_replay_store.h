#pragma once
// The replay store's headless form: every replay kept, in memory, for tests.
#include <cstdint>
#include <vector>

#include "platform/replay_store.h"

class MemoryReplayStore : public ReplayStore {
 public:
  struct Kept {
    std::vector<std::uint8_t> Bytes;
    int Players = 0;
    bool Record = false;
  };
  void Keep(std::vector<std::uint8_t> bytes, int players, bool record) override {
    Replays.push_back({std::move(bytes), players, record});
  }
  std::vector<Kept> Replays;
};
