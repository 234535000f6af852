#include "assets/catalogue.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "assets/embedded_assets.h"
#include "assets/packing.h"
#include "platform/dib.h"
#include "platform/wave_file.h"

namespace {

const EmbeddedFile& Find(std::string_view name) {
  for (const EmbeddedFile& f : EmbeddedAssets())
    if (name == f.Name) return f;
  throw std::runtime_error("embedded asset " + std::string(name) + " is missing");
}

// The first `limit` bytes of the file (all of them by default): the embedded
// bytes themselves, or unpacked into `buffer`.
std::span<const std::uint8_t> FileBytes(const EmbeddedFile& f, std::vector<std::uint8_t>& buffer,
                                        std::size_t limit = SIZE_MAX) {
  if (f.Unpacked == 0) return {f.Data, f.Size};
  buffer.resize(std::min(f.Unpacked, limit));
  if (!UnpackBytes({f.Data, f.Size}, buffer)) throw std::runtime_error("embedded asset " + std::string(f.Name) + " is damaged");
  return buffer;
}

// The headers' bytes at most: of a bitmap with its colour table, of a sound.
constexpr std::size_t kDibHead = 14 + 40 + 4 * 256, kWaveHead = 44;

Picture LoadPicture(const std::string& file) {
  std::vector<std::uint8_t> buffer;
  return ReadDib(FileBytes(Find(file), buffer), file);
}

Picture PictureHeader(const std::string& file) {
  const EmbeddedFile& f = Find(file);
  std::vector<std::uint8_t> buffer;
  if (f.Unpacked == 0) return ReadDibHeader(FileBytes(f, buffer), file);
  return ReadDibHeader(FileBytes(f, buffer, kDibHead), f.Unpacked, file);
}

Wave LoadSound(const std::string& file) {
  std::vector<std::uint8_t> buffer;
  return ReadWaveFile(FileBytes(Find(file), buffer), file);
}

Wave SoundHeader(const std::string& file) {
  const EmbeddedFile& f = Find(file);
  std::vector<std::uint8_t> buffer;
  if (f.Unpacked == 0) return ReadWaveHeader(FileBytes(f, buffer), file);
  return ReadWaveHeader(FileBytes(f, buffer, kWaveHead), f.Unpacked, file);
}

struct ImageEntry {
  const char* Name;
  bool Transparent;
  TColor TransparentColor;
};

// In index order. The opaque items keep a stored key colour too; it is never
// used, since they are drawn without one.
constexpr ImageEntry ImageEntries[ImageCount]{
    {"BG1", false, 0xE1E1E1},     {"brush", true, clFuchsia},  {"disabled", true, clWhite},
    {"thick", true, clWhite},     {"nopaint", true, clWhite},  {"spray", true, clWhite},
    {"speed", true, clFuchsia},   {"dot1", false, 0x80FF80},   {"dot2", false, 0xFF80FF},
    {"dot3", false, 0xFFC080},    {"dot4", false, 0x80FFFF},   {"BG2", false, 0x606060},
    {"BG3", true, clFuchsia},     {"BG4", true, clWhite},      {"BG5", true, clWhite},
};

constexpr const char* SoundNames[SoundCount]{"bounce", "nopaint", "paint", "scream",
                                             "speed",  "thud",    "click", "tada"};

std::string ImageFile(int i) { return std::string(ImageEntries[i].Name) + ".bmp"; }
std::string StarFile(int i) { return (i < 10 ? "star0" : "star") + std::to_string(i) + ".bmp"; }
std::string SoundFile(int i) { return std::string(SoundNames[i]) + ".wav"; }

// Decodes every picture of the list that is still a header only, but the
// one at `leaveOut`.
void DecodeMissing(TDXImageList& list, const auto& fileOf, int leaveOut = -1) {
  for (std::size_t i = 0; i < list.Items.size(); ++i) {
    Picture& pic = list.Items[i].Picture_;
    if (pic.Pixels.empty() && pic.Width > 0 && int(i) != leaveOut) pic = LoadPicture(fileOf(int(i)));
  }
}

}  // namespace

