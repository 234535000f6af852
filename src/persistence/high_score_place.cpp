#include "persistence/high_score_place.h"

#include <sys/stat.h>
#include <unistd.h>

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
