#pragma once
// The one-player record in the browser's local storage, as the same bytes as
// the record file: one character per byte. Storage that is blocked (the
// browser refuses it) or full behaves like a file that cannot be read or
// written: silently.
#include <optional>
#include <string>

#include "persistence/record_store.h"

class WebRecordStore : public RecordStore {
 public:
  std::optional<std::string> Read() override;
  void Write(const std::string& bytes) override;
};
