#pragma once
// The game's texts are single-byte Windows-1252 strings.
#include <optional>
#include <string>
#include <string_view>

// The code point of a Windows-1252 byte. The five undefined bytes and NUL
// become U+FFFD: renderers take C strings, so a NUL would cut a text short.
char32_t Cp1252CodePoint(unsigned char byte);

// Converts Windows-1252 bytes to UTF-8, one code point per byte.
std::string Cp1252ToUtf8(std::string_view text);

// Converts UTF-8 to Windows-1252; nothing when a character has no byte there
// or the text is not UTF-8.
std::optional<std::string> Utf8ToCp1252(std::string_view text);
