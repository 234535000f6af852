#pragma once
// The generated pictures and sounds, embedded in the executable at build time.
#include <cstddef>
#include <span>

struct EmbeddedFile {
  const char* Name;  // file name, such as "BG1.bmp"
  const unsigned char* Data;
  std::size_t Size;
  // The file's size where Data holds it packed (PackBytes: the web build,
  // whose every byte is downloaded before the first frame); 0 where Data is
  // the file itself.
  std::size_t Unpacked = 0;
};

std::span<const EmbeddedFile> EmbeddedAssets();
