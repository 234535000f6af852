#pragma once
// The one-player high score on disk: two CR LF lines, the text and the pixel
// count, in "highscore.dat" beside the executable. Every failure is silent.
#include <cstdint>
#include <string>
#include <string_view>

// Reads the file when it can be opened; otherwise text and pixels keep their
// values (the defaults).
void LoadHighScore(const std::string& path, std::string& text, std::int32_t& pixels);
// Reads the two values from the file's bytes: line 1 is the text, whatever it
// holds; the number is the first run of printable characters after it (0 when
// there is none, or when it is no 32-bit decimal integer).
void ParseHighScore(std::string_view bytes, std::string& text, std::int32_t& pixels);
// Writes the file so that it holds either the old record or the new one,
// whole; a file that cannot be written is left as it was.
void SaveHighScore(const std::string& path, const std::string& text, std::int32_t pixels);
