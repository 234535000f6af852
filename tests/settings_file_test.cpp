/*
 * Checks the settings file against a real file system: where its path comes from in the
 * environment, how writes create private folders and replace the file whole, and how folders,
 * pipes, oversized files and forbidden permissions are refused with a reason in the error string.
 * Each test works inside its own TempDir. The pipe, other-user and write-limit cases run their
 * checks through helpers that hand back an int or a wait status, so a hang, a change of user or a
 * killed write is judged from outside the code under test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "hang_guard.h"
#include "persistence/settings_file.h"
#include "plain_user.h"
#include "scoped_env.h"
#include "temp_dir.h"
#include "tiny_files.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes; a missing or unreadable file gives an empty string, because
// the stream then yields nothing.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates or truncates the file; the temporary stream is flushed and closed at the end of the
// statement, so the bytes are on disk before the next line runs.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Counts entries of every kind, used to prove that no temporary or stray file was left beside the
// settings file.
int FilesIn(const std::string& dir) {
  return int(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// Permission and special bits only; a failed stat leaves st zeroed, so a missing path reads as
// mode 0.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

}  // namespace

TEST(SettingsFile, LivesInTheUsersConfigFolder) {
  struct Case {
    std::string XdgConfigHome, Home;  // empty: unset
    std::string Path;                 // empty: in the passwd entry's home
  };
  // A trailing slash is dropped before joining, a relative XDG_CONFIG_HOME falls back to
  // HOME/.config, and a relative or unset HOME falls back to the passwd entry.
  const Case cases[] = {
      {"/cfg", "/home/ann", "/cfg/smudgeclash/settings.ini"},
      {"/cfg/", "/home/ann", "/cfg/smudgeclash/settings.ini"},
      {"", "/home/ann/", "/home/ann/.config/smudgeclash/settings.ini"},
      {"relative/cfg", "/home/ann", "/home/ann/.config/smudgeclash/settings.ini"},  // relative: ignored
      {"", "relative/home", ""},
      {"", "", ""},
  };
  // The expectation below joins this straight to ".config/...", so it must already end with a
  // separator.
  const std::string passwdHome = PasswdHome();
  bool skipped = false;
  for (const Case& c : cases) {
    SCOPED_TRACE("XDG_CONFIG_HOME=" + c.XdgConfigHome + " HOME=" + c.Home);
    // Passwd cases cannot be checked when that entry names no home; they are noted and the loop
    // goes on, so the other cases still count.
    if (c.Path.empty() && passwdHome.empty()) {
      skipped = true;
      continue;
    }
    // Declared inside the loop, so each case's pair is destroyed before the next case sets its
    // own.
    const ScopedEnv xdg("XDG_CONFIG_HOME", c.XdgConfigHome);
    const ScopedEnv home("HOME", c.Home);
    EXPECT_EQ(SettingsPath(), c.Path.empty() ? passwdHome + ".config/smudgeclash/settings.ini" : c.Path);
  }
  // Skipping only after the loop keeps the failures of the cases that did run.
  if (skipped) GTEST_SKIP() << "this user's passwd entry names no home folder: no HOME and a relative one not tried";
}

TEST(SettingsFile, AMissingFileIsNoError) {
  const TempDir temp;
  SettingsFile file(temp.Path() + "/smudgeclash/settings.ini");
  std::string error;
  // No file yields no value with an empty error, which tells "nothing saved yet" apart from a
  // failure.
  EXPECT_FALSE(file.Read(error).has_value());
  EXPECT_EQ(error, "");
}

TEST(SettingsFile, WritesCreateThePrivateFolderAndReadBack) {
  const TempDir temp;
  const std::string path = temp.Path() + "/config/smudgeclash/settings.ini";
  SettingsFile file(path);
  std::string error;
  // Neither folder exists yet; one Write must create both, each 0700, and the file 0600.
  ASSERT_TRUE(file.Write("[display]\nscale = 2\n", error)) << error;
  EXPECT_EQ(ModeOf(temp.Path() + "/config"), 0700u);
  EXPECT_EQ(ModeOf(temp.Path() + "/config/smudgeclash"), 0700u);
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_EQ(file.Read(error), "[display]\nscale = 2\n");

  // A replaced file keeps its mode; nothing else is left in the folder.
  ::chmod(path.c_str(), 0640);
  // The 0640 set by hand must survive the rewrite, and only one entry may remain in the folder
  // afterwards.
  ASSERT_TRUE(file.Write("[display]\nscale = 3\n", error)) << error;
  EXPECT_EQ(ReadBytes(path), "[display]\nscale = 3\n");
  EXPECT_EQ(ModeOf(path), 0640u);
  EXPECT_EQ(FilesIn(temp.Path() + "/config/smudgeclash"), 1);
}

TEST(SettingsFile, WritesThroughASymbolicLink) {
  const TempDir temp;
  const std::string real = temp.Path() + "/dotfiles-settings.ini", path = temp.Path() + "/settings.ini";
  WriteBytes(real, "old\n");
  fs::create_symlink(real, path);
  SettingsFile file(path);
  std::string error;
  // The link must still be a link afterwards and its target must hold the new bytes.
  ASSERT_TRUE(file.Write("new\n", error)) << error;
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(ReadBytes(real), "new\n");
}

TEST(SettingsFile, WhatCannotBeReadOrWrittenIsReportedAndLeftAlone) {
  const TempDir temp;
  const std::string dir = temp.Path();
  // A folder of the file's name: neither read nor replaced.
  fs::create_directories(dir + "/a/settings.ini");
  // A folder at the file's path: reading fails with a message, writing names the reason, and the
  // folder is left as the only entry.
  SettingsFile folder(dir + "/a/settings.ini");
  std::string error;
  EXPECT_FALSE(folder.Read(error).has_value());
  EXPECT_NE(error, "");
  error.clear();
  EXPECT_FALSE(folder.Write("x\n", error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(dir + "/a/settings.ini"));
  EXPECT_EQ(FilesIn(dir + "/a"), 1);

  // A pipe of the file's name: reported at once, never waited on (nobody
  // writes into it), and still a pipe afterwards.
  fs::create_directories(dir + "/p");
  ASSERT_EQ(::mkfifo((dir + "/p/settings.ini").c_str(), 0600), 0);
  // Opening a FIFO for reading blocks until a writer appears, so the checks run under the guard; 1
  // or 2 names the step that answered wrongly, and 128 + SIGALRM is the result reported for a
  // hang.
  const int result = RunGuardedAgainstHangs([&] {
    SettingsFile pipe(dir + "/p/settings.ini");
    std::string why;
    if (pipe.Read(why).has_value() || why.find("not a regular file") == std::string::npos) return 1;
    why.clear();
    if (pipe.Write("x\n", why) || why.find("not a regular file") == std::string::npos) return 2;
    return 0;
  });
  EXPECT_EQ(result, 0) << "1: reading, 2: writing, not refused with the reason; " << 128 + SIGALRM << ": hung";
  EXPECT_TRUE(fs::is_fifo(dir + "/p/settings.ini"));
  EXPECT_EQ(FilesIn(dir + "/p"), 1);

  // A file where the folder should be.
  WriteBytes(dir + "/b", "a file\n");
  // The parent path is a plain file, so the folders cannot be made; the error must name that path
  // and its bytes stay untouched.
  SettingsFile underFile(dir + "/b/smudgeclash/settings.ini");
  error.clear();
  EXPECT_FALSE(underFile.Write("x\n", error));
  EXPECT_NE(error.find(dir + "/b"), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(dir + "/b"), "a file\n");

  // Too large to be the game's.
  WriteBytes(dir + "/big.ini", std::string(kSettingsReadLimit + 1, 'x'));
  // One byte over kSettingsReadLimit is refused, while exactly the limit reads whole, so the bound
  // is inclusive.
  SettingsFile big(dir + "/big.ini");
  error.clear();
  EXPECT_FALSE(big.Read(error).has_value());
  EXPECT_NE(error.find("larger than"), std::string::npos) << error;
  WriteBytes(dir + "/limit.ini", std::string(kSettingsReadLimit, 'x'));
  const auto limit = SettingsFile(dir + "/limit.ini").Read(error);  // error still holds the last message
  ASSERT_TRUE(limit.has_value());
  EXPECT_EQ(limit->size(), kSettingsReadLimit);
}

// For a user other than root: a file that may not be read, and a folder that
// takes no new file, which keeps the old one.
TEST(SettingsFile, PermissionsAreReportedAndRespected) {
  const TempDir temp;
  const std::string dir = temp.Path() + "/smudgeclash", path = dir + "/settings.ini";
  fs::create_directories(dir);
  WriteBytes(path, "[display]\nscale = 2\n");
  ::chmod(temp.Path().c_str(), 0755);
  ::chown(dir.c_str(), PlainUid(), PlainUid());
  ::chown(path.c_str(), PlainUid(), PlainUid());
  struct Case {
    const char* Name;
    mode_t Folder, File;
    bool Reads, Writes;
  };
  // 0200 lets the plain user write but not read the file; 0500 on the folder forbids adding or
  // removing entries, which here makes the write fail while reading still works.
  const Case cases[] = {
      {"all allowed", 0700, 0600, true, true},
      {"file unreadable", 0700, 0200, false, true},
      {"folder read-only", 0500, 0600, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteBytes(path, "[display]\nscale = 2\n");
    ::chmod(dir.c_str(), c.Folder);
    ::chmod(path.c_str(), c.File);
    const int result = RunAsPlainUser([&] {
      SettingsFile file(path);
      std::string error;
      const bool read = file.Read(error).has_value();
      // read == !error.empty() catches both a success that left a message and a failure without
      // one: the error must be set exactly when the call fails.
      if (read != c.Reads || read == !error.empty()) return 1;
      error.clear();
      const bool written = file.Write("[display]\nscale = 3\n", error);
      if (written != c.Writes || written == !error.empty()) return 2;
      return 0;
    });
    EXPECT_EQ(result, 0) << "1: reading, 2: writing, against expectation";
    ::chmod(dir.c_str(), 0700);
    ::chmod(path.c_str(), 0600);
    // Only a write the case allows may change the content, and a refused write must leave no extra
    // entry behind.
    EXPECT_EQ(ReadBytes(path), c.Writes ? "[display]\nscale = 3\n" : "[display]\nscale = 2\n");
    EXPECT_EQ(FilesIn(dir), 1);
  }
}

// A write killed part-way (here by the file size limit) leaves the old file
// whole; a failed one that the game survives also removes its temporary file.
TEST(SettingsFile, AFailedWriteLeavesTheOldFileWhole) {
  // Killed: the status must show death by SIGXFSZ mid-write. Survived: a normal exit 0, meaning
  // Write returned false with a reason.
  for (const bool survive : {false, true}) {
    SCOPED_TRACE(survive ? "survived" : "killed");
    const TempDir temp;
    const std::string path = temp.Path() + "/settings.ini";
    const std::string old = "[display]\nscale = 2\n";
    WriteBytes(path, old);
    const int status = RunWithTinyFiles(survive ? CutShort::Survived : CutShort::Killed, [&] {
      std::string error;
      const bool written = SettingsFile(path).Write("[display]\nscale = 3\nfullscreen = true\n", error);
      return !written && !error.empty() ? 0 : 1;
    });
    if (survive) {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should fail and say why";
      // The survived run must also leave settings.ini as the folder's only entry.
      EXPECT_EQ(FilesIn(temp.Path()), 1);
    } else {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    }
    // Either way the old bytes must still be there.
    EXPECT_EQ(ReadBytes(path), old);
  }
}
