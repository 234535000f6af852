#include "platform/web/web_video.h"

#include <emscripten/emscripten.h>

#include <algorithm>

// The page's side of the display; Module.smudgeclash holds the canvas.
EM_JS(int, web_canvas_open, (int width, int height), {
  const canvas = document.getElementById('game');
  if (!canvas) return 0;
  canvas.width = width;
  canvas.height = height;
  Module.smudgeclash = Module.smudgeclash || {};
  Module.smudgeclash.canvas = canvas;
  return 1;
});

EM_JS(int, web_canvas_start, (), {
  const s = Module.smudgeclash;
  s.context = s.canvas.getContext('2d', {alpha: false});
  return s.context ? 1 : 0;
});

// `rgba` holds the rows [top, top + rows), first to last.
EM_JS(void, web_canvas_draw_rows, (const void* rgba, int width, int top, int rows), {
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, rows * width * 4);
  Module.smudgeclash.context.putImageData(new ImageData(bytes, width, rows), 0, top);
  // The page may show the canvas through another (enlarged): it follows.
  if (Module.onCanvasRows) Module.onCanvasRows(top, rows);
  if (Module.smudgeclash.firstFrameAt === undefined) {
    Module.smudgeclash.firstFrameAt = performance.now();
    if (Module.onFirstFrame) Module.onFirstFrame();
  }
});

EM_JS(void, web_set_title, (const char* text), { document.title = UTF8ToString(text); });

EM_JS(void, web_show_error, (const char* title, const char* text), {
  const message = UTF8ToString(title) + ': ' + UTF8ToString(text);
  console.error(message);
  const line = document.getElementById('error');
  if (line) {
    line.textContent = message;
    line.hidden = false;
  }
});

namespace {

// $00BBGGRR, as surfaces keep pixels, is R, G, B, 0 in memory: the canvas
// wants the same bytes with an opaque alpha.
constexpr std::uint32_t kOpaque = 0xFF000000u;

}  // namespace

bool WebVideo::OpenWindow(int width, int height, std::string& error) {
  if (!web_canvas_open(width, height)) {
    error = "The page has no canvas for the game.";
    return false;
  }
  Width_ = width;
  Height_ = height;
  return true;
}

bool WebVideo::InitDisplay(std::string& error) {
  if (Width_ == 0 || !web_canvas_start()) {
    error = "The display could not be initialised: the browser gives no 2D canvas.";
    return false;
  }
  DisplayUp_ = true;
  Full_ = true;
  return true;
}

void WebVideo::Present(const Surface& frame, std::span<const RowSpan> changed) {
  if (!DisplayUp_) return;
  if (!Full_ && changed.empty()) return;  // the canvas keeps its frame
  const int w = std::min(frame.Width(), Width_), h = std::min(frame.Height(), Height_);
  const RowSpan whole{0, h};
  if (Full_) changed = std::span<const RowSpan>(&whole, 1);
  Full_ = false;
  // Bands a few rows apart are drawn as one (fewer calls into the page), in
  // pieces of at most kRows rows through one small buffer: a whole frame's
  // worth of fresh memory costs the first frame more than the calls do.
  constexpr int kGap = 8, kRows = 48;
  int bandTop = -1, bandBottom = -1;
  const auto draw = [&] {
    for (int top = bandTop; top < bandBottom; top += kRows) {
      const int rows = std::min(kRows, bandBottom - top);
      Rgba_.resize(std::size_t(rows) * std::size_t(Width_), kOpaque);
      for (int y = 0; y < rows; ++y) {
        const TColor* src = frame.Row(top + y);
        std::uint32_t* dst = &Rgba_[std::size_t(y) * std::size_t(Width_)];
        for (int x = 0; x < w; ++x) dst[x] = src[x] | kOpaque;
      }
      web_canvas_draw_rows(Rgba_.data(), Width_, top, rows);
    }
  };
  for (const RowSpan& rows : changed) {
    const int top = std::max(rows.Top, 0), bottom = std::min(rows.Bottom, h);
    if (top >= bottom) continue;
    if (bandTop >= 0 && top - bandBottom > kGap) {
      draw();
      bandTop = -1;
    }
    if (bandTop < 0) bandTop = top;
    bandBottom = std::max(bandBottom, bottom);  // boxes may share rows
  }
  if (bandTop >= 0) draw();
}

// The page's own icon (favicon.png) is the game's icon already.
void WebVideo::SetIcon(const Picture&) {}

void WebVideo::SetCaption(const std::string& text) { web_set_title(text.c_str()); }


void WebVideo::ShowError(const std::string& title, const std::string& text) {
  web_show_error(title.c_str(), text.c_str());
}
