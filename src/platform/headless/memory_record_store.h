#pragma once
// The record store's headless form: the record's bytes in memory, for tests
// of a game whose record lives somewhere other than a file.
#include <optional>
#include <string>

#include "platform/record_store.h"

class MemoryRecordStore : public RecordStore {
 public:
  std::optional<std::string> Read() override { return Bytes; }
  void Write(const std::string& bytes) override {
    if (Writable) Bytes = bytes;
  }

  std::optional<std::string> Bytes;  // nothing: no record kept
  bool Writable = true;              // false: as full or blocked storage
};
