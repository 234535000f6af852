// Every match played is recorded, and its replay plays again to the same
// census: solo, a 4-player match with power-ups, bounces and funny mode, one
// left by Escape, one with a controller pulled out midway.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "assets/catalogue.h"
#include "assets/catalogue_index.h"
#include "headless_game.h"
#include "replay_pilot.h"
#include "shell/replay_files.h"
#include "temp_dir.h"

namespace {

// Plays a match of `players` from the menu's start, with the pilot on the
// keys for `ticks` ticks (or to its end), and returns the kept replay.
struct Played {
  TReplay Replay;
  std::array<std::int32_t, 4> Census{};
  std::vector<int> Sounds;
};

void StartFromMenu(HeadlessGame& g, int players, bool funny, std::uint64_t seed = 4242) {
  g.Tick();  // the menu's tick, which seats the controllers
  g.Form->RandomGenerator.Seed(seed);
  g.Game().PlayerCount = players;
  g.Game().FunnyMode = funny;
  g.Form->StartMatch();
  g.Game().FrameCount = 1;
}

Played Finish(HeadlessGame& g) {
  EXPECT_EQ(g.Replays.Replays.size(), 1u);
  Played p;
  if (g.Replays.Replays.empty()) return p;
  const TReplayRead read = DecodeReplay(g.Replays.Replays.back().Bytes);
  EXPECT_TRUE(read.Replay) << read.Error;
  if (read.Replay) p.Replay = *read.Replay;
  p.Sounds = g.Form->DXWaveList.StartedLog;
  return p;
}

// Writes the replay into `dir` and verifies it as --verify does.
int Verify(const TReplay& replay, const TempDir& dir, std::string& out) {
  const std::string path = dir.Path() + "/match.replay";
  const std::vector<std::uint8_t> bytes = EncodeReplay(replay);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  std::FILE* text = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = VerifyReplayFile(path, text, err);
  for (std::FILE* f : {text, err}) {
    std::rewind(f);
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, f)) out += buffer;
    std::fclose(f);
  }
  return status;
}

// The lines --verify prints for each player's census.
std::string CensusLines(const TReplay& replay) {
  std::string lines;
  for (int n = 1; n <= replay.PlayerCount; ++n)
    lines += "Player " + std::to_string(n) + ": " + std::to_string(replay.Census[std::size_t(n - 1)]) + " pixels, " +
             FormatPercent1(replay.Census[std::size_t(n - 1)] / 2560.0) + "%\n";
  return lines;
}

void ExpectVerifies(const Played& p, const std::array<std::int32_t, 4>& census) {
  EXPECT_EQ(p.Replay.Census, census);
  TempDir dir;
  std::string out;
  EXPECT_EQ(Verify(p.Replay, dir, out), 0) << out;
  EXPECT_NE(out.find(CensusLines(p.Replay)), std::string::npos) << out;
  EXPECT_NE(out.find("state hashes matched"), std::string::npos) << out;
}

TEST(ReplayRecord, ASoloMatchVerifiesToItsCensus) {
  HeadlessGame g;
  StartFromMenu(g, 1, false);
  while (g.Game().CurrentScreen == ssMatch) {
    PilotKeys(g, 1);
    g.Tick();
  }
  ASSERT_TRUE(g.Game().EnteringName);
  const Played p = Finish(g);
  EXPECT_TRUE(g.Replays.Replays.back().Record) << "a new record is kept for good";
  EXPECT_EQ(p.Replay.Inputs.size(), 3599u);
  EXPECT_EQ(p.Replay.Hashes.size(), 120u);
  EXPECT_EQ(p.Replay.RecordLine, "0.0% (Inkmonger)");
  ExpectVerifies(p, {g.Game().Results[0].PixelCount, 0, 0, 0});
}

TEST(ReplayRecord, AFourPlayerFunnyMatchWithEverythingInItVerifies) {
  HeadlessGame g;
  StartFromMenu(g, 4, true, 42);  // power-ups of every kind get taken
  while (g.Game().CurrentScreen == ssMatch) {
    PilotKeys(g, 4);
    g.Tick();
  }
  const Played p = Finish(g);
  for (int sound : {sndBounce, sndPaint, sndNoPaint, sndThud, sndSpeed, sndScream})
    EXPECT_NE(std::count(p.Sounds.begin(), p.Sounds.end(), sound), 0) << "sound " << sound;
  EXPECT_TRUE(p.Replay.FunnyMode);
  EXPECT_LE(EncodeReplay(p.Replay).size(), 16u * 1024) << "a five-minute 4-player match";
  std::array<std::int32_t, 4> census{};
  for (int i = 0; i < 4; ++i) census[std::size_t(i)] = g.Game().Results[std::size_t(i)].PixelCount;
  ExpectVerifies(p, census);
}

