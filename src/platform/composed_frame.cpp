#include "platform/composed_frame.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace {

// Calls f(left, right) for each run of set tiles, as columns clipped to width.
template <typename F>
void ForEachRun(std::uint32_t tiles, int tileWidth, int width, F&& f) {
  while (tiles != 0) {
    const int first = std::countr_zero(tiles), end = first + std::countr_one(tiles >> first);
    const int left = first * tileWidth, right = std::min(end * tileWidth, width);
    if (left < right) f(left, right);
    tiles = end >= 32 ? 0 : tiles & ~((1u << end) - 1);
  }
}

}  // namespace

ComposedFrame::ComposedFrame(int width, int height)
    : Ground_(width, height),
      Pixels_(width, height),
      GroundChanged_(std::size_t(height), 0),
      Changed_(std::size_t(height), 0) {}

template <typename Canvas>
void ComposedFrame::StartFrom(Canvas& canvas) {
  const bool everyRow = &canvas != Canvas_ || ComposeEverything;
  const bool compare = Resync_ && !everyRow;
  // Tiles of another width say nothing about ours: then changed rows go whole.
  const bool sameTiles = canvas.TileWidth() == Ground_.TileWidth();
  Canvas_ = &canvas;
  Resync_ = false;
  const int w = std::min(Width(), canvas.Width());
  const int h = std::min(Height(), canvas.Height());
  const int tw = Ground_.TileWidth();
  for (int y = 0; y < h; ++y) {
    if (!everyRow && !compare && !canvas.RowChanged(y)) continue;
    std::uint32_t tiles = everyRow || compare || !sameTiles ? Ground_.AllTiles() : canvas.ChangedTiles(y);
    const TColor* from = canvas.Row(y);
    if (compare) {
      // Only the tiles that differ: a restored canvas mostly equals the frame.
      const TColor* ground = static_cast<const Surface&>(Ground_).Row(y);
      std::uint32_t differ = 0;
      ForEachRun(tiles, tw, w, [&](int left, int right) {
        for (int x = left; x < right; x += tw) {
          const int end = std::min(x + tw, right);
          if (std::memcmp(ground + x, from + x, std::size_t(end - x) * sizeof(TColor)) != 0)
            differ |= 1u << (x / tw);
        }
      });
      tiles = differ;
      if (tiles == 0) continue;
    }
    TColor* to = Ground_.Row(y);
    ForEachRun(tiles, tw, w, [&](int left, int right) {
      std::memcpy(to + left, from + left, std::size_t(right - left) * sizeof(TColor));
    });
    GroundChanged_[std::size_t(y)] |= tiles;
  }
  canvas.ForgetChanges();
  Ops_.clear();
  Pending_ = true;
}

void ComposedFrame::CopyFrom(Surface& canvas) { StartFrom(canvas); }
void ComposedFrame::CopyFrom(SharedSurface& canvas) { StartFrom(canvas); }

void ComposedFrame::Record(Op op) {
  const RowSpan rows{std::max(op.Rows.Top, 0), std::min(op.Rows.Bottom, Height())};
  if (rows.Top >= rows.Bottom) return;  // draws nothing
  op.Rows = rows;
  const int width = op.Kind == Op::kText ? op.Mask->Width : op.Image->Width;
  op.Tiles = Pixels_.TilesOf(op.X, int(std::min<long long>(0LL + op.X + width, Width())));
  if (op.Tiles == 0) return;  // left or right of the frame
  Ops_.push_back(std::move(op));
  Pending_ = true;
}

void ComposedFrame::Draw(const Picture& picture, int x, int y) {
  Op op;
  op.X = x;
  op.Y = y;
  op.Rows = {y, y + picture.Height};
  op.Image = &picture;
  Record(std::move(op));
}

void ComposedFrame::DrawKeyed(const Picture& picture, int x, int y, TColor key) {
  Op op;
  op.Kind = Op::kKeyed;
  op.X = x;
  op.Y = y;
  op.Rows = {y, y + picture.Height};
  op.Image = &picture;
  op.Key = ColorBits(key);
  Record(std::move(op));
}

void ComposedFrame::DrawText(std::shared_ptr<const TextMask> mask, int x, int y, const TextStyle& style) {
  Op op;
  op.Kind = Op::kText;
  op.X = x;
  op.Y = y;
  op.Rows = {y, y + mask->Height};
  op.Mask = std::move(mask);
  op.Style = style;
  Record(std::move(op));
}

bool ComposedFrame::SameCallsOnRow(const std::vector<Op>& a, const std::vector<Op>& b, int y) {
  std::size_t i = 0, j = 0;
  for (;;) {
    while (i < a.size() && !a[i].Rows.Touches(y)) ++i;
    while (j < b.size() && !b[j].Rows.Touches(y)) ++j;
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (!(a[i] == b[j])) return false;
    ++i;
    ++j;
  }
}

std::uint32_t ComposedFrame::TilesOfCallsOnRow(const std::vector<Op>& ops, int y) {
  std::uint32_t tiles = 0;
  for (const Op& op : ops)
    if (op.Rows.Touches(y)) tiles |= op.Tiles;
  return tiles;
}

