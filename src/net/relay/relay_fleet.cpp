#include "net/relay/relay_fleet.h"

#include <cctype>
#include <charconv>
#include <string>

#include "base/crc32.h"

namespace net {

namespace {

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

int RelayForCode(std::string_view code, int size) {
  if (size <= 1) return 0;
  // Codes are case-blind; the balancer upper-cases them too.
  std::string upper(code);
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  return int(Crc32(upper) % std::uint32_t(size));
}

bool OwnsCode(const Fleet& fleet, std::string_view code) { return RelayForCode(code, fleet.Size) == fleet.Index; }

}  // namespace net
