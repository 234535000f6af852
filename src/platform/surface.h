#pragma once
// A 32-bit pixel surface: the frame surface and the paint canvas. Pixels are
// colour values ($00BBGGRR); the top byte is always 0.
#include <cstdint>
#include <vector>

#include "platform/color.h"
#include "platform/picture.h"
#include "platform/row_span.h"

class Surface {
 public:
  Surface(int width, int height);

  // Reallocates to width x height, all pixels 0.
  void SetSize(int width, int height);
  // Takes the picture's pixels as its own: the surface becomes the picture,
  // every row counted as changed. Cheaper than SetSize and Draw, which touch
  // a second buffer of the same size.
  void Adopt(Picture&& picture);

  int Width() const { return Width_; }
  int Height() const { return Height_; }

  // Reads a pixel as a colour value; positions outside the surface read 0.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor c);
  // A writable row counts as changed.
  TColor* Row(int y) {
    Changed_[std::size_t(y)] = AllTiles_;
    return Pixels_.data() + std::size_t(y) * Width_;
  }
  const TColor* Row(int y) const { return Pixels_.data() + std::size_t(y) * Width_; }
  const TColor* Data() const { return Pixels_.data(); }

  // Copies a surface of the same size whole: every pixel is replaced.
  void CopyFrom(const Surface& source);
  void Fill(TColor c);

  // Draws the picture with its top-left corner at (x, y), clipped at every
  // edge (negative positions included). With a key, source pixels whose red,
  // green and blue equal the key's are skipped.
  // Only the rows in `rows` and the columns in `columns` are drawn.
  void Draw(const Picture& picture, int x, int y, RowSpan rows = AllRows, ColumnSpan columns = AllColumns);
  void DrawKeyed(const Picture& picture, int x, int y, TColor key, RowSpan rows = AllRows,
                 ColumnSpan columns = AllColumns);

  // The canvas brush and pen, as the paint canvas uses them.
  TColor BrushColor = clWhite;
  bool PenClear = false;  // a solid pen draws a one-pixel black outline

  // Fills the ellipse inscribed in the box (x1, y1)-(x2, y2), right and bottom
  // exclusive, with BrushColor; clipped, never blended: every pixel it changes
  // becomes exactly BrushColor (or the pen colour on the outline) and lies
  // inside the box. A pixel is inside when its centre is.
  void FillEllipse(int x1, int y1, int x2, int y2);

  // Whether a call changed a pixel of row y since ForgetChanges. Drawing a
  // pixel over its own value changes nothing, so a brush standing still
  // changes no row. SetSize, Adopt, Fill and CopyFrom count every row they
  // write, and a writable Row the whole row.
  bool RowChanged(int y) const { return Changed_[std::size_t(y)] != 0; }
  // Where in row y: a mask of column tiles, bit i for columns [i * TileWidth(),
  // (i + 1) * TileWidth()), set when a changed pixel may lie there. Narrow
  // changes (a disc, a sprite) then cost a copy of their tiles, not the row.
  std::uint32_t ChangedTiles(int y) const { return Changed_[std::size_t(y)]; }
  int TileWidth() const { return TileWidth_; }
  std::uint32_t AllTiles() const { return AllTiles_; }
  // The tiles that columns [left, right) fall in, clipped to the surface.
  std::uint32_t TilesOf(int left, int right) const;
  void ForgetChanges() { Changed_.assign(Changed_.size(), 0); }

 private:
  int Width_;
  int Height_;
  void SetTiles();
  void MarkChanged(int y, int left, int right) { Changed_[std::size_t(y)] |= TilesOf(left, right); }

  std::vector<TColor> Pixels_;
  std::vector<std::uint32_t> Changed_;  // tiles per row, as ChangedTiles
  int TileWidth_ = 1;
  std::uint32_t AllTiles_ = 0;
};
