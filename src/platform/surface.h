#pragma once
// A 32-bit pixel surface: the frame surface and the paint canvas. Pixels are
// colour values ($00BBGGRR); the top byte is always 0.
#include <vector>

#include "platform/color.h"
#include "platform/picture.h"

class Surface {
 public:
  Surface(int width, int height);

  // Reallocates to width x height, all pixels 0.
  void SetSize(int width, int height);

  int Width() const { return Width_; }
  int Height() const { return Height_; }

  // Reads a pixel as a colour value; positions outside the surface read 0.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor c);
  TColor* Row(int y) { return Pixels_.data() + std::size_t(y) * Width_; }
  const TColor* Row(int y) const { return Pixels_.data() + std::size_t(y) * Width_; }
  const TColor* Data() const { return Pixels_.data(); }

  // Copies a surface of the same size whole: every pixel is replaced.
  void CopyFrom(const Surface& source);
  void Fill(TColor c);

  // Draws the picture with its top-left corner at (x, y), clipped at every
  // edge (negative positions included). With a key, source pixels whose red,
  // green and blue equal the key's are skipped.
  void Draw(const Picture& picture, int x, int y);
  void DrawKeyed(const Picture& picture, int x, int y, TColor key);

  // The canvas brush and pen, as the paint canvas uses them.
  TColor BrushColor = clWhite;
  bool PenClear = false;  // a solid pen draws a one-pixel black outline

  // Fills the ellipse inscribed in the box (x1, y1)-(x2, y2), right and bottom
  // exclusive, with BrushColor; clipped, never blended: every pixel it changes
  // becomes exactly BrushColor (or the pen colour on the outline) and lies
  // inside the box. A pixel is inside when its centre is.
  void FillEllipse(int x1, int y1, int x2, int y2);

 private:
  int Width_;
  int Height_;
  std::vector<TColor> Pixels_;
};
