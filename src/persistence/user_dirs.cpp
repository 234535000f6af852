#include "persistence/user_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// `variable` when it holds an absolute path (relative ones are invalid by the
// rules and ignored), else `underHome` in the user's home folder.
std::string UserDir(const char* variable, const char* underHome) {
  if (const char* dir = std::getenv(variable); dir != nullptr && dir[0] == '/') return dir;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd* user = ::getpwuid(::getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] != '/') return {};
  std::string dir = home;
  if (dir.back() != '/') dir += '/';
  return dir + underHome;
}

}  // namespace

std::string UserDataDir() { return UserDir("XDG_DATA_HOME", ".local/share"); }

std::string UserConfigDir() { return UserDir("XDG_CONFIG_HOME", ".config"); }
