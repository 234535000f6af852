#include "platform/text_canvas.h"

#include <algorithm>

#include "platform/composed_frame.h"
#include "platform/font_cache.h"

void TextCanvas::TextOut(int x, int y, std::string_view text) {
  text = VisiblePart(x, text);
  const TextStyle style{BrushClear, BrushColor, FontColor};
  if (Frame_) {
    Frame_->DrawText(Fonts_.Mask(FontName, FontSize, text), x, y, style);
  } else {
    DrawTextMask(*Surface_, Fonts_.Render(FontName, FontSize, text), x, y, style);
  }
}

int TextCanvas::TargetWidth() const { return Frame_ ? Frame_->Width() : Surface_->Width(); }

std::string_view TextCanvas::VisiblePart(int x, std::string_view text) {
  // A text may be megabytes long (a high-score file's first line); laying
  // it all out would take seconds and hundreds of megabytes, and copying it
  // into the cache key every tick would cost milliseconds. When a prefix
  // already reaches well past the right edge, nothing after it can show: a
  // glyph reaches back at most a few pixels over its pen position.
  const long long room = std::max(0LL, 0LL + TargetWidth() - x);
  const std::size_t prefix = std::size_t(2 * room + 16);
  if (text.size() <= prefix) return text;
  constexpr int kReachBack = 64;
  if (Fonts_.Width(FontName, FontSize, text.substr(0, prefix)) > room + kReachBack) return text.substr(0, prefix);
  return text;  // mostly zero-width characters: draw the lot
}

int TextCanvas::TextWidth(std::string_view text) { return Fonts_.Width(FontName, FontSize, text); }

int TextCanvas::TextHeight(std::string_view text) { return Fonts_.Render(FontName, FontSize, text).Height; }
