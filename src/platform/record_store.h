#pragma once
// A place other than a file that keeps the one-player record, as the same
// bytes as the record file (see high_score_file.h): the browser's storage,
// say. Every failure is silent, as with the file: a record that cannot be
// read reads as none, and one that cannot be written is not.
#include <cstddef>
#include <optional>
#include <string>

// Only this many bytes at the start of a record are ever looked at: the game
// writes a few dozen, and a huge file must neither slow the start nor fill
// the memory.
inline constexpr std::size_t kHighScoreReadLimit = 4096;

class RecordStore {
 public:
  virtual ~RecordStore() = default;
  // The record's bytes, of which only the first kHighScoreReadLimit count;
  // nothing when there is no record or it cannot be read.
  virtual std::optional<std::string> Read() = 0;
  virtual void Write(const std::string& bytes) = 0;
};
