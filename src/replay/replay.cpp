#include "replay/replay.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/crc32.h"

namespace {

constexpr std::string_view kMagic = "SMUDGERP";
constexpr std::size_t kMaxVersionText = 32;
constexpr std::size_t kMaxRecordLine = 64;
// The longest match is 300 seconds: 9000 ticks, the last a Leave at most.
constexpr std::uint32_t kMaxTicks = 9000;

// A change byte: a player's three new states in bits 0-2, the player in
// bits 3-4, bit 5 when another change of the same tick follows; bit 6 alone
// is the Leave command.
constexpr std::uint8_t kMore = 0x20;
constexpr std::uint8_t kLeave = 0x40;

// A seat's byte is its place here.
constexpr std::array<TSeatKind, 7> kSeatBytes = {TSeatKind::Keyboard,     TSeatKind::Controller,
                                                 TSeatKind::ComputerEasy, TSeatKind::ComputerNormal,
                                                 TSeatKind::ComputerHard, TSeatKind::Remote,
                                                 TSeatKind::Open};

std::uint8_t SeatByte(TSeatKind kind) {
  return std::uint8_t(std::find(kSeatBytes.begin(), kSeatBytes.end(), kind) - kSeatBytes.begin());
}

void WriteText(ByteWriter& w, const std::string& text, std::size_t limit) {
  const std::size_t n = std::min(text.size(), limit);
  w.U8(std::uint32_t(n));
  w.Raw(std::string_view(text).substr(0, n));
}

std::string ReadText(ByteReader& r, std::size_t limit, const char* part) {
  const std::size_t n = r.U8(part);
  if (n > limit) r.Fail(std::string("overlong ") + part);
  const auto bytes = r.Take(n, part);
  return std::string(bytes.begin(), bytes.end());
}

// The change bytes of tick `now` against the tick before.
std::vector<std::uint8_t> Changes(const TTickInput& before, const TTickInput& now) {
  std::vector<std::uint8_t> out;
  for (int p = 0; p < 4; ++p)
    if (!(before.Players[std::size_t(p)] == now.Players[std::size_t(p)]))
      out.push_back(std::uint8_t(now.Players[std::size_t(p)].Bits() | p << 3));
  if (now.Leave) out.push_back(kLeave);
  for (std::size_t i = 0; i + 1 < out.size(); ++i) out[i] |= kMore;
  return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeReplay(const TReplay& replay) {
  ByteWriter w;
  w.Raw(kMagic);
  w.U16(TReplay::FormatVersion);
  WriteText(w, replay.GameVersion, kMaxVersionText);
  w.U64(replay.Fingerprint);
  w.U64(replay.RandomState);
  w.U8(std::uint32_t(replay.PlayerCount));
  w.U8(replay.FunnyMode ? 1 : 0);
  for (TSeatKind seat : replay.Seats) w.U8(SeatByte(seat));
  WriteText(w, replay.RecordLine, kMaxRecordLine);

  // Inputs change rarely: only the ticks where one does, as gaps.
  w.Varint(std::uint32_t(replay.Inputs.size()));
  std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> records;
  TTickInput before;
  for (std::size_t t = 0; t < replay.Inputs.size(); ++t) {
    std::vector<std::uint8_t> changes = Changes(before, replay.Inputs[t]);
    if (!changes.empty()) records.emplace_back(std::uint32_t(t + 1), std::move(changes));
    before = replay.Inputs[t];
  }
  w.Varint(std::uint32_t(records.size()));
  std::uint32_t last = 0;
  for (const auto& [tick, changes] : records) {
    w.Varint(tick - last);
    last = tick;
    for (std::uint8_t b : changes) w.U8(b);
  }

  w.U8(std::uint32_t(replay.Ended));
  for (std::int32_t count : replay.Census) w.U32(std::uint32_t(count));
  w.U8(std::uint32_t(replay.WinnerIndex));
  w.Varint(std::uint32_t(replay.Hashes.size()));
  for (std::uint64_t h : replay.Hashes) w.U64(h);
  w.U32(Crc32(w.Bytes));
  return std::move(w.Bytes);
}

TReplayRead DecodeReplay(std::span<const std::uint8_t> bytes) {
  TReplayRead result;
  try {
    if (bytes.size() > MaxReplayBytes) throw std::runtime_error("not a replay: the file is too large");
    if (bytes.size() < kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
      throw std::runtime_error("not a replay");
    ByteReader r(bytes, "a damaged replay");
    r.Take(kMagic.size(), "header");
    const std::uint16_t format = r.U16("header");
    if (format > TReplay::FormatVersion)
      throw std::runtime_error("a replay of format " + std::to_string(format) + ", and this version of the game reads "
                               "format " + std::to_string(TReplay::FormatVersion) + ": a newer Smudgeclash made it");
    if (format == 0) r.Fail("format 0");

    TReplay rp;
    rp.GameVersion = ReadText(r, kMaxVersionText, "game version");
    rp.Fingerprint = r.U64("header");
    rp.RandomState = r.U64("header");
    rp.PlayerCount = r.U8("header");
    if (rp.PlayerCount < 1 || rp.PlayerCount > 4) r.Fail("a player count of " + std::to_string(rp.PlayerCount));
    const std::uint8_t flags = r.U8("header");
    if (flags > 1) r.Fail("unknown flags");
    rp.FunnyMode = flags == 1;
    for (TSeatKind& seat : rp.Seats) {
      const std::uint8_t kind = r.U8("seats");
      if (kind >= kSeatBytes.size()) r.Fail("an unknown seat");
      seat = kSeatBytes[kind];
    }
    rp.RecordLine = ReadText(r, kMaxRecordLine, "record line");

    const std::uint32_t ticks = r.Varint("inputs");
    if (ticks > kMaxTicks) r.Fail("too many ticks");
    const std::uint32_t records = r.Varint("inputs");
    if (records > ticks) r.Fail("more input changes than ticks");
    rp.Inputs.assign(ticks, TTickInput{});
    std::uint32_t tick = 0;
    TTickInput current;
    for (std::uint32_t i = 0; i < records; ++i) {
      const std::uint32_t gap = r.Varint("inputs");
      if (gap == 0 || gap > ticks - tick) r.Fail("an input change out of order");
      for (std::uint32_t t = tick; t + 1 < tick + gap; ++t) rp.Inputs[t] = current;
      tick += gap;
      for (;;) {
        const std::uint8_t b = r.U8("inputs");
        if (b & kLeave) {
          if (b != kLeave) r.Fail("a malformed input change");
          if (tick != ticks) r.Fail("a Leave before the last tick");
          current.Leave = true;
          break;
        }
        if (b & 0x80) r.Fail("a malformed input change");
        current.Players[std::size_t(b >> 3 & 3)] = TPlayerInput::FromBits(b & 7);
        if (!(b & kMore)) break;
      }
      rp.Inputs[tick - 1] = current;
    }
    for (std::uint32_t t = tick; t < ticks; ++t) rp.Inputs[t] = current;

    const std::uint8_t ended = r.U8("end");
    if (ended != std::uint8_t(TMatchEnd::Early) && ended != std::uint8_t(TMatchEnd::FullTime)) r.Fail("an unknown end");
    rp.Ended = TMatchEnd(ended);
    for (std::int32_t& count : rp.Census) {
      const std::uint32_t c = r.U32("census");
      if (c > 640 * 400) r.Fail("a census larger than the floor");
      count = std::int32_t(c);
    }
    rp.WinnerIndex = r.U8("end");
    if (rp.WinnerIndex > 4) r.Fail("an unknown winner");
    const std::uint32_t hashes = r.Varint("hashes");
    if (hashes > ticks / TReplay::HashInterval + 1) r.Fail("more hashes than ticks");
    r.Need(std::size_t(hashes) * 8, "hashes");
    rp.Hashes.reserve(hashes);
    for (std::uint32_t i = 0; i < hashes; ++i) rp.Hashes.push_back(r.U64("hashes"));
    const std::size_t summed = r.Offset();
    if (r.U32("check sum") != Crc32(bytes.first(summed))) r.Fail("its check sum does not match");
    if (r.Remaining() != 0) r.Fail("bytes after its end");
    result.Replay = std::move(rp);
  } catch (const std::exception& e) {
    result.Error = e.what();
  }
  return result;
}