void LoadCatalogue(TDXImageList& images, TDXImageList& stars, TDXWaveList& waves, CatalogueLoad load) {
  const bool everything = load == CatalogueLoad::Everything;
  images.Items.clear();
  for (int i = 0; i < ImageCount; ++i) {
    const ImageEntry& e = ImageEntries[i];
    TPictureCollectionItem item;
    item.Name = e.Name;
    const std::string file = ImageFile(i);
    item.Picture_ = everything || i == imgBG4 ? LoadPicture(file) : PictureHeader(file);
    item.Transparent = e.Transparent;
    item.TransparentColor = e.TransparentColor;
    images.Items.push_back(std::move(item));
  }
  images.ColorTable.fill(0);

  stars.Items.clear();
  for (int i = 0; i < StarFrameCount; ++i) {
    TPictureCollectionItem item;
    const std::string file = StarFile(i);
    item.Picture_ = everything ? LoadPicture(file) : PictureHeader(file);
    item.Transparent = true;
    item.TransparentColor = clWhite;
    stars.Items.push_back(std::move(item));
  }
  stars.ColorTable.fill(0);

  waves.Items.clear();
  for (int i = 0; i < SoundCount; ++i) {
    TDXWaveList::Item item;
    item.Name = SoundNames[i];
    const std::string file = SoundFile(i);
    item.Sound = everything ? LoadSound(file) : SoundHeader(file);
    waves.Items.push_back(std::move(item));
  }
}

void CompleteCatalogue(TDXImageList& images, TDXImageList& stars, TDXWaveList& waves, CatalogueFloor floor) {
  DecodeMissing(images, ImageFile, floor == CatalogueFloor::Elsewhere ? imgBG1 : -1);
  DecodeMissing(stars, StarFile);
  for (std::size_t i = 0; i < waves.Items.size() && i < std::size(SoundNames); ++i) {
    TDXWaveList::Item& item = waves.Items[i];
    // A sound already played keeps its (empty) samples: the sound thread may be reading them.
    if (item.Sound.Samples.empty() && item.Copies.empty()) {
      const std::string file = SoundFile(int(i));
      item.Sound = LoadSound(file);
    }
  }
}

Picture DecodeImage(int index) { return LoadPicture(ImageFile(index)); }

Picture LoadIcon() { return LoadPicture("icon.bmp"); }

SharedSurface GameFloor() { return SharedSurface(DecodeImage(imgBG1)); }

void BuildColorTable(TDXImageList& list) {
  std::array<TColor, 256> table{};
  std::array<bool, 256> used{};
  const auto put = [&](int index, int r, int g, int b) {
    table[std::size_t(index)] = RGBColor(r, g, b);
    used[std::size_t(index)] = true;
  };
  put(0, 0, 0, 0), put(1, 128, 0, 0), put(2, 0, 128, 0), put(3, 128, 128, 0);
  put(4, 0, 0, 128), put(5, 128, 0, 128), put(6, 0, 128, 128), put(7, 192, 192, 192);
  put(248, 128, 128, 128), put(249, 255, 0, 0), put(250, 0, 255, 0), put(251, 255, 255, 0);
  put(252, 0, 0, 255), put(253, 255, 0, 255), put(254, 0, 255, 255), put(255, 255, 255, 255);

  const auto full = [&] {
    for (bool u : used)
      if (!u) return false;
    return true;
  };
  for (const auto& item : list.Items) {
    const Picture& pic = item.Picture_;
    // Only palette pictures give colours (a picture not yet decoded has its
    // table already); an empty item has no picture.
    if (pic.Width == 0 || pic.BitCount == 0 || pic.BitCount > 8) continue;
    for (std::size_t e = 0; e < (std::size_t(1) << pic.BitCount); ++e) {
      const TColor colour = ColorBits(pic.ColorTable[e]);
      bool present = false;
      for (std::size_t i = 0; i < 256 && !present; ++i) present = used[i] && table[i] == colour;
      if (present) continue;
      for (std::size_t i = 0; i < 256; ++i)
        if (!used[i]) {
          table[i] = colour;
          used[i] = true;
          break;
        }
    }
    if (full()) break;
  }
  list.ColorTable = table;
}
