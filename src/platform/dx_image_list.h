#pragma once
// An image list: pictures picked by index, each drawn whole with or without a
// key colour, and the list's 256-entry display colour table.
#include <array>
#include <string>
#include <vector>

#include "platform/composed_frame.h"
#include "platform/picture.h"
#include "platform/surface.h"

struct TPictureCollectionItem {
  std::string Name;
  Picture Picture_;
  bool Transparent = false;
  TColor TransparentColor = 0;
  int PatternWidth = 0;   // 0: the item is one picture
  int PatternHeight = 0;
};

class TDXImageList {
 public:
  std::vector<TPictureCollectionItem> Items;
  std::array<TColor, 256> ColorTable{};  // entries as colour values

  int Count() const { return int(Items.size()); }
  // Width and height as the game reads them; 0 for an index with no item.
  int Width(int index) const;
  int Height(int index) const;

  // Whether the list has been set up on the display; before that, and when
  // setting up failed, drawing does nothing.
  bool SetUp = false;

  // Draws item `index` with its top-left corner at (x, y), clipped to the
  // surface; pattern 0 is the whole picture and any other draws nothing.
  void Draw(Surface& dest, int x, int y, int index, int pattern = 0) const;
  void Draw(ComposedFrame& dest, int x, int y, int index, int pattern = 0) const;

 private:
  const TPictureCollectionItem* Drawable(int index, int pattern) const;
};
