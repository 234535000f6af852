// Any bytes in highscore.dat give a text and a number, never a crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "persistence/high_score_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string text = "0.0% (Inkmonger)";
  std::int32_t pixels = 0;
  ParseHighScore(bytes, text, pixels);
  // The text is line 1, so it is a prefix of the file and holds no LF.
  if (text.size() > size || bytes.substr(0, text.size()) != text) std::abort();
  if (text.find('\n') != std::string::npos) std::abort();
  return 0;
}
