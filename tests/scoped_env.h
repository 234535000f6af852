#pragma once
// Sets an environment variable for one scope (unset when `value` is empty),
// and puts the old value back after; and the home folder a user has without
// $HOME.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : Name_(name) {
    if (const char* old = std::getenv(name)) Old_ = old;
    if (value.empty())
      ::unsetenv(name);
    else
      ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (Old_)
      ::setenv(Name_, Old_->c_str(), 1);
    else
      ::unsetenv(Name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* Name_;
  std::optional<std::string> Old_;
};

// The home folder this user's passwd entry gives, ending in '/'; empty when
// it names none (or no absolute one).
inline std::string PasswdHome() {
  const passwd* user = ::getpwuid(::getuid());
  if (user == nullptr || user->pw_dir == nullptr || user->pw_dir[0] != '/') return {};
  const std::string home = user->pw_dir;
  return home.back() == '/' ? home : home + "/";
}
