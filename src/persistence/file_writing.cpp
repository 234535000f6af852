#include "persistence/file_writing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

std::string Failure(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// Whether the symbolic link `link` (its lstat) in `folder` may be followed.
bool MayFollow(const struct stat& link, const std::string& folder) {
  if (link.st_uid == ::geteuid() || link.st_uid == 0) return true;
  struct stat dir {};
  return ::stat(folder.c_str(), &dir) == 0 && dir.st_uid == link.st_uid;
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(std::size_t(n));
  }
  return true;
}

std::optional<std::string> WriteTarget(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (!MayFollow(st, DirectoryOf(path))) return std::nullopt;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    if (n <= 0 || std::size_t(n) >= sizeof target) return std::nullopt;
    const std::string next(target, std::size_t(n));
    path = next.front() == '/' ? next : DirectoryOf(path) + "/" + next;
  }
  return std::nullopt;
}

void SyncFolderOf(const std::string& path) {
  if (const int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

bool CreateFolderOf(const std::string& path, std::string& error) {
  const std::string folder = DirectoryOf(path);
  // Each missing level in turn, from the top down.
  for (std::size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
    const std::string level = folder.substr(0, at);
    struct stat st {};
    if (::stat(level.c_str(), &st) != 0 && ::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) {
      error = Failure("cannot create the folder", level);
      return false;
    }
    if (at == std::string::npos) break;
  }
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    error = Failure("cannot use the folder", folder);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    error = "cannot use the folder " + folder + ": it is not a folder";
    return false;
  }
  return true;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  const auto target = WriteTarget(path);
  if (!target) {
    error = "cannot write " + path + ": a symbolic link that is not followed";
    return false;
  }
  struct stat st {};
  const bool replacing = ::stat(target->c_str(), &st) == 0;
  if (replacing && !S_ISREG(st.st_mode)) {
    error = "cannot replace " + *target + ": it is not a regular file";
    return false;
  }

  std::string temp = DirectoryOf(*target) + "/." + NameOf(*target) + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = Failure("cannot create a file beside", *target);
    return false;
  }
  bool ok = WriteAll(fd, bytes) && (!replacing || ::fchmod(fd, st.st_mode & 07777) == 0) && ::fsync(fd) == 0;
  if (!ok) error = Failure("cannot write", temp);
  if (::close(fd) != 0 && ok) {
    error = Failure("cannot write", temp);
    ok = false;
  }
  if (ok && std::rename(temp.c_str(), target->c_str()) != 0) {
    error = Failure("cannot rename the new file to", *target);
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolderOf(*target);
  return true;
}
