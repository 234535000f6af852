// The generated files byte for byte at their headers, and the strict DIB and
// WAVE readers on good, truncated and corrupt input.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/embedded_assets.h"
#include "assets/packing.h"
#include "platform/dib.h"
#include "platform/wave_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadAsset(const std::string& name) {
  std::ifstream in(std::string(SMUDGECLASH_ASSET_DIR) + "/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void Put16(Bytes& b, std::size_t at, unsigned v) {
  b[at] = std::uint8_t(v);
  b[at + 1] = std::uint8_t(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}
Bytes Le32(std::uint32_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}; }
Bytes Le16(unsigned v) { return {std::uint8_t(v), std::uint8_t(v >> 8)}; }
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Bytes Text(const char* s) { return Bytes(s, s + std::strlen(s)); }

// The expected file and info headers of a picture of the stored form.
Bytes BmpHeaders(int w, int h, int bits) {
  const std::uint32_t stride = (std::uint32_t(w) * std::uint32_t(bits) + 31) / 32 * 4;
  const std::uint32_t table = bits == 24 ? 0 : 4u << bits;
  const std::uint32_t offset = 54 + table, image = stride * std::uint32_t(h);
  return Cat({Text("BM"), Le32(offset + image), Le32(0), Le32(offset), Le32(40), Le32(std::uint32_t(w)),
              Le32(std::uint32_t(h)), Le16(1), Le16(unsigned(bits)), Le32(0), Le32(image), Le32(0), Le32(0),
              Le32(0), Le32(0)});
}

Bytes WaveHeaders(std::uint32_t samples) {
  return Cat({Text("RIFF"), Le32(36 + 2 * samples), Text("WAVEfmt "), Le32(16), Le16(1), Le16(1), Le32(44100),
              Le32(88200), Le16(2), Le16(16), Text("data"), Le32(2 * samples)});
}

std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace

TEST(AssetFiles, HeadersAreByteExact) {
  const Bytes floor = ReadAsset("BG1.bmp");
  ASSERT_EQ(floor.size(), 54u + 1024u + 640u * 480u);
  EXPECT_EQ(Bytes(floor.begin(), floor.begin() + 54), BmpHeaders(640, 480, 8));
  for (std::size_t i = 0; i < 256; ++i)  // grey ramp: blue, green, red, 0
    ASSERT_EQ(Bytes(floor.begin() + 54 + 4 * std::ptrdiff_t(i), floor.begin() + 58 + 4 * std::ptrdiff_t(i)),
              (Bytes{std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 0}));

  // 28 pixels of 3 bytes pad to 84 bytes a row (already a multiple of 4);
  // "spray", 40 wide, is 120; "speed", 43 wide, pads 129 to 132.
  const Bytes brush = ReadAsset("brush.bmp");
  ASSERT_EQ(brush.size(), 54u + 84u * 43u);
  EXPECT_EQ(Bytes(brush.begin(), brush.begin() + 54), BmpHeaders(28, 43, 24));
  const Bytes speed = ReadAsset("speed.bmp");
  ASSERT_EQ(speed.size(), 54u + 132u * 43u);
  EXPECT_EQ(Bytes(speed.begin(), speed.begin() + 54), BmpHeaders(43, 43, 24));
  for (int row = 0; row < 43; ++row)
    for (int pad = 129; pad < 132; ++pad) ASSERT_EQ(speed[std::size_t(54 + row * 132 + pad)], 0);
  // Bottom row first: the first stored row of "brush" is its bristle tip row,
  // the last its handle top; both start with fuchsia (blue, green, red).
  EXPECT_EQ(Bytes(brush.begin() + 54, brush.begin() + 57), (Bytes{255, 0, 255}));

  const Bytes bounce = ReadAsset("bounce.wav");
  ASSERT_EQ(bounce.size(), 44u + 2u * 32205u);
  EXPECT_EQ(Bytes(bounce.begin(), bounce.begin() + 44), WaveHeaders(32205));

  const Bytes icon = ReadAsset("icon.bmp");
  ASSERT_EQ(icon.size(), 54u + 64u + 16u * 32u);
  EXPECT_EQ(Bytes(icon.begin(), icon.begin() + 54), BmpHeaders(32, 32, 4));
}

