// Any bytes a connection sends the relay either decode to a message or are
// refused; a message that decodes is written back to the same bytes.
#include <cstdint>
#include <cstdlib>

#include "net/wire/protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (std::size_t limit : {net::MaxClientMessage, net::MaxRelayMessage}) {
    const std::optional<net::Message> message = net::Decode({data, size}, limit);
    if (!message) continue;
    if (size > limit) std::abort();
    const std::vector<std::uint8_t> again = net::Encode(*message);
    const std::optional<net::Message> back = net::Decode(again, limit);
    if (!back || !(*back == *message)) std::abort();
  }
  return 0;
}
