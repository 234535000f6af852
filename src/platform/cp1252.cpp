#include "platform/cp1252.h"

#include <array>

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 marks the five undefined ones.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

}  // namespace

char32_t Cp1252CodePoint(unsigned char byte) {
  if (byte == 0) return 0xFFFD;
  if (byte >= 0x80 && byte < 0xA0) {
    const char32_t c = kHighControls[byte - 0x80];
    return c == 0 ? 0xFFFD : c;
  }
  return byte;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char ch : text) AppendUtf8(out, Cp1252CodePoint(static_cast<unsigned char>(ch)));
  return out;
}
