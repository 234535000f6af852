#include "persistence/high_score_place.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

constexpr const char* kFileName = "highscore.dat";

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace

HighScorePlace ChooseHighScorePlace(const std::string& exeDir, const std::string& userDataDir) {
  const std::string besideExe = WithSlash(exeDir) + kFileName;
  struct stat st {};
  const bool holdsRecord = ::lstat(besideExe.c_str(), &st) == 0;
  const bool writable = ::access(exeDir.c_str(), W_OK | X_OK) == 0;
  if (holdsRecord || writable || userDataDir.empty()) return {besideExe, false};
  return {WithSlash(userDataDir) + "smudgeclash/" + kFileName, true};
}

std::string UserDataDir() {
  // Relative values are invalid in the XDG base directory rules and ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd* user = ::getpwuid(::getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] != '/') return {};
  return WithSlash(home) + ".local/share";
}

bool CreateFolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return true;
  const std::string folder = path.substr(0, slash);
  // Each missing level in turn, from the top down.
  for (std::size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
    const std::string level = folder.substr(0, at);
    struct stat st {};
    if (::stat(level.c_str(), &st) != 0 && ::mkdir(level.c_str(), 0700) != 0) return false;
    if (at == std::string::npos) break;
  }
  struct stat st {};
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
