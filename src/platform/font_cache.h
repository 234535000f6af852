#pragma once
// Fonts found by face name through fontconfig, opened with SDL_ttf at a point
// size for 96 dpi, and rendered texts kept as coverage masks: the game draws
// the same texts every tick.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

// A rendered text: 8-bit coverage, Width x Height, top-left at the text origin.
struct TextMask {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Coverage;
};

class FontCache {
 public:
  FontCache();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The rendered mask of a Windows-1252 text; an empty text gives an empty
  // mask of the font's line height. Never fails: without any usable font the
  // mask is empty.
  const TextMask& Render(const std::string& face, int points, std::string_view text);
  int Width(const std::string& face, int points, std::string_view text);
  // The file that stands in for a face name (for tests and diagnostics).
  std::string FileFor(const std::string& face);

 private:
  struct Impl;
  std::unique_ptr<Impl> Impl_;
};

// Converts Windows-1252 bytes to UTF-8 (undefined bytes map to U+FFFD).
std::string Cp1252ToUtf8(std::string_view text);
