#include "platform/dx_image_list.h"

int TDXImageList::Width(int index) const {
  if (index < 0 || index >= Count()) return 0;
  const auto& item = Items[index];
  return item.PatternWidth > 0 ? item.PatternWidth : item.Picture_.Width;
}

int TDXImageList::Height(int index) const {
  if (index < 0 || index >= Count()) return 0;
  const auto& item = Items[index];
  return item.PatternHeight > 0 ? item.PatternHeight : item.Picture_.Height;
}

const TPictureCollectionItem* TDXImageList::Drawable(int index, int pattern) const {
  if (!SetUp || pattern != 0 || index < 0 || index >= Count()) return nullptr;
  // A picture not decoded (yet, or kept elsewhere) has a size but no pixels.
  const Picture& p = Items[index].Picture_;
  if (p.Pixels.size() < std::size_t(p.Width) * std::size_t(p.Height)) return nullptr;
  return &Items[index];
}

void TDXImageList::Draw(Surface& dest, int x, int y, int index, int pattern) const {
  const TPictureCollectionItem* item = Drawable(index, pattern);
  if (!item) return;
  if (item->Transparent)
    dest.DrawKeyed(item->Picture_, x, y, item->TransparentColor);
  else
    dest.Draw(item->Picture_, x, y);
}

void TDXImageList::Draw(ComposedFrame& dest, int x, int y, int index, int pattern) const {
  const TPictureCollectionItem* item = Drawable(index, pattern);
  if (!item) return;
  if (item->Transparent)
    dest.DrawKeyed(item->Picture_, x, y, item->TransparentColor);
  else
    dest.Draw(item->Picture_, x, y);
}
