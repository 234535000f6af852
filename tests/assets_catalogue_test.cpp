// The catalogue as the game loads it from the embedded files: index order,
// sizes, key colours and the colour rules the game logic depends on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "assets/catalogue.h"
#include "platform/headless/headless_audio.h"

namespace {

struct Catalogue {
  HeadlessAudio Audio;
  TDXSound Sound{Audio};
  TDXImageList Images, Stars;
  TDXWaveList Waves{Sound};
  Catalogue() { LoadCatalogue(Images, Stars, Waves); }
};

const Catalogue& Loaded() {
  static const Catalogue c;
  return c;
}

constexpr TColor PlayerColors[4]{0x80FF80, 0xFF80FF, 0xFFC080, 0x80FFFF};

std::size_t CountOf(const Picture& p, TColor c) {
  return std::size_t(std::count_if(p.Pixels.begin(), p.Pixels.end(), [c](TColor x) { return ColorBits(x) == c; }));
}

double Share(const Picture& p, TColor c) { return double(CountOf(p, c)) / double(p.Pixels.size()); }

}  // namespace

TEST(AssetCatalogue, ImageListItemsInIndexOrder) {
  struct Row {
    const char* Name;
    int W, H, Bits;
    bool Transparent;
    TColor Key;
  };
  const Row rows[ImageCount]{
      {"BG1", 640, 480, 8, false, 0xE1E1E1},   {"brush", 28, 43, 24, true, clFuchsia},
      {"disabled", 28, 43, 24, true, clWhite}, {"thick", 26, 37, 24, true, clWhite},
      {"nopaint", 28, 37, 24, true, clWhite},  {"spray", 40, 22, 24, true, clWhite},
      {"speed", 43, 43, 24, true, clFuchsia},  {"dot1", 3, 3, 24, false, 0x80FF80},
      {"dot2", 3, 3, 24, false, 0xFF80FF},     {"dot3", 3, 3, 24, false, 0xFFC080},
      {"dot4", 3, 3, 24, false, 0x80FFFF},     {"BG2", 640, 80, 8, false, 0x606060},
      {"BG3", 640, 480, 24, true, clFuchsia},  {"BG4", 640, 400, 24, true, clWhite},
      {"BG5", 640, 400, 24, true, clWhite},
  };
  const auto& list = Loaded().Images;
  ASSERT_EQ(list.Count(), ImageCount);
  for (int i = 0; i < ImageCount; ++i) {
    SCOPED_TRACE(rows[i].Name);
    const auto& item = list.Items[std::size_t(i)];
    EXPECT_EQ(item.Name, rows[i].Name);
    EXPECT_EQ(list.Width(i), rows[i].W);
    EXPECT_EQ(list.Height(i), rows[i].H);
    EXPECT_EQ(item.Picture_.BitCount, rows[i].Bits);
    EXPECT_EQ(item.Transparent, rows[i].Transparent);
    EXPECT_EQ(item.TransparentColor, rows[i].Key);
    EXPECT_EQ(item.PatternWidth, 0);
    EXPECT_EQ(item.PatternHeight, 0);
  }
  EXPECT_EQ(list.ColorTable, (std::array<TColor, 256>{}));
}

TEST(AssetCatalogue, DotsAreExactlyTheirPlayerColour) {
  for (int k = 0; k < 4; ++k) {
    const Picture& dot = Loaded().Images.Items[std::size_t(imgDot1 + k)].Picture_;
    EXPECT_EQ(CountOf(dot, PlayerColors[k]), 9u) << "dot" << k + 1;
  }
}

