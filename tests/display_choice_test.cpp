#include <gtest/gtest.h>

#include "persistence/settings.h"
#include "platform/headless/headless_settings.h"
#include "shell/display_choice.h"
#include "shell/player_settings.h"

namespace {

struct Fixture {
  // The stored text is given at construction: assigning it later trips
  // GCC 12's -Wmaybe-uninitialized under the sanitizers.
  explicit Fixture(std::optional<std::string> stored = std::nullopt) : Store(std::move(stored)) {}
  HeadlessSettings Store;
  std::vector<std::string> Reports;
  DisplayChoice Choice{Store, [this](const std::string& line) { Reports.push_back(line); }};

  DisplayMode Start(std::vector<std::string_view> args = {}) { return Choice.Start(ParseCommandLine(args)); }
  DisplayMode Stored() const {
    std::vector<std::string> warnings;
    return Store.Text ? ParseSettings(*Store.Text, warnings).Display : DisplayMode{};
  }
};

}  // namespace

TEST(DisplayChoice, StartsFromTheStoreWithTheOptionsWinning) {
  struct Case {
    const char* Name;
    std::optional<std::string> Stored;
    std::vector<std::string_view> Args;
    DisplayMode Mode;
    int Writes;
  };
  const Case cases[] = {
      {"nothing stored, no option: today's game", std::nullopt, {}, {}, 0},
      {"nothing stored, an option", std::nullopt, {"--scale", "2"}, {2, false}, 1},
      {"an option that matches the defaults", std::nullopt, {"--scale", "1", "--windowed"}, {}, 0},
      {"stored", "[display]\nscale = 3\nfullscreen = true\n", {}, {3, true}, 0},
      {"stored, overridden", "[display]\nscale = 3\nfullscreen = true\n", {"--windowed"}, {3, false}, 1},
      {"stored, the same again", "[display]\nscale = 3\n", {"--scale=3"}, {3, false}, 0},
      {"scale mode and resizing stored", "[display]\nscale-mode = integer\nresizable = true\n", {},
       {1, false, ScaleMode::Integer, true}, 0},
      {"scale mode overridden", "[display]\nscale-mode = integer\nresizable = true\n",
       {"--scale-mode", "fit", "--fixed-size"}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Fixture f(c.Stored);
    EXPECT_EQ(f.Start(c.Args), c.Mode);
    EXPECT_EQ(f.Store.Writes, c.Writes);
    EXPECT_EQ(f.Stored(), c.Mode);  // what the next run starts with
    EXPECT_TRUE(f.Reports.empty());
  }
}

TEST(DisplayChoice, EveryNewChoiceIsStoredAtOnceKeepingUnknownKeys) {
  Fixture f("[display]\nscale = 2\nvsync = off\n[pads]\ndeadzone = 3\n");
  f.Start();
  f.Choice.Choose({2, true});
  EXPECT_EQ(f.Store.Writes, 1);
  EXPECT_EQ(f.Stored(), (DisplayMode{2, true}));
  EXPECT_NE(f.Store.Text->find("vsync = off"), std::string::npos);
  EXPECT_NE(f.Store.Text->find("deadzone = 3"), std::string::npos);
  f.Choice.Choose({2, true});  // no change: no write
  EXPECT_EQ(f.Store.Writes, 1);
  f.Choice.Choose({2, false});
  EXPECT_EQ(f.Store.Writes, 2);
  EXPECT_EQ(f.Stored(), (DisplayMode{2, false}));
}

TEST(DisplayChoice, AMalformedStoreGivesTheDefaultsWithALinePerProblem) {
  Fixture f("[display]\nscale = 12\nfullscreen = sometimes\n");
  EXPECT_EQ(f.Start(), DisplayMode{});
  ASSERT_EQ(f.Reports.size(), 2u);
  EXPECT_EQ(f.Reports[0], "settings.ini: line 2: ignored, scale must be a whole number from 1 to 8");
  EXPECT_EQ(f.Store.Writes, 0);  // the player's file stays as it is until a choice changes
}

TEST(DisplayChoice, AFailedWriteIsReportedOnceAndTheGameGoesOn) {
  Fixture f;
  f.Store.FailWrites = true;
  EXPECT_EQ(f.Start({"--fullscreen"}), (DisplayMode{1, true}));
  f.Choice.Choose({1, false});
  f.Choice.Choose({1, true});
  EXPECT_EQ(f.Store.Writes, 2);  // each choice that differs from what is stored is tried
  ASSERT_EQ(f.Reports.size(), 1u);
  EXPECT_NE(f.Reports[0].find("not remembered"), std::string::npos) << f.Reports[0];
  EXPECT_EQ(f.Choice.Current(), (DisplayMode{1, true}));

  f.Store.FailWrites = false;  // it works again later
  f.Choice.Choose({1, false});
  f.Choice.Choose({1, true});
  EXPECT_EQ(f.Stored(), (DisplayMode{1, true}));
}

TEST(DisplayChoice, AStoreThatCannotBeReadIsNeverOverwritten) {
  Fixture f("[display]\nscale = 4\n");
  f.Store.FailReads = true;
  EXPECT_EQ(f.Start({"--scale", "2"}), (DisplayMode{2, false}));
  f.Choice.Choose({2, true});
  EXPECT_EQ(f.Store.Writes, 0);
  EXPECT_EQ(f.Store.Text, "[display]\nscale = 4\n");
  ASSERT_EQ(f.Reports.size(), 2u);  // the read, then (once) the choice not remembered
  EXPECT_NE(f.Reports[0].find("cannot read settings.ini"), std::string::npos) << f.Reports[0];
  EXPECT_NE(f.Reports[1].find("not remembered"), std::string::npos) << f.Reports[1];
}

TEST(DisplayChoice, PlayersChoicesGoIntoTheSameFileOnlyWhenTheyChange) {
  Fixture f("[display]\nscale = 2\n");
  f.Start();
  TPlayerChoice choice;
  f.Choice.Change([&](Settings& s) { WritePlayerChoice(s, choice); });
  EXPECT_EQ(f.Store.Writes, 0) << "the defaults add nothing";
  choice.Keys.Of({1, TKeyAction::Forward}) = {'W'};
  f.Choice.Change([&](Settings& s) { WritePlayerChoice(s, choice); });
  EXPECT_EQ(f.Store.Writes, 1);
  EXPECT_NE(f.Store.Text->find("[player1]\nforward = W\n"), std::string::npos) << *f.Store.Text;
  EXPECT_EQ(f.Stored(), (DisplayMode{2, false}));
  f.Choice.Choose({3, false});
  EXPECT_NE(f.Store.Text->find("[player1]\nforward = W\n"), std::string::npos) << "a display choice keeps them";
}
