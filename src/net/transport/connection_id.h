#pragma once
// A connection to the relay, as the server numbers it and the relay's games
// know it: one name for both, so that neither converts.
#include <cstdint>

namespace net {

using ConnectionId = std::uint64_t;

}  // namespace net
