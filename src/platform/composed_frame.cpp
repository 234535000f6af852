#include "platform/composed_frame.h"

#include <algorithm>
#include <cstring>
#include <utility>

ComposedFrame::ComposedFrame(int width, int height)
    : Ground_(width, height),
      Pixels_(width, height),
      GroundChanged_(std::size_t(height), false),
      Changed_(std::size_t(height), false) {}

void ComposedFrame::CopyFrom(Surface& canvas) {
  const bool everyRow = &canvas != Canvas_ || ComposeEverything;
  Canvas_ = &canvas;
  const int w = std::min(Width(), canvas.Width());
  const int h = std::min(Height(), canvas.Height());
  const Surface& source = canvas;
  for (int y = 0; y < h; ++y) {
    if (!everyRow && !canvas.RowChanged(y)) continue;
    std::memcpy(Ground_.Row(y), source.Row(y), std::size_t(w) * sizeof(TColor));
    GroundChanged_[std::size_t(y)] = true;
  }
  canvas.ForgetChanges();
  Ops_.clear();
  Pending_ = true;
}

void ComposedFrame::Record(Op op) {
  const RowSpan rows{std::max(op.Rows.Top, 0), std::min(op.Rows.Bottom, Height())};
  if (rows.Top >= rows.Bottom) return;  // draws nothing
  op.Rows = rows;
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

void ComposedFrame::ComposeRows(RowSpan rows) {
  const Surface& ground = Ground_;
  for (int y = rows.Top; y < rows.Bottom; ++y)
    std::memcpy(Pixels_.Row(y), ground.Row(y), std::size_t(Width()) * sizeof(TColor));
  for (const Op& op : Ops_) {
    const RowSpan clip{std::max(rows.Top, op.Rows.Top), std::min(rows.Bottom, op.Rows.Bottom)};
    if (clip.Top >= clip.Bottom) continue;
    switch (op.Kind) {
      case Op::kPicture: Pixels_.Draw(*op.Image, op.X, op.Y, clip); break;
      case Op::kKeyed: Pixels_.DrawKeyed(*op.Image, op.X, op.Y, op.Key, clip); break;
      case Op::kText: DrawTextMask(Pixels_, *op.Mask, op.X, op.Y, op.Style, clip); break;
    }
  }
}

void ComposedFrame::Compose() {
  const bool all = Everything_ || ComposeEverything;
  if (!Pending_ && !all) return;
  std::vector<bool> redo(std::size_t(Height()), false);
  for (int y = 0; y < Height(); ++y) redo[std::size_t(y)] = all || GroundChanged_[std::size_t(y)];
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
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
      if (!SameCallsOnRow(Ops_, Held_, cuts[i]))
        for (int y = cuts[i]; y < cuts[i + 1]; ++y) redo[std::size_t(y)] = true;
  }
  for (const RowSpan& rows : RunsOf(redo)) {
    ComposeRows(rows);
    for (int y = rows.Top; y < rows.Bottom; ++y) Changed_[std::size_t(y)] = true;
  }
  Held_ = Ops_;
  GroundChanged_.assign(GroundChanged_.size(), false);
  Everything_ = false;
  Pending_ = false;
}

const Surface& ComposedFrame::Composed() {
  Compose();
  return Pixels_;
}

std::vector<RowSpan> ComposedFrame::TakeChangedRows() {
  Compose();
  std::vector<RowSpan> rows = RunsOf(Changed_);
  Changed_.assign(Changed_.size(), false);
  return rows;
}