TEST(AssetFiles, EmbeddedBytesAreTheFilesInTheBuildTree) {
  std::vector<std::string> names{"BG1.bmp", "BG2.bmp", "BG3.bmp", "BG4.bmp", "BG5.bmp", "brush.bmp", "disabled.bmp",
                                 "thick.bmp", "nopaint.bmp", "spray.bmp", "speed.bmp", "icon.bmp"};
  for (int k = 1; k <= 4; ++k) names.push_back("dot" + std::to_string(k) + ".bmp");
  for (int n = 0; n < 19; ++n) names.push_back((n < 10 ? "star0" : "star") + std::to_string(n) + ".bmp");
  for (const char* s : {"bounce", "nopaint", "paint", "scream", "speed", "thud", "click", "tada"})
    names.push_back(std::string(s) + ".wav");
  const auto embedded = EmbeddedAssets();
  EXPECT_EQ(embedded.size(), names.size());
  for (const auto& name : names) {
    const EmbeddedFile* found = nullptr;
    for (const auto& f : embedded)
      if (name == f.Name) found = &f;
    ASSERT_NE(found, nullptr) << name;
    Bytes bytes(found->Data, found->Data + found->Size);
    if (found->Unpacked) {  // packed, as for the web
      Bytes unpacked(found->Unpacked);
      EXPECT_TRUE(UnpackBytes(bytes, unpacked)) << name;
      bytes = unpacked;
    }
    EXPECT_EQ(bytes, ReadAsset(name)) << name;
  }
}

TEST(DibReader, DecodesBottomUpRowsOfEveryDepth) {
  // 3x2 at 24 bits: rows of 9 bytes padded to 12, bottom row first.
  Bytes b24 = Cat({BmpHeaders(3, 2, 24), Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0},
                   Bytes{10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0}});
  Picture p = ReadDib(b24);
  EXPECT_EQ(p.Width, 3);
  EXPECT_EQ(p.Height, 2);
  EXPECT_EQ(p.BitCount, 24);
  EXPECT_EQ(p.Pixels, (std::vector<TColor>{RGBColor(12, 11, 10), RGBColor(15, 14, 13), RGBColor(18, 17, 16),
                                           RGBColor(3, 2, 1), RGBColor(6, 5, 4), RGBColor(9, 8, 7)}));

  // 3x1 at 4 bits: high nibble first; the table is blue, green, red, 0.
  Bytes table4;
  for (int i = 0; i < 16; ++i) table4.insert(table4.end(), {std::uint8_t(i), 0, std::uint8_t(100 + i), 0});
  p = ReadDib(Cat({BmpHeaders(3, 1, 4), table4, Bytes{0x2F, 0x50, 0, 0}}));
  EXPECT_EQ(p.BitCount, 4);
  EXPECT_EQ(p.Pixels, (std::vector<TColor>{RGBColor(102, 0, 2), RGBColor(115, 0, 15), RGBColor(105, 0, 5)}));
  EXPECT_EQ(p.ColorTable[15], RGBColor(115, 0, 15));

  // 1x1 at 8 bits picks its colour from the 256-entry table.
  Bytes table8(1024, 0);
  table8[4 * 200 + 2] = 77;
  p = ReadDib(Cat({BmpHeaders(1, 1, 8), table8, Bytes{200, 0, 0, 0}}));
  EXPECT_EQ(p.Pixels, (std::vector<TColor>{RGBColor(77, 0, 0)}));
}

