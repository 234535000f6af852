#pragma once
// The generated pictures and sounds, embedded in the executable at build time.
#include <cstddef>
#include <span>

struct EmbeddedFile {
  const char* Name;  // file name, such as "BG1.bmp"
  const unsigned char* Data;
  std::size_t Size;
};

std::span<const EmbeddedFile> EmbeddedAssets();
