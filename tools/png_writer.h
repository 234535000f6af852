#pragma once
// Writes 24-bit RGB pictures as PNG files without a compression library: the
// image data goes into stored (uncompressed) deflate blocks. Larger files than
// a real encoder makes, but every viewer reads them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace png {

inline std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

inline void PutBE32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

inline void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body) {
  PutBE32(out, std::uint32_t(body.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  PutBE32(out, Crc32(&out[start], out.size() - start));
}

// pixels holds width * height pixels, top row first, `channels` bytes each:
// 3 for R, G, B; 4 for R, G, B, A.
inline std::vector<std::uint8_t> Encode(int width, int height, const std::vector<std::uint8_t>& rgb,
                                        int channels = 3) {
  std::vector<std::uint8_t> raw;  // each row: filter byte 0, then the pixels
  raw.reserve(std::size_t(height) * (1 + std::size_t(width) * channels));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    const auto* row = &rgb[std::size_t(y) * width * channels];
    raw.insert(raw.end(), row, row + std::size_t(width) * channels);
  }

  std::vector<std::uint8_t> z = {0x78, 0x01};  // zlib header: deflate, no preset dictionary
  std::size_t pos = 0;
  do {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
    const bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(std::uint8_t(n));
    z.push_back(std::uint8_t(n >> 8));
    z.push_back(std::uint8_t(~n));
    z.push_back(std::uint8_t(~n >> 8));
    z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
    pos += n;
  } while (pos < raw.size());
  std::uint32_t a = 1, b = 0;  // Adler-32 of the uncompressed data
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBE32(z, (b << 16) | a);

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBE32(header, std::uint32_t(width));
  PutBE32(header, std::uint32_t(height));
  // 8 bits a channel, RGB (2) or RGBA (6), no interlace.
  header.insert(header.end(), {8, std::uint8_t(channels == 4 ? 6 : 2), 0, 0, 0});
  Chunk(out, "IHDR", header);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  return out;
}

inline bool Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels,
                  int channels = 3) {
  const auto bytes = Encode(width, height, pixels, channels);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace png
