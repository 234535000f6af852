#pragma once
// A 64-bit hash of plain values, the same on every machine and build: it
// says whether two copies of a state agree, not whether a text is secret.
// Each word is folded in with a 128-bit multiply (the low and high halves
// xored), which mixes every input bit into every output bit.
#include <cstdint>
#include <cstring>
#include <string_view>

class Hash64 {
 public:
  explicit Hash64(std::uint64_t seed = 0) : State_(seed ^ kOdd) {}

  void Add(std::uint64_t word) { State_ = Mix(State_ ^ word, kPrime); }
  void Add(double value) {
    std::uint64_t bits;  // (the web build's library has no std::bit_cast)
    std::memcpy(&bits, &value, sizeof bits);
    Add(bits);
  }
  void Add(std::string_view text) {
    Add(std::uint64_t(text.size()));
    AddBytes(text.data(), text.size());
  }
  // Eight bytes at a time, little-endian, the tail padded with zeros.
  void AddBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (; size >= 8; bytes += 8, size -= 8) Add(Load(bytes));
    if (size > 0) {
      unsigned char tail[8] = {};
      std::memcpy(tail, bytes, size);
      Add(Load(tail));
    }
  }
  std::uint64_t Value() const { return Mix(State_, kOdd); }

  // A hash of a long run of bytes, 32 at a time in two independent lanes (a
  // multiply each 16 bytes), several times faster than Add word by word:
  // for the paint canvas's rows. `size` must be a multiple of 8.
  static std::uint64_t OfWords(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint64_t a = kPrime, b = kOdd;
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
      a = Mix(Load(bytes + i) ^ a ^ kLane0, Load(bytes + i + 8) ^ kLane1);
      b = Mix(Load(bytes + i + 16) ^ b ^ kLane2, Load(bytes + i + 24) ^ kLane3);
    }
    for (; i + 8 <= size; i += 8) a = Mix(Load(bytes + i) ^ a ^ kLane0, kLane1);
    return Mix(a ^ kLane2, b ^ kLane3 ^ std::uint64_t(size));
  }

 private:
  static constexpr std::uint64_t kLane0 = 0xE7037ED1A0B428DBULL;
  static constexpr std::uint64_t kLane1 = 0x8EBC6AF09C88C6E3ULL;
  static constexpr std::uint64_t kLane2 = 0x589965CC75374CC3ULL;
  static constexpr std::uint64_t kLane3 = 0x1D8E4E27C47D124FULL;
  static constexpr std::uint64_t kPrime = 0x9E3779B97F4A7C15ULL;
  static constexpr std::uint64_t kOdd = 0xA0761D6478BD642FULL;

  static std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return std::uint64_t(product) ^ std::uint64_t(product >> 64);
  }
  // Eight bytes as a little-endian word: one load where the machine is
  // little-endian (the compiler did not see that in a loop over the bytes).
  static std::uint64_t Load(const unsigned char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
  }

  std::uint64_t State_;
};
