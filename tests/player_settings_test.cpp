// The players' sections of settings.ini: read with the defaults beneath,
// garbage and clashes dropped with a warning each, and written back
// changing only what the choice changed.
#include <gtest/gtest.h>

#include "persistence/settings.h"
#include "platform/key_names.h"
#include "shell/player_settings.h"

namespace {

struct Read {
  TPlayerChoice Choice;
  std::vector<std::string> Warnings;
};

Read ReadText(std::string_view text) {
  std::vector<std::string> ignored;
  const Settings settings = ParseSettings(text, ignored);
  Read r;
  r.Choice = ReadPlayerChoice(settings, r.Warnings);
  return r;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

}  // namespace

TEST(PlayerSettings, ReadsKeysAndSeatsOverTheDefaults) {
  struct Case {
    const char* Name;
    std::string Text;
    TKeySlot Slot;
    TSlotKeys Keys;
    std::vector<std::string> Warnings;  // each found in one warning, in order
  };
  const Case cases[] = {
      {"no sections", "[display]\nscale = 2\n", {1, TKeyAction::Forward}, {VK_UP, VK_DOWN}, {}},
      {"W for forward", "[player1]\nforward = W\n", {1, TKeyAction::Forward}, {'W'}, {}},
      {"any case, spaces", "[Player2]\nLEFT =  keypad + ,x\n", {2, TKeyAction::Left}, {VK_ADD, 'X'}, {}},
      {"unknown name kept out", "[player2]\nright = Z, Banana\n", {2, TKeyAction::Right}, {'Z'},
       {"[player2] right: ignored 'Banana', not a key name"}},
      {"nothing usable changes nothing", "[player2]\nright = Banana\n", {2, TKeyAction::Right}, {'Z'},
       {"not a key name"}},
      {"empty means none", "[player4]\nforward =\n", {4, TKeyAction::Forward}, {}, {}},
      {"the game's keys", "[player1]\nright = Escape, F, Right, F11\n", {1, TKeyAction::Right}, {VK_RIGHT},
       {"ignored Escape, which the game keeps", "ignored F, which", "ignored F11, which"}},
      {"at most three", "[player1]\nright = 1, 2, 3, 4\n", {1, TKeyAction::Right}, {'1', '2', '3'},
       {"ignored 4, a slot holds at most three keys"}},
      {"the first of two keeps it", "[player1]\nright = W\n[player2]\nleft = Q, W\n", {2, TKeyAction::Left}, {'Q'},
       {"[player2] left: ignored W, already player 1's right key"}},
      {"a default gives way", "[player2]\nleft = Up\n", {1, TKeyAction::Forward}, {VK_DOWN}, {}},
      {"shared Enter stays shared", "[player1]\nleft = Left, Enter\n[player3]\nleft = Enter\n",
       {3, TKeyAction::Left}, {VK_RETURN}, {}},
      {"punctuation by name", "[player3]\nforward = ;, Comma\n", {3, TKeyAction::Forward}, {VK_OEM_1, VK_OEM_COMMA}, {}},
      {"other sections untouched", "[player5]\nforward = W\n[player1]\nforwards = W\n", {1, TKeyAction::Forward},
       {VK_UP, VK_DOWN}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const Read r = ReadText(c.Text);
    EXPECT_EQ(r.Choice.Keys.Of(c.Slot), c.Keys);
    ASSERT_EQ(r.Warnings.size(), c.Warnings.size()) << Joined(r.Warnings);
    for (std::size_t i = 0; i < c.Warnings.size(); ++i)
      EXPECT_NE(r.Warnings[i].find(c.Warnings[i]), std::string::npos) << r.Warnings[i];
  }

  const Read seats = ReadText(
      "[player1]\nseat = controller\n[player2]\nseat = computer-hard\n[player3]\nseat = Computer-Easy\n"
      "[player4]\nseat = robot\n");
  EXPECT_EQ(seats.Choice.Seats.Seat[0], TSeatKind::Controller);
  EXPECT_EQ(seats.Choice.Seats.Seat[1], TSeatKind::ComputerHard);
  EXPECT_EQ(seats.Choice.Seats.Seat[2], TSeatKind::ComputerEasy);
  EXPECT_EQ(seats.Choice.Seats.Seat[3], TSeatKind::Keyboard);
  ASSERT_EQ(seats.Warnings.size(), 1u);
  EXPECT_NE(seats.Warnings[0].find("[player4] seat: ignored 'robot'"), std::string::npos) << seats.Warnings[0];
}

TEST(PlayerSettings, WritingChangesOnlyWhatTheChoiceChanged) {
  const std::string displayOnly = "[display]\nscale = 2\nfullscreen = false\n";
  std::vector<std::string> warnings;
  Settings settings = ParseSettings(displayOnly, warnings);
  const std::string before = FormatSettings(settings);

  // The defaults add nothing.
  WritePlayerChoice(settings, TPlayerChoice{});
  EXPECT_EQ(FormatSettings(settings), before);

  // A change adds its value alone, and reads back.
  TPlayerChoice choice;
  choice.Keys.Of({1, TKeyAction::Forward}) = {'W'};
  choice.Seats.Seat[2] = TSeatKind::ComputerHard;
  WritePlayerChoice(settings, choice);
  const std::string text = FormatSettings(settings);
  EXPECT_NE(text.find("[display]\nscale = 2\nfullscreen = false\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n[player1]\nforward = W\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n[player3]\nseat = computer-hard\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("[player2]"), std::string::npos) << text;
  const Read back = ReadText(text);
  EXPECT_EQ(back.Choice, choice);
  EXPECT_TRUE(back.Warnings.empty()) << Joined(back.Warnings);

  // Back to the default: the value the file holds stays, now the default's;
  // other keys of the section are kept where they stand.
  Settings kept = ParseSettings("[player1]\ncolour = red\nforward = W\n", warnings);
  WritePlayerChoice(kept, TPlayerChoice{});
  EXPECT_NE(FormatSettings(kept).find("[player1]\ncolour = red\nforward = Up, Down\n"), std::string::npos)
      << FormatSettings(kept);

  // Every set of keys survives the file, the laptop set's punctuation too.
  TPlayerChoice laptop;
  laptop.Keys = LaptopKeyBindings();
  Settings all;
  WritePlayerChoice(all, laptop);
  EXPECT_EQ(ReadText(FormatSettings(all)).Choice, laptop);
}
