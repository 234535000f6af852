#pragma once
// Texts rendered with the system's fonts: a face name found through
// fontconfig, opened with SDL_ttf at a point size for 96 dpi.
#include <memory>
#include <string>
#include <string_view>

#include "platform/text_rasterizer.h"

class SdlText : public TextRasterizer {
 public:
  SdlText();
  ~SdlText() override;
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  TextMask Rasterize(const std::string& face, int points, std::string_view text) override;
  // The file that stands in for a face name (for tests and diagnostics).
  std::string FileFor(const std::string& face);

 private:
  struct Impl;
  std::unique_ptr<Impl> Impl_;
};