TEST(DibReader, RejectsTruncatedAndCorruptFiles) {
  const Bytes good = ReadAsset("BG2.bmp");  // 8 bits, 640x80
  ASSERT_NO_THROW(ReadDib(good));
  EXPECT_EQ(ReadDibHeader(std::span(good).first(1078), good.size(), "BG2.bmp").ColorTable, ReadDib(good).ColorTable);
  const auto patched = [&](auto edit) {
    Bytes b = good;
    edit(b);
    return b;
  };
  const auto cut = [&](std::size_t n, bool fixSize) {
    Bytes b(good.begin(), good.begin() + std::ptrdiff_t(n));
    if (fixSize && n >= 6) Put32(b, 2, std::uint32_t(n));
    return b;
  };
  const struct {
    const char* Case;
    Bytes Data;
    const char* Message;  // part of the error text
  } cases[]{
      {"empty", {}, "truncated file header"},
      {"cut in the file header", cut(9, false), "truncated file header"},
      {"cut in the info header", cut(30, true), "truncated info header"},
      {"cut in the colour table", cut(54 + 500, true), "truncated colour table"},
      {"cut in the pixels, size field agreeing", cut(good.size() - 1, true), "truncated pixel data"},
      {"cut in the pixels", cut(good.size() - 1, false), "file size field"},
      {"trailing bytes", [&] { Bytes b = good; b.push_back(0); Put32(b, 2, std::uint32_t(b.size())); return b; }(),
       "trailing bytes"},
      {"wrong magic", patched([](Bytes& b) { b[1] = 'A'; }), "no BM signature"},
      {"old core header", patched([](Bytes& b) { Put32(b, 14, 12); }), "info header is 12 bytes"},
      {"zero width", patched([](Bytes& b) { Put32(b, 18, 0); }), "unsupported size"},
      {"negative width", patched([](Bytes& b) { Put32(b, 18, 0xFFFFFFF0u); }), "unsupported size"},
      {"top-down rows", patched([](Bytes& b) { Put32(b, 22, std::uint32_t(-80)); }), "unsupported size"},
      {"absurd width", patched([](Bytes& b) { Put32(b, 18, 0x7FFFFFFFu); }), "unsupported size"},
      {"absurd height", patched([](Bytes& b) { Put32(b, 22, 0x7FFFFFFFu); }), "unsupported size"},
      {"size overflowing 32 bits", patched([](Bytes& b) {
         Put32(b, 18, 0x10000); Put32(b, 22, 0x10000); Put32(b, 34, 0);  // 65536^2 wraps to 0
       }), "unsupported size"},
      {"two planes", patched([](Bytes& b) { Put16(b, 26, 2); }), "1 plane"},
      {"16 bits a pixel", patched([](Bytes& b) { Put16(b, 28, 16); }), "bit depth 16"},
      {"1 bit a pixel", patched([](Bytes& b) { Put16(b, 28, 1); }), "bit depth 1"},
      {"run-length compressed", patched([](Bytes& b) { Put32(b, 30, 1); }), "compressed"},
      {"image size field wrong", patched([](Bytes& b) { Put32(b, 34, 640 * 79); }), "image size field"},
      {"colour count wrong", patched([](Bytes& b) { Put32(b, 46, 300); }), "colour count"},
      {"pixel offset wrong", patched([](Bytes& b) { Put32(b, 10, 54); }), "pixel data offset"},
      {"24-bit header on 8-bit data", patched([](Bytes& b) { Put16(b, 28, 24); }), "image size field"},
  };
  for (const auto& c : cases) {
    const std::string error = ErrorOf([&] { ReadDib(c.Data, "BG2.bmp"); });
    EXPECT_NE(error.find(c.Message), std::string::npos) << c.Case << ": " << error;
    // The start reads only headers: it must refuse every file the decoder
    // would, also from the first bytes of a file not yet unpacked whole.
    EXPECT_EQ(ErrorOf([&] { ReadDibHeader(c.Data, "BG2.bmp"); }), error) << c.Case;
    EXPECT_EQ(ErrorOf([&] { ReadDibHeader(std::span(c.Data).first(std::min<std::size_t>(c.Data.size(), 1078)),
                                          c.Data.size(), "BG2.bmp"); }), error) << c.Case;
    EXPECT_EQ(error.rfind("BG2.bmp: ", 0), 0u) << c.Case << ": " << error;
  }
}

TEST(WaveReader, DecodesSignedLittleEndianSamples) {
  const Bytes b = Cat({WaveHeaders(3), Bytes{0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80}});
  const Wave w = ReadWaveFile(b);
  EXPECT_EQ(w.SampleRate, 44100);
  EXPECT_EQ(w.Samples, (std::vector<std::int16_t>{1, -1, -32768}));
}

