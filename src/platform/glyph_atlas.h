#pragma once
// Prepared glyphs of a face at a size: for every Windows-1252 byte its pen
// advance, its metrics box and its coverage image, and the kerning between
// pairs of bytes. Made at build time from the desktop's font through the
// desktop's text path (tools/glyph_atlas_generator.cpp), so that texts
// composed from it equal the desktop's. Positions are in 1/64 px.
#include <cstdint>
#include <span>

struct AtlasGlyph {
  std::int32_t Advance = 0;  // the pen's advance, 1/64 px
  // The box the text's size is measured with, relative to the pen and the baseline.
  std::int16_t BoxLeft = 0, BoxTop = 0;
  std::uint16_t BoxWidth = 0, BoxRows = 0;
  // The coverage image, relative to the pen and the baseline: Width x Rows
  // bytes at Offset in the font's Coverage.
  std::int16_t Left = 0, Top = 0;
  std::uint16_t Width = 0, Rows = 0;
  std::uint32_t Offset = 0;
};

// The pen moves on by Adjust (1/64 px) after byte First when byte Second follows.
struct AtlasKern {
  std::uint8_t First = 0, Second = 0;
  std::int16_t Adjust = 0;
};

struct AtlasFont {
  const char* Face = "";
  int Points = 0;
  int Ascent = 0;  // px from the top of the line to the baseline
  int Height = 0;  // px, the line's height
  std::span<const AtlasGlyph> Glyphs;  // 256, by byte
  std::span<const AtlasKern> Kerns;    // sorted by (First, Second)
  std::span<const std::uint8_t> Coverage;
};

// The faces and sizes the game draws with, made by the build.
std::span<const AtlasFont> EmbeddedGlyphAtlas();