TEST(AssetCatalogue, FloorIsGreyStoneOverThePanel) {
  const Picture& floor = Loaded().Images.Items[imgBG1].Picture_;
  const Picture& panel = Loaded().Images.Items[imgBG2].Picture_;
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(floor.ColorTable[std::size_t(i)], RGBColor(i, i, i));
    ASSERT_EQ(panel.ColorTable[std::size_t(i)], RGBColor(i, i, i));
  }
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const TColor c = floor.At(x, y);
      ASSERT_TRUE(ColorR(c) == ColorG(c) && ColorG(c) == ColorB(c)) << x << "," << y;
      if (y < 400) {
        ASSERT_GE(ColorR(c), 198) << x << "," << y;
        ASSERT_LE(ColorR(c), 232) << x << "," << y;
        for (TColor p : PlayerColors) ASSERT_NE(ColorBits(c), p);
      } else {
        ASSERT_EQ(c, panel.At(x, y - 400)) << x << "," << y;
      }
    }
  // Mottled, not flat: the floor uses a spread of greys.
  std::array<bool, 256> seen{};
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) seen[std::size_t(ColorR(floor.At(x, y)))] = true;
  EXPECT_GE(std::count(seen.begin(), seen.end(), true), 20);
}

TEST(AssetCatalogue, KeyColourSharesOfBackdropsAndBrush) {
  const struct {
    int Index;
    TColor Key;
    double Share;
  } cases[]{{imgBG3, clFuchsia, 202892.0 / 307200}, {imgBG4, clWhite, 181688.0 / 256000},
            {imgBG5, clWhite, 89110.0 / 256000},    {imgBrush, clFuchsia, 534.0 / 1204}};
  for (const auto& c : cases) {
    const auto& item = Loaded().Images.Items[std::size_t(c.Index)];
    EXPECT_NEAR(Share(item.Picture_, c.Key), c.Share, 0.03) << item.Name;
  }
}

TEST(AssetCatalogue, BrushHasWhiteBristlesAndIconsSitOnTheirKey) {
  const auto& items = Loaded().Images.Items;
  EXPECT_GT(CountOf(items[imgBrush].Picture_, clWhite), 50u);
  for (int i : {imgDisabled, imgThick, imgNoPaint, imgSpray}) {
    const Picture& p = items[std::size_t(i)].Picture_;
    EXPECT_EQ(ColorBits(p.At(0, 0)), clWhite) << items[std::size_t(i)].Name;
    EXPECT_GT(CountOf(p, clWhite), 0u);
    EXPECT_LT(CountOf(p, clWhite), p.Pixels.size());
  }
  EXPECT_EQ(ColorBits(items[imgSpeed].Picture_.At(0, 0)), clFuchsia);
}

TEST(AssetCatalogue, TextAreasStayLightForBlackText) {
  // Menu, credits, results and status-bar texts are drawn in black over these
  // areas: every pixel there must be white (the floor shows) or light.
  const auto light = [](const Picture& p, int l, int t, int r, int b) {
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) {
        const TColor c = p.At(x, y);
        if (0.299 * ColorR(c) + 0.587 * ColorG(c) + 0.114 * ColorB(c) < 190) return false;
      }
    return true;
  };
  const auto& items = Loaded().Images.Items;
  EXPECT_TRUE(light(items[imgBG4].Picture_, 30, 168, 620, 346));
  EXPECT_TRUE(light(items[imgBG5].Picture_, 48, 168, 600, 290));
  EXPECT_TRUE(light(items[imgBG5].Picture_, 320, 318, 600, 346));
  EXPECT_TRUE(light(items[imgBG2].Picture_, 20, 20, 400, 57));
  // The results are written on the scroll, not on the floor.
  EXPECT_NE(ColorBits(items[imgBG5].Picture_.At(320, 240)), clWhite);
}

TEST(AssetCatalogue, StarFramesGrowFromOnePixelToSixty) {
  const auto& stars = Loaded().Stars;
  ASSERT_EQ(stars.Count(), StarFrameCount);
  std::size_t previous = 0;
  for (int n = 0; n < StarFrameCount; ++n) {
    const auto& item = stars.Items[std::size_t(n)];
    SCOPED_TRACE(n);
    EXPECT_TRUE(item.Name.empty());
    EXPECT_TRUE(item.Transparent);
    EXPECT_EQ(item.TransparentColor, clWhite);
    EXPECT_EQ(stars.Width(n), 28);
    EXPECT_EQ(stars.Height(n), 43);
    EXPECT_EQ(item.Picture_.BitCount, 24);
    const std::size_t yellow = CountOf(item.Picture_, RGBColor(255, 255, 0));
    EXPECT_EQ(yellow + CountOf(item.Picture_, clWhite), item.Picture_.Pixels.size());
    EXPECT_GE(yellow, previous);
    previous = yellow;
    if (n == 0) {
      EXPECT_EQ(yellow, 1u);
    }
    if (n == 18) {
      EXPECT_EQ(yellow, 60u);
    }
  }
}

