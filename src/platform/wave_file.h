#pragma once
// A strict reader for the RIFF WAVE sounds the game carries: exactly a
// 16-byte "fmt " chunk (PCM, mono, 16 bits a sample) and a "data" chunk of
// whole samples, nothing else. Anything else, or any truncation, raises
// std::runtime_error naming `what` and the fault.
#include <cstdint>
#include <span>
#include <string>

#include "platform/wave.h"

Wave ReadWaveFile(std::span<const std::uint8_t> bytes, const std::string& what = "sound");
// The same checks, and the same sound without its samples (Samples empty): a
// file that passes can be decoded later by ReadWaveFile without fault.
Wave ReadWaveHeader(std::span<const std::uint8_t> bytes, const std::string& what = "sound");
// The same from the first bytes of a file of `size` bytes (its headers: 44
// bytes), for a file not yet unpacked whole.
Wave ReadWaveHeader(std::span<const std::uint8_t> head, std::size_t size, const std::string& what);
