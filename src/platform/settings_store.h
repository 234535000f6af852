#pragma once
// Where the player's settings are kept: a small text file on the desktop,
// memory in tests. The store reads and writes the whole text; what it means
// is persistence/settings.h's business.
#include <optional>
#include <string>

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The stored text; none when nothing is stored yet (error stays empty) or
  // when it cannot be read (error says why).
  virtual std::optional<std::string> Read(std::string& error) = 0;
  // Replaces the stored text whole; on failure the old text stays, whole, and
  // error says why.
  virtual bool Write(const std::string& text, std::string& error) = 0;
  // Where the settings are, for messages.
  virtual std::string Where() const = 0;
};
