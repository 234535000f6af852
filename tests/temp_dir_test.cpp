#include "temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// The pid of a process that has ended.
pid_t EndedPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

fs::path FolderOf(long pid, const std::string& suffix = "-0") {
  const fs::path path = fs::temp_directory_path() / ("smudgeclash-test-" + std::to_string(pid) + suffix);
  fs::create_directories(path / "locked");
  ::chmod((path / "locked").c_str(), 0500);
  return path;
}

}  // namespace

// Folders left by killed runs go; those of running processes and other names
// stay.
TEST(TempDir, RemovesOnlyTheFoldersOfEndedRuns) {
  const fs::path ended = FolderOf(EndedPid());
  const fs::path mine = FolderOf(::getpid(), "-999");
  const fs::path parents = FolderOf(::getppid(), "-999");
  const fs::path other = fs::temp_directory_path() / "smudgeclash-tests-not-ours";
  fs::create_directories(other);

  TempDir::RemoveThoseOfEndedRuns();

  EXPECT_FALSE(fs::exists(ended));
  EXPECT_TRUE(fs::exists(mine));
  EXPECT_TRUE(fs::exists(parents));
  EXPECT_TRUE(fs::exists(other));
  for (const fs::path& path : {mine, parents, other}) {
    ::chmod((path / "locked").c_str(), 0700);
    fs::remove_all(path);
  }
}