void ComposedFrame::ComposeRows(RowSpan rows, std::uint32_t tiles) {
  const Surface& ground = Ground_;
  ForEachRun(tiles, Pixels_.TileWidth(), Width(), [&](int left, int right) {
    const ColumnSpan columns{left, right};
    for (int y = rows.Top; y < rows.Bottom; ++y)
      std::memcpy(Pixels_.Row(y) + left, ground.Row(y) + left, std::size_t(right - left) * sizeof(TColor));
    for (const Op& op : Ops_) {
      const RowSpan clip{std::max(rows.Top, op.Rows.Top), std::min(rows.Bottom, op.Rows.Bottom)};
      if (clip.Top >= clip.Bottom || !(op.Tiles & tiles)) continue;
      switch (op.Kind) {
        case Op::kPicture: Pixels_.Draw(*op.Image, op.X, op.Y, clip, columns); break;
        case Op::kKeyed: Pixels_.DrawKeyed(*op.Image, op.X, op.Y, op.Key, clip, columns); break;
        case Op::kText: DrawTextMask(Pixels_, *op.Mask, op.X, op.Y, op.Style, clip, columns); break;
      }
    }
  });
}

void ComposedFrame::Compose() {
  const bool all = Everything_ || ComposeEverything;
  if (!Pending_ && !all) return;
  // The tiles of each row to compose again.
  std::vector<std::uint32_t> redo(std::size_t(Height()), 0);
  for (int y = 0; y < Height(); ++y) redo[std::size_t(y)] = all ? Pixels_.AllTiles() : GroundChanged_[std::size_t(y)];
  if (!all && Ops_ != Held_) {
    // The calls that touch a row change only at some call's top or bottom:
    // between two such cuts every row is touched by the same calls.
    std::vector<int> cuts{0, Height()};
    for (const std::vector<Op>* list : {&Ops_, &Held_})
      for (const Op& op : *list) {
        cuts.push_back(op.Rows.Top);
        cuts.push_back(op.Rows.Bottom);
      }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    // Where the calls differ, a pixel can change only under a call of
    // either list.
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
      if (SameCallsOnRow(Ops_, Held_, cuts[i])) continue;
      const std::uint32_t tiles = TilesOfCallsOnRow(Ops_, cuts[i]) | TilesOfCallsOnRow(Held_, cuts[i]);
      for (int y = cuts[i]; y < cuts[i + 1]; ++y) redo[std::size_t(y)] |= tiles;
    }
  }
  // Runs of rows with the same tiles go together.
  for (int y = 0; y < Height();) {
    const std::uint32_t tiles = redo[std::size_t(y)];
    int end = y + 1;
    while (end < Height() && redo[std::size_t(end)] == tiles) ++end;
    if (tiles != 0) {
      ComposeRows({y, end}, tiles);
      for (int r = y; r < end; ++r) Changed_[std::size_t(r)] |= tiles;
    }
    y = end;
  }
  Held_ = Ops_;
  GroundChanged_.assign(GroundChanged_.size(), 0);
  Everything_ = false;
  Pending_ = false;
}

const Surface& ComposedFrame::Composed() {
  Compose();
  return Pixels_;
}

std::vector<RowSpan> ComposedFrame::TakeChangedRows() {
  Compose();
  // Changed tiles that touch, along a row or from one row to the next, go
  // as one box: two brushes at either end of the same rows go as two small
  // boxes, not as one band as wide as the frame, which a display would copy
  // and convert whole.
  struct Box {
    int Top;
    std::uint32_t Tiles;  // contiguous
  };
  std::vector<RowSpan> boxes;
  std::vector<Box> open, next;  // the boxes reaching the row above; those reaching this one
  const int tw = Pixels_.TileWidth();
  const auto close = [&](const Box& box, int bottom) {
    const int left = std::countr_zero(box.Tiles) * tw;
    const int right = std::min((32 - std::countl_zero(box.Tiles)) * tw, Width());
    boxes.push_back({box.Top, bottom, left, right});
  };
  for (int y = 0; y < Height(); ++y) {
    std::uint32_t rest = Changed_[std::size_t(y)];
    if (rest == 0 && open.empty()) continue;
    // The same tiles as the row above continue the same boxes.
    if (rest != 0 && y > 0 && rest == Changed_[std::size_t(y - 1)]) continue;
    while (rest != 0) {
      const int first = std::countr_zero(rest), ones = std::countr_one(rest >> first);
      Box box{y, (ones >= 32 ? ~0u : (1u << ones) - 1) << first};
      rest &= ~box.Tiles;
      // It takes in every box it touches; those never touch each other.
      for (std::vector<Box>* list : {&open, &next})
        for (std::size_t i = 0; i < list->size();) {
          const Box other = (*list)[i];
          if (!(other.Tiles & box.Tiles)) {
            ++i;
            continue;
          }
          box = {std::min(box.Top, other.Top), box.Tiles | other.Tiles};
          (*list)[i] = list->back();
          list->pop_back();
        }
      next.push_back(box);
    }
    for (const Box& box : open) close(box, y);
    open.swap(next);
    next.clear();
  }
  for (const Box& box : open) close(box, Height());
  std::sort(boxes.begin(), boxes.end(),
            [](const RowSpan& a, const RowSpan& b) { return a.Top != b.Top ? a.Top < b.Top : a.Left < b.Left; });
  Changed_.assign(Changed_.size(), 0);
  return boxes;
}
