// Texts composed from the prepared glyphs equal the desktop renderer's,
// mask for mask: every byte, every pair of bytes, every text the game draws,
// random names and long lines, in every face and size the game uses.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <tuple>

#include "headless_game.h"
#include "platform/glyph_atlas.h"
#include "platform/glyph_text.h"
#include "platform/sdl/sdl_text.h"
#include "screens_test_helpers.h"

namespace {

// Passes every request on to the desktop renderer and remembers it.
class RecordingText : public TextRasterizer {
 public:
  explicit RecordingText(TextRasterizer& inner) : Inner_(inner) {}
  TextMask Rasterize(const std::string& face, int points, std::string_view text) override {
    Seen.emplace(face, points, std::string(text));
    return Inner_.Rasterize(face, points, text);
  }
  std::set<std::tuple<std::string, int, std::string>> Seen;

 private:
  TextRasterizer& Inner_;
};

std::string Printable(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 0x20 && b < 0x7F) {
      out += ch;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  return out;
}

class GlyphTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Desktop.FileFor("Coolsville").empty()) GTEST_SKIP() << "no font installed";
  }

  // Whether the composed mask equals the desktop's; reports the first
  // difference. Stops reporting after a few, so a broken composer shows a
  // handful of cases instead of thousands.
  bool Same(const std::string& face, int points, std::string_view text) {
    const TextMask want = Desktop.Rasterize(face, points, text);
    const TextMask got = Composed.Rasterize(face, points, text);
    if (got.Width == want.Width && got.Height == want.Height && got.Coverage == want.Coverage) return true;
    if (++Failures <= 5) {
      std::string where;
      if (got.Width == want.Width && got.Height == want.Height && got.Coverage.size() == want.Coverage.size())
        for (std::size_t i = 0; i < want.Coverage.size(); ++i)
          if (got.Coverage[i] != want.Coverage[i]) {
            where = ", first at (" + std::to_string(i % want.Width) + "," + std::to_string(i / want.Width) +
                    "): " + std::to_string(got.Coverage[i]) + " instead of " + std::to_string(want.Coverage[i]);
            break;
          }
      ADD_FAILURE() << face << " " << points << " pt \"" << Printable(text) << "\": " << got.Width << "x"
                    << got.Height << " instead of " << want.Width << "x" << want.Height << where;
    }
    return false;
  }

  SdlText Desktop;
  GlyphText Composed{EmbeddedGlyphAtlas()};
  int Failures = 0;
};

TEST_F(GlyphTextTest, EveryByteAndEveryPairOfBytes) {
  for (const AtlasFont& font : EmbeddedGlyphAtlas()) {
    for (int a = 0; a < 256; ++a) {
      Same(font.Face, font.Points, std::string(1, char(a)));
      for (int b = 0; b < 256; ++b) Same(font.Face, font.Points, std::string{char(a), char(b)});
    }
  }
  EXPECT_EQ(Failures, 0);
}

TEST_F(GlyphTextTest, RandomNamesAndLongLines) {
  std::mt19937 random(20261215);
  std::string text;
  for (const AtlasFont& font : EmbeddedGlyphAtlas()) {
    for (int n = 0; n < 4000; ++n) {
      text.clear();
      const int length = n < 3800 ? int(random() % 20) + 1 : int(random() % 400) + 20;
      for (int i = 0; i < length; ++i) {
        // Mostly what names are made of, with soft hyphens (which the shaper
        // skips when it kerns) and any other byte now and then.
        const std::uint32_t pick = random() % 16;
        text += pick < 10 ? char("AVTWYLPFkoeray.,'- 0147"[random() % 23])
                : pick == 10 ? '\xAD'
                             : char(random() % 256);
      }
      Same(font.Face, font.Points, text);
    }
    for (const std::string& edge : {std::string(), std::string("\xAD"), std::string(5, '\xAD'),
                                    std::string("A\xAD\xADV"), std::string(60, ' '), std::string(3, '\0')})
      Same(font.Face, font.Points, edge);
  }
  EXPECT_EQ(Failures, 0);
}

TEST_F(GlyphTextTest, EveryTextTheGameDraws) {
  RecordingText recorder(Desktop);
  HeadlessGame g({}, nullptr, &recorder);
  g.Form->RandomGenerator.Seed(7);
  TGameState& game = g.Game();
  // Enter confirms a name and leaves the results screen.
  const auto leaveResults = [&] {
    g.Keys.Press(VK_RETURN);
    for (int i = 0; i < 12 && game.CurrentScreen != ssMenu; ++i) g.Tick();
    g.Keys.Release(VK_RETURN);
    g.Tick(10);
  };
  // The menu with the cursor on every item, the funny mode both ways and the
  // frame-rate overlay, then the credits.
  g.KeyDown('F');
  for (int column = 0; column < 2; ++column)
    for (int row = 0; row < (column == 0 ? 5 : 2); ++row) {
      game.MenuColumn = column;
      game.MenuRow = row;
      game.FunnyMode = row % 2 == 1;
      g.Tick();
    }
  game.FunnyMode = false;
  game.CurrentScreen = ssCredits;
  g.Tick();
  game.CurrentScreen = ssMenu;
  // A new record and its name, shown in the menu...
  ReachNameEntry(g);
  TypeText(g, "Zed 42");
  g.Tick(10);
  leaveResults();
  ASSERT_EQ(game.CurrentScreen, ssMenu);
  ASSERT_NE(game.HighScoreText.find("(Zed 42)"), std::string::npos) << game.HighScoreText;
  // ...and in a whole one-player match's status bar (every clock); then a
  // four-player match and its results.
  PlayMatchToTheEnd(g, 1, 30 * 120 - 10);
  g.Tick(40);
  leaveResults();
  PlayMatchToTheEnd(g, 4, 30 * 70);
  g.Tick(40);

  ASSERT_GT(recorder.Seen.size(), 200u);
  std::set<int> sizes;
  for (const auto& [face, points, text] : recorder.Seen) {
    Same(face, points, text);
    sizes.insert(points);
  }
  EXPECT_EQ(Failures, 0);
  EXPECT_EQ(sizes, (std::set<int>{12, 18}));
}

TEST(GlyphText, FacesAndSizesOutsideTheAtlasDrawNothing) {
  GlyphText text(EmbeddedGlyphAtlas());
  for (const auto& [face, points] : {std::pair<std::string, int>{"Coolsville", 13}, {"Coolsville", 0},
                                     {"Coolsville", -12}, {"Other Face", 12}}) {
    const TextMask mask = text.Rasterize(face, points, "Hello");
    EXPECT_EQ(mask.Width, 0) << face << " " << points;
    EXPECT_EQ(mask.Height, 0) << face << " " << points;
    EXPECT_TRUE(mask.Coverage.empty());
  }
}

}  // namespace
