#pragma once
// The one-player record and the settings in the browser's local storage, as
// the same bytes as their files: one character per byte. Storage that is blocked (the
// browser refuses it) or full behaves like a file that cannot be read or
// written: silently.
#include <optional>
#include <string>

#include "platform/record_store.h"
#include "platform/settings_store.h"

class WebRecordStore : public RecordStore {
 public:
  std::optional<std::string> Read() override;
  void Write(const std::string& bytes) override;
};

// The settings, as the text of settings.ini.
class WebSettingsStore : public SettingsStore {
 public:
  std::optional<std::string> Read(std::string& error) override;
  bool Write(const std::string& text, std::string& error) override;
  std::string Where() const override { return "the browser's storage"; }
};
