#pragma once
// Little-endian writes into a growing byte buffer: the counterpart of
// ByteReader, for the formats the game writes itself.
#include <cstdint>
#include <string_view>
#include <vector>

class ByteWriter {
 public:
  void U8(std::uint32_t v) { Bytes.push_back(std::uint8_t(v)); }
  void U16(std::uint32_t v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(std::uint32_t v) {
    U16(v);
    U16(v >> 16);
  }
  void U64(std::uint64_t v) {
    U32(std::uint32_t(v));
    U32(std::uint32_t(v >> 32));
  }
  // An unsigned LEB128 number.
  void Varint(std::uint32_t v) {
    for (; v >= 0x80; v >>= 7) U8((v & 0x7F) | 0x80);
    U8(v);
  }
  void Raw(std::string_view text) { Bytes.insert(Bytes.end(), text.begin(), text.end()); }

  std::vector<std::uint8_t> Bytes;
};
