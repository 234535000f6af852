#include "persistence/high_score_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>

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

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(std::size_t(n));
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The permission bits a freshly created file would get.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Empties the existing file and writes the contents into it.
void WriteInPlace(const std::string& path, std::string_view contents) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW);
  if (fd < 0) return;
  if (WriteAll(fd, contents)) ::fsync(fd);
  ::close(fd);
}

}  // namespace

void LoadHighScore(const std::string& path, std::string& text, std::int32_t& pixels) {
  struct stat st {};
  // Only a regular file: a directory cannot be read, and a pipe or device of
  // that name could block start-up forever.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  std::ifstream file(path, std::ios::binary);
  if (!file) return;
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  ParseHighScore(bytes, text, pixels);
}

void ParseHighScore(std::string_view bytes, std::string& text, std::int32_t& pixels) {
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
  pixels = end == at ? 0 : ParsePixels(bytes.substr(at, end - at));
}

void SaveHighScore(const std::string& path, const std::string& text, std::int32_t pixels) {
  // A file that may not be written, or a directory of that name, keeps its
  // contents. The rename below would replace it regardless (only the
  // directory's permission matters there), so look first. The write bits are
  // checked as well as access(): root may write anything, but a file marked
  // read-only stays as it is for every user.
  mode_t mode = NewFileMode();
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return;
    if (::access(path.c_str(), W_OK) != 0) return;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return;
    mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    return;
  }

  // Write the new record beside the old one and rename it over: a save cut
  // short (crash, full disk) leaves the old file whole.
  const std::string contents = text + "\r\n" + std::to_string(pixels) + "\r\n";
  std::string temp = DirectoryOf(path) + "/.highscore.dat.XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    // A folder that takes no new file may still hold a writable record:
    // rewrite it in place, as the only way to keep the new record.
    if (errno == EACCES || errno == EPERM) WriteInPlace(path, contents);
    return;
  }
  bool ok = WriteAll(fd, contents) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return;
  }
  // Make the rename itself durable.
  const int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}
