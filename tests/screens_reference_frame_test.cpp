// Every screen's presented frame against a reference built here from the
// screen's own table of texts, faces, sizes, colours and places, drawn with
// the text canvas over the screen's pictures. A text moved, changed,
// resized, recoloured, boxed or drawn in the wrong layer shows as differing
// pixels. Each case runs with the FPS overlay off, on and off again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "headless_game.h"
#include "match_fixture.h"

namespace {

// Where a text's x puts it: its left edge, its right edge, or the middle
// of the 640-pixel width ((640 - w) div 2; x unused).
enum class Align { Left, EndsAt, Centred };

struct PlacedText {
  std::string Text;
  int X, Y;
  int Size = 18;
  TColor Colour = clBlack;
  Align How = Align::Left;
};

const std::string kMark = "\xB7";  // the cursor mark, a middle dot
const TColor kResultsColour[5] = {0, RGBColor(109, 217, 109), RGBColor(217, 109, 217),
                                  RGBColor(109, 163, 217), RGBColor(217, 217, 109)};

// The frame rate the timer reports after 26 calls over one second.
constexpr int kFrameRate = 26;
const PlacedText kFpsOverlay{"FPS: 26", 570, 455, 12};

void Draw(TextCanvas& canvas, const PlacedText& t) {
  canvas.FontSize = t.Size;
  canvas.FontColor = t.Colour;
  const int w = canvas.TextWidth(t.Text);
  const int x = t.How == Align::Left ? t.X : t.How == Align::EndsAt ? t.X - w : (640 - w) / 2;
  canvas.TextOut(x, t.Y, t.Text);
}

// `pictures` drawn in order over a black surface, then the texts, each in
// the face "Coolsville" on a clear background.
struct PlacedPicture { int Index, X, Y; };
Surface Reference(TMainForm& form, const std::vector<PlacedPicture>& pictures,
                  const std::vector<PlacedText>& texts) {
  Surface want(640, 480);
  want.Fill(clBlack);
  form.CompleteCatalogue();  // every picture, also before the game needs them all
  for (const PlacedPicture& p : pictures) {
    // The game keeps the floor in a surface of its own, not in the list.
    if (p.Index == imgBG1)
      want.Draw(DecodeImage(imgBG1), p.X, p.Y);
    else
      form.ImageList.Draw(want, p.X, p.Y, p.Index);
  }
  TextCanvas canvas(want, form.Fonts);
  canvas.Acquire();
  canvas.BrushClear = true;
  canvas.FontName = "Coolsville";
  for (const PlacedText& t : texts) Draw(canvas, t);
  canvas.Release();
  return want;
}

// Empty when rows first..479 agree; else how many pixels differ and where.
std::string Differences(const Surface& got, const Surface& want, int first = 0) {
  int n = 0, left = 640, right = -1, top = 480, bottom = -1;
  for (int y = first; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (ColorBits(got.Pixel(x, y)) != ColorBits(want.Pixel(x, y))) {
        ++n;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (n == 0) return {};
  std::ostringstream out;
  out << n << " pixels differ in (" << left << ", " << top << ")-(" << right << ", " << bottom << ")";
  return out.str();
}

bool FontResolves(TMainForm& form) {
  Surface probe(8, 8);
  TextCanvas canvas(probe, form.Fonts);
  canvas.FontName = "Coolsville";
  canvas.FontSize = 18;
  return canvas.TextWidth("x") > 0;
}

// Sets the tick count, and the running match's with it.
void SetFrames(TGameState& s, int frame) {
  s.FrameCount = frame;
  if (s.Match) s.Match->FrameCount = frame;
}

// Runs a tick of `g` with the overlay off, one with it on and one with it
// off again (its rows must be shown afresh), each from the state that `set`
// makes, and compares every presented frame with the reference from row
// `first` on.
void ExpectFrames(HeadlessGame& g, const std::function<void(TGameState&)>& set,
                  const std::vector<PlacedPicture>& pictures, const std::vector<PlacedText>& texts,
                  int first = 0) {
  g.Video.KeepFrames = true;
  for (std::uint32_t ms = 0; ms <= 1000; ms += 40) g.Form->DXTimer.MarkCalled(ms);
  ASSERT_EQ(g.Form->DXTimer.FrameRate(), kFrameRate);
  std::vector<PlacedText> withOverlay = texts;
  withOverlay.push_back(kFpsOverlay);
  for (bool fps : {false, true, false}) {
    SCOPED_TRACE(fps ? "FPS overlay on" : "FPS overlay off");
    g.Game().ShowFPS = fps;
    set(g.Game());
    g.Tick();
    EXPECT_EQ(Differences(g.Video.LastFrame, Reference(*g.Form, pictures, fps ? withOverlay : texts), first), "");
  }
}

const std::vector<PlacedPicture> kMenuPictures = {{imgBG1, 0, 0}, {imgBG4, 0, 0}};
const std::vector<PlacedPicture> kResultsPictures = {{imgBG1, 0, 0}, {imgBG5, 0, 0}};

TEST(ReferenceFrame, MenuWithTheCursorOnEveryItem) {
  struct Case { int Column, Row; bool Funny; std::string HighScore; int MarkEndsAt, MarkY; };
  const Case cases[] = {
      {0, 0, false, "0.0% (Inkmonger)", 46, 170}, {0, 1, false, "0.0% (Inkmonger)", 46, 200},
      {0, 2, false, "0.0% (Inkmonger)", 46, 230}, {0, 3, false, "0.0% (Inkmonger)", 46, 260},
      {0, 4, true, "37.5% (ab12)", 46, 320},      {1, 0, true, "", 326, 170},
      {1, 1, false, "100.0% (Q)", 326, 290},
      {1, 3, false, "0.0% (Inkmonger)", 0, 0},  // code 13 is no item: no mark
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.Column * 10 + c.Row);
    HeadlessGame g;
    if (!FontResolves(*g.Form)) GTEST_SKIP() << "no font resolves for Coolsville";
    const auto set = [&](TGameState& s) {
      s.MenuColumn = c.Column;
      s.MenuRow = c.Row;
      s.FunnyMode = c.Funny;
      s.HighScoreText = c.HighScore;
    };
    std::vector<PlacedText> texts = {
        {"1P Game (Score)", 50, 170}, {"2P Game (War)", 50, 200}, {"3P Game (War)", 50, 230},
        {"4P Game (War)", 50, 260},   {"Exit", 50, 320},
        {c.Funny ? "Funny game mode [Y]" : "Funny game mode [N]", 330, 170},
        {"High score:", 330, 215},    {c.HighScore, 340, 245},  {"Credits", 330, 290},
    };
    if (c.MarkEndsAt) texts.push_back({kMark, c.MarkEndsAt, c.MarkY, 18, clBlack, Align::EndsAt});
    ExpectFrames(g, set, kMenuPictures, texts);
  }
}

TEST(ReferenceFrame, Credits) {
  HeadlessGame g;
  if (!FontResolves(*g.Form)) GTEST_SKIP() << "no font resolves for Coolsville";
  ExpectFrames(g, [](TGameState& s) { s.CurrentScreen = ssCredits; }, kMenuPictures,
               {{"Code:", 50, 170}, {"Inkmonger", 70, 200}, {"Graphics:", 50, 230},
                {"Inkmonger", 70, 260}, {"Animation:", 50, 290}, {"Inkmonger", 70, 320},
                {"Sound Effects:", 330, 170}, {"Inkmonger", 350, 200}, {"Music:", 330, 230},
                {"Inkmonger", 350, 260}, {"Return to menu", 330, 320},
                {kMark, 326, 320, 18, clBlack, Align::EndsAt}});
}

TEST(ReferenceFrame, ResultsForOneToFourPlayersAndTheNameEntry) {
  struct Case {
    int Players, Winner;
    std::vector<double> Percent;
    std::vector<std::string> Lines;
    bool Entering;
    std::string Name;
  };
  const Case cases[] = {
      {1, 1, {12.5}, {"Player 1: 12.5%"}, false, ""},
      {1, 1, {0.25}, {"Player 1: 0.3%"}, true, "Ab1 xyz"},
      {1, 1, {100}, {"Player 1: 100.0%"}, true, ""},
      {2, 2, {30, 41.25}, {"Player 1: 30.0%", "Player 2: 41.3% (Winner)"}, false, ""},
      {3, 0, {0, 0, 0}, {"Player 1: 0.0%", "Player 2: 0.0%", "Player 3: 0.0%"}, false, ""},
      {4, 3, {10, 20.5, 33.3, 0.25},
       {"Player 1: 10.0%", "Player 2: 20.5%", "Player 3: 33.3% (Winner)", "Player 4: 0.3%"}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Players << " players" << (c.Entering ? ", name " + c.Name : ""));
    HeadlessGame g;
    if (!FontResolves(*g.Form)) GTEST_SKIP() << "no font resolves for Coolsville";
    const auto set = [&](TGameState& s) {
      s.CurrentScreen = ssResults;
      s.PlayerCount = c.Players;
      s.WinnerIndex = c.Winner;
      for (int i = 0; i < c.Players; ++i) s.Results[i].Percent = c.Percent[i];
      s.EnteringName = c.Entering;
      s.EnteredName = c.Name;
    };
    std::vector<PlacedText> texts;
    for (int i = 1; i <= c.Players; ++i) texts.push_back({c.Lines[i - 1], 50, 140 + 30 * i, 18, kResultsColour[i]});
    if (c.Entering) {
      texts.push_back({"You broke the high score!", 0, 200, 18, clBlack, Align::Centred});
      texts.push_back({"Please enter your name:", 0, 230, 18, clBlack, Align::Centred});
      texts.push_back({c.Name, 0, 260, 18, clBlack, Align::Centred});
    }
    texts.push_back({"Return to menu", 330, 320});
    texts.push_back({kMark, 326, 320, 18, clBlack, Align::EndsAt});
    ExpectFrames(g, set, kResultsPictures, texts);
  }
}

// Rows 400..479 of a match: the status bar picture, the face during the
// funny-mode flash, and the six status texts on top.
TEST(ReferenceFrame, MatchStatusBarForOneToFourPlayers) {
  struct Case { int Players; int Frame; bool Funny; const char* Clock; const char* PowerUp; std::string Line1, Line2; };
  const Case cases[] = {
      {1, 1, false, "2:00", "0:45", "Current High Score:", "12.5% (Holder)"},
      {1, 1350, false, "1:15", "0:45", "Current High Score:", ""},
      {2, 1, false, "5:00", "1:00", "Smudgeclash", "Multiplayer (2 Players)"},
      {3, 1320, false, "4:16", "0:16", "Smudgeclash", "Multiplayer (3 Players)"},
      {4, 2910, false, "3:23", "0:23", "Smudgeclash", "Multiplayer (4 Players)"},
      {2, 900, true, "4:30", "0:30", "Smudgeclash", "Multiplayer (2 Players)"},
      {1, 928, true, "1:30", "0:15", "Current High Score:", "12.5% (Holder)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Players << " players at frame " << c.Frame);
    HeadlessGame g;
    if (!FontResolves(*g.Form)) GTEST_SKIP() << "no font resolves for Coolsville";
    g.Game().HighScoreText = c.Players == 1 ? c.Line2 : "0.0% (Inkmonger)";
    g.Game().PlayerCount = c.Players;
    g.Game().FunnyMode = c.Funny;
    g.Form->StartMatch();
    std::vector<PlacedPicture> pictures = {{imgBG2, 0, 400}};
    if (c.Funny) pictures.push_back({imgBG3, 0, 0});
    ExpectFrames(g, [&](TGameState& s) { SetFrames(s, c.Frame); }, pictures,
                 {{"Time:", 100, 420, 12, clBlack, Align::EndsAt},
                  {"PowerUp:", 100, 440, 12, clBlack, Align::EndsAt},
                  {c.Clock, 104, 420, 12},
                  {c.PowerUp, 104, 440, 12},
                  {c.Line1, 150, 420, 12},
                  {c.Line2, 150, 440, 12}},
                 400);
  }
}

// With a face that covers everything, only the status texts and the overlay
// may show over it: both come after the flash.
TEST(ReferenceFrame, FunnyFlashLiesUnderTheStatusTextsAndTheOverlay) {
  MatchGame g(2);
  if (!FontResolves(*g.Form)) GTEST_SKIP() << "no font resolves for Coolsville";
  g.Game().Match->FunnyMode = true;
  ExpectFrames(g, [](TGameState& s) { SetFrames(s, 900); }, {{imgBG3, 0, 0}},
               {{"Time:", 100, 420, 12, clBlack, Align::EndsAt},
                {"PowerUp:", 100, 440, 12, clBlack, Align::EndsAt},
                {"4:30", 104, 420, 12},
                {"0:30", 104, 440, 12},
                {"Smudgeclash", 150, 420, 12},
                {"Multiplayer (2 Players)", 150, 440, 12}});
}

}  // namespace
