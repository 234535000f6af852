#include "platform/sdl/font_lookup.h"

#include <fontconfig/fontconfig.h>

namespace {

constexpr const char* kAliases =
    "<?xml version='1.0'?><fontconfig>"
    "<alias binding='same'><family>Coolsville</family><prefer><family>Comic Neue</family></prefer></alias>"
    "</fontconfig>";

}  // namespace

FontFile FindFontFile(const std::string& face) {
  FontFile file;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return file;
  FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kAliases), FcTrue);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file.Path = reinterpret_cast<const char*>(path);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) file.Index = index;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return file;
}
