#include "platform/application.h"

#include <unistd.h>

#include <climits>

std::string TApplication::ExeDir() const {
  if (!ExeDirOverride.empty()) {
    std::string dir = ExeDirOverride;
    if (dir.back() != '/') dir += '/';
    return dir;
  }
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "./";
  const std::string path(buffer, std::size_t(n));
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}
