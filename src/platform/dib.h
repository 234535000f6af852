#pragma once
// A strict reader for the device-independent bitmaps the game carries: a
// bitmap file header, a 40-byte info header with positive height (bottom row
// first), one plane, 4, 8 or 24 bits a pixel, no compression, a full colour
// table for the palette depths, and rows padded to 4 bytes. Anything else, or
// any truncation, raises std::runtime_error naming `what` and the fault.
#include <cstdint>
#include <span>
#include <string>

#include "platform/picture.h"

Picture ReadDib(std::span<const std::uint8_t> bytes, const std::string& what = "bitmap");
// The same checks, and the same picture without its pixels (Pixels empty):
// a file that passes can be decoded later by ReadDib without fault.
Picture ReadDibHeader(std::span<const std::uint8_t> bytes, const std::string& what = "bitmap");
// The same from the first bytes of a file of `size` bytes (its headers and
// colour table: 1078 bytes at most), for a file not yet unpacked whole.
Picture ReadDibHeader(std::span<const std::uint8_t> head, std::size_t size, const std::string& what);
