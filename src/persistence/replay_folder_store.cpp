#include "persistence/replay_folder_store.h"

#include <chrono>
#include <cstdio>

#include "persistence/replay_folder.h"

ReplayFolderStore::ReplayFolderStore(std::string folder) : Folder_(std::move(folder)) {}

ReplayFolderStore::~ReplayFolderStore() {
  {
    std::lock_guard<std::mutex> hold(Lock_);
    Stopping_ = true;
  }
  Wake_.notify_one();
  if (Worker_.joinable()) Worker_.join();
}

void ReplayFolderStore::Keep(std::vector<std::uint8_t> bytes, int players, bool record) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const std::int64_t second = std::chrono::duration_cast<std::chrono::seconds>(now).count();
  // Two matches ended within a second (Escape at once) still get a file each.
  SameSecond_ = second == LastSecond_ ? SameSecond_ + 1 : 0;
  LastSecond_ = second;
  std::string name = ReplayFileName(second, SameSecond_, players, record);
  {
    std::lock_guard<std::mutex> hold(Lock_);
    Jobs_.push_back({std::move(bytes), std::move(name)});
    // The thread starts with the first replay: a game nobody plays costs none.
    if (!Worker_.joinable()) Worker_ = std::thread([this] { Run(); });
  }
  Wake_.notify_one();
}

void ReplayFolderStore::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> hold(Lock_);
      Wake_.wait(hold, [this] { return Stopping_ || !Jobs_.empty(); });
      if (Jobs_.empty()) return;
      job = std::move(Jobs_.front());
      Jobs_.pop_front();
    }
    std::string error;
    if (!SaveReplayFile(Folder_, job.Name, job.Bytes, error) && !Reported_) {
      Reported_ = true;
      std::fprintf(stderr, "smudgeclash: the replay was not saved in %s: %s\n", Folder_.c_str(), error.c_str());
    }
  }
}