TEST(AssetCatalogue, SoundsInIndexOrderAtTheirExactLengths) {
  const struct {
    const char* Name;
    std::size_t Samples;
  } rows[SoundCount]{{"bounce", 32205}, {"nopaint", 44100}, {"paint", 76082}, {"scream", 48076},
                     {"speed", 20838},  {"thud", 11163},    {"click", 479},   {"tada", 25863}};
  const auto& waves = Loaded().Waves;
  ASSERT_EQ(waves.Items.size(), std::size_t(SoundCount));
  for (int i = 0; i < SoundCount; ++i) {
    const auto& item = waves.Items[std::size_t(i)];
    SCOPED_TRACE(rows[i].Name);
    EXPECT_EQ(item.Name, rows[i].Name);
    EXPECT_EQ(item.Sound.SampleRate, 44100);
    EXPECT_EQ(item.Sound.Samples.size(), rows[i].Samples);
    EXPECT_TRUE(item.Copies.empty());
  }
}

TEST(AssetCatalogue, SoundsAreCleanAndBelowMinusOneDbfs) {
  for (const auto& item : Loaded().Waves.Items) {
    SCOPED_TRACE(item.Name);
    const auto& s = item.Sound.Samples;
    int peak = 0;
    double sum = 0;
    for (std::int16_t v : s) {
      peak = std::max(peak, std::abs(int(v)));
      sum += v;
    }
    EXPECT_LE(20 * std::log10(peak / 32768.0), -1.0);
    EXPECT_GT(peak, 3000);  // audible
    EXPECT_LT(std::abs(sum / double(s.size())), 20.0);  // no DC offset
    EXPECT_LE(std::abs(int(s.front())), 64);  // no click at either end
    EXPECT_LE(std::abs(int(s.back())), 64);
  }
}

TEST(AssetCatalogue, IconIs32By32In16Colours) {
  const Picture icon = LoadIcon();
  EXPECT_EQ(icon.Width, 32);
  EXPECT_EQ(icon.Height, 32);
  EXPECT_EQ(icon.BitCount, 4);
  std::vector<TColor> colours(icon.Pixels.begin(), icon.Pixels.end());
  std::sort(colours.begin(), colours.end());
  colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
  EXPECT_LE(colours.size(), 16u);
  EXPECT_GE(colours.size(), 6u);
}

TEST(AssetCatalogue, ColorTableTakesTheFloorRampThenStops) {
  TDXImageList list = Loaded().Images;
  BuildColorTable(list);
  const auto& t = list.ColorTable;
  const std::pair<int, TColor> fixed[]{{0, 0x000000},   {1, 0x000080},   {2, 0x008000},   {3, 0x008080},
                                       {4, 0x800000},   {5, 0x800080},   {6, 0x808000},   {7, 0xC0C0C0},
                                       {248, 0x808080}, {249, 0x0000FF}, {250, 0x00FF00}, {251, 0x00FFFF},
                                       {252, 0xFF0000}, {253, 0xFF00FF}, {254, 0xFFFF00}, {255, 0xFFFFFF}};
  for (auto [i, c] : fixed) EXPECT_EQ(t[std::size_t(i)], c) << i;
  for (int g = 1; g <= 127; ++g) EXPECT_EQ(t[std::size_t(7 + g)], RGBColor(g, g, g)) << g;
  for (int g = 129; g <= 191; ++g) EXPECT_EQ(t[std::size_t(6 + g)], RGBColor(g, g, g)) << g;
  for (int g = 193; g <= 242; ++g) EXPECT_EQ(t[std::size_t(5 + g)], RGBColor(g, g, g)) << g;
  for (int g = 243; g <= 254; ++g) EXPECT_EQ(std::count(t.begin(), t.end(), RGBColor(g, g, g)), 0) << g;
}

