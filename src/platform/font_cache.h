#pragma once
// Rendered texts kept as coverage masks: the game draws the same texts every
// tick, and asks for their widths as often.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/text_rasterizer.h"

class FontCache {
 public:
  explicit FontCache(TextRasterizer& rasterizer) : Rasterizer_(rasterizer) {}
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The rendered mask of a Windows-1252 text (see TextRasterizer::Rasterize).
  const TextMask& Render(const std::string& face, int points, std::string_view text) {
    return *Mask(face, points, text);
  }
  // The same mask, shared: it stays valid for as long as it is held, even
  // after the cache has dropped it.
  std::shared_ptr<const TextMask> Mask(const std::string& face, int points, std::string_view text);
  int Width(const std::string& face, int points, std::string_view text);

 private:
  using MaskKey = std::tuple<std::string, int, std::string>;
  using MaskPtr = std::shared_ptr<const TextMask>;
  // Found without copying the strings: the game looks up dozens of texts a tick.
  using Masks = std::map<MaskKey, MaskPtr, std::less<>>;

  TextRasterizer& Rasterizer_;
  Masks Current_;   // recently drawn texts
  Masks Previous_;  // the generation before; dropped when Current_ fills
};
