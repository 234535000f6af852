#include "net/wire/protocol.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "base/byte_reader.h"
#include "base/byte_writer.h"

namespace net {

namespace {

enum Type : std::uint8_t {
  kHello = 1, kInput = 2, kStateHash = 3, kStartMatch = 4, kEndMatch = 5,
  kWelcome = 20, kRefused = 21, kLobby = 22, kMatchStart = 23, kTicks = 24, kSeatChange = 25, kHistory = 26,
  kDesync = 27,
};

constexpr std::size_t kMaxText = 200;
constexpr std::size_t kMaxTicksPerMessage = 255;

void WriteText(ByteWriter& w, const std::string& text) {
  const std::size_t n = std::min(text.size(), kMaxText);
  w.U8(std::uint32_t(n));
  w.Raw(std::string_view(text).substr(0, n));
}

std::string ReadText(ByteReader& r) {
  const std::size_t n = r.U8("text");
  if (n > kMaxText) r.Fail("overlong text");
  const auto bytes = r.Take(n, "text");
  return std::string(bytes.begin(), bytes.end());
}

// A seat's kind in a message is its place here: a person is one, on
// whichever machine.
constexpr std::array<TSeatKind, 5> kSeatBytes = {TSeatKind::Open, TSeatKind::Remote, TSeatKind::ComputerEasy,
                                                 TSeatKind::ComputerNormal, TSeatKind::ComputerHard};

std::uint8_t SeatByte(TSeatKind kind) {
  if (IsPerson(kind)) kind = TSeatKind::Remote;
  return std::uint8_t(std::find(kSeatBytes.begin(), kSeatBytes.end(), kind) - kSeatBytes.begin());
}

void WriteSeat(ByteWriter& w, const Seat& s) {
  w.U8(SeatByte(s.Kind) | (s.Connected ? 0x80u : 0u));
  w.U8(s.Owner);
}

Seat ReadSeat(ByteReader& r) {
  Seat s;
  const std::uint8_t kind = r.U8("seat");
  if ((kind & 0x7F) >= kSeatBytes.size()) r.Fail("unknown seat");
  s.Kind = kSeatBytes[kind & 0x7F];
  s.Connected = (kind & 0x80) != 0;
  s.Owner = r.U8("seat");
  return s;
}

void WriteSeats(ByteWriter& w, const Seats& seats) {
  for (const Seat& s : seats) WriteSeat(w, s);
}

Seats ReadSeats(ByteReader& r) {
  Seats seats;
  for (Seat& s : seats) s = ReadSeat(r);
  return seats;
}

bool ReadBool(ByteReader& r) {
  const std::uint8_t b = r.U8("flag");
  if (b > 1) r.Fail("bad flag");
  return b == 1;
}

struct Writer {
  ByteWriter& W;
  void operator()(const Hello& m) {
    W.U8(kHello);
    W.U16(m.Protocol);
    WriteText(W, m.GameVersion);
    W.U64(m.Fingerprint);
    W.U8(std::uint32_t(m.As));
    W.U8(m.LocalPlayers);
    WriteSeats(W, m.HostSeats);
  }
  void operator()(const Input& m) {
    W.U8(kInput);
    W.U32(m.FirstTick);
    W.U8(m.SeatMask);
    const std::size_t n = std::min(m.Bits.size(), MaxInputTicks);
    W.U8(std::uint32_t(n));
    for (std::size_t i = 0; i < n; ++i) W.U16(m.Bits[i] & 0x0FFF);
  }
  void operator()(const StateHash& m) {
    W.U8(kStateHash);
    W.U32(m.Tick);
    W.U64(m.Hash);
  }
  void operator()(const StartMatch& m) {
    W.U8(kStartMatch);
    W.U8(m.Players);
    W.U8(m.Funny ? 1 : 0);
  }
  void operator()(const EndMatch&) { W.U8(kEndMatch); }
  void operator()(const Welcome& m) {
    W.U8(kWelcome);
    for (std::int8_t s : m.YourSeats) W.U8(std::uint8_t(s));
    W.U8(std::uint32_t(m.As));
    WriteText(W, m.Room);
  }
  void operator()(const Refused& m) {
    W.U8(kRefused);
    WriteText(W, m.Reason);
  }
  void operator()(const Lobby& m) {
    W.U8(kLobby);
    WriteSeats(W, m.Table);
    W.U8(m.Spectators);
  }
  void operator()(const MatchStart& m) {
    W.U8(kMatchStart);
    W.U32(m.StartTick);
    W.U32(m.SentAt);
    W.U8(m.Players);
    W.U8(m.Funny ? 1 : 0);
    W.U64(m.RandomState);
    WriteSeats(W, m.Table);
  }
  void operator()(const Ticks& m) {
    W.U8(kTicks);
    W.U32(m.FirstTick);
    W.U8(std::uint32_t(std::min(m.Inputs.size(), kMaxTicksPerMessage)));
    for (std::size_t i = 0; i < m.Inputs.size() && i < kMaxTicksPerMessage; ++i) W.U16(m.Inputs[i]);
    W.U16(std::uint16_t(m.LeadMs));
  }
  void operator()(const SeatChange& m) {
    W.U8(kSeatChange);
    W.U32(m.Tick);
    W.U8(m.Index);
    WriteSeat(W, m.Now);
  }
  void operator()(const History& m) {
    W.U8(kHistory);
    W.U32(m.StartTick);
    W.U32(std::uint32_t(m.Replay.size()));
    W.Bytes.insert(W.Bytes.end(), m.Replay.begin(), m.Replay.end());
  }
  void operator()(const Desync& m) {
    W.U8(kDesync);
    W.U32(m.Tick);
  }
};

Message Read(ByteReader& r) {
  switch (r.U8("type")) {
    case kHello: {
      Hello m;
      m.Protocol = r.U16("hello");
      m.GameVersion = ReadText(r);
      m.Fingerprint = r.U64("hello");
      const std::uint8_t role = r.U8("hello");
      if (role > std::uint8_t(Role::Spectator)) r.Fail("unknown role");
      m.As = Role(role);
      m.LocalPlayers = r.U8("hello");
      if (m.LocalPlayers > 4) r.Fail("too many players");
      m.HostSeats = ReadSeats(r);
      return m;
    }
    case kInput: {
      Input m;
      m.FirstTick = r.U32("input");
      m.SeatMask = r.U8("input");
      if (m.SeatMask > 0x0F) r.Fail("unknown seat");
      const std::size_t n = r.U8("input");
      if (n > MaxInputTicks) r.Fail("too many ticks");
      for (std::size_t i = 0; i < n; ++i) {
        const std::uint16_t bits = r.U16("input");
        if (bits >> 12) r.Fail("bad input");
        m.Bits.push_back(bits);
      }
      return m;
    }
    case kStateHash: {
      StateHash m;
      m.Tick = r.U32("hash");
      m.Hash = r.U64("hash");
      return m;
    }
    case kStartMatch: {
      StartMatch m;
      m.Players = r.U8("start");
      if (m.Players < 1 || m.Players > 4) r.Fail("bad player count");
      m.Funny = ReadBool(r);
      return m;
    }
    case kEndMatch: return EndMatch{};
    case kWelcome: {
      Welcome m;
      for (std::int8_t& s : m.YourSeats) {
        s = std::int8_t(r.U8("welcome"));
        if (s < -1 || s > 3) r.Fail("bad seat");
      }
      const std::uint8_t role = r.U8("welcome");
      if (role > std::uint8_t(Role::Spectator)) r.Fail("unknown role");
      m.As = Role(role);
      m.Room = ReadText(r);
      return m;
    }
    case kRefused: return Refused{ReadText(r)};
    case kLobby: {
      Lobby m;
      m.Table = ReadSeats(r);
      m.Spectators = r.U8("lobby");
      return m;
    }
    case kMatchStart: {
      MatchStart m;
      m.StartTick = r.U32("start");
      m.SentAt = r.U32("start");
      m.Players = r.U8("start");
      if (m.Players < 1 || m.Players > 4) r.Fail("bad player count");
      m.Funny = ReadBool(r);
      m.RandomState = r.U64("start");
      m.Table = ReadSeats(r);
      return m;
    }
    case kTicks: {
      Ticks m;
      m.FirstTick = r.U32("ticks");
      const std::size_t n = r.U8("ticks");
      r.Need(n * 2, "ticks");
      m.Inputs.reserve(n);
      for (std::size_t i = 0; i < n; ++i) {
        const std::uint16_t bits = r.U16("ticks");
        if (bits >> 13) r.Fail("bad input");
        m.Inputs.push_back(bits);
      }
      m.LeadMs = std::int16_t(r.U16("ticks"));
      return m;
    }
    case kSeatChange: {
      SeatChange m;
      m.Tick = r.U32("seat change");
      m.Index = r.U8("seat change");
      if (m.Index > 3) r.Fail("bad seat");
      m.Now = ReadSeat(r);
      return m;
    }
    case kHistory: {
      History m;
      m.StartTick = r.U32("history");
      const std::size_t n = r.U32("history");
      const auto bytes = r.Take(n, "history");
      m.Replay.assign(bytes.begin(), bytes.end());
      return m;
    }
    case kDesync: return Desync{r.U32("desync")};
    default: r.Fail("unknown message");
  }
}

}  // namespace

std::vector<std::uint8_t> Encode(const Message& message) {
  ByteWriter w;
  std::visit(Writer{w}, message);
  return std::move(w.Bytes);
}

std::optional<Message> Decode(std::span<const std::uint8_t> bytes, std::size_t limit) {
  if (bytes.empty() || bytes.size() > limit) return std::nullopt;
  try {
    ByteReader r(bytes, "message");
    Message m = Read(r);
    if (r.Remaining() != 0) return std::nullopt;
    return m;
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

}  // namespace net
