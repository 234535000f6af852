#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "assets/catalogue.h"
#include "headless_game.h"
#include "match/player.h"
#include "platform/headless/memory_record_store.h"
#include "screens/screens.h"
#include "screens_test_helpers.h"

namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The tenth of a double decided from its exact decimal expansion (glibc
// prints every digit exactly), halves away from zero.
std::string ReferencePercent(double value) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%.70f", value);
  const std::string exact = buffer;
  const auto point = exact.find('.');
  long long tenths = std::stoll(exact.substr(0, point)) * 10 + (exact[point + 1] - '0');
  if (exact[point + 2] >= '5') ++tenths;  // the rest is >= 0.05 exactly
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// Switches LC_NUMERIC for one scope.
class NumericLocale {
 public:
  explicit NumericLocale(const char* name) : Old_(std::setlocale(LC_NUMERIC, nullptr)) {
    Ok = std::setlocale(LC_NUMERIC, name) != nullptr;
  }
  ~NumericLocale() { std::setlocale(LC_NUMERIC, Old_.c_str()); }
  bool Ok = false;

 private:
  std::string Old_;
};

void PaintBlock(SharedSurface& canvas, int x0, int y0, int w, int h, TColor colour) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) canvas.SetPixel(x, y, colour);
}

int CountPixels(const Surface& s, TColor colour, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += ColorBits(s.Pixel(x, y)) == colour;
  return n;
}

}  // namespace

