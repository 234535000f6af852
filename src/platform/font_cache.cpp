#include "platform/font_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <cstdio>
#include <utility>

namespace {

// The game names "Coolsville" for all of its texts, a face installed nowhere;
// a playful cartoon face stands in for it.
constexpr const char* kAliases =
    "<?xml version='1.0'?><fontconfig>"
    "<alias binding='same'><family>Coolsville</family><prefer><family>Comic Neue</family></prefer></alias>"
    "</fontconfig>";

// Windows-1252 bytes 0x80..0x9F; 0 marks the five undefined ones.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// Rendered texts kept before the older half is dropped: the game draws a few
// dozen texts a tick, and its clocks make a new one every second.
constexpr std::size_t kMasksPerGeneration = 512;

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    char32_t c = b;
    if (b == 0) {
      c = 0xFFFD;  // the renderer takes C strings: a NUL would cut the text short
    } else if (b >= 0x80 && b < 0xA0) {
      c = kHighControls[b - 0x80];
      if (c == 0) c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

struct FontCache::Impl {
  bool TtfReady = false;
  FcConfig* Config = nullptr;
  bool ConfigTried = false;

  std::map<std::string, std::string> Files;              // face -> font file ("" when none)
  std::map<std::string, int> FileIndex;                  // face -> face index in its file
  std::map<std::pair<std::string, int>, TTF_Font*> Fonts;  // (face, points) -> font, or null

  using MaskKey = std::tuple<std::string, int, std::string>;
  std::map<MaskKey, TextMask> Current;  // recently drawn texts
  std::map<MaskKey, TextMask> Previous; // the generation before; dropped when Current fills
  TextMask Empty;

  Impl() {
    TtfReady = TTF_Init() == 0;
    if (!TtfReady) std::fprintf(stderr, "smudgeclash: no text: %s\n", TTF_GetError());
  }

  ~Impl() {
    for (auto& [key, font] : Fonts)
      if (font) TTF_CloseFont(font);
    if (Config) FcConfigDestroy(Config);
    if (TtfReady) TTF_Quit();
  }

  FcConfig* EnsureConfig() {
    if (ConfigTried) return Config;
    ConfigTried = true;
    Config = FcInitLoadConfigAndFonts();
    if (Config) FcConfigParseAndLoadFromMemory(Config, reinterpret_cast<const FcChar8*>(kAliases), FcTrue);
    return Config;
  }

  const std::string& FileFor(const std::string& face) {
    auto found = Files.find(face);
    if (found != Files.end()) return found->second;
    std::string file;
    int index = 0;
    if (FcConfig* config = EnsureConfig()) {
      FcPattern* pattern = FcPatternCreate();
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
      FcConfigSubstitute(config, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result = FcResultNoMatch;
      if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
          file = reinterpret_cast<const char*>(path);
        int i = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &i) == FcResultMatch) index = i;
        FcPatternDestroy(match);
      }
      FcPatternDestroy(pattern);
    }
    FileIndex[face] = index;
    return Files[face] = file;
  }

  TTF_Font* Font(const std::string& face, int points) {
    if (!TtfReady || points < 1) return nullptr;
    const auto key = std::make_pair(face, points);
    auto found = Fonts.find(key);
    if (found != Fonts.end()) return found->second;
    TTF_Font* font = nullptr;
    const std::string& file = FileFor(face);
    if (!file.empty()) {
      font = TTF_OpenFontIndexDPI(file.c_str(), points, FileIndex[face], 96, 96);
      if (!font) std::fprintf(stderr, "smudgeclash: font %s: %s\n", file.c_str(), TTF_GetError());
    }
    Fonts[key] = font;  // a failure is remembered too: texts are drawn every tick
    return font;
  }

  TextMask Make(TTF_Font* font, const std::string& utf8) {
    TextMask mask;
    if (!font) return mask;
    mask.Height = TTF_FontHeight(font);
    if (utf8.empty()) return mask;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return mask;
    SDL_Surface* argb = rendered;
    if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888)
      argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
      mask.Width = argb->w;
      mask.Height = argb->h;
      mask.Coverage.resize(std::size_t(argb->w) * argb->h);
      SDL_LockSurface(argb);
      for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) mask.Coverage[std::size_t(y) * argb->w + x] = std::uint8_t(row[x] >> 24);
      }
      SDL_UnlockSurface(argb);
      if (argb != rendered) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(rendered);
    return mask;
  }
};

FontCache::FontCache() : Impl_(std::make_unique<Impl>()) {}
FontCache::~FontCache() = default;

const TextMask& FontCache::Render(const std::string& face, int points, std::string_view text) {
  Impl& d = *Impl_;
  Impl::MaskKey key{face, points, std::string(text)};
  if (auto it = d.Current.find(key); it != d.Current.end()) return it->second;
  if (auto it = d.Previous.find(key); it != d.Previous.end()) {
    TextMask mask = std::move(it->second);
    d.Previous.erase(it);
    return d.Current.emplace(std::move(key), std::move(mask)).first->second;
  }
  if (d.Current.size() >= kMasksPerGeneration) d.Previous = std::exchange(d.Current, {});
  TextMask mask = d.Make(d.Font(face, points), Cp1252ToUtf8(text));
  return d.Current.emplace(std::move(key), std::move(mask)).first->second;
}

int FontCache::Width(const std::string& face, int points, std::string_view text) {
  // The rendered mask is exactly as wide as the text, and it is kept: the
  // labels that the status bar measures every tick are not laid out anew.
  return Render(face, points, text).Width;
}

std::string FontCache::FileFor(const std::string& face) { return Impl_->FileFor(face); }
