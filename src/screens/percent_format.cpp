// The one-decimal percent. printf's "%.1f" rounds a value that is exactly a
// half (0.25, 0.75) to even, and the game wants halves away from zero, so
// the tenth is decided on the double's exact binary value instead.
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "screens/screens.h"

namespace {

// The locale's decimal separator as one Windows-1252 character. A separator
// that the code page cannot hold falls back to a point.
std::string DecimalSeparator() {
  const lconv* conv = std::localeconv();
  const std::string sep = conv && conv->decimal_point ? conv->decimal_point : ".";
  if (sep.size() == 1) return sep;
  // A two-byte UTF-8 sequence for U+0080..U+00FF is that Latin-1 byte.
  if (sep.size() == 2) {
    const auto lead = static_cast<unsigned char>(sep[0]);
    const auto tail = static_cast<unsigned char>(sep[1]);
    if ((lead == 0xC2 || lead == 0xC3) && (tail & 0xC0) == 0x80) {
      return std::string(1, char(((lead & 0x03) << 6) | (tail & 0x3F)));
    }
  }
  return ".";
}

}  // namespace

std::string FormatPercent1(double percent) {
  const double magnitude = std::fabs(percent);
  if (!std::isfinite(percent) || magnitude >= 0x1p52) {
    // Not finite, or already an integer: nothing to round.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.1f", percent);
    std::string text = buffer;
    const auto point = text.find('.');
    if (point != std::string::npos) text.replace(point, 1, DecimalSeparator());
    return text;
  }

  // magnitude = mantissa * 2^-shift exactly, mantissa < 2^53, and shift > 0
  // below 2^52. Tenths, halves rounded up: floor(mantissa * 10 * 2^-shift + 1/2),
  // all in integers.
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);  // in [0.5, 1)
  const auto mantissa = std::uint64_t(std::ldexp(fraction, 53));
  const int shift = 53 - exponent;
  const std::uint64_t scaled = mantissa * 10;  // below 2^57
  std::uint64_t tenths = 0;
  if (shift < 60) tenths = (scaled + (std::uint64_t(1) << (shift - 1))) >> shift;
  // else the value is below 1/8 and rounds to 0

  std::string text = (percent < 0 && tenths != 0) ? "-" : "";
  text += std::to_string(tenths / 10) + DecimalSeparator() + char('0' + tenths % 10);
  return text;
}
