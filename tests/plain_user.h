#pragma once
// Permission checks that also hold when the suite runs as root (as CI does):
// the check runs in a child process, as "nobody" when this process is root.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <vector>

// The user a plain-user check runs as.
inline uid_t PlainUid() { return ::geteuid() == 0 ? 65534 : ::geteuid(); }

// Runs `check` as the plain user, with `groups` as its extra groups when this
// process is root; returns check's result (0 for a pass, else a code that
// names the failure), or 99 when the child could not become that user.
inline int RunAsPlainUser(const std::function<int()>& check, std::vector<gid_t> groups = {}) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return 98;
  if (child == 0) {
    if (::geteuid() == 0 && (::setgroups(groups.size(), groups.data()) != 0 ||
                             ::setgid(PlainUid()) != 0 || ::setuid(PlainUid()) != 0))
      ::_exit(99);
    const int result = check();
    std::fflush(nullptr);
    ::_exit(result);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return 98;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
