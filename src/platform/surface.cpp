#include "platform/surface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/ellipse.h"
#include "platform/pixel_buffer.h"

Surface::Surface(int width, int height)
    : Width_(width), Height_(height), Pixels_(ZeroedPixels(std::size_t(width) * height)) {
  SetTiles();
  Changed_.assign(std::size_t(Height_), AllTiles_);
}

void Surface::SetTiles() {
  // At most 32 tiles a row, so that a row's mask is one word.
  TileWidth_ = std::max(1, (Width_ + 31) / 32);
  const int tiles = std::max(1, (Width_ + TileWidth_ - 1) / TileWidth_);
  AllTiles_ = tiles >= 32 ? ~0u : (1u << tiles) - 1;
}

std::uint32_t Surface::TilesOf(int left, int right) const {
  left = std::max(left, 0);
  right = std::min(right, Width_);
  if (left >= right) return 0;
  const int first = left / TileWidth_, last = (right - 1) / TileWidth_;
  return ((2u << last) - 1) & ~((1u << first) - 1);
}

void Surface::SetSize(int width, int height) {
  Width_ = width < 0 ? 0 : width;
  Height_ = height < 0 ? 0 : height;
  Pixels_ = ZeroedPixels(std::size_t(Width_) * Height_);
  SetTiles();
  Changed_.assign(std::size_t(Height_), AllTiles_);
}

void Surface::Adopt(Picture&& picture) {
  Width_ = picture.Width;
  Height_ = picture.Height;
  Pixels_ = std::move(picture.Pixels);
  Pixels_.resize(std::size_t(Width_) * Height_, 0);  // a picture without its pixels reads 0
  SetTiles();
  Changed_.assign(std::size_t(Height_), AllTiles_);
}

TColor Surface::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width_ || y >= Height_) return 0;
  return Pixels_[std::size_t(y) * Width_ + x];
}

void Surface::SetPixel(int x, int y, TColor c) {
  if (x < 0 || y < 0 || x >= Width_ || y >= Height_) return;
  TColor& p = Pixels_[std::size_t(y) * Width_ + x];
  if (p == ColorBits(c)) return;
  p = ColorBits(c);
  MarkChanged(y, x, x + 1);
}

void Surface::CopyFrom(const Surface& source) {
  if (source.Width_ == Width_ && source.Height_ == Height_) {
    std::memcpy(Pixels_.data(), source.Pixels_.data(), Pixels_.size() * sizeof(TColor));
    Changed_.assign(Changed_.size(), AllTiles_);
    return;
  }
  // Different sizes: copy the common top-left area.
  const int w = std::min(Width_, source.Width_);
  const int h = std::min(Height_, source.Height_);
  for (int y = 0; y < h; ++y) std::memcpy(Row(y), source.Row(y), std::size_t(w) * sizeof(TColor));
}

void Surface::Fill(TColor c) {
  std::fill(Pixels_.begin(), Pixels_.end(), ColorBits(c));
  Changed_.assign(Changed_.size(), AllTiles_);
}

namespace {

// The part of a w x h picture placed at (x, y) that lies on a surface, as a
// source origin and a size; empty when nothing is left.
struct Clip {
  int SrcX, SrcY, DstX, DstY, W, H;
  bool Empty() const { return W <= 0 || H <= 0; }
};

Clip ClipTo(int surfaceW, int surfaceH, int w, int h, int x, int y, RowSpan rows, ColumnSpan columns) {
  const int top = std::max(rows.Top, 0);
  const int bottom = std::min(rows.Bottom, surfaceH);
  const int left = std::max(columns.Left, 0);
  const int right = std::min(columns.Right, surfaceW);
  Clip c{0, 0, x, y, w, h};
  if (c.DstX < left) { c.SrcX = left - c.DstX; c.W -= left - c.DstX; c.DstX = left; }
  if (c.DstY < top) { c.SrcY = top - c.DstY; c.H -= top - c.DstY; c.DstY = top; }
  if (c.DstX + c.W > right) c.W = right - c.DstX;
  if (c.DstY + c.H > bottom) c.H = bottom - c.DstY;
  return c;
}

// Copies the pixels of [src, src + width) that are not `key` over dst;
// whether any of them changed. In blocks of eight without a branch, which
// the compiler turns into vector instructions (a branch a pixel was taken
// and not taken by turns along a sprite's edges), then the rest one by one.
bool CopyKeyed(const TColor* __restrict src, TColor* __restrict dst, int width, TColor key) {
  TColor differs = 0;
  int i = 0;
  for (; i + 8 <= width; i += 8)
    for (int k = 0; k < 8; ++k) {
      const TColor s = src[i + k], d = dst[i + k];
      const TColor out = s != key ? s : d;
      differs |= out ^ d;
      dst[i + k] = out;
    }
  for (; i < width; ++i) {
    const TColor s = src[i], d = dst[i];
    const TColor out = s != key ? s : d;
    differs |= out ^ d;
    dst[i] = out;
  }
  return differs != 0;
}

}  // namespace

