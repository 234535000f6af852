#pragma once
// The frame surface a tick draws onto. A tick starts it from the paint
// canvas, then draws pictures and texts over it; those drawing calls are
// recorded, and the pixels are composed when they are read or presented.
// A row is composed again only when the canvas changed there or when the
// calls that touch it differ from the ones it was last composed from, and
// those are the rows reported as changed. Within such a row only the column
// tiles (see Surface::ChangedTiles) where the canvas changed or where those
// calls lie are composed again. Every pixel equals what drawing
// each call in turn onto a copy of the canvas would give.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/color.h"
#include "platform/picture.h"
#include "platform/row_span.h"
#include "platform/shared_surface.h"
#include "platform/surface.h"
#include "platform/text_mask.h"

class ComposedFrame {
 public:
  ComposedFrame(int width, int height);

  int Width() const { return Pixels_.Width(); }
  int Height() const { return Pixels_.Height(); }

  // Starts a new frame on the canvas as it is now; what the canvas draws
  // later does not show in this frame. Only the tiles the canvas changed
  // since the last start are copied (every row whole for another canvas), and
  // the canvas's changes are forgotten.
  void CopyFrom(Surface& canvas);
  void CopyFrom(SharedSurface& canvas);
  // The next start compares every tile of the canvas with the frame's copy
  // instead of trusting the canvas's changes: for a canvas that was assigned
  // a snapshot, whose changes say nothing about what the frame holds.
  void ResyncGround() { Resync_ = true; }

  // Pictures and texts over the frame, as Surface::Draw, Surface::DrawKeyed
  // and DrawTextMask would lay them. A picture must stay unchanged while the
  // frame may show it; after replacing pictures, call Invalidate.
  void Draw(const Picture& picture, int x, int y);
  void DrawKeyed(const Picture& picture, int x, int y, TColor key);
  void DrawText(std::shared_ptr<const TextMask> mask, int x, int y, const TextStyle& style);

  // The composed pixels.
  const Surface& Composed();
  TColor Pixel(int x, int y) { return Composed().Pixel(x, y); }

  // Composes, and returns where it composed since the last call: boxes of
  // rows and the columns their tiles cover, in order of their top rows. Two
  // boxes may share rows (at either end of them), and rarely pixels.
  std::vector<RowSpan> TakeChangedRows();

  // The next composition redoes every row.
  void Invalidate() { Everything_ = true; }
  // Composes every row of every frame from the canvas and all calls, and
  // reports every row as changed: the plain way, for comparison.
  bool ComposeEverything = false;

 private:
  struct Op {
    enum OpKind : std::uint8_t { kPicture, kKeyed, kText } Kind = kPicture;
    int X = 0, Y = 0;
    RowSpan Rows;  // the rows it can touch
    std::uint32_t Tiles = 0;  // the column tiles it can touch
    const Picture* Image = nullptr;
    TColor Key = 0;
    std::shared_ptr<const TextMask> Mask;
    TextStyle Style;
    bool operator==(const Op&) const = default;
  };

  // Copies into the ground what changed on a canvas of either kind.
  template <typename Canvas>
  void StartFrom(Canvas& canvas);
  void Record(Op op);
  // Whether row y is touched by the same calls, in the same order, in both lists.
  static bool SameCallsOnRow(const std::vector<Op>& a, const std::vector<Op>& b, int y);
  // The tiles of the calls in `ops` that touch row y.
  static std::uint32_t TilesOfCallsOnRow(const std::vector<Op>& ops, int y);
  // Composes the given tiles of the rows again: the ground, then every call.
  void ComposeRows(RowSpan rows, std::uint32_t tiles);
  void Compose();

  Surface Ground_;   // the canvas as it was when the frame started
  Surface Pixels_;   // the composed frame
  std::vector<std::uint32_t> GroundChanged_;  // tiles of the ground copied since the last composition
  std::vector<std::uint32_t> Changed_;  // tiles composed since TakeChangedRows
  std::vector<Op> Ops_;   // this frame's calls
  std::vector<Op> Held_;  // the calls the composed rows were made from
  const void* Canvas_ = nullptr;
  bool Resync_ = false;     // compare the next canvas tile by tile
  bool Pending_ = true;     // something was recorded since the last composition
  bool Everything_ = true;  // redo every row at the next composition
};
