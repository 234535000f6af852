#pragma once
// The desktop's replay store: each replay is written into the replay folder
// (persistence/replay_folder.h) by a thread of its own, so that the disk's
// flush never holds up a tick. A failed save is reported once on stderr and
// the game goes on; replays still waiting are written before the program
// ends.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/replay_store.h"

class ReplayFolderStore : public ReplayStore {
 public:
  explicit ReplayFolderStore(std::string folder);
  ~ReplayFolderStore() override;
  ReplayFolderStore(const ReplayFolderStore&) = delete;
  ReplayFolderStore& operator=(const ReplayFolderStore&) = delete;

  void Keep(std::vector<std::uint8_t> bytes, int players, bool record) override;

 private:
  struct Job {
    std::vector<std::uint8_t> Bytes;
    std::string Name;
  };
  void Run();

  const std::string Folder_;
  std::mutex Lock_;
  std::condition_variable Wake_;
  std::deque<Job> Jobs_;
  bool Stopping_ = false;
  bool Reported_ = false;
  std::int64_t LastSecond_ = 0;
  int SameSecond_ = 0;
  std::thread Worker_;  // last: starts once everything above exists
};
