#pragma once
// Runs a check that could block for ever (say, opening a pipe that nobody
// writes) in a child process ended by an alarm, so that a hang fails the test
// at once instead of holding up the run.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>

// The seconds a guarded check may take: far more than any file operation.
inline constexpr unsigned kHangSeconds = 10;

// check's result (0 for a pass, else a code that names the failure), or 128
// plus the signal that ended the child: 128 + SIGALRM (142) when it hung.
inline int RunGuardedAgainstHangs(const std::function<int()>& check) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    std::signal(SIGALRM, SIG_DFL);
    ::alarm(kHangSeconds);
    const int result = check();
    std::fflush(nullptr);
    ::_exit(result);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
