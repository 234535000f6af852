#pragma once
// Texts rendered with the system's fonts: a face name found through
// fontconfig, opened with SDL_ttf at a point size for 96 dpi.
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/text_rasterizer.h"

class SdlText : public TextRasterizer {
 public:
  SdlText();
  ~SdlText() override;
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  // Finds and opens the face at these sizes on a thread of its own, while
  // the program goes on starting: the system's font set takes tens of
  // milliseconds to load. Every other call waits for it to finish. Call it
  // after whatever may fork (SDL's start): a child forked while this thread
  // holds a lock can hang.
  void Prepare(const std::string& face, std::vector<int> points);

  TextMask Rasterize(const std::string& face, int points, std::string_view text) override;
  // The file that stands in for a face name (for tests and diagnostics).
  std::string FileFor(const std::string& face);

 private:
  struct Impl;
  Impl& Ready();  // once a preparation under way has finished

  std::unique_ptr<Impl> Impl_;
  std::thread Preparing_;
};