TEST(ReplayRecord, AMatchLeftByEscapeVerifiesToTheFloorAsItWas) {
  HeadlessGame g;
  StartFromMenu(g, 2, false);
  for (int i = 0; i < 1234; ++i) {
    PilotKeys(g, 2);
    g.Tick();
  }
  // The census a replay keeps is the floor's when the match was left.
  std::int32_t counts[4];
  PixelCensus(g.Game().Match->Canvas, counts);
  g.KeyDown(VK_ESCAPE);
  ASSERT_EQ(g.Game().CurrentScreen, ssMenu);
  const Played p = Finish(g);
  EXPECT_EQ(p.Replay.Ended, TMatchEnd::Early);
  EXPECT_TRUE(p.Replay.Inputs.back().Leave);
  EXPECT_EQ(p.Replay.Inputs.size(), 1235u);
  ExpectVerifies(p, {counts[0], counts[1], counts[2], counts[3]});
}

TEST(ReplayRecord, AControllerPulledOutMidwayVerifies) {
  HeadlessGame g;
  const std::int32_t pad = g.Pads.Connect();
  g.Pads.Connect();
  StartFromMenu(g, 2, false);
  // Player 1 drives with the controller, turning, until it is pulled out.
  g.Pads.Press(pad, PadA);
  g.Pads.Press(pad, PadDpadLeft);
  while (g.Game().CurrentScreen == ssMatch) {
    if (g.Game().Match->FrameCount == 2000) g.Pads.Disconnect(pad);
    // Player 2 on the keys, as the pilot would steer it.
    const Decision d = Pilot(*g.Game().Match, 2, g.Game().Match->FrameCount);
    d.Forward ? g.Keys.Press('A') : g.Keys.Release('A');
    d.Left ? g.Keys.Press('Q') : g.Keys.Release('Q');
    d.Right ? g.Keys.Press('Z') : g.Keys.Release('Z');
    g.Tick();
  }
  const Played p = Finish(g);
  EXPECT_EQ(p.Replay.Seats[0], TSeatKind::Controller);
  EXPECT_TRUE(p.Replay.Inputs[1000].Players[0].Left);
  EXPECT_FALSE(p.Replay.Inputs[2500].Players[0].Left);
  std::array<std::int32_t, 4> census{};
  for (int i = 0; i < 4; ++i) census[std::size_t(i)] = g.Game().Results[std::size_t(i)].PixelCount;
  ExpectVerifies(p, census);
}

TEST(ReplayRecord, OneChangedInputFailsAndNamesTheTick) {
  HeadlessGame g;
  StartFromMenu(g, 2, false);
  for (int i = 0; i < 1000; ++i) {
    PilotKeys(g, 2);
    g.Tick();
  }
  g.KeyDown(VK_ESCAPE);
  TReplay changed = Finish(g).Replay;
  // Tick 500: player 2 holds the opposite of what it held.
  TPlayerInput& in = changed.Inputs[499].Players[1];
  in.Forward = !in.Forward;
  TempDir dir;
  std::string out;
  EXPECT_EQ(Verify(changed, dir, out), 1) << out;
  // The first hash after tick 500 is the one at tick 510.
  EXPECT_NE(out.find("at tick 510"), std::string::npos) << out;
}

TEST(ReplayRecord, ReplaysFromAnotherSimulationOrUnreadableAreRefused) {
  HeadlessGame g;
  StartFromMenu(g, 2, false);
  g.Tick(40);
  g.KeyDown(VK_ESCAPE);
  TReplay other = Finish(g).Replay;
  other.Fingerprint ^= 1;
  other.GameVersion = "0.9.0";
  TempDir dir;
  std::string out;
  EXPECT_EQ(Verify(other, dir, out), 2) << out;
  EXPECT_NE(out.find("needs Smudgeclash 0.9.0"), std::string::npos) << out;

  out.clear();
  std::FILE* sink = std::tmpfile();
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(VerifyReplayFile(dir.Path() + "/missing.replay", sink, err), 2);
  EXPECT_EQ(VerifyReplayFile(dir.Path(), sink, err), 2) << "a folder";
  std::fclose(sink);
  std::fclose(err);
}

TEST(ReplayRecord, TheMatchSizesAreTheCatalogues) {
  // Replays and --verify play with the standard sizes; the game's pictures
  // must have them.
  HeadlessGame g;
  StartFromMenu(g, 1, false);
  EXPECT_EQ(g.Game().Match->Sizes, TSpriteSizes{});
  EXPECT_EQ(g.Form->Fingerprint(), SimulationFingerprint(GameFloor(), TSpriteSizes{}));
}

}  // namespace
