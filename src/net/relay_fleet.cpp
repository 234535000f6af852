#include "net/relay_fleet.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>

namespace net {

namespace {

constexpr std::array<std::uint32_t, 256> CrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr auto kCrcTable = CrcTable();

std::optional<int> ReadInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Fleet> ParseFleet(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const auto index = ReadInt(text.substr(0, slash));
  const auto size = ReadInt(text.substr(slash + 1));
  if (!index || !size || *size < 1 || *size > MaxFleetSize || *index < 0 || *index >= *size) return std::nullopt;
  return Fleet{*index, *size};
}

std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

int RelayForCode(std::string_view code, int size) {
  if (size <= 1) return 0;
  // Codes are case-blind; the balancer upper-cases them too.
  std::string upper(code);
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  return int(Crc32(upper) % std::uint32_t(size));
}

bool OwnsCode(const Fleet& fleet, std::string_view code) { return RelayForCode(code, fleet.Size) == fleet.Index; }

}  // namespace net
