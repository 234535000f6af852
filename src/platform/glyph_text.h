#pragma once
// Texts composed from prepared glyphs (see glyph_atlas.h), laid out and
// combined the way the desktop's renderer does it, mask for mask: the pen
// moves on by each glyph's advance and the kerning with the next byte, each
// glyph's image sits at the pen's whole pixel, and overlapping images
// combine their coverage bit by bit (OR).
#include <span>
#include <string>
#include <string_view>

#include "platform/glyph_atlas.h"
#include "platform/text_rasterizer.h"

class GlyphText : public TextRasterizer {
 public:
  explicit GlyphText(std::span<const AtlasFont> fonts) : Fonts_(fonts) {}

  // A face or size the atlas lacks gives an empty mask with no height.
  TextMask Rasterize(const std::string& face, int points, std::string_view text) override;

 private:
  std::span<const AtlasFont> Fonts_;
};
