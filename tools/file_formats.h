#pragma once
// Byte-exact writers for the two stored forms: device-independent bitmaps
// (8-bit grey ramp, 4-bit 16-colour, 24-bit) and RIFF WAVE (mono 16-bit PCM),
// plus plain PNG for viewing.
#include <array>
#include <cstdint>
#include <vector>

#include "canvas.h"

using Bytes = std::vector<std::uint8_t>;

// 24 bits a pixel.
Bytes EncodeBmp24(const Canvas& image);
// 8 bits a pixel with the grey-ramp colour table; every pixel must be grey.
Bytes EncodeBmpGrey8(const Canvas& image);
// 4 bits a pixel with the given 16-entry table; every pixel must be in it.
Bytes EncodeBmp4(const Canvas& image, const std::array<Rgb, 16>& table);
// A PNG (8-bit RGB, stored without compression), for people to look at.
Bytes EncodePng(const Canvas& image);
Bytes EncodeWave(const std::vector<std::int16_t>& samples, int rate);
