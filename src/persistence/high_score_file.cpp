#include "persistence/high_score_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>

#include "persistence/file_writing.h"

namespace {

// The number on the second line: a signed decimal of a 32-bit integer, the
// whole token; anything else (letters, out of range) reads as 0.
std::int32_t ParsePixels(std::string_view token) {
  if (!token.empty() && token.front() == '+') {
    token.remove_prefix(1);
    if (!token.empty() && (token.front() == '+' || token.front() == '-')) return 0;
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (error != std::errc() || end != token.data() + token.size()) return 0;
  return value;
}

// The permission bits a freshly created file would get.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Empties the existing file and writes the contents into it.
void WriteInPlace(const std::string& path, std::string_view contents) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  if (WriteAll(fd, contents)) ::fsync(fd);
  ::close(fd);
}

// Whether `name` is a temporary file of a save of `record` (a file name):
// "." record "." and the six letters or digits that mkstemp chose.
bool IsSaveTemporary(std::string_view name, std::string_view record) {
  if (name.size() != record.size() + 8 || name[0] != '.' || name.substr(1, record.size()) != record ||
      name[record.size() + 1] != '.')
    return false;
  for (const char c : name.substr(record.size() + 2))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// Removes the save temporaries of `target` that no running save holds: a save
// keeps its temporary file locked from creation to rename, and the lock dies
// with the process.
void RemoveStaleTemporaries(const std::string& target) {
  DIR* dir = ::opendir(DirectoryOf(target).c_str());
  if (dir == nullptr) return;
  const int dirFd = ::dirfd(dir);
  const std::string record = NameOf(target);
  while (const dirent* entry = ::readdir(dir)) {
    struct stat named {}, opened {};
    if (!IsSaveTemporary(entry->d_name, record) ||
        ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode))
      continue;
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // Still the same file under that name once the lock is ours.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
        ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
      ::unlinkat(dirFd, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

// Creates and locks a temporary file beside `target`; its name goes to
// `name`. -1 (errno set) when the folder takes no new file.
int CreateLockedTemporary(const std::string& target, std::string& name) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    name = DirectoryOf(target) + "/." + NameOf(target) + ".XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return -1;
    // Another game's clean-up may have caught the file before the lock: it
    // then removes (or has removed) it, so start again with a new one. Where
    // locks are not supported the clean-up leaves every temporary alone.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    struct stat st {};
    if ((!locked && errno == EWOULDBLOCK) || (::fstat(fd, &st) == 0 && st.st_nlink == 0)) {
      ::close(fd);
      continue;
    }
    return fd;
  }
  errno = EAGAIN;
  return -1;
}

}  // namespace

void LoadHighScore(const std::string& path, std::string& text, std::int32_t& pixels) {
  // Only a regular file: a directory cannot be read, and a pipe or device of
  // that name could block start-up forever (hence the non-blocking open).
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  // One byte past the limit tells a record cut there from one that ends there.
  std::string bytes(kHighScoreReadLimit + 1, '\0');
  std::size_t got = 0;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  while (ok && got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    ok = n >= 0;
    if (n <= 0) break;
    got += std::size_t(n);
  }
  ::close(fd);
  if (!ok) return;
  bytes.resize(got);
  ParseHighScore(bytes, text, pixels);
}

void ParseHighScore(std::string_view bytes, std::string& text, std::int32_t& pixels) {
  const bool cut = bytes.size() > kHighScoreReadLimit;
  bytes = bytes.substr(0, kHighScoreReadLimit);
  // Line 1, up to LF or CR LF.
  std::size_t at = bytes.find('\n');
  std::size_t lineEnd = at == std::string_view::npos ? bytes.size() : at;
  if (lineEnd > 0 && bytes[lineEnd - 1] == '\r' && at != std::string_view::npos) --lineEnd;
  text = std::string(bytes.substr(0, lineEnd));
  at = at == std::string_view::npos ? bytes.size() : at + 1;

  // The number: skip control characters and spaces (line ends included), then
  // take at most 32 printable characters.
  const auto printable = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]) > 32; };
  while (at < bytes.size() && !printable(at)) ++at;
  std::size_t end = at;
  while (end < bytes.size() && end - at < 32 && printable(end)) ++end;
  // A number that runs into the limit may go on beyond it: unknown, so 0.
  pixels = end == at || (cut && end == bytes.size()) ? 0 : ParsePixels(bytes.substr(at, end - at));
}

std::string FormatHighScore(const std::string& text, std::int32_t pixels) {
  return text + "\r\n" + std::to_string(pixels) + "\r\n";
}

void RemoveStaleSaveFiles(const std::string& path) {
  if (const auto target = WriteTarget(path)) RemoveStaleTemporaries(*target);
}

void SaveHighScore(const std::string& path, const std::string& text, std::int32_t pixels) {
  const auto target = WriteTarget(path);
  if (!target) return;
  RemoveStaleTemporaries(*target);

  // A file that may not be written, or a directory of that name, keeps its
  // contents. The rename below would replace it regardless (only the
  // directory's permission matters there), so look first. The write bits are
  // checked as well as access(): root may write anything, but a file marked
  // read-only stays as it is for every user.
  struct stat old {};
  const bool replacing = ::lstat(target->c_str(), &old) == 0;
  if (replacing) {
    if (!S_ISREG(old.st_mode)) return;
    if (::access(target->c_str(), W_OK) != 0) return;
    if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return;
  } else if (errno != ENOENT) {
    return;
  }

  // Write the new record beside the old one and rename it over: a save cut
  // short (crash, full disk) leaves the old file whole.
  const std::string contents = FormatHighScore(text, pixels);
  std::string temp;
  const int fd = CreateLockedTemporary(*target, temp);
  if (fd < 0) {
    // A folder that takes no new file may still hold a writable record:
    // rewrite it in place, as the only way to keep the new record.
    if (replacing && (errno == EACCES || errno == EPERM)) WriteInPlace(*target, contents);
    return;
  }
  bool ok = WriteAll(fd, contents);
  if (replacing) {
    // A shared record (say root:games 0664) must stay shared: keep its owner,
    // else at least its group; then its mode, which a change of owner clears
    // in part.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, uid_t(-1), old.st_gid) != 0) {
      // Only the saving user's own group is possible.
    }
  }
  ok = ok && ::fchmod(fd, replacing ? old.st_mode & 07777 : NewFileMode()) == 0 && ::fsync(fd) == 0;
  // Renamed while still locked, so no clean-up can take it first.
  ok = ok && std::rename(temp.c_str(), target->c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  ::close(fd);
  if (!ok) return;
  SyncFolderOf(*target);
}
