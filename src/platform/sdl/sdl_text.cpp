#include "platform/sdl/sdl_text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include "base/cp1252.h"
#include "platform/sdl/font_lookup.h"

namespace {

// A font file mapped into memory, read only. FreeType reads the glyphs and
// tables a text needs as it renders it; from the file that took a seek and
// a read of 4 KB each, dozens of system calls every second a clock ticks.
// Only the pages read count in memory, as they did in the file cache.
class MappedFile {
 public:
  explicit MappedFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size <= INT_MAX) {
      void* data = mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (data != MAP_FAILED) {
        Data_ = data;
        Size_ = std::size_t(st.st_size);
      }
    }
    close(fd);
  }
  ~MappedFile() {
    if (Data_) munmap(Data_, Size_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // An SDL stream over the mapping, or null when the file could not be mapped.
  SDL_RWops* Stream() const { return Data_ ? SDL_RWFromConstMem(Data_, int(Size_)) : nullptr; }

 private:
  void* Data_ = nullptr;
  std::size_t Size_ = 0;
};

}  // namespace

struct SdlText::Impl {
  bool TtfReady = false;
  std::map<std::string, FontFile> Files;                      // face -> its file
  std::map<std::string, std::unique_ptr<MappedFile>> Mapped;  // path -> its mapping, for the fonts' life
  std::map<std::pair<std::string, int>, TTF_Font*> Fonts;  // (face, points) -> font, or null

  Impl() {
    TtfReady = TTF_Init() == 0;
    if (!TtfReady) std::fprintf(stderr, "smudgeclash: no text: %s\n", TTF_GetError());
  }

  ~Impl() {
    for (auto& [key, font] : Fonts)
      if (font) TTF_CloseFont(font);
    if (TtfReady) TTF_Quit();
  }

  const FontFile& FileFor(const std::string& face) {
    auto found = Files.find(face);
    if (found != Files.end()) return found->second;
    return Files[face] = FindFontFile(face);
  }

  TTF_Font* Font(const std::string& face, int points) {
    if (!TtfReady || points < 1) return nullptr;
    const auto key = std::make_pair(face, points);
    auto found = Fonts.find(key);
    if (found != Fonts.end()) return found->second;
    TTF_Font* font = nullptr;
    const FontFile& file = FileFor(face);
    if (!file.Path.empty()) {
      auto& mapped = Mapped[file.Path];
      if (!mapped) mapped = std::make_unique<MappedFile>(file.Path);
      if (SDL_RWops* stream = mapped->Stream())
        font = TTF_OpenFontIndexDPIRW(stream, 1, points, file.Index, 96, 96);
      else
        font = TTF_OpenFontIndexDPI(file.Path.c_str(), points, file.Index, 96, 96);
      if (!font) std::fprintf(stderr, "smudgeclash: font %s: %s\n", file.Path.c_str(), TTF_GetError());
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

SdlText::SdlText() : Impl_(std::make_unique<Impl>()) {}

SdlText::~SdlText() { Ready(); }

void SdlText::Prepare(const std::string& face, std::vector<int> points) {
  Impl& d = Ready();
  Preparing_ = std::thread([&d, face, points = std::move(points)] {
    for (int p : points) d.Font(face, p);
  });
}

SdlText::Impl& SdlText::Ready() {
  if (Preparing_.joinable()) Preparing_.join();
  return *Impl_;
}

TextMask SdlText::Rasterize(const std::string& face, int points, std::string_view text) {
  Impl& d = Ready();
  return d.Make(d.Font(face, points), Cp1252ToUtf8(text));
}

std::string SdlText::FileFor(const std::string& face) { return Ready().FileFor(face).Path; }
