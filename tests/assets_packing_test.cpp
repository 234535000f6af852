// The web build's packing of embedded files: whatever goes in comes out,
// whole or as a header, and malformed packed bytes are refused, never read
// or written past their ends.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "assets/packing.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Unpacked(const Bytes& packed, std::size_t size) {
  Bytes out(size, 0xAA);
  EXPECT_TRUE(UnpackBytes(packed, out));
  return out;
}

}  // namespace

TEST(Packing, WhatIsPackedUnpacksTheSameWholeOrAsAHeader) {
  std::mt19937 random(7);
  Bytes noise(200000), runs, text, mixed;
  for (auto& b : noise) b = std::uint8_t(random());
  for (int i = 0; i < 300; ++i) runs.insert(runs.end(), std::size_t(random() % 700), std::uint8_t(i % 3));
  for (int i = 0; i < 5000; ++i) {
    const std::string word = "paint the floor " + std::to_string(i % 37) + " ";
    text.insert(text.end(), word.begin(), word.end());
  }
  // Far repeats (beyond a match's reach too) among noise.
  for (int i = 0; i < 40; ++i) mixed.insert(mixed.end(), noise.begin() + i * 11, noise.begin() + i * 11 + 3000);
  const struct {
    const char* Name;
    Bytes Data;
    double AtMost;  // packed size over plain size
  } cases[] = {
      {"empty", {}, 0},         {"one byte", {42}, 2},           {"noise", noise, 1.01},
      {"runs", runs, 0.03},     {"text", text, 0.1},             {"far repeats", mixed, 0.15},
      {"one long run", Bytes(768054, 0xFF), 0.01},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const Bytes packed = PackBytes(c.Data);
    EXPECT_LE(double(packed.size()), c.AtMost * double(c.Data.size()) + 2);
    EXPECT_EQ(Unpacked(packed, c.Data.size()), c.Data);
    for (const std::size_t head : {std::size_t(1), std::size_t(54), std::size_t(1078), c.Data.size() / 2}) {
      if (head > c.Data.size()) continue;
      EXPECT_EQ(Unpacked(packed, head), Bytes(c.Data.begin(), c.Data.begin() + std::ptrdiff_t(head))) << head;
    }
  }
}

TEST(Packing, MalformedPackedBytesAreRefused) {
  Bytes text;
  for (int i = 0; i < 2000; ++i) text.push_back(std::uint8_t("smudge"[i % 6] + i / 300));
  const Bytes packed = PackBytes(text);
  Bytes out(text.size());
  // Cut anywhere: refused, as the output cannot be filled.
  for (std::size_t cut = 0; cut < packed.size(); ++cut)
    EXPECT_FALSE(UnpackBytes(std::span(packed).first(cut), out)) << cut;
  // Asking for more than was packed.
  Bytes more(text.size() + 1);
  EXPECT_FALSE(UnpackBytes(packed, more));
  // A match reaching before the start, or from distance 0.
  for (const Bytes& bad : {Bytes{0x10, 'a', 0x05, 0x00}, Bytes{0x10, 'a', 0x00, 0x00}, Bytes{0x00, 0x01, 0x00}})
    EXPECT_FALSE(UnpackBytes(bad, out));
  // Every single byte flipped: refused or unpacked within bounds (the
  // sanitizers watch the bounds).
  for (std::size_t i = 0; i < packed.size(); ++i) {
    Bytes broken = packed;
    broken[i] ^= 0x5A;
    UnpackBytes(broken, out);
  }
}
