#pragma once
// The font file that stands in for a face name, found through fontconfig.
// "Coolsville", the face the game names for all of its texts, is installed
// nowhere; a playful cartoon face stands in for it.
#include <string>

struct FontFile {
  std::string Path;  // "" when no face was found
  int Index = 0;     // the face's index in its file
};

FontFile FindFontFile(const std::string& face);
