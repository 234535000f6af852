// A save killed at any moment must leave highscore.dat holding either the old
// record or the new one, whole, and the next save clears what it left.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "headless_game.h"
#include "persistence/high_score_file.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void SleepMicroseconds(long us) {
  timespec ts{us / 1000000, (us % 1000000) * 1000};
  nanosleep(&ts, nullptr);
}

}  // namespace

TEST(RecordLoss, KilledSavesLeaveTheOldOrTheNewRecordWhole) {
  const TempDir temp;
  const std::string dir = temp.Path();
  const std::string path = dir + "/highscore.dat";
  const std::string oldText = "12.5% (old holder)", newText = "99.9% (a much longer new name)";
  const std::string oldBytes = oldText + "\r\n32000\r\n", newBytes = newText + "\r\n255744\r\n";
  SaveHighScore(path, oldText, 32000);
  ASSERT_EQ(ReadAll(path), oldBytes);

  // Kill points spread from before the first write to well after it, so that
  // some saves die while creating, writing, flushing or renaming.
  int killedWhileRunning = 0;
  for (int attempt = 0; attempt < 60; ++attempt) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {
        if (i % 2 == 0)
          SaveHighScore(path, newText, 255744);
        else
          SaveHighScore(path, oldText, 32000);
      }
    }
    SleepMicroseconds(50 + attempt * 37);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    killedWhileRunning += WIFSIGNALED(status);

    const std::string now = ReadAll(path);
    ASSERT_TRUE(now == oldBytes || now == newBytes) << "attempt " << attempt << ": " << now.size() << " bytes: " << now;
    std::string text;
    std::int32_t pixels = 0;
    LoadHighScore(path, text, pixels);
    EXPECT_TRUE((text == oldText && pixels == 32000) || (text == newText && pixels == 255744));
  }
  EXPECT_EQ(killedWhileRunning, 60);

  // The temporary files of the killed saves go with the next save.
  SaveHighScore(path, newText, 255744);
  EXPECT_EQ(ReadAll(path), newBytes);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"highscore.dat"});
}
