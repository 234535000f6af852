#pragma once
// Bounds-checked little-endian reads over a byte span, for the file readers.
// Every read past the end raises std::runtime_error with the caller's context.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

class ByteReader {
 public:
  ByteReader(std::span<const std::uint8_t> bytes, std::string what) : Bytes_(bytes), What_(std::move(what)) {}

  std::size_t Offset() const { return Offset_; }
  std::size_t Remaining() const { return Bytes_.size() - Offset_; }

  void Need(std::size_t count, const char* part) const {
    if (count > Remaining()) Fail(std::string("truncated ") + part);
  }
  std::uint8_t U8(const char* part) {
    Need(1, part);
    return Bytes_[Offset_++];
  }
  std::uint16_t U16(const char* part) {
    Need(2, part);
    const std::uint16_t v = std::uint16_t(Bytes_[Offset_] | (Bytes_[Offset_ + 1] << 8));
    Offset_ += 2;
    return v;
  }
  std::uint32_t U32(const char* part) {
    Need(4, part);
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | Bytes_[Offset_ + std::size_t(i)];
    Offset_ += 4;
    return v;
  }
  std::int32_t I32(const char* part) { return std::int32_t(U32(part)); }
  std::uint64_t U64(const char* part) {
    const std::uint64_t low = U32(part);
    return low | std::uint64_t(U32(part)) << 32;
  }
  // An unsigned LEB128 number of at most 32 bits.
  std::uint32_t Varint(const char* part) {
    std::uint32_t v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      const std::uint8_t b = U8(part);
      if (shift == 28 && b > 0x0F) Fail(std::string("oversized number in ") + part);
      v |= std::uint32_t(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    Fail(std::string("oversized number in ") + part);
  }
  // Whether the next four bytes are `tag`; consumes them.
  bool Tag(const char* tag, const char* part) {
    Need(4, part);
    bool same = true;
    for (std::size_t i = 0; i < 4; ++i) same = same && Bytes_[Offset_ + i] == std::uint8_t(tag[i]);
    Offset_ += 4;
    return same;
  }
  std::span<const std::uint8_t> Take(std::size_t count, const char* part) {
    Need(count, part);
    const auto s = Bytes_.subspan(Offset_, count);
    Offset_ += count;
    return s;
  }

  [[noreturn]] void Fail(const std::string& why) const { throw std::runtime_error(What_ + ": " + why); }

 private:
  std::span<const std::uint8_t> Bytes_;
  std::string What_;
  std::size_t Offset_ = 0;
};
