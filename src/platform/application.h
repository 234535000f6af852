#pragma once
// The application: its title, the quit request and the executable's place.
// The run loop that delivers ticks and key presses lives with the SDL form.
#include <string>

class TApplication {
 public:
  std::string Title;

  // Asks the run loop to end after the message or tick under way.
  void Terminate() { Terminated_ = true; }
  bool Terminated() const { return Terminated_; }

  // The directory of the running executable, with a trailing separator.
  // Tests point it elsewhere.
  std::string ExeDir() const;
  std::string ExeDirOverride;

 private:
  bool Terminated_ = false;
};
