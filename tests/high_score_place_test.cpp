// Where the record lives: beside the executable when that folder holds one
// or may be written, else in the user's data folder, created on first save.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "headless_game.h"
#include "persistence/high_score_place.h"
#include "persistence/user_dirs.h"
#include "plain_user.h"
#include "scoped_env.h"
#include "screens_test_helpers.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A scratch folder that the plain user may enter, and write in or not.
struct Folder {
  explicit Folder(bool writable) { ::chmod(Path.c_str(), writable ? 0777 : 0555); }
  ~Folder() { ::chmod(Path.c_str(), 0755); }  // so that Dir may empty it
  TempDir Dir;
  const std::string Path = Dir.Path();
};

}  // namespace

TEST(HighScorePlace, BesideTheExecutableWhenItsFolderHoldsARecordOrMayBeWritten) {
  struct Case {
    const char* Name;
    bool Writable;         // the executable's folder, for the plain user
    bool HoldsRecord;      // a highscore.dat is there already
    bool UserDataKnown;
    bool InUserData;       // expected
  };
  const Case cases[] = {
      {"writable folder", true, false, true, false},
      {"read-only folder with a record", false, true, true, false},
      {"read-only folder", false, false, true, true},
      {"read-only folder, no user data folder known", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Folder exe(true);
    if (c.HoldsRecord) std::ofstream(exe.Path + "/highscore.dat") << "1.0% (x)\r\n5\r\n";
    ::chmod(exe.Path.c_str(), c.Writable ? 0777 : 0555);
    const std::string data = c.UserDataKnown ? "/nowhere/share" : "";
    const std::string expected =
        c.InUserData ? "/nowhere/share/smudgeclash/highscore.dat" : exe.Path + "/highscore.dat";
    EXPECT_EQ(RunAsPlainUser([&] {
                const HighScorePlace place = ChooseHighScorePlace(exe.Path, data);
                std::fprintf(stderr, "chose %s\n", place.Path.c_str());
                return place.Path == expected && place.InUserData == c.InUserData ? 0 : 1;
              }),
              0);
  }
}

TEST(HighScorePlace, UserDataFolderFollowsTheXdgRules) {
  struct Case {
    const char* Name;
    std::string XdgDataHome, Home, Expected;  // Expected empty: in the passwd entry's home
  };
  const Case cases[] = {
      {"XDG_DATA_HOME set", "/data/me", "/home/me", "/data/me"},
      {"XDG_DATA_HOME unset", "", "/home/me", "/home/me/.local/share"},
      {"a relative XDG_DATA_HOME is ignored", "data", "/home/me/", "/home/me/.local/share"},
      {"a relative HOME is ignored", "", "home/me", ""},
      {"HOME unset", "", "", ""},
  };
  const std::string passwdHome = PasswdHome();
  bool skipped = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Expected.empty() && passwdHome.empty()) {
      skipped = true;
      continue;
    }
    ScopedEnv xdg("XDG_DATA_HOME", c.XdgDataHome), home("HOME", c.Home);
    EXPECT_EQ(UserDataDir(), c.Expected.empty() ? passwdHome + ".local/share" : c.Expected);
  }
  if (skipped) GTEST_SKIP() << "this user's passwd entry names no home folder: no HOME and a relative one not tried";
}

// An installed game, its folder read-only: the first record creates the
// user's data folder, private to the user, and the next start reads it back.
// A data folder that cannot be created loses the save silently, like any
// failed save: the record holds for the rest of the run.
TEST(HighScorePlace, InstalledGameKeepsTheRecordInTheUserDataFolder) {
  struct Case {
    const char* Name;
    std::string DataBelowHome;  // XDG_DATA_HOME, below a writable home
    bool Saved;
  };
  const Case cases[] = {
      {"data folder created", "/new/share", true},
      {"data folder below a file", "/file/share", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Folder exe(false), home(true);
    std::ofstream(home.Path + "/file") << "not a folder";
    ::chmod((home.Path + "/file").c_str(), 0666);
    const std::string data = home.Path + c.DataBelowHome;
    const std::string record = data + "/smudgeclash/highscore.dat";
    const int result = RunAsPlainUser([&] {
      ::setenv("HOME", home.Path.c_str(), 1);
      ::setenv("XDG_DATA_HOME", data.c_str(), 1);
      HeadlessGame g(exe.Path);
      ReachNameEntry(g);
      TypeText(g, "me");
      g.Keys.Press(VK_RETURN);
      g.Tick();
      const std::string text = g.Game().HighScoreText;
      if (g.Game().CurrentScreen != ssMenu || text.find("% (me)") == std::string::npos) return 1;
      if (!fs::is_empty(exe.Path)) return 2;
      struct stat st {};
      const bool saved = ::stat(record.c_str(), &st) == 0;
      if (saved != c.Saved) return 3;
      if (!saved) return 0;
      if (::stat((data + "/smudgeclash").c_str(), &st) != 0 || (st.st_mode & 0777) != 0700) return 4;
      HeadlessGame again(exe.Path);
      return again.Game().HighScoreText == text ? 0 : 5;
    });
    EXPECT_EQ(result, 0) << "1: not back on the menu with the name, 2: the game's folder changed, "
                            "3: saved or not against expectation, 4: folder not private, 5: not read back";
  }
}
