#pragma once
// A small byte packing for the embedded files of the web build, where every
// byte of the .wasm is downloaded and compiled before the first frame:
// pictures of flat colour shrink to a tenth or less, and unpacking is little
// more than copying, so a file is unpacked only when it is first needed.
//
// The format is LZ77 in sequences, as LZ4's blocks: a token byte (literal
// count in the high four bits, match length less 4 in the low four; 15 means
// more follows in bytes of 255 and one below), the literals, then a match: a
// two-byte little-endian distance back into the output (1..65535), and the
// match's bytes copied from there. The last sequence may have literals only.
#include <cstdint>
#include <span>
#include <vector>

std::vector<std::uint8_t> PackBytes(std::span<const std::uint8_t> bytes);

// Unpacks into `out` until it is full: the whole file, or only its first
// bytes (a header) when `out` is shorter. False when the packed bytes are
// malformed or end before `out` is full; never reads or writes out of bounds.
bool UnpackBytes(std::span<const std::uint8_t> packed, std::span<std::uint8_t> out);
