#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "headless_game.h"
#include "persistence/high_score_file.h"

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

TEST(HighScoreFile, DirectoryOfThatNameIsLeftAlone) {
  const TempDir temp;
  const std::string dir = temp.Path();
  const std::string path = dir + "/highscore.dat";
  fs::create_directory(path);
  const Loaded l = LoadFrom(path);
  EXPECT_EQ(l.Text, kDefaultText);
  EXPECT_EQ(l.Pixels, 0);
  SaveHighScore(path, "new", 9);
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_EQ(FilesIn(dir), 1);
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

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    const rlimit tiny{4, 4};
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    SaveHighScore(path, "99.9% (a much longer name)", 255744);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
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

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit tiny{4, 4};
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    SaveHighScore(path, "99.9% (a much longer name)", 255744);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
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
