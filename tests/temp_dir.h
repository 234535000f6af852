#pragma once
// A fresh, empty temporary directory that is removed, with all it holds, when
// the value goes out of scope.
#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

class TempDir {
 public:
  TempDir() {
    static int counter = 0;
    if (counter == 0) RemoveThoseOfEndedRuns();
    path_ = std::filesystem::temp_directory_path() /
            (kPrefix + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { Remove(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string Path() const { return path_.string(); }

  // A run that was killed (a timeout, a sanitizer's abort) could not remove
  // its folders: the first folder of a later run removes those whose process
  // is gone. Folders of live processes, another user's included, stay.
  static void RemoveThoseOfEndedRuns() {
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.rfind(kPrefix, 0) != 0) continue;
      const long pid = std::strtol(name.c_str() + std::strlen(kPrefix), nullptr, 10);
      if (pid > 0 && pid != ::getpid() && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH) Remove(it->path());
    }
  }

 private:
  static constexpr const char* kPrefix = "smudgeclash-test-";

  static void Remove(const std::filesystem::path& path) {
    // Tests make parts of it read-only; give write access back so that
    // everything goes.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_directory(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path, ec);
  }

  std::filesystem::path path_;
};
