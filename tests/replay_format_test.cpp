// The replay file: what is written is read back as it was, and bytes that
// are no replay of this format get one clear reason, never a crash.
#include <gtest/gtest.h>

#include "base/crc32.h"
#include "replay/replay.h"

namespace {

// A small replay that changes inputs in every way the format codes them.
TReplay Sample() {
  TReplay r;
  r.GameVersion = "1.2.3";
  r.Fingerprint = 0x0123456789ABCDEFull;
  r.RandomState = 0xFEDCBA9876543210ull;
  r.PlayerCount = 3;
  r.FunnyMode = true;
  r.Seats = {TSeatKind::Keyboard, TSeatKind::Controller, TSeatKind::ComputerHard, TSeatKind::Open};
  r.RecordLine = "12.5% (Holder\xE9)";
  for (int t = 1; t <= 700; ++t) {
    TTickInput in;
    if (t >= 2) in.Players[0] = {true, false, false};           // held from tick 2 on
    if (t % 7 == 0) in.Players[1] = {false, t % 2 == 0, true};  // taps
    if (t >= 300 && t < 303) in.Players[2] = {true, true, true};
    r.Inputs.push_back(in);
  }
  r.Inputs.back().Leave = true;  // two changes and the Leave in its last tick
  r.Inputs.back().Players[2] = {false, true, false};
  for (int k = 1; k <= 23; ++k) r.Hashes.push_back(0x1000000000000000ull * std::uint64_t(k) + std::uint64_t(k));
  r.Ended = TMatchEnd::Early;
  r.Census = {256000, 0, 17, 255999};
  r.WinnerIndex = 1;
  return r;
}

// Writes the check sum again after bytes were changed on purpose.
std::vector<std::uint8_t> Resealed(std::vector<std::uint8_t> bytes) {
  const std::uint32_t crc = Crc32(std::span(bytes).first(bytes.size() - 4));
  for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + std::size_t(i)] = std::uint8_t(crc >> (8 * i));
  return bytes;
}

TEST(ReplayFormat, WhatIsWrittenIsReadBack) {
  const TReplay sample = Sample();
  const TReplayRead read = DecodeReplay(EncodeReplay(sample));
  ASSERT_TRUE(read.Replay) << read.Error;
  EXPECT_EQ(*read.Replay, sample);

  TReplay plain;  // the smallest: no inputs, no hashes, full time
  plain.PlayerCount = 1;
  const TReplayRead none = DecodeReplay(EncodeReplay(plain));
  ASSERT_TRUE(none.Replay) << none.Error;
  EXPECT_EQ(*none.Replay, plain);
}

TEST(ReplayFormat, EveryBadFileGetsItsReason) {
  const std::vector<std::uint8_t> good = EncodeReplay(Sample());
  auto with = [&](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> b = good;
    b[at] = value;
    return b;
  };
  // Offsets: magic 0..7, format 8..9, version text 10.., then the fixed header.
  const std::size_t header = 8 + 2 + 1 + 5;
  const std::size_t playersAt = header + 16;
  struct Case {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
    const char* Reason;
  };
  const Case cases[] = {
      {"empty", {}, "not a replay"},
      {"garbage", std::vector<std::uint8_t>(300, 0xA5), "not a replay"},
      {"a bitmap", {'B', 'M', 0x36, 0, 0, 0, 0, 0, 0, 0, 0x36, 0}, "not a replay"},
      {"the magic alone", std::vector<std::uint8_t>(good.begin(), good.begin() + 8), "truncated"},
      {"cut in the inputs", std::vector<std::uint8_t>(good.begin(), good.begin() + 60), "truncated"},
      {"cut before the check sum", std::vector<std::uint8_t>(good.begin(), good.end() - 1), "truncated"},
      {"a future format", Resealed(with(8, 2)), "format 2"},
      {"one byte flipped", with(good.size() / 2, good[good.size() / 2] ^ 0x10), "check sum"},
      {"no players", Resealed(with(playersAt, 0)), "player count of 0"},
      {"five players", Resealed(with(playersAt, 5)), "player count of 5"},
      {"a byte past the end", [&] {
         std::vector<std::uint8_t> b = good;
         b.insert(b.end() - 4, 0);
         return Resealed(b);
       }(), "check sum"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TReplayRead read = DecodeReplay(c.Bytes);
    EXPECT_FALSE(read.Replay);
    EXPECT_NE(read.Error.find(c.Reason), std::string::npos) << read.Error;
  }
}

TEST(ReplayFormat, EveryPrefixOfAReplayIsRefused) {
  const std::vector<std::uint8_t> good = EncodeReplay(Sample());
  for (std::size_t n = 0; n < good.size(); ++n) {
    const TReplayRead read = DecodeReplay(std::span(good).first(n));
    ASSERT_FALSE(read.Replay) << n;
    ASSERT_FALSE(read.Error.empty()) << n;
  }
}

TEST(ReplayFormat, ALeaveIsOnlyTheLastTicks) {
  TReplay r = Sample();
  r.Inputs.back().Leave = false;
  r.Inputs[100].Leave = true;
  const TReplayRead read = DecodeReplay(EncodeReplay(r));
  EXPECT_FALSE(read.Replay);
  EXPECT_NE(read.Error.find("Leave before the last tick"), std::string::npos) << read.Error;
}

}  // namespace
