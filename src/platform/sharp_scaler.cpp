#include "platform/sharp_scaler.h"

#include <algorithm>
#include <cstring>

#include "platform/display_mode.h"

namespace {

std::uint32_t SwapRedBlue(std::uint32_t p) { return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF); }

// p and q mixed, q by w / 256, each channel rounded: red and blue in one
// multiplication, green in another.
std::uint32_t Blend(std::uint32_t p, std::uint32_t q, std::uint32_t w) {
  const std::uint32_t v = 256 - w;
  const std::uint32_t rb = ((p & 0xFF00FF) * v + (q & 0xFF00FF) * w + 0x800080) >> 8;
  const std::uint32_t g = ((p & 0x00FF00) * v + (q & 0x00FF00) * w + 0x008000) >> 8;
  return (rb & 0xFF00FF) | (g & 0x00FF00);
}

}  // namespace

void SharpScaler::Build(int frame, int shown, std::vector<Tap>& taps, std::vector<Reach>& reach) {
  taps.assign(std::size_t(std::max(shown, 0)), Tap{});
  reach.assign(std::size_t(std::max(frame, 0)), Reach{shown, 0});
  if (frame <= 0 || shown <= 0) return;
  const std::int64_t k = Prescale(frame, shown);
  const std::int64_t den = 2 * std::int64_t(shown);
  for (int x = 0; x < shown; ++x) {
    // The output pixel's centre in the enlarged frame's pixels, less half a
    // pixel: the bilinear filter mixes pixel `at` and the next by the fraction.
    const std::int64_t num = (2 * std::int64_t(x) + 1) * frame * k - shown;  // never negative: k * frame >= shown
    const std::int64_t at = num / den, rem = num % den;
    const int a = int(std::min<std::int64_t>(at / k, frame - 1));
    const int b = int(std::min<std::int64_t>((at + 1) / k, frame - 1));
    const auto weight = std::uint32_t((rem * 256 + den / 2) / den);
    Tap& tap = taps[std::size_t(x)];
    if (a == b || weight == 0)
      tap = {a, a, 0};
    else if (weight == 256)
      tap = {b, b, 0};
    else
      tap = {a, b, weight};
    for (const int i : {tap.A, tap.B}) {
      Reach& r = reach[std::size_t(i)];
      r.First = std::min(r.First, x);
      r.End = std::max(r.End, x + 1);
    }
  }
}

void SharpScaler::Configure(int frameWidth, int frameHeight, int width, int height, bool swapRedBlue) {
  Build(frameWidth, width, Columns_, ColumnReach_);
  Build(frameHeight, height, Rows_, RowReach_);
  Swap_ = swapRedBlue;
  for (auto& line : Lines_) line.assign(std::size_t(std::max(width, 0)), 0);
}

TRect SharpScaler::Reached(const RowSpan& changed) const {
  const auto span = [](const std::vector<Reach>& reach, int from, int to, int& first, int& end) {
    first = INT_MAX;
    end = 0;
    for (int i = std::max(from, 0); i < std::min<long long>(to, reach.size()); ++i) {
      first = std::min(first, reach[std::size_t(i)].First);
      end = std::max(end, reach[std::size_t(i)].End);
    }
    return first < end;
  };
  TRect area;
  if (!span(RowReach_, changed.Top, changed.Bottom, area.Top, area.Bottom) ||
      !span(ColumnReach_, changed.Left, changed.Right, area.Left, area.Right))
    return {};
  return area;
}

void SharpScaler::ScaleRow(const Surface& frame, int y, int left, int right, std::uint32_t* out) const {
  const TColor* src = frame.Row(y);
  for (int x = left; x < right; ++x) {
    const Tap& t = Columns_[std::size_t(x)];
    const std::uint32_t a = src[t.A];
    const std::uint32_t p = t.Weight == 0 ? a : Blend(a, src[t.B], t.Weight);
    out[x] = Swap_ ? SwapRedBlue(p) : p;
  }
}

void SharpScaler::Write(const Surface& frame, const TRect& area, void* pixels, int pitch) {
  const int left = std::max(area.Left, 0), right = std::min(area.Right, Width());
  const int top = std::max(area.Top, 0), bottom = std::min(area.Bottom, Height());
  if (left >= right || top >= bottom) return;
  LineRow_[0] = LineRow_[1] = -1;
  // Frame row `row` scaled across, in a slot other than the one holding `keep`.
  const auto line = [&](int row, int keep) -> const std::uint32_t* {
    for (int i = 0; i < 2; ++i)
      if (LineRow_[i] == row) return Lines_[i].data();
    const int slot = LineRow_[0] == keep ? 1 : 0;
    ScaleRow(frame, row, left, right, Lines_[slot].data());
    LineRow_[slot] = row;
    return Lines_[slot].data();
  };
  const std::size_t bytes = std::size_t(right - left) * 4;
  for (int y = top; y < bottom; ++y) {
    const Tap& t = Rows_[std::size_t(y)];
    auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(pixels) + std::ptrdiff_t(y) * pitch);
    const std::uint32_t* a = line(t.A, t.B);
    if (t.Weight == 0) {
      std::memcpy(dst + left, a + left, bytes);
      continue;
    }
    const std::uint32_t* b = line(t.B, t.A);
    for (int x = left; x < right; ++x) dst[x] = Blend(a[x], b[x], t.Weight);
  }
}
