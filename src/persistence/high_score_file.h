#pragma once
// The one-player record on disk: two CR LF lines, the text and the pixel
// count, in "highscore.dat" (high_score_place.h says which folder). Every
// failure is silent. The file's bytes are the record's whole format, so a
// store other than a file can keep the same bytes and use ParseHighScore.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/record_store.h"

// Reads the file when it is a regular file that can be opened and read;
// otherwise text and pixels keep their values (the defaults). Reads no more
// than kHighScoreReadLimit + 1 bytes.
void LoadHighScore(const std::string& path, std::string& text, std::int32_t& pixels);
// Reads the two values from a record's bytes, of which only the first
// kHighScoreReadLimit count: line 1 is the text, whatever it holds (cut at
// the limit); the number is the first run of printable characters after it
// (0 when there is none, when it is no 32-bit decimal integer, or when it
// runs into the limit of longer bytes).
void ParseHighScore(std::string_view bytes, std::string& text, std::int32_t& pixels);
// The bytes a record is saved as.
std::string FormatHighScore(const std::string& text, std::int32_t pixels);
// Writes the file so that it holds either the old record or the new one,
// whole; a file that may not be written is left as it was. A symbolic link
// is written through to its target (when the link is the user's, root's or
// its folder owner's). The new file keeps the owner, group and mode of the
// one it replaces, as far as this process may set them. Also removes what
// earlier killed saves left (see RemoveStaleSaveFiles).
void SaveHighScore(const std::string& path, const std::string& text, std::int32_t pixels);
// Removes the temporary files that saves of this record, killed part-way,
// left in its folder; a save still running keeps its own. Nothing else.
void RemoveStaleSaveFiles(const std::string& path);
