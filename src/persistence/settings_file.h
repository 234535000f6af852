#pragma once
// The settings on the desktop: $XDG_CONFIG_HOME/smudgeclash/settings.ini
// (by default ~/.config/smudgeclash/settings.ini). The folder is created when
// the file is first written; writes replace the file atomically.
#include <string>

#include "platform/settings_store.h"

class SettingsFile : public SettingsStore {
 public:
  explicit SettingsFile(std::string path) : Path_(std::move(path)) {}

  std::optional<std::string> Read(std::string& error) override;
  bool Write(const std::string& text, std::string& error) override;
  std::string Where() const override { return Path_; }

 private:
  std::string Path_;
};

// A settings file larger than this is not the game's: it is not read.
inline constexpr std::size_t kSettingsReadLimit = 64 * 1024;

// Where the settings file is; empty when the user has no home folder.
std::string SettingsPath();
