#include "contact_sheet.h"

#include <algorithm>

namespace {

void Scaled(Canvas& sheet, const Canvas& image, int x, int y, int scale) {
  for (int sy = 0; sy < image.Height() * scale; ++sy)
    for (int sx = 0; sx < image.Width() * scale; ++sx) sheet.Set(x + sx, y + sy, image.At(sx / scale, sy / scale));
}

}  // namespace

Canvas ContactSheet(const std::vector<std::pair<std::string, Canvas>>& pictures) {
  constexpr int Gap = 12, Width = 1320;
  // Large pictures two to a row at full size, the rest magnified in rows.
  int x = Gap, y = Gap, rowHeight = 0;
  std::vector<std::pair<const Canvas*, std::pair<int, int>>> placed;
  std::vector<int> scales;
  for (const auto& [name, image] : pictures) {
    const int scale = image.Width() >= 200 ? 1 : (name.rfind("star", 0) == 0 ? 2 : 3);
    const int w = image.Width() * scale, h = image.Height() * scale;
    if (x + w + Gap > Width) {
      x = Gap;
      y += rowHeight + Gap;
      rowHeight = 0;
    }
    placed.push_back({&image, {x, y}});
    scales.push_back(scale);
    x += w + Gap;
    rowHeight = std::max(rowHeight, h);
  }
  Canvas sheet(Width, y + rowHeight + Gap, Rgb{150, 160, 170});
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const auto& [image, at] = placed[i];
    // A dark frame so white and fuchsia borders show.
    sheet.FillRect(at.first - 2, at.second - 2, at.first + image->Width() * scales[i] + 2,
                   at.second + image->Height() * scales[i] + 2, Rgb{40, 40, 50});
    Scaled(sheet, *image, at.first, at.second, scales[i]);
  }
  return sheet;
}

Canvas Magnified(const Canvas& image, int scale) {
  Canvas out(image.Width() * scale, image.Height() * scale, Rgb{});
  Scaled(out, image, 0, 0, scale);
  return out;
}
