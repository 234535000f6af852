#pragma once
// Writes cut short part-way: the write runs in a child process whose files
// may grow to four bytes only. Killed, the child dies of SIGXFSZ mid-write
// (leaving no core file); survived, it ignores the signal and the write fails
// with EFBIG.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>

enum class CutShort { Killed, Survived };

// Runs `write` so and returns the child's wait status (-1 when it could not
// run); write's result is the child's exit status.
inline int RunWithTinyFiles(CutShort how, const std::function<int()>& write) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (how == CutShort::Survived) std::signal(SIGXFSZ, SIG_IGN);
    const rlimit tiny{4, 4};
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    ::_exit(write());
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child ? status : -1;
}
