#pragma once
// Settings kept in memory, for tests: can be told to fail reading or writing.
#include <utility>

#include "platform/settings_store.h"

class HeadlessSettings : public SettingsStore {
 public:
  explicit HeadlessSettings(std::optional<std::string> text = std::nullopt) : Text(std::move(text)) {}
  std::optional<std::string> Read(std::string& error) override {
    if (FailReads) error = "cannot be read (headless failure)";
    return FailReads ? std::nullopt : Text;
  }
  bool Write(const std::string& text, std::string& error) override {
    ++Writes;
    if (FailWrites) {
      error = "cannot be written (headless failure)";
      return false;
    }
    Text = text;
    return true;
  }
  std::string Where() const override { return "settings.ini"; }

  std::optional<std::string> Text;  // none: nothing stored
  bool FailReads = false;
  bool FailWrites = false;
  int Writes = 0;  // attempts, failed ones included
};