void Surface::Draw(const Picture& picture, int x, int y, RowSpan rows, ColumnSpan columns) {
  const Clip c = ClipTo(Width_, Height_, picture.Width, picture.Height, x, y, rows, columns);
  if (c.Empty()) return;
  const std::size_t bytes = std::size_t(c.W) * sizeof(TColor);
  for (int row = 0; row < c.H; ++row) {
    const TColor* src = &picture.Pixels[std::size_t(c.SrcY + row) * picture.Width + c.SrcX];
    const std::size_t at = std::size_t(c.DstY + row) * Width_ + c.DstX;
    if (std::memcmp(&Pixels_[at], src, bytes) == 0) continue;
    std::memcpy(&Pixels_[at], src, bytes);
    MarkChanged(c.DstY + row, c.DstX, c.DstX + c.W);
  }
}

void Surface::DrawKeyed(const Picture& picture, int x, int y, TColor key, RowSpan rows, ColumnSpan columns) {
  const Clip c = ClipTo(Width_, Height_, picture.Width, picture.Height, x, y, rows, columns);
  if (c.Empty()) return;
  key = ColorBits(key);
  for (int row = 0; row < c.H; ++row) {
    const TColor* src = &picture.Pixels[std::size_t(c.SrcY + row) * picture.Width + c.SrcX];
    TColor* dst = &Pixels_[std::size_t(c.DstY + row) * Width_ + c.DstX];
    if (CopyKeyed(src, dst, c.W, key)) MarkChanged(c.DstY + row, c.DstX, c.DstX + c.W);
  }
}

void Surface::FillEllipse(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const std::int64_t w = x2 - x1;
  const std::int64_t h = y2 - y1;
  if (w <= 0 || h <= 0) return;
  // Keeps the exact integer test inside 64 bits; the game's boxes are tiny.
  if (w > 16384 || h > 16384) return;
  const TColor fill = ColorBits(BrushColor);
  const EllipseSpans ellipse(x1, y1, x2, y2);
  auto span = [&](int py, int& lo, int& hi) { ellipse.Row(py, lo, hi); };

  const int rowFrom = std::max(y1, 0);
  const int rowTo = std::min(y2, Height_);  // exclusive
  for (int py = rowFrom; py < rowTo; ++py) {
    int lo, hi;
    span(py, lo, hi);
    if (lo > hi) continue;
    int cl = std::max(lo, 0), ch = std::min(hi, Width_ - 1);
    if (cl > ch) continue;
    TColor* row = &Pixels_[std::size_t(py) * Width_];
    if (AnyOtherThan(row + cl, row + ch + 1, fill)) {
      std::fill(row + cl, row + ch + 1, fill);
      MarkChanged(py, cl, ch + 1);
    }
    if (PenClear) continue;
    MarkChanged(py, cl, ch + 1);  // the outline may differ from the fill
    // A solid pen: a one-pixel black outline where a pixel of the ellipse
    // has a 4-neighbour outside it.
    int ulo, uhi, dlo, dhi;
    span(py - 1, ulo, uhi);
    span(py + 1, dlo, dhi);
    for (int px = cl; px <= ch; ++px) {
      const bool edge = px == lo || px == hi || px < ulo || px > uhi || px < dlo || px > dhi;
      if (edge) row[px] = clBlack;
    }
  }
}
