#include "platform/shared_surface.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/hash64.h"
#include "platform/ellipse.h"

SharedSurface::SharedSurface(int width, int height)
    : Width_(std::max(width, 0)), Height_(std::max(height, 0)) {
  // One zeroed row serves every row until it is written.
  std::shared_ptr<TColor[]> zero(new TColor[std::size_t(std::max(Width_, 1))]());
  Rows_.assign(std::size_t(Height_), zero);
  SetTiles();
  Changed_.assign(std::size_t(Height_), AllTiles_);
  RowHashes_.assign(std::size_t(Height_), 0);
}

SharedSurface::SharedSurface(Picture&& picture) : Width_(picture.Width), Height_(picture.Height) {
  picture.Pixels.resize(std::size_t(Width_) * Height_, 0);  // a picture without its pixels reads 0
  // Every row points into the one adopted buffer, which lives while any does.
  auto block = std::make_shared<std::vector<TColor>>(std::move(picture.Pixels));
  Rows_.reserve(std::size_t(Height_));
  for (int y = 0; y < Height_; ++y)
    Rows_.emplace_back(block, block->data() + std::size_t(y) * Width_);
  SetTiles();
  Changed_.assign(std::size_t(Height_), AllTiles_);
  RowHashes_.assign(std::size_t(Height_), 0);
}

void SharedSurface::SetTiles() {
  // As Surface: at most 32 tiles a row, so that a row's mask is one word.
  TileWidth_ = std::max(1, (Width_ + 31) / 32);
  const int tiles = std::max(1, (Width_ + TileWidth_ - 1) / TileWidth_);
  AllTiles_ = tiles >= 32 ? ~0u : (1u << tiles) - 1;
}

std::uint32_t SharedSurface::TilesOf(int left, int right) const {
  left = std::max(left, 0);
  right = std::min(right, Width_);
  if (left >= right) return 0;
  const int first = left / TileWidth_, last = (right - 1) / TileWidth_;
  return ((2u << last) - 1) & ~((1u << first) - 1);
}

TColor* SharedSurface::WritableRow(int y) {
  std::shared_ptr<TColor[]>& row = Rows_[std::size_t(y)];
  // Shared with a copy (or with the other rows of an adopted picture):
  // this surface gets a row of its own first.
  if (row.use_count() != 1) {
    std::shared_ptr<TColor[]> own(new TColor[std::size_t(std::max(Width_, 1))]);
    std::memcpy(own.get(), row.get(), std::size_t(Width_) * sizeof(TColor));
    row = std::move(own);
  }
  RowHashes_[std::size_t(y)] = 0;
  return row.get();
}

TColor SharedSurface::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width_ || y >= Height_) return 0;
  return Row(y)[x];
}

void SharedSurface::SetPixel(int x, int y, TColor c) {
  if (x < 0 || y < 0 || x >= Width_ || y >= Height_ || Pixel(x, y) == ColorBits(c)) return;
  WritableRow(y)[x] = ColorBits(c);
  Changed_[std::size_t(y)] |= TilesOf(x, x + 1);
}

void SharedSurface::FillEllipse(int x1, int y1, int x2, int y2, TColor colour) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x2 - x1 <= 0 || y2 - y1 <= 0 || x2 - x1 > 16384 || y2 - y1 > 16384) return;
  const TColor fill = ColorBits(colour);
  const EllipseSpans ellipse(x1, y1, x2, y2);
  const int rowTo = std::min(y2, Height_);
  for (int py = std::max(y1, 0); py < rowTo; ++py) {
    int lo, hi;
    ellipse.Row(py, lo, hi);
    const int cl = std::max(lo, 0), ch = std::min(hi, Width_ - 1);
    if (cl > ch) continue;
    if (!AnyOtherThan(Row(py) + cl, Row(py) + ch + 1, fill)) continue;
    TColor* row = WritableRow(py);
    std::fill(row + cl, row + ch + 1, fill);
    Changed_[std::size_t(py)] |= TilesOf(cl, ch + 1);
  }
}

std::uint64_t SharedSurface::Hash() const {
  Hash64 all;
  all.Add(std::uint64_t(Width_) << 32 | std::uint32_t(Height_));
  for (int y = 0; y < Height_; ++y) {
    std::uint64_t& known = RowHashes_[std::size_t(y)];
    if (known == 0) {
      // Pixels two at a time; an odd width's last pixel on its own.
      const std::size_t even = std::size_t(Width_ / 2) * 2;
      std::uint64_t h = Hash64::OfWords(Row(y), even * sizeof(TColor));
      if (even < std::size_t(Width_)) h ^= std::uint64_t(Row(y)[even]) * 0x9E3779B97F4A7C15ULL;
      known = h | 1;  // never 0, which means unknown
    }
    all.Add(known);
  }
  return all.Value();
}

bool SharedSurface::SamePixels(const SharedSurface& other) const {
  if (Width_ != other.Width_ || Height_ != other.Height_) return false;
  for (int y = 0; y < Height_; ++y)
    if (Row(y) != other.Row(y) && std::memcmp(Row(y), other.Row(y), std::size_t(Width_) * sizeof(TColor)) != 0)
      return false;
  return true;
}
