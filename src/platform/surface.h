#pragma once
// A 32-bit pixel surface: the frame surface and the paint canvas. Pixels are
// colour values ($00BBGGRR); the top byte is always 0.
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
    Changed_[std::size_t(y)] = true;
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
  // Only the rows in `rows` are drawn.
  void Draw(const Picture& picture, int x, int y, RowSpan rows = AllRows);
  void DrawKeyed(const Picture& picture, int x, int y, TColor key, RowSpan rows = AllRows);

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
  // changes no row. SetSize, Adopt, Fill and CopyFrom count every row they write.
  bool RowChanged(int y) const { return Changed_[std::size_t(y)]; }
  void ForgetChanges() { Changed_.assign(Changed_.size(), false); }

 private:
  int Width_;
  int Height_;
  std::vector<TColor> Pixels_;
  std::vector<bool> Changed_;
};
