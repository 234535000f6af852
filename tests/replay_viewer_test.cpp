// Watching a replay shows the match as it was played, frame for frame, and
// ends on the same results screen; pause, speed and seeking only move
// through it.
#include <gtest/gtest.h>

#include "base/hash64.h"
#include "headless_game.h"
#include "replay_pilot.h"

namespace {

std::uint64_t FrameHash(const Surface& frame) {
  Hash64 h;
  h.AddBytes(frame.Data(), std::size_t(frame.Width()) * std::size_t(frame.Height()) * sizeof(TColor));
  return h.Value();
}

// A 2-player funny match played to its end; the hash of every frame shown.
struct LiveMatch {
  TReplay Replay;
  std::vector<std::uint64_t> Frames;  // from the match's first frame to the results
  std::vector<int> Sounds;
};

LiveMatch PlayLive(int players, int leaveAt = 0) {
  HeadlessGame g;
  g.Video.KeepFrames = true;
  g.Form->RandomGenerator.Seed(99);
  g.Game().PlayerCount = players;
  g.Game().FunnyMode = true;
  g.Form->StartMatch();
  g.Game().FrameCount = 1;
  LiveMatch live;
  while (g.Game().CurrentScreen == ssMatch) {
    if (leaveAt && g.Game().Match->FrameCount == leaveAt) {
      g.KeyDown(VK_ESCAPE);
      break;
    }
    PilotKeys(g, players);
    g.Tick();
    live.Frames.push_back(FrameHash(g.Video.LastFrame));
  }
  live.Sounds = g.Form->DXWaveList.StartedLog;
  const TReplayRead read = DecodeReplay(g.Replays.Replays.at(0).Bytes);
  EXPECT_TRUE(read.Replay) << read.Error;
  live.Replay = *read.Replay;
  return live;
}

struct Watching : HeadlessGame {
  explicit Watching(const TReplay& replay, bool quitWhenDone = false) {
    Video.KeepFrames = true;
    Form->WatchReplay(replay, quitWhenDone);
  }
  const TMatch& M() { return *Game().Match; }
};

TEST(ReplayViewer, ShowsEveryFrameAsPlayedAndTheSameResults) {
  const LiveMatch live = PlayLive(2);
  Watching w(live.Replay);
  std::vector<std::uint64_t> frames;
  while (frames.size() < live.Frames.size()) {
    w.Tick();
    frames.push_back(FrameHash(w.Video.LastFrame));
  }
  ASSERT_EQ(w.Game().CurrentScreen, ssResults);
  EXPECT_EQ(frames, live.Frames);
  EXPECT_TRUE(w.Replays.Replays.empty()) << "watching records nothing";
  EXPECT_EQ(w.Form->DXWaveList.StartedLog, live.Sounds) << "the same sounds, on the same ticks' steps";

  // Leaving the results leaves the viewer.
  w.Keys.Press(VK_RETURN);
  w.Tick();
  EXPECT_EQ(w.Game().CurrentScreen, ssMenu);
  EXPECT_EQ(w.Form->Viewer(), nullptr);
  EXPECT_FALSE(w.App.Terminated());
}

TEST(ReplayViewer, PauseSpeedAndSeekMoveOnlyThroughTheMatch) {
  const LiveMatch live = PlayLive(2, 3000);
  Watching w(live.Replay, true);
  w.Tick(100);
  EXPECT_EQ(w.M().FrameCount, 101);

  w.KeyDown(VK_SPACE);
  EXPECT_NE(w.Video.Caption.find("paused"), std::string::npos) << w.Video.Caption;
  const std::uint64_t paused = FrameHash(w.Video.LastFrame);
  w.Tick(20);
  EXPECT_EQ(w.M().FrameCount, 101);
  w.KeyDown(VK_SPACE);

  for (int i = 0; i < 3; ++i) w.KeyDown(VK_UP);  // 8x, and no faster
  w.KeyDown(VK_UP);
  EXPECT_NE(w.Video.Caption.find("8x"), std::string::npos) << w.Video.Caption;
  w.Tick(10);
  EXPECT_EQ(w.M().FrameCount, 181);
  for (int i = 0; i < 4; ++i) w.KeyDown(VK_DOWN);  // back to 1x
  w.Tick();
  EXPECT_EQ(w.M().FrameCount, 182);

  // Seeking forward then back lands on the same state as playing there.
  w.KeyDown(VK_RIGHT);
  EXPECT_EQ(w.M().FrameCount, 482);
  w.Tick(400);
  const std::uint64_t at882 = MatchHash(w.M());
  w.KeyDown(VK_LEFT);
  EXPECT_EQ(w.M().FrameCount, 582);
  w.Tick(300);
  EXPECT_EQ(w.M().FrameCount, 882);
  EXPECT_EQ(MatchHash(w.M()), at882);
  w.KeyDown(VK_LEFT);
  w.KeyDown(VK_LEFT);
  w.KeyDown(VK_LEFT);
  EXPECT_EQ(w.M().FrameCount, 2) << "never before the first tick";
  w.Tick();
  EXPECT_NE(FrameHash(w.Video.LastFrame), paused);

  // Forward never passes the Leave at 3000; the next tick ends it, and with
  // no results to show the viewer ends the program it was started for.
  for (int i = 0; i < 12; ++i) w.KeyDown(VK_RIGHT);
  EXPECT_EQ(w.M().FrameCount, 3000);
  EXPECT_FALSE(w.App.Terminated());
  w.Tick();
  EXPECT_TRUE(w.App.Terminated());
}

TEST(ReplayViewer, EscapeLeavesAtOnce) {
  const LiveMatch live = PlayLive(1, 200);
  for (bool quit : {false, true}) {
    Watching w(live.Replay, quit);
    w.Tick(50);
    w.KeyDown(VK_ESCAPE);
    EXPECT_EQ(w.Form->Viewer(), nullptr);
    EXPECT_EQ(w.App.Terminated(), quit);
    EXPECT_EQ(w.Game().CurrentScreen, ssMenu);
  }
}

}  // namespace
