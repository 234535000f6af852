// Any bytes given to the replay reader either decode to a replay or give a
// reason; a replay it accepts is written back to bytes that read the same.
#include <cstdint>
#include <cstdlib>

#include "replay/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TReplayRead read = DecodeReplay({data, size});
  if (!read.Replay) {
    if (read.Error.empty()) std::abort();
    return 0;
  }
  if (!read.Error.empty()) std::abort();
  const TReplayRead again = DecodeReplay(EncodeReplay(*read.Replay));
  if (!again.Replay || !(*again.Replay == *read.Replay)) std::abort();
  return 0;
}
