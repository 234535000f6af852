#include "file_formats.h"

#include <algorithm>
#include <stdexcept>

#include "base/crc32.h"

namespace {

void Put16(Bytes& b, unsigned v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void PutTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(tag[i]));
}

// File header, info header and colour table; pixel rows follow.
Bytes Headers(const Canvas& image, int bits, int tableEntries, std::uint32_t stride) {
  const std::uint32_t imageSize = stride * std::uint32_t(image.Height());
  const std::uint32_t offset = 14 + 40 + 4 * std::uint32_t(tableEntries);
  Bytes b;
  b.push_back('B');
  b.push_back('M');
  Put32(b, offset + imageSize);
  Put32(b, 0);  // reserved
  Put32(b, offset);
  Put32(b, 40);
  Put32(b, std::uint32_t(image.Width()));
  Put32(b, std::uint32_t(image.Height()));  // positive: bottom row first
  Put16(b, 1);
  Put16(b, unsigned(bits));
  Put32(b, 0);  // no compression
  Put32(b, imageSize);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);  // colours used
  Put32(b, 0);  // colours important
  return b;
}

void PutBE32(Bytes& b, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(std::uint8_t(v >> (8 * i)));
}

void PutPngChunk(Bytes& b, const char* type, const Bytes& data) {
  PutBE32(b, std::uint32_t(data.size()));
  const std::size_t start = b.size();
  PutTag(b, type);
  b.insert(b.end(), data.begin(), data.end());
  PutBE32(b, Crc32(std::span(b).subspan(start)));
}

std::uint32_t Stride(int width, int bits) { return (std::uint32_t(width) * bits + 31) / 32 * 4; }

}  // namespace

Bytes EncodeBmp24(const Canvas& image) {
  const std::uint32_t stride = Stride(image.Width(), 24);
  Bytes b = Headers(image, 24, 0, stride);
  for (int y = image.Height() - 1; y >= 0; --y) {
    for (int x = 0; x < image.Width(); ++x) {
      const Rgb c = image.At(x, y);
      b.push_back(c.B);
      b.push_back(c.G);
      b.push_back(c.R);
    }
    for (std::uint32_t i = std::uint32_t(image.Width()) * 3; i < stride; ++i) b.push_back(0);
  }
  return b;
}

Bytes EncodeBmpGrey8(const Canvas& image) {
  const std::uint32_t stride = Stride(image.Width(), 8);
  Bytes b = Headers(image, 8, 256, stride);
  for (int i = 0; i < 256; ++i) {
    b.push_back(std::uint8_t(i));
    b.push_back(std::uint8_t(i));
    b.push_back(std::uint8_t(i));
    b.push_back(0);
  }
  for (int y = image.Height() - 1; y >= 0; --y) {
    for (int x = 0; x < image.Width(); ++x) {
      const Rgb c = image.At(x, y);
      if (c.R != c.G || c.G != c.B) throw std::logic_error("grey picture holds a colour");
      b.push_back(c.R);
    }
    for (std::uint32_t i = std::uint32_t(image.Width()); i < stride; ++i) b.push_back(0);
  }
  return b;
}

Bytes EncodeBmp4(const Canvas& image, const std::array<Rgb, 16>& table) {
  const std::uint32_t stride = Stride(image.Width(), 4);
  Bytes b = Headers(image, 4, 16, stride);
  for (const Rgb& c : table) {
    b.push_back(c.B);
    b.push_back(c.G);
    b.push_back(c.R);
    b.push_back(0);
  }
  for (int y = image.Height() - 1; y >= 0; --y) {
    Bytes row(stride, 0);
    for (int x = 0; x < image.Width(); ++x) {
      int index = -1;
      for (int i = 0; i < 16; ++i)
        if (table[std::size_t(i)] == image.At(x, y)) index = i;
      if (index < 0) throw std::logic_error("16-colour picture holds a colour outside its table");
      row[std::size_t(x / 2)] |= std::uint8_t(x % 2 == 0 ? index << 4 : index);
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

Bytes EncodeWave(const std::vector<std::int16_t>& samples, int rate) {
  const std::uint32_t dataSize = std::uint32_t(samples.size()) * 2;
  Bytes b;
  PutTag(b, "RIFF");
  Put32(b, 4 + 8 + 16 + 8 + dataSize);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, std::uint32_t(rate));
  Put32(b, std::uint32_t(rate) * 2);
  Put16(b, 2);
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, dataSize);
  for (std::int16_t s : samples) Put16(b, std::uint16_t(s));
  return b;
}

Bytes EncodePng(const Canvas& image) {
  Bytes raw;  // filter byte 0, then the row's RGB
  for (int y = 0; y < image.Height(); ++y) {
    raw.push_back(0);
    for (int x = 0; x < image.Width(); ++x) {
      const Rgb c = image.At(x, y);
      raw.insert(raw.end(), {c.R, c.G, c.B});
    }
  }
  // zlib stream of stored deflate blocks.
  Bytes z{0x78, 0x01};
  for (std::size_t pos = 0; pos < raw.size() || pos == 0;) {
    const std::size_t len = std::min<std::size_t>(65535, raw.size() - pos);
    z.push_back(pos + len == raw.size() ? 1 : 0);
    Put16(z, unsigned(len));
    Put16(z, unsigned(~len & 0xFFFF));
    z.insert(z.end(), raw.begin() + std::ptrdiff_t(pos), raw.begin() + std::ptrdiff_t(pos + len));
    pos += len;
    if (len == 0) break;
  }
  std::uint32_t a = 1, b2 = 0;
  for (std::uint8_t v : raw) {
    a = (a + v) % 65521;
    b2 = (b2 + a) % 65521;
  }
  PutBE32(z, (b2 << 16) | a);

  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  PutBE32(header, std::uint32_t(image.Width()));
  PutBE32(header, std::uint32_t(image.Height()));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
  PutPngChunk(png, "IHDR", header);
  PutPngChunk(png, "IDAT", z);
  PutPngChunk(png, "IEND", {});
  return png;
}
