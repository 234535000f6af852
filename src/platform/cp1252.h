#pragma once
// The game's texts are single-byte Windows-1252 strings.
#include <string>
#include <string_view>

// The code point of a Windows-1252 byte. The five undefined bytes and NUL
// become U+FFFD: renderers take C strings, so a NUL would cut a text short.
char32_t Cp1252CodePoint(unsigned char byte);

// Converts Windows-1252 bytes to UTF-8, one code point per byte.
std::string Cp1252ToUtf8(std::string_view text);
