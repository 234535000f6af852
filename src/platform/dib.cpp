#include "platform/dib.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "platform/pixel_buffer.h"

namespace {

// Large enough for any picture of the game, small enough that a corrupt
// header cannot make us allocate absurd amounts.
constexpr std::int32_t MaxSide = 16384;

// `bytes` holds the whole file of `size` bytes, or (without pixels) its first bytes.
Picture Read(std::span<const std::uint8_t> bytes, std::size_t size, const std::string& what, bool withPixels) {
  ByteReader head(bytes, what);
  const auto magic = head.Take(2, "file header");
  if (magic[0] != 'B' || magic[1] != 'M') head.Fail("not a bitmap (no BM signature)");
  const std::uint32_t fileSize = head.U32("file header");
  head.U32("file header");  // reserved
  const std::uint32_t pixelOffset = head.U32("file header");
  if (fileSize != size) head.Fail("file size field " + std::to_string(fileSize) + " does not match " +
                                   std::to_string(size) + " bytes");

  const std::uint32_t headerSize = head.U32("info header");
  if (headerSize != 40) head.Fail("info header is " + std::to_string(headerSize) + " bytes, expected 40");
  const std::int32_t width = head.I32("info header");
  const std::int32_t height = head.I32("info header");
  const std::uint16_t planes = head.U16("info header");
  const std::uint16_t bits = head.U16("info header");
  const std::uint32_t compression = head.U32("info header");
  const std::uint32_t imageSize = head.U32("info header");
  head.U32("info header");  // resolution x
  head.U32("info header");  // resolution y
  const std::uint32_t coloursUsed = head.U32("info header");
  head.U32("info header");  // colours important

  if (width <= 0 || width > MaxSide || height <= 0 || height > MaxSide)
    head.Fail("unsupported size " + std::to_string(width) + "x" + std::to_string(height));
  if (planes != 1) head.Fail("expected 1 plane, found " + std::to_string(planes));
  if (bits != 4 && bits != 8 && bits != 24) head.Fail("unsupported bit depth " + std::to_string(bits));
  if (compression != 0) head.Fail("compressed bitmaps are not supported");
  const std::uint32_t tableEntries = bits == 24 ? 0 : (1u << bits);
  if (coloursUsed != 0 && coloursUsed != tableEntries)
    head.Fail("unsupported colour count " + std::to_string(coloursUsed));

  // Sides are at most 16384, so these fit in 64 bits with room to spare.
  const std::uint64_t stride = (std::uint64_t(width) * bits + 31) / 32 * 4;
  const std::uint64_t pixelBytes = stride * std::uint64_t(height);
  if (imageSize != pixelBytes)
    head.Fail("image size field " + std::to_string(imageSize) + " does not match " + std::to_string(pixelBytes));
  const std::uint64_t expectedOffset = 14 + 40 + 4 * std::uint64_t(tableEntries);
  if (pixelOffset != expectedOffset)
    head.Fail("pixel data offset " + std::to_string(pixelOffset) + ", expected " + std::to_string(expectedOffset));

  Picture pic;
  pic.Width = width;
  pic.Height = height;
  pic.BitCount = bits;
  for (std::uint32_t i = 0; i < tableEntries; ++i) {
    const auto e = head.Take(4, "colour table");
    pic.ColorTable[i] = RGBColor(e[2], e[1], e[0]);
  }
  const std::size_t remaining = size - head.Offset();
  if (remaining != pixelBytes)
    head.Fail(remaining < pixelBytes ? "truncated pixel data" : "trailing bytes after the pixel data");
  if (!withPixels) return pic;

  pic.Pixels = ZeroedPixels(std::size_t(width) * std::size_t(height));
  for (std::int32_t row = 0; row < height; ++row) {
    const auto line = head.Take(std::size_t(stride), "pixel data");
    TColor* out = &pic.Pixels[std::size_t(height - 1 - row) * std::size_t(width)];
    for (std::int32_t x = 0; x < width; ++x) {
      const std::size_t ux = std::size_t(x);
      if (bits == 24)
        out[ux] = RGBColor(line[ux * 3 + 2], line[ux * 3 + 1], line[ux * 3]);
      else if (bits == 8)
        out[ux] = pic.ColorTable[line[ux]];
      else
        out[ux] = pic.ColorTable[(ux % 2 == 0 ? line[ux / 2] >> 4 : line[ux / 2] & 0x0F)];
    }
  }
  return pic;
}

}  // namespace

Picture ReadDib(std::span<const std::uint8_t> bytes, const std::string& what) {
  return Read(bytes, bytes.size(), what, true);
}

Picture ReadDibHeader(std::span<const std::uint8_t> bytes, const std::string& what) {
  return Read(bytes, bytes.size(), what, false);
}

Picture ReadDibHeader(std::span<const std::uint8_t> head, std::size_t size, const std::string& what) {
  return Read(head.first(std::min(head.size(), size)), size, what, false);
}