TEST(AssetCatalogue, ColorTableSkipsTrueColourPicturesAndStopsWhenFull) {
  const auto palette = [](TColor base) {
    TPictureCollectionItem item;
    item.Picture_.Width = item.Picture_.Height = 1;
    item.Picture_.BitCount = 8;
    item.Picture_.Pixels = {base};
    for (int i = 0; i < 256; ++i) item.Picture_.ColorTable[std::size_t(i)] = base + TColor(i);
    return item;
  };
  TDXImageList list;
  TPictureCollectionItem trueColour;
  trueColour.Picture_.Width = trueColour.Picture_.Height = 1;
  trueColour.Picture_.BitCount = 24;
  trueColour.Picture_.Pixels = {0x123456};
  trueColour.Picture_.ColorTable.fill(0x654321);  // ignored: not a palette picture
  list.Items = {trueColour, palette(0x010000), palette(0x020000)};
  BuildColorTable(list);
  const auto& t = list.ColorTable;
  EXPECT_EQ(std::count(t.begin(), t.end(), TColor(0x654321)), 0);
  // Entries 8..247 take the first 240 colours of the first palette (none of
  // which is one of the fixed sixteen); the table is then full.
  for (int i = 8; i < 248; ++i) EXPECT_EQ(t[std::size_t(i)], 0x010000u + TColor(i - 8)) << i;
  EXPECT_EQ(std::count(t.begin(), t.end(), TColor(0x020000)), 0);
}

// The quick start decodes only the first screen's pictures and no sound;
// completing it must give exactly the full load, item for item, with the same
// colour table.
TEST(AssetCatalogue, FirstScreenLoadCompletesToTheFullLoad) {
  HeadlessAudio audio;
  TDXSound sound{audio};
  TDXImageList images, stars;
  TDXWaveList waves{sound};
  LoadCatalogue(images, stars, waves, CatalogueLoad::FirstScreen);
  const Catalogue& full = Loaded();
  ASSERT_EQ(images.Count(), full.Images.Count());
  ASSERT_EQ(stars.Count(), full.Stars.Count());
  for (int i = 0; i < images.Count(); ++i) {
    SCOPED_TRACE(images.Items[std::size_t(i)].Name);
    EXPECT_EQ(images.Width(i), full.Images.Width(i));
    EXPECT_EQ(images.Height(i), full.Images.Height(i));
    EXPECT_EQ(images.Items[std::size_t(i)].Picture_.Pixels.empty(), i != imgBG4);
  }
  for (const auto& star : stars.Items) EXPECT_TRUE(star.Picture_.Pixels.empty());
  ASSERT_EQ(waves.Items.size(), full.Waves.Items.size());
  for (const auto& wave : waves.Items) EXPECT_TRUE(wave.Sound.Samples.empty()) << wave.Name;

  TDXImageList fullImages = full.Images;
  BuildColorTable(images);
  BuildColorTable(fullImages);
  EXPECT_EQ(images.ColorTable, fullImages.ColorTable);

  CompleteCatalogue(images, stars, waves);
  const auto same = [](const TDXImageList& a, const TDXImageList& b) {
    for (std::size_t i = 0; i < a.Items.size(); ++i) {
      const Picture &p = a.Items[i].Picture_, &q = b.Items[i].Picture_;
      EXPECT_EQ(p.BitCount, q.BitCount) << i;
      EXPECT_EQ(p.ColorTable, q.ColorTable) << i;
      EXPECT_EQ(p.Pixels, q.Pixels) << i;
    }
  };
  same(images, full.Images);
  same(stars, full.Stars);
  for (std::size_t i = 0; i < waves.Items.size(); ++i) {
    EXPECT_EQ(waves.Items[i].Sound.SampleRate, full.Waves.Items[i].Sound.SampleRate) << waves.Items[i].Name;
    EXPECT_EQ(waves.Items[i].Sound.Samples, full.Waves.Items[i].Sound.Samples) << waves.Items[i].Name;
  }
}
