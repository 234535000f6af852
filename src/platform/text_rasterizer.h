#pragma once
// What turns a text into pixels: a coverage mask of a Windows-1252 text in a
// face (by name) and a size (in points at 96 dpi). The SDL form renders with
// the system's fonts; the web form composes prepared glyph masks.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A rendered text: 8-bit coverage, Width x Height, top-left at the text origin.
struct TextMask {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Coverage;
};

class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;
  // The mask of `text`, exactly as wide as the text. An empty text gives an
  // empty mask of the font's line height. Never fails: without a usable font
  // the mask is empty and has no height.
  virtual TextMask Rasterize(const std::string& face, int points, std::string_view text) = 0;
};