TEST(PercentFormat, TenthsRoundExactHalvesAwayFromZero) {
  struct Case {
    double Value;
    const char* Text;
  };
  const Case cases[] = {
      {0.0, "0.0"},
      {640 / 2560.0, "0.3"},    // exactly 0.25
      {1920 / 2560.0, "0.8"},   // exactly 0.75
      {384 / 2560.0, "0.1"},    // the double nearest 0.15 lies below it
      {1 / 2560.0, "0.0"},
      {105600 / 2560.0, "41.3"},  // exactly 41.25
      {12.5, "12.5"},
      {99.95, "100.0"},  // the double lies just above 99.95
      {0.95, "0.9"},     // and this one just below
      {100.0, "100.0"},
      {-0.25, "-0.3"},
      {-0.04, "0.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatPercent1(c.Value), c.Text) << c.Value;
}

TEST(PercentFormat, EveryPixelCountMatchesTheExactDecimalValue) {
  for (int count = 0; count <= 256000; ++count) {
    const double percent = count / 2560.0;
    ASSERT_EQ(FormatPercent1(percent), ReferencePercent(percent)) << count;
  }
}

TEST(PercentFormat, DecimalSeparatorComesFromTheNumericLocale) {
  NumericLocale comma("de_DE.UTF-8");
  ASSERT_TRUE(comma.Ok) << "locale de_DE.UTF-8 is missing: run scripts/setup-test.sh";
  EXPECT_EQ(FormatPercent1(12.5), "12,5");
  EXPECT_EQ(FormatPercent1(640 / 2560.0), "0,3");
  EXPECT_EQ(FormatPercent1(100.0), "100,0");
}

TEST(ResultsColour, PlayerColoursScaledByPointEightFive) {
  EXPECT_EQ(ScaleColor(PlayerColors[1], 0.85), 0x6DD96Du);
  EXPECT_EQ(ScaleColor(PlayerColors[2], 0.85), 0xD96DD9u);
  EXPECT_EQ(ScaleColor(PlayerColors[3], 0.85), 0xD9A36Du);
  EXPECT_EQ(ScaleColor(PlayerColors[4], 0.85), 0x6DD9D9u);
  // Halves go to the even integer, each byte on its own; the top byte is dropped.
  EXPECT_EQ(ScaleColor(0xFF050301, 0.5), RGBColor(0, 2, 2));
}

TEST(ResultsLines, WinnerMarkedOnlyInAMatchOfTwoOrMore) {
  struct Case {
    const char* Name;
    int Players;
    int Painter2, Painter3;  // pixels painted for players 2 and 3
    int Winner;
    const char* Lines[4];
  };
  const Case cases[] = {
      {"tie goes to the lower number", 4, 640, 640, 2,
       {"Player 1: 0.0%", "Player 2: 0.3% (Winner)", "Player 3: 0.3%", "Player 4: 0.0%"}},
      {"nobody painted", 3, 0, 0, 0, {"Player 1: 0.0%", "Player 2: 0.0%", "Player 3: 0.0%", ""}},
      {"clear winner", 3, 384, 1920, 3,
       {"Player 1: 0.0%", "Player 2: 0.1%", "Player 3: 0.8% (Winner)", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    HeadlessGame g;
    PlayMatchToTheEnd(g, c.Players, 0);  // no match tick ran: nothing painted
    PaintBlock(g.Game().Match->Canvas, 0, 0, 64, c.Painter2 / 64, PlayerColors[2]);
    PaintBlock(g.Game().Match->Canvas, 100, 0, 64, c.Painter3 / 64, PlayerColors[3]);
    g.Tick();
    ASSERT_EQ(g.Game().CurrentScreen, ssResults);
    EXPECT_EQ(g.Game().WinnerIndex, c.Winner);
    for (int i = 1; i <= c.Players; ++i) EXPECT_EQ(ResultsLine(g.Game(), i), c.Lines[i - 1]);
  }
}

TEST(ResultsLines, OnePlayerIsNeverTheWinner) {
  HeadlessGame g;
  PlayMatchToTheEnd(g, 1, 3);
  g.Tick();
  ASSERT_EQ(g.Game().CurrentScreen, ssResults);
  EXPECT_EQ(g.Game().WinnerIndex, 1);
  const std::string line = ResultsLine(g.Game(), 1);
  EXPECT_EQ(line, "Player 1: " + FormatPercent1(g.Game().Results[0].Percent) + "%");
}

TEST(ResultsScreen, LinesAreDrawnInTheResultsColours) {
  HeadlessGame g;
  g.Video.KeepFrames = true;
  PlayMatchToTheEnd(g, 4, 0);
  g.Tick();
  ASSERT_EQ(g.Game().CurrentScreen, ssResults);
  const Surface& frame = g.Video.LastFrame;
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    const TColor colour = ScaleColor(PlayerColors[i], 0.85);
    const int y = 140 + 30 * i;
    EXPECT_GT(CountPixels(frame, colour, 50, y, 400, y + 30), 20);
    EXPECT_EQ(CountPixels(frame, colour, 0, 0, 640, 165), 0);
  }
}

TEST(ResultsScreen, NameLineIsCentred) {
  HeadlessGame g;
  g.Video.KeepFrames = true;
  ReachNameEntry(g);
  g.Game().EnteredName.clear();
  g.Tick();
  const Surface before = g.Video.LastFrame;
  TypeText(g, "WWWWWWW");
  g.Tick();
  const Surface& after = g.Video.LastFrame;
  int left = 640, right = -1;
  for (int y = 255; y < 300; ++y)
    for (int x = 0; x < 640; ++x)
      if (before.Pixel(x, y) != after.Pixel(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ASSERT_LT(left, right) << "the name was not drawn";
  // Glyph ink sits a pixel or two inside the text box on either side.
  EXPECT_NEAR(left + right + 1, 640, 6);
  EXPECT_GT(right - left, 60);
}

TEST(ResultsScreen, ConfirmingTheNameSavesTheRecord) {
  const TempDir temp;
  const std::string dir = temp.Path();
  HeadlessGame g(dir);
  ReachNameEntry(g);
  const TGameState& s = g.Game();
  EXPECT_EQ(g.Form->DXWaveList.StartedLog, std::vector<int>{sndTada});
  EXPECT_EQ(g.Form->DXInput.Slot(16, 0), 0);
  g.Form->DXWaveList.StartedLog.clear();

  // Space types into the name instead of selecting.
  g.Keys.Press(VK_SPACE);
  g.KeyDown(VK_SPACE);
  g.Tick(3);
  g.Keys.Release(VK_SPACE);
  EXPECT_EQ(s.CurrentScreen, ssResults);
  TypeText(g, "Ab1");
  EXPECT_EQ(s.EnteredName, " Ab1");
  g.KeyDown(VK_ESCAPE);
  EXPECT_EQ(s.CurrentScreen, ssResults);
  EXPECT_TRUE(g.Form->DXWaveList.StartedLog.empty());

  g.Keys.Press(VK_RETURN);
  const int frame = s.FrameCount;
  g.Tick();
  g.Keys.Release(VK_RETURN);
  const std::string expected = FormatPercent1(s.Results[0].Percent) + "% ( Ab1)";
  EXPECT_EQ(s.HighScoreText, expected);
  EXPECT_EQ(ReadBytes(dir + "/highscore.dat"),
            expected + "\r\n" + std::to_string(s.HighScorePixels) + "\r\n");
  EXPECT_EQ(s.HighScorePixels, s.Results[0].PixelCount);
  EXPECT_FALSE(s.EnteringName);
  EXPECT_EQ(s.CurrentScreen, ssMenu);
  EXPECT_EQ(s.LastInputFrame, frame);
  EXPECT_EQ(g.Form->DXInput.Slot(16, 0), VK_SPACE);
  EXPECT_EQ(g.Form->DXWaveList.StartedLog, std::vector<int>{sndClick});

  // The next start reads the record back.
  HeadlessGame again(dir);
  EXPECT_EQ(again.Game().HighScoreText, expected);
  EXPECT_EQ(again.Game().HighScorePixels, s.HighScorePixels);
}

TEST(ResultsScreen, AGameWithARecordStoreKeepsTheRecordThereAsTheFileBytes) {
  const TempDir temp;
  MemoryRecordStore store;
  store.Bytes = "0.1% (Old)\r\n1\r\n";
  HeadlessGame g(temp.Path(), nullptr, nullptr, &store);
  EXPECT_EQ(g.Game().HighScoreText, "0.1% (Old)");
  EXPECT_EQ(g.Game().HighScorePixels, 1);

  ReachNameEntry(g);
  TypeText(g, "Web");
  g.Keys.Press(VK_RETURN);
  g.Tick();
  g.Keys.Release(VK_RETURN);
  const TGameState& s = g.Game();
  ASSERT_EQ(s.CurrentScreen, ssMenu);
  EXPECT_EQ(store.Bytes, s.HighScoreText + "\r\n" + std::to_string(s.HighScorePixels) + "\r\n");
  EXPECT_FALSE(std::filesystem::exists(temp.Path() + "/highscore.dat"));

  // A store that keeps nothing: the game goes on with the record in memory.
  MemoryRecordStore full;
  full.Writable = false;
  HeadlessGame h(temp.Path(), nullptr, nullptr, &full);
  EXPECT_EQ(h.Game().HighScoreText, "0.0% (Inkmonger)");
  ReachNameEntry(h);
  h.Keys.Press(VK_RETURN);
  h.Tick();
  h.Keys.Release(VK_RETURN);
  EXPECT_EQ(h.Game().CurrentScreen, ssMenu);
  EXPECT_EQ(h.Game().HighScorePixels, h.Game().Results[0].PixelCount);
  EXPECT_EQ(full.Bytes, std::nullopt);
}

TEST(ResultsScreen, SecondEntryStartsWithTheFirstName) {
  const TempDir temp;
  const std::string dir = temp.Path();
  HeadlessGame g(dir);
  ReachNameEntry(g);
  TypeText(g, "ab");
  g.Keys.Press(VK_RETURN);
  g.Tick();
  g.Keys.Release(VK_RETURN);
  ASSERT_EQ(g.Game().CurrentScreen, ssMenu);

  g.Game().HighScorePixels = 0;  // so the same painting beats it again
  ReachNameEntry(g);
  EXPECT_EQ(g.Game().EnteredName, "ab");
  g.KeyDown(VK_BACK);
  g.KeyDown(VK_BACK);
  g.Keys.Press(VK_RETURN);
  g.Tick();
  EXPECT_EQ(g.Game().HighScoreText, FormatPercent1(g.Game().Results[0].Percent) + "% ()");
}

// Enter, player 1's turn-left key, still held as a one-player match ends must
// not confirm a name nobody typed: the name entry waits for select to be
// released once, in every entry of the run. Released and pressed, it confirms.
TEST(ResultsScreen, SelectHeldFromTheMatchConfirmsNoName) {
  const TempDir temp;
  const std::string dir = temp.Path();
  HeadlessGame g(dir);
  g.Game().EnteredName = "kept";  // as a name from an earlier entry
  for (const char* typed : {"a", "b"}) {
    SCOPED_TRACE(typed);
    g.Game().HighScorePixels = 0;  // so the same painting sets a record again
    const std::string before = g.Game().HighScoreText;
    PlayMatchToTheEnd(g, 1, 3);
    g.Keys.Press(VK_RETURN);
    g.Tick(10);
    EXPECT_EQ(g.Game().CurrentScreen, ssResults);
    EXPECT_TRUE(g.Game().EnteringName);
    EXPECT_EQ(g.Game().HighScoreText, before);

    TypeText(g, typed);
    g.Keys.Release(VK_RETURN);
    g.Tick();
    g.Keys.Press(VK_RETURN);
    g.Tick();
    g.Keys.Release(VK_RETURN);
    EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
    EXPECT_EQ(g.Game().HighScoreText,
              FormatPercent1(g.Game().Results[0].Percent) + "% (" + g.Game().EnteredName + ")");
  }
  EXPECT_EQ(g.Game().EnteredName, "keptab");
}

// Without a name to take, a held select leaves the results at once, as ever.
TEST(ResultsScreen, SelectHeldFromAMatchOfTwoLeavesAtOnce) {
  HeadlessGame g;
  PlayMatchToTheEnd(g, 2, 3);
  g.Keys.Press(VK_SPACE);
  g.Tick();
  EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
}

TEST(ResultsScreen, PlainResultsLeaveWithSpaceAndWriteNothing) {
  const TempDir temp;
  const std::string dir = temp.Path();
  HeadlessGame g(dir);
  PlayMatchToTheEnd(g, 2, 3);
  g.Tick();
  ASSERT_EQ(g.Game().CurrentScreen, ssResults);
  ASSERT_FALSE(g.Game().EnteringName);
  g.Tick(2);
  EXPECT_EQ(g.Game().CurrentScreen, ssResults);
  g.Keys.Press(VK_SPACE);
  g.Tick();
  EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
  EXPECT_EQ(g.Game().HighScoreText, "0.0% (Inkmonger)");
  EXPECT_FALSE(std::filesystem::exists(dir + "/highscore.dat"));
}

TEST(ResultsScreen, SavedTextCarriesTheLocaleSeparator) {
  NumericLocale comma("de_DE.UTF-8");
  ASSERT_TRUE(comma.Ok) << "locale de_DE.UTF-8 is missing: run scripts/setup-test.sh";
  const TempDir temp;
  const std::string dir = temp.Path();
  HeadlessGame g(dir);
  ReachNameEntry(g);
  g.Game().Results[0].Percent = 12.5;
  g.Game().EnteredName = "zz";
  g.Keys.Press(VK_RETURN);
  g.Tick();
  EXPECT_EQ(g.Game().HighScoreText, "12,5% (zz)");
  EXPECT_EQ(ReadBytes(dir + "/highscore.dat").substr(0, 12), "12,5% (zz)\r\n");
}
