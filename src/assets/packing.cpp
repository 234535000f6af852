#include "assets/packing.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kMinMatch = 4;
constexpr std::size_t kMaxDistance = 65535;
constexpr int kHashBits = 16;
constexpr int kChainDepth = 64;  // candidates tried at each place: a packer run at build time can afford it

std::uint32_t Hash(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return (v * 2654435761u) >> (32 - kHashBits);
}

void PutLength(std::vector<std::uint8_t>& out, std::size_t extra) {
  for (; extra >= 255; extra -= 255) out.push_back(255);
  out.push_back(std::uint8_t(extra));
}

void PutSequence(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> literals, std::size_t distance,
                 std::size_t match) {
  const std::size_t extra = match ? match - kMinMatch : 0;
  out.push_back(std::uint8_t(std::min<std::size_t>(literals.size(), 15) << 4 | std::min<std::size_t>(extra, 15)));
  if (literals.size() >= 15) PutLength(out, literals.size() - 15);
  out.insert(out.end(), literals.begin(), literals.end());
  if (!match) return;
  out.push_back(std::uint8_t(distance));
  out.push_back(std::uint8_t(distance >> 8));
  if (extra >= 15) PutLength(out, extra - 15);
}

// A length continued in bytes of 255 and one below; false past the end.
bool TakeLength(std::span<const std::uint8_t> in, std::size_t& at, std::size_t& length) {
  for (;;) {
    if (at >= in.size()) return false;
    const std::uint8_t b = in[at++];
    length += b;
    if (b != 255) return true;
  }
}

}  // namespace

std::vector<std::uint8_t> PackBytes(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> out;
  const std::size_t n = bytes.size();
  // For each hash, the last place it was seen; for each place, the one before.
  std::vector<std::int64_t> head(std::size_t(1) << kHashBits, -1), previous(n, -1);
  std::size_t literal = 0, at = 0;
  const auto insert = [&](std::size_t p) {
    if (p + kMinMatch > n) return;
    const std::uint32_t h = Hash(&bytes[p]);
    previous[p] = head[h];
    head[h] = std::int64_t(p);
  };
  while (at < n) {
    std::size_t best = 0, distance = 0;
    if (at + kMinMatch <= n) {
      std::int64_t candidate = head[Hash(&bytes[at])];
      for (int depth = 0; candidate >= 0 && at - std::size_t(candidate) <= kMaxDistance && depth < kChainDepth;
           ++depth, candidate = previous[std::size_t(candidate)]) {
        const std::size_t from = std::size_t(candidate);
        std::size_t length = 0;
        while (at + length < n && bytes[from + length] == bytes[at + length]) ++length;
        if (length > best) {
          best = length;
          distance = at - from;
        }
      }
    }
    if (best < kMinMatch) {
      insert(at++);
      continue;
    }
    PutSequence(out, bytes.subspan(literal, at - literal), distance, best);
    for (const std::size_t end = at + best; at < end; ++at) insert(at);
    literal = at;
  }
  if (literal < n) PutSequence(out, bytes.subspan(literal, n - literal), 0, 0);
  return out;
}

bool UnpackBytes(std::span<const std::uint8_t> packed, std::span<std::uint8_t> out) {
  std::size_t in = 0, done = 0;
  while (done < out.size()) {
    if (in >= packed.size()) return false;
    const std::uint8_t token = packed[in++];
    std::size_t literals = token >> 4;
    if (literals == 15 && !TakeLength(packed, in, literals)) return false;
    if (literals > packed.size() - in) return false;
    const std::size_t copied = std::min(literals, out.size() - done);
    std::memcpy(out.data() + done, packed.data() + in, copied);
    in += literals;
    done += copied;
    if (done == out.size()) return true;
    if (packed.size() - in < 2) return false;  // the last sequence ended before the output did
    const std::size_t distance = packed[in] | std::size_t(packed[in + 1]) << 8;
    in += 2;
    std::size_t match = (token & 15) + kMinMatch;
    if ((token & 15) == 15 && !TakeLength(packed, in, match)) return false;
    if (distance == 0 || distance > done) return false;
    // A match nearer than its length repeats the bytes it makes itself (a
    // run of pixels): copied in blocks that double as the run grows.
    const std::uint8_t* from = out.data() + done - distance;
    for (std::size_t left = std::min(match, out.size() - done); left > 0;) {
      const std::size_t n = std::min(left, std::size_t(out.data() + done - from));
      std::memcpy(out.data() + done, from, n);
      done += n;
      left -= n;
    }
  }
  return true;
}