TEST(WaveReader, RejectsTruncatedAndCorruptFiles) {
  const Bytes good = Cat({WaveHeaders(4), Bytes(8, 0x11)});
  ASSERT_NO_THROW(ReadWaveFile(good));
  EXPECT_EQ(ReadWaveHeader(std::span(good).first(44), good.size(), "bounce.wav").SampleRate, 44100);
  const auto patched = [&](auto edit) {
    Bytes b = good;
    edit(b);
    return b;
  };
  const auto fixRiff = [](Bytes& b) { Put32(b, 4, std::uint32_t(b.size() - 8)); };
  const Bytes fmtOnly = [&] { Bytes b(good.begin(), good.begin() + 36); fixRiff(b); return b; }();
  const struct {
    const char* Case;
    Bytes Data;
    const char* Message;
  } cases[]{
      {"empty", {}, "truncated RIFF header"},
      {"cut in the RIFF header", Bytes(good.begin(), good.begin() + 10), "truncated RIFF header"},
      {"cut in the format chunk", [&] { Bytes b(good.begin(), good.begin() + 30); fixRiff(b); return b; }(),
       "truncated format chunk"},
      {"cut in the samples", Bytes(good.begin(), good.end() - 2), "RIFF size field"},
      {"cut in the samples, RIFF size agreeing", [&] { Bytes b(good.begin(), good.end() - 2); fixRiff(b); return b; }(),
       "truncated data chunk"},
      {"not RIFF", patched([](Bytes& b) { b[0] = 'X'; }), "not a RIFF file"},
      {"not WAVE", patched([](Bytes& b) { b[8] = 'A'; b[9] = 'V'; b[10] = 'I'; b[11] = ' '; }), "not a WAVE file"},
      {"RIFF size too large", patched([](Bytes& b) { Put32(b, 4, 0xFFFFFFFFu); }), "RIFF size field"},
      {"extended format chunk", patched([](Bytes& b) { Put32(b, 16, 18); }), "format chunk is 18 bytes"},
      {"list chunk first", patched([](Bytes& b) { std::memcpy(&b[12], "LIST", 4); }), "\"fmt \" chunk first"},
      {"float samples", patched([](Bytes& b) { Put16(b, 20, 3); }), "not PCM"},
      {"stereo", patched([](Bytes& b) { Put16(b, 22, 2); }), "1 channel"},
      {"8 bits a sample", patched([](Bytes& b) { Put16(b, 34, 8); }), "16 bits"},
      {"zero rate", patched([](Bytes& b) { Put32(b, 24, 0); }), "sample rate 0"},
      {"a rate of a megahertz", patched([](Bytes& b) { Put32(b, 24, 1000000); Put32(b, 28, 2000000); }),
       "sample rate 1000000"},
      {"byte rate wrong", patched([](Bytes& b) { Put32(b, 28, 44100); }), "byte rate"},
      {"block align wrong", patched([](Bytes& b) { Put16(b, 32, 4); }), "block align"},
      {"missing data chunk", fmtOnly, "missing \"data\" chunk"},
      {"another chunk instead of data", patched([](Bytes& b) { std::memcpy(&b[36], "fact", 4); }),
       "\"data\" chunk after"},
      {"odd data size", [&] { Bytes b = good; Put32(b, 40, 7); b.pop_back(); fixRiff(b); return b; }(),
       "not whole samples"},
      {"data size beyond the file", [&] { Bytes b = good; Put32(b, 40, 0xFFFFFFF0u); return b; }(),
       "truncated data chunk"},
      {"bytes after the data", [&] { Bytes b = good; Put32(b, 40, 6); return b; }(), "after the data chunk"},
  };
  for (const auto& c : cases) {
    const std::string error = ErrorOf([&] { ReadWaveFile(c.Data, "bounce.wav"); });
    EXPECT_NE(error.find(c.Message), std::string::npos) << c.Case << ": " << error;
    EXPECT_EQ(ErrorOf([&] { ReadWaveHeader(c.Data, "bounce.wav"); }), error) << c.Case;
    EXPECT_EQ(ErrorOf([&] { ReadWaveHeader(std::span(c.Data).first(std::min<std::size_t>(c.Data.size(), 44)),
                                           c.Data.size(), "bounce.wav"); }), error) << c.Case;
    EXPECT_EQ(error.rfind("bounce.wav: ", 0), 0u) << c.Case << ": " << error;
  }
}
