#pragma once
// The error that a platform component raises when it cannot start (the
// display, the sound output). It ends the handler it arose in; the application
// shows its text and goes on.
#include <stdexcept>
#include <string>

class PlatformError : public std::runtime_error {
 public:
  explicit PlatformError(const std::string& what) : std::runtime_error(what) {}
};
