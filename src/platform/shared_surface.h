#pragma once
// A surface whose rows are shared between its copies until one of them
// writes: copying it copies a row table, not 1.2 MB of pixels, so a match
// that holds one can be snapshotted every tick. It paints discs and reports
// its changes like Surface, so the frame path starts frames on it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/color.h"
#include "platform/picture.h"

class SharedSurface {
 public:
  // width x height, every pixel 0.
  SharedSurface(int width, int height);
  // The picture's pixels become the surface's, without a copy.
  explicit SharedSurface(Picture&& picture);

  int Width() const { return Width_; }
  int Height() const { return Height_; }

  // Positions outside the surface read 0 and write nothing.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor c);
  const TColor* Row(int y) const { return Rows_[std::size_t(y)].get(); }

  // Fills the ellipse inscribed in the box (x1, y1)-(x2, y2), right and
  // bottom exclusive, with `colour`, clipped, never blended, no outline: as
  // Surface::FillEllipse with a clear pen. A row it would not change is
  // neither copied nor counted as changed.
  void FillEllipse(int x1, int y1, int x2, int y2, TColor colour);

  // Changes since ForgetChanges, in the column tiles of Surface::ChangedTiles.
  // They are bookkeeping for the frame path, not content: copies carry them,
  // hashes and comparisons ignore them.
  bool RowChanged(int y) const { return Changed_[std::size_t(y)] != 0; }
  std::uint32_t ChangedTiles(int y) const { return Changed_[std::size_t(y)]; }
  int TileWidth() const { return TileWidth_; }
  std::uint32_t AllTiles() const { return AllTiles_; }
  void ForgetChanges() { Changed_.assign(Changed_.size(), 0); }

  // A hash of the size and every pixel. Rows remember theirs until written,
  // so after a tick only the rows it painted are read again.
  std::uint64_t Hash() const;
  bool SamePixels(const SharedSurface& other) const;

 private:
  TColor* WritableRow(int y);
  void SetTiles();
  std::uint32_t TilesOf(int left, int right) const;

  int Width_;
  int Height_;
  std::vector<std::shared_ptr<TColor[]>> Rows_;
  std::vector<std::uint32_t> Changed_;
  mutable std::vector<std::uint64_t> RowHashes_;  // 0: not known
  int TileWidth_ = 1;
  std::uint32_t AllTiles_ = 0;
};
