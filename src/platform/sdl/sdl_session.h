#pragma once
// SDL for the length of the program: the video subsystem (there must be a
// real display to open a window on) and, if it starts, the audio subsystem.
#include <string>

class SdlSession {
 public:
  SdlSession() = default;
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;

  // False with a reason when there is no display to show a window on. SDL
  // quietly falls back to a driver without a screen when no X server is
  // reachable; that counts as no display unless the user asked for it.
  bool Start(std::string& error);
};
