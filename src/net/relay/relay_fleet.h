#pragma once
// Many relays behind one load balancer. A join must reach the relay that
// holds the room, so the room code itself says which relay that is: relay
// number CRC-32(code) mod fleet size. HAProxy computes the same with its
// documented converters (path,field(3,/),upper,crc32,mod(SIZE)), and a relay
// told its place in the fleet hands out only the codes routed to it.
// docs/relay-fleet.md tells the whole story.
#include <cstdint>
#include <optional>
#include <string_view>

namespace net {

// The most relays behind one balancer that a code can name (each relay's
// share of codes stays above 31^6 / 256, about 3.5 million).
constexpr int MaxFleetSize = 256;

struct Fleet {
  int Index = 0;  // this relay's number, from 0
  int Size = 1;   // how many relays share the balancer
  bool operator==(const Fleet&) const = default;
};

// "INDEX/SIZE", as on the relay's command line: 0 <= INDEX < SIZE <= MaxFleetSize.
std::optional<Fleet> ParseFleet(std::string_view text);

// Which relay of `size` holds the room `code` (any case): 0..size-1.
int RelayForCode(std::string_view code, int size);

// Whether this relay may hand out `code`.
bool OwnsCode(const Fleet& fleet, std::string_view code);

}  // namespace net
