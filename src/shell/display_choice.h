#pragma once
// The player's choice of display mode, remembered between runs, and the
// keeper of the settings file's other choices (Change). The settings
// store holds the last choice; this run's options win over it, and a choice
// that differs from what is stored is written at once, so an option given
// once stays the choice. Trouble with the store never stops the game: a store
// that cannot be read gives the defaults (and is then never overwritten), a
// malformed line or value is ignored, and a failed write is reported once a
// run. Every report is one line.
#include <functional>
#include <string>

#include "persistence/settings.h"
#include "platform/display_mode.h"
#include "platform/settings_store.h"
#include "shell/command_line.h"

class DisplayChoice {
 public:
  using Report = std::function<void(const std::string& line)>;
  DisplayChoice(SettingsStore& store, Report report) : Store_(store), Report_(std::move(report)) {}

  // Reads the store, applies the options and stores the result when it
  // differs: the mode to start in.
  DisplayMode Start(const CommandLine& options);
  // A new choice (F11, say), stored at once when it differs.
  void Choose(DisplayMode mode);
  DisplayMode Current() const { return Settings_.Display; }
  // The settings as read, with the choices made since.
  const Settings& Stored() const { return Settings_; }
  // Other choices than the display's: `change` edits the settings, stored
  // at once when that changed them.
  void Change(const std::function<void(Settings&)>& change);

 private:
  void Store();

  SettingsStore& Store_;
  Report Report_;
  Settings Settings_;    // the file's settings with the current choice
  DisplayMode Stored_;   // what the store holds (the defaults when nothing)
  bool Unreadable_ = false;
  bool ReportedWrite_ = false;
};
