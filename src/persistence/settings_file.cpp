#include "persistence/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "persistence/file_writing.h"
#include "persistence/user_dirs.h"

std::optional<std::string> SettingsFile::Read(std::string& error) {
  if (Path_.empty()) return std::nullopt;
  // Non-blocking: a pipe of that name must not hold up the start.
  const int fd = ::open(Path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) error = std::strerror(errno);
    return std::nullopt;
  }
  std::optional<std::string> text;
  std::string why;  // the caller's error may hold an earlier message
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
  } else {
    // One byte past the limit tells a file that is too large.
    std::string bytes(kSettingsReadLimit + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) why = std::strerror(errno);
      if (n <= 0) break;
      got += std::size_t(n);
    }
    if (got > kSettingsReadLimit) why = "larger than " + std::to_string(kSettingsReadLimit / 1024) + " KiB";
    bytes.resize(got);
    if (why.empty()) text = std::move(bytes);
  }
  if (!why.empty()) error = why;
  ::close(fd);
  return text;
}

bool SettingsFile::Write(const std::string& text, std::string& error) {
  if (Path_.empty()) {
    error = "no home folder to keep settings in";
    return false;
  }
  return CreateFolderOf(Path_, error) && ReplaceFileAtomically(Path_, text, error);
}

std::string SettingsPath() {
  const std::string config = UserConfigDir();
  if (config.empty()) return {};
  return config + (config.back() == '/' ? "" : "/") + "smudgeclash/settings.ini";
}
