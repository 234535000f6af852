#include "shell/display_choice.h"

#include <vector>

DisplayMode DisplayChoice::Start(const CommandLine& options) {
  std::string error;
  if (const auto text = Store_.Read(error)) {
    std::vector<std::string> warnings;
    Settings_ = ParseSettings(*text, warnings);
    for (const std::string& warning : warnings) Report_(Store_.Where() + ": " + warning);
  } else if (!error.empty()) {
    Unreadable_ = true;
    Report_("cannot read " + Store_.Where() + " (" + error + "); starting with the default display");
  }
  Stored_ = Settings_.Display;
  Choose(WithOptions(Settings_.Display, options));
  return Settings_.Display;
}

void DisplayChoice::Choose(DisplayMode mode) {
  Settings_.Display = mode;
  if (mode != Stored_) Store();
}

void DisplayChoice::Change(const std::function<void(Settings&)>& change) {
  const Settings before = Settings_;
  change(Settings_);
  if (Settings_ != before) Store();
}

void DisplayChoice::Store() {
  std::string error;
  if (Unreadable_)
    error = Store_.Where() + " could not be read, so it is left as it is";
  else if (Store_.Write(FormatSettings(Settings_), error))
    Stored_ = Settings_.Display;
  if (!error.empty() && !ReportedWrite_) {
    ReportedWrite_ = true;
    Report_("the choice is not remembered: " + error);
  }
}
