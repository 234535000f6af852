#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "hang_guard.h"
#include "headless_game.h"
#include "persistence/high_score_file.h"
#include "plain_user.h"
#include "tiny_files.h"

namespace fs = std::filesystem;

namespace {

const std::string kDefaultText = "0.0% (Inkmonger)";

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

struct Loaded {
  std::string Text = kDefaultText;
  std::int32_t Pixels = 0;
};

Loaded LoadFrom(const std::string& path) {
  Loaded l;
  LoadHighScore(path, l.Text, l.Pixels);
  return l;
}

int FilesIn(const std::string& dir) {
  return int(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

std::set<std::string> NamesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// Bytes this process has read through read() and the like so far.
long long BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = -1;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

}  // namespace

TEST(HighScoreFile, MissingFileLeavesTheDefaults) {
  const TempDir temp;
  const std::string dir = temp.Path();
  const Loaded l = LoadFrom(dir + "/highscore.dat");
  EXPECT_EQ(l.Text, kDefaultText);
  EXPECT_EQ(l.Pixels, 0);
}

TEST(HighScoreFile, ReadsEveryAcceptedLayout) {
  struct Case {
    const char* Name;
    std::string Bytes;
    std::string Text;
    std::int32_t Pixels;
  };
  const Case cases[] = {
      {"as written", "37.5% (ab12)\r\n96000\r\n", "37.5% (ab12)", 96000},
      {"LF line ends", "37.5% (ab12)\n96000\n", "37.5% (ab12)", 96000},
      {"no line end at all", "12.0% (x)\r\n7", "12.0% (x)", 7},
      {"empty file", "", "", 0},
      {"one line only", "5.0% (solo)\r\n", "5.0% (solo)", 0},
      {"one line without end", "5.0% (solo)", "5.0% (solo)", 0},
      {"spaces before the number", "t\r\n   \t 42\r\n", "t", 42},
      {"blank line 2, number on line 3", "t\r\n\r\n42\r\n", "t", 42},
      {"text after the number", "t\r\n42 and more\r\nignored\r\n", "t", 42},
      {"tab after the number", "t\r\n42\tx\r\n", "t", 42},
      {"spaces around line 1 kept", "  padded  \r\n1\r\n", "  padded  ", 1},
      {"negative number", "t\r\n-250\r\n", "t", -250},
      {"plus sign", "t\r\n+250\r\n", "t", 250},
      {"32-bit limits", "t\r\n-2147483648\r\n", "t", INT32_MIN},
      {"letters give 0", "t\r\nabc\r\n", "t", 0},
      {"number glued to letters gives 0", "t\r\n12abc\r\n", "t", 0},
      {"too large gives 0", "t\r\n2147483648\r\n", "t", 0},
      {"far too large gives 0", "t\r\n99999999999999999999\r\n", "t", 0},
      {"lone sign gives 0", "t\r\n-\r\n", "t", 0},
      {"two signs give 0", "t\r\n+-5\r\n", "t", 0},
      {"only the first 32 characters are the number",
       "t\r\n" + std::string(31, '0') + "12\r\n", "t", 1},
      {"line 1 is cut at the read limit", std::string(kHighScoreReadLimit + 900, 'x') + "\r\n7\r\n",
       std::string(kHighScoreReadLimit, 'x'), 0},
      {"a number that ends at the read limit", std::string(kHighScoreReadLimit - 8, 'x') + "\r\n123456",
       std::string(kHighScoreReadLimit - 8, 'x'), 123456},
      {"a number running past the read limit", std::string(kHighScoreReadLimit - 8, 'x') + "\r\n1234567\r\n",
       std::string(kHighScoreReadLimit - 8, 'x'), 0},
  };
  const TempDir temp;
  const std::string dir = temp.Path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = dir + "/highscore.dat";
    WriteBytes(path, c.Bytes);
    const Loaded l = LoadFrom(path);
    EXPECT_EQ(l.Text, c.Text);
    EXPECT_EQ(l.Pixels, c.Pixels);
  }
}

TEST(HighScoreFile, LongFirstLineIsReadWhole) {
  const TempDir temp;
  const std::string dir = temp.Path();
  const std::string line(300, 'x');
  WriteBytes(dir + "/highscore.dat", line + "\r\n3\r\n");
  const Loaded l = LoadFrom(dir + "/highscore.dat");
  EXPECT_EQ(l.Text, line);
  EXPECT_EQ(l.Pixels, 3);
}

TEST(HighScoreFile, SaveWritesTwoCrLfLinesAndReadsBack) {
  const TempDir temp;
  const std::string dir = temp.Path();
  const std::string path = dir + "/highscore.dat";
  SaveHighScore(path, "37.5% (ab12)", 96000);
  EXPECT_EQ(ReadBytes(path), "37.5% (ab12)\r\n96000\r\n");
  EXPECT_EQ(FilesIn(dir), 1);  // no temporary file left behind

  // Overwriting keeps the file's permission bits and reads back exactly.
  ::chmod(path.c_str(), 0640);
  SaveHighScore(path, " odd name ", -3);
  const Loaded l = LoadFrom(path);
  EXPECT_EQ(l.Text, " odd name ");
  EXPECT_EQ(l.Pixels, -3);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(FilesIn(dir), 1);
}

TEST(HighScoreFile, ReadOnlyFileKeepsItsContents) {
  const TempDir temp;
  const std::string dir = temp.Path();
  const std::string path = dir + "/highscore.dat";
  WriteBytes(path, "old\r\n5\r\n");
  ::chmod(path.c_str(), 0444);
  SaveHighScore(path, "new", 9);
  EXPECT_EQ(ReadBytes(path), "old\r\n5\r\n");
  EXPECT_EQ(FilesIn(dir), 1);
}

// What is not a regular file gives the defaults and is never replaced; a pipe
// that nobody writes into must not hold up the start (hence the alarm).
TEST(HighScoreFile, WhatIsNotARegularFileIsLeftAlone) {
  struct Case {
    const char* Name;
    std::function<void(const std::string&)> Make;
    std::function<bool(const std::string&)> Still;
  };
  const Case cases[] = {
      {"a folder", [](const std::string& p) { fs::create_directory(p); },
       [](const std::string& p) { return fs::is_directory(p); }},
      {"a pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); },
       [](const std::string& p) { return fs::is_fifo(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TempDir temp;
    const std::string dir = temp.Path();
    const std::string path = dir + "/highscore.dat";
    c.Make(path);
    ASSERT_TRUE(c.Still(path));
    const int result = RunGuardedAgainstHangs([&] {
      const Loaded l = LoadFrom(path);
      if (l.Text != kDefaultText || l.Pixels != 0) return 1;
      SaveHighScore(path, "new", 9);
      return 0;
    });
    EXPECT_EQ(result, 0) << "1: not the defaults; " << 128 + SIGALRM << ": hung";
    EXPECT_TRUE(c.Still(path));
    EXPECT_EQ(FilesIn(dir), 1);
  }
}

TEST(HighScoreFile, MissingDirectoryFailsSilently) {
  const TempDir temp;
  const std::string path = temp.Path() + "/gone/highscore.dat";
  SaveHighScore(path, "new", 9);
  EXPECT_FALSE(fs::exists(path));
}

// A save killed part-way (here by the file-size limit, mid-write) must leave
// the old record whole; writing in place would have emptied it.
TEST(HighScoreFile, SaveKilledBeforeItsRenameLeavesTheOldFileWhole) {
  const TempDir temp;
  const std::string dir = temp.Path();
  const std::string path = dir + "/highscore.dat";
  const std::string old = "37.5% (ab12)\r\n96000\r\n";
  WriteBytes(path, old);

  const int status = RunWithTinyFiles(CutShort::Killed, [&] {
    SaveHighScore(path, "99.9% (a much longer name)", 255744);
    return 0;
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << "the save was expected to die mid-write";
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(ReadBytes(path), old);
  const Loaded l = LoadFrom(path);
  EXPECT_EQ(l.Text, "37.5% (ab12)");
  EXPECT_EQ(l.Pixels, 96000);
}

// The same failed write, survived: the old file stays and the half-written
// temporary file is removed.
TEST(HighScoreFile, FailedWriteRemovesItsTemporaryFile) {
  const TempDir temp;
  const std::string dir = temp.Path();
  const std::string path = dir + "/highscore.dat";
  const std::string old = "37.5% (ab12)\r\n96000\r\n";
  WriteBytes(path, old);

  const int status = RunWithTinyFiles(CutShort::Survived, [&] {
    SaveHighScore(path, "99.9% (a much longer name)", 255744);
    return 0;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_EQ(FilesIn(dir), 1);
}

TEST(HighScoreFile, StartUpReadsTheFileBesideTheExecutable) {
  const TempDir temp;
  const std::string dir = temp.Path();
  WriteBytes(dir + "/highscore.dat", "41.3% (Rita)\r\n105728\r\n");
  HeadlessGame g(dir);
  EXPECT_EQ(g.Game().HighScoreText, "41.3% (Rita)");
  EXPECT_EQ(g.Game().HighScorePixels, 105728);
}

// A huge file costs no more than a small one: loading stops at the read limit.
TEST(HighScoreFile, LoadReadsNoFurtherThanTheLimit) {
  if (BytesReadSoFar() < 0) GTEST_SKIP() << "no /proc/self/io to count the bytes read";
  const TempDir temp;
  const std::string dir = temp.Path();
  const std::string path = dir + "/highscore.dat";
  WriteBytes(path, "37.5% (ab12)\r\n96000\r\n");
  fs::resize_file(path, 256u << 20);  // sparse: no disk space used
  const long long before = BytesReadSoFar();
  const Loaded l = LoadFrom(path);
  const long long read = BytesReadSoFar() - before;
  EXPECT_EQ(l.Text, "37.5% (ab12)");
  EXPECT_EQ(l.Pixels, 96000);
  EXPECT_LT(read, 64 * 1024) << "read " << read << " bytes";
}

// A record that is a symbolic link is saved through to the link's target, in
// the target's folder; the link itself stays.
TEST(HighScoreFile, SaveWritesThroughSymbolicLinks) {
  struct Case {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Links;  // link -> what it names
    std::string Target;  // the file that must end up holding the record
  };
  const Case cases[] = {
      {"absolute link", {{"game/highscore.dat", "@/saves/mine.dat"}}, "saves/mine.dat"},
      {"relative link", {{"game/highscore.dat", "../saves/mine.dat"}}, "saves/mine.dat"},
      {"chain of two links", {{"game/highscore.dat", "../saves/link"}, {"saves/link", "mine.dat"}}, "saves/mine.dat"},
  };
  for (const Case& c : cases) {
    for (const bool targetExists : {true, false}) {
      SCOPED_TRACE(std::string(c.Name) + (targetExists ? "" : ", target still missing"));
      const TempDir temp;
      const std::string root = temp.Path();
      fs::create_directory(root + "/game");
      fs::create_directory(root + "/saves");
      for (const auto& [link, to] : c.Links)
        fs::create_symlink(to[0] == '@' ? root + to.substr(1) : to, root + "/" + link);
      const std::string target = root + "/" + c.Target;
      if (targetExists) {
        WriteBytes(target, "old\r\n5\r\n");
        ::chmod(target.c_str(), 0640);
      }
      SaveHighScore(root + "/game/highscore.dat", "new", 9);
      EXPECT_TRUE(fs::is_symlink(root + "/game/highscore.dat"));
      EXPECT_EQ(ReadBytes(target), "new\r\n9\r\n");
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
      struct stat st {};
      ASSERT_EQ(::stat(target.c_str(), &st), 0);
      if (targetExists) {
        EXPECT_EQ(st.st_mode & 0777, 0640u);
      }
      EXPECT_EQ(FilesIn(root + "/game"), 1);
      EXPECT_EQ(FilesIn(root + "/saves"), int(c.Links.size()));  // the target and any link kept there
    }
  }
}

// A loop of links is not followed, and nothing is saved.
TEST(HighScoreFile, SaveLeavesALoopOfLinksAlone) {
  const TempDir temp;
  const std::string dir = temp.Path();
  fs::create_symlink("highscore.dat", dir + "/highscore.dat");
  SaveHighScore(dir + "/highscore.dat", "new", 9);
  EXPECT_EQ(NamesIn(dir), std::set<std::string>{"highscore.dat"});
  EXPECT_TRUE(fs::is_symlink(dir + "/highscore.dat"));
}

// Root's save of someone else's record keeps its owner, group and mode.
TEST(HighScoreFile, RootsSaveKeepsTheOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand files to other users and groups";
  const TempDir temp;
  const std::string path = temp.Path() + "/highscore.dat";
  WriteBytes(path, "old\r\n5\r\n");
  ASSERT_EQ(::chown(path.c_str(), 12345, 23456), 0);
  ::chmod(path.c_str(), 0604);
  SaveHighScore(path, "new", 9);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(ReadBytes(path), "new\r\n9\r\n");
  EXPECT_EQ(st.st_uid, 12345u);
  EXPECT_EQ(st.st_gid, 23456u);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
}

namespace {

// Who owns a file in a plain user's save: the player, root, or a stranger
// (someone else, who owns nothing of the player's).
enum class Who { Player, Root, Stranger };

}  // namespace

// Saves by a plain user (nobody, when the suite runs as root), as a player
// meets them: a read-only game folder whose record may still be written, a
// first record under the usual umask, a record shared through a group, and
// records that are links made by various owners. The record, or the link's
// target (in a folder of the player's), is the player's unless a case says
// otherwise; its folder, and any link, belong to the case's owners.
TEST(HighScoreFile, SavesAsAPlainUser) {
  const bool root = ::geteuid() == 0;
  const uid_t stranger = 12345;
  const gid_t playersGroup = root ? PlainUid() : ::getegid();
  // A group the player shares with the record: as root one given to the
  // player, else one the suite's user is in besides its own.
  std::optional<gid_t> shared;
  if (root) {
    shared = 4242;
  } else {
    std::vector<gid_t> groups(std::size_t(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(std::size_t(std::max(::getgroups(int(groups.size()), groups.data()), 0)));
    for (const gid_t g : groups)
      if (g != playersGroup) shared = g;
  }
  const auto uidOf = [&](Who who) { return who == Who::Player ? PlainUid() : who == Who::Root ? uid_t{0} : stranger; };

  struct Case {
    const char* Name;
    Who Folder;                   // the game folder's owner
    mode_t FolderMode;
    std::optional<Who> Link;      // highscore.dat is this owner's link to the record
    std::optional<mode_t> Record; // the record's mode; none: no record yet
    Who RecordOwner;
    bool Shared;                  // the folder and the record are in the shared group
    mode_t Umask;
    bool Saved;                   // the record holds the new bytes, else the old ones
    mode_t ModeAfter;
  };
  const Case cases[] = {
      {"read-only folder, writable record", Who::Player, 0555, {}, 0644, Who::Player, false, 022, true, 0644},
      {"first record, umask 022", Who::Player, 0755, {}, {}, Who::Player, false, 022, true, 0644},
      {"first record, umask 077", Who::Player, 0755, {}, {}, Who::Player, false, 077, true, 0600},
      {"the player's record in a shared group", Who::Player, 0755, {}, 0664, Who::Player, true, 022, true, 0664},
      {"root's record, shared with its group", Who::Root, 0775, {}, 0664, Who::Root, true, 022, true, 0664},
      {"the player's link in a shared folder", Who::Root, 01777, Who::Player, 0644, Who::Player, false, 022, true,
       0644},
      {"root's link in the player's folder", Who::Player, 0755, Who::Root, 0644, Who::Player, false, 022, true, 0644},
      {"the folder owner's link", Who::Stranger, 0755, Who::Stranger, 0644, Who::Player, false, 022, true, 0644},
      {"a stranger's link in a shared folder", Who::Root, 01777, Who::Stranger, 0644, Who::Player, false, 022, false,
       0644},
  };
  std::string skipped;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const bool othersOwnFiles = c.Folder != Who::Player || (c.Link && *c.Link != Who::Player) ||
                                c.RecordOwner != Who::Player;
    if ((othersOwnFiles && !root) || (c.Shared && !shared)) {
      skipped += std::string(skipped.empty() ? "" : "; ") + c.Name;
      continue;
    }
    const TempDir temp;
    ::chmod(temp.Path().c_str(), 0755);
    const std::string game = temp.Path() + "/game", saves = temp.Path() + "/saves";
    const std::string path = game + "/highscore.dat", record = c.Link ? saves + "/highscore.dat" : path;
    const gid_t group = c.Shared ? *shared : playersGroup;
    fs::create_directories(game);
    fs::create_directories(saves);
    ASSERT_EQ(::chown(saves.c_str(), PlainUid(), playersGroup), 0);
    if (c.Record) {
      WriteBytes(record, "old\r\n5\r\n");
      ASSERT_EQ(::chown(record.c_str(), uidOf(c.RecordOwner), group), 0);
      ASSERT_EQ(::chmod(record.c_str(), *c.Record), 0);
    }
    if (c.Link) {
      fs::create_symlink(record, path);
      ASSERT_EQ(::lchown(path.c_str(), uidOf(*c.Link), playersGroup), 0);
    }
    ASSERT_EQ(::chown(game.c_str(), uidOf(c.Folder), group), 0);
    ASSERT_EQ(::chmod(game.c_str(), c.FolderMode), 0);

    std::vector<gid_t> groups;
    if (root && c.Shared) groups.push_back(*shared);
    EXPECT_EQ(RunAsPlainUser(
                  [&] {
                    ::umask(c.Umask);
                    SaveHighScore(path, "new", 9);
                    return 0;
                  },
                  groups),
              0);

    EXPECT_EQ(ReadBytes(record), c.Saved ? "new\r\n9\r\n" : "old\r\n5\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(record.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.ModeAfter);
    EXPECT_EQ(st.st_uid, PlainUid());
    EXPECT_EQ(st.st_gid, group);
    if (c.Link) {
      EXPECT_TRUE(fs::is_symlink(path));
      EXPECT_EQ(FilesIn(saves), 1);
    }
    EXPECT_EQ(FilesIn(game), 1);  // no temporary file left
  }
  if (!skipped.empty())
    GTEST_SKIP() << "not tried: " << skipped << " (files of another user need root, which hands them out; "
                 << "a shared group needs a user in a group besides its own)";
}

// Saves killed part-way leave their temporary files; the next save or start
// removes those, and only those: not a save still running (it holds a lock),
// not files that merely look alike.
TEST(HighScoreFile, StaleTemporaryFilesOfEarlierSavesAreRemoved) {
  for (const bool atStart : {false, true}) {
    SCOPED_TRACE(atStart ? "at the start of the game" : "by a save");
    const TempDir temp;
  const std::string dir = temp.Path();
    const std::set<std::string> kept = {
        "highscore.dat", ".highscore.dat.Run123",  // a save under way
        ".highscore.dat.abc", ".highscore.dat.abcdefg", ".highscore.dat.ab-cde", "highscore.dat.Aa1Bb2",
        ".other.dat.Aa1Bb2", ".highscore.dat.Dir123", ".highscore.dat.Link12", "notes.txt"};
    for (const std::string& name : kept) WriteBytes(dir + "/" + name, "1.0% (x)\r\n5\r\n");
    fs::remove(dir + "/.highscore.dat.Dir123");
    fs::create_directory(dir + "/.highscore.dat.Dir123");
    fs::remove(dir + "/.highscore.dat.Link12");
    fs::create_symlink("notes.txt", dir + "/.highscore.dat.Link12");
    for (const char* stale : {".highscore.dat.Aa1Bb2", ".highscore.dat.zzzzzz", ".highscore.dat.000000"})
      WriteBytes(dir + "/" + stale, "half");
    const int running = ::open((dir + "/.highscore.dat.Run123").c_str(), O_RDONLY);
    ASSERT_GE(running, 0);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);

    if (atStart) {
      HeadlessGame g(dir);
      EXPECT_EQ(g.Game().HighScoreText, "1.0% (x)");
    } else {
      SaveHighScore(dir + "/highscore.dat", "new", 9);
      EXPECT_EQ(ReadBytes(dir + "/highscore.dat"), "new\r\n9\r\n");
    }
    EXPECT_EQ(NamesIn(dir), kept);
    EXPECT_EQ(ReadBytes(dir + "/notes.txt"), "1.0% (x)\r\n5\r\n");
    ::close(running);
  }
}
