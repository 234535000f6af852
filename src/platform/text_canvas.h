#pragma once
// The text canvas of a surface: clear or filled brush, a font by face name
// (through the system font mapping), size in points at 96 dpi, colour; draws
// a text with its top-left corner at (x, y) and measures widths. Texts are
// single-byte Windows-1252 strings; any byte string draws without a crash.
#include <memory>
#include <string>
#include <string_view>

#include "platform/color.h"
#include "platform/surface.h"

class ComposedFrame;
class FontCache;

class TextCanvas {
 public:
  // Draws straight onto a surface, or records onto the frame.
  TextCanvas(Surface& target, FontCache& fonts) : Surface_(&target), Fonts_(fonts) {}
  TextCanvas(ComposedFrame& target, FontCache& fonts) : Frame_(&target), Fonts_(fonts) {}

  // Drawing pictures onto the surface is not allowed while the canvas is held.
  void Acquire() { Held_ = true; }
  void Release() { Held_ = false; }
  bool Held() const { return Held_; }

  bool BrushClear = false;  // false: the text's box is filled with BrushColor first
  TColor BrushColor = clWhite;
  std::string FontName = "MS Sans Serif";
  int FontSize = 8;  // points
  TColor FontColor = clBlack;

  void TextOut(int x, int y, std::string_view text);
  int TextWidth(std::string_view text);
  int TextHeight(std::string_view text);

 private:
  // The leading part of a text drawn at x that can reach the surface.
  std::string_view VisiblePart(int x, std::string_view text);

  int TargetWidth() const;

  Surface* Surface_ = nullptr;
  ComposedFrame* Frame_ = nullptr;
  FontCache& Fonts_;
  bool Held_ = false;
};
