// The frame path composes a row again only where the canvas or the drawing
// calls on it changed, and hands the display only those rows. These tests
// hold it to the plain way: every row composed from the canvas and every
// call, every frame.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "headless_game.h"
#include "match_fixture.h"
#include "platform/composed_frame.h"
#include "replay_pilot.h"

namespace {

// The first pixel where two frames differ, or "" when they are equal.
std::string FirstDifference(const Surface& a, const Surface& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return "sizes differ";
  for (int y = 0; y < a.Height(); ++y) {
    if (std::memcmp(a.Row(y), b.Row(y), std::size_t(a.Width()) * sizeof(TColor)) == 0) continue;
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) {
        std::ostringstream s;
        s << "(" << x << ", " << y << "): " << std::hex << a.Pixel(x, y) << " instead of " << b.Pixel(x, y);
        return s.str();
      }
  }
  return "";
}

// Two games driven alike: one composes the plain way, one as the game does.
// The window each one's display would show is compared after every tick.
struct TwinGames {
  HeadlessGame Plain, Game;
  std::uint32_t ClockMs = 0;
  int Ticks = 0;

  TwinGames() {
    Plain.Form->DXDraw.FrameSurface.ComposeEverything = true;
    for (HeadlessGame* g : {&Plain, &Game}) {
      g->Form->RandomGenerator.Seed(42);
      g->Video.KeepFrames = true;
    }
  }

  template <typename Action>
  void Both(Action action) {
    action(Plain);
    action(Game);
  }

  // Ticks both; `keys` sets the held keys of a game before each tick.
  template <typename Keys>
  void Tick(int n, const char* phase, Keys keys) {
    for (int i = 0; i < n && !::testing::Test::HasFatalFailure(); ++i) {
      // An uneven clock, so the FPS overlay shows changing texts.
      ClockMs += 33 + (Ticks % 3 == 0 ? 9 : 0);
      Both([&](HeadlessGame& g) {
        keys(g);
        g.Form->DXTimer.MarkCalled(ClockMs);
        g.Tick();
      });
      ++Ticks;
      ASSERT_EQ(Plain.Game().CurrentScreen, Game.Game().CurrentScreen) << phase;
      const std::string diff = FirstDifference(Game.Video.LastFrame, Plain.Video.LastFrame);
      ASSERT_EQ(diff, "") << phase << ", tick " << Ticks;
    }
  }
  void Tick(int n, const char* phase) {
    Tick(n, phase, [](HeadlessGame&) {});
  }

  // One menu action: the key held for a tick, then released past the debounce.
  void Tap(int vk, const char* phase) {
    Tick(1, phase, [vk](HeadlessGame& g) { g.Keys.Press(vk); });
    Tick(7, phase, [vk](HeadlessGame& g) { g.Keys.Release(vk); });
  }

  void JumpTo(int frame) {
    Both([frame](HeadlessGame& g) { g.SetFrame(frame); });
  }
};

TEST(FrameComposition, EveryFrameOfAPlayThroughEqualsThePlainComposition) {
  TwinGames t;
  t.Tick(10, "menu");
  t.Both([](HeadlessGame& g) { g.KeyDown('F'); });
  t.Tick(40, "menu with the FPS overlay");
  t.Tap(VK_DOWN, "cursor down");
  t.Tap(VK_RIGHT, "cursor to the second column");
  t.Tap(VK_SPACE, "funny mode on");
  t.Tap(VK_DOWN, "cursor on the credits");
  t.Tap(VK_SPACE, "credits");
  ASSERT_EQ(t.Game.Game().CurrentScreen, ssCredits);
  t.Tick(10, "credits");
  t.Tap(VK_SPACE, "back to the menu");
  t.Tap(VK_LEFT, "cursor to the first column");
  t.Tap(VK_DOWN, "cursor on 3P");
  t.Tap(VK_DOWN, "cursor on 4P");
  t.Tick(1, "start 4P", [](HeadlessGame& g) { g.Keys.Press(VK_SPACE); });
  t.Both([](HeadlessGame& g) { g.Keys.ReleaseAll(); });
  ASSERT_EQ(t.Game.Game().CurrentScreen, ssMatch);
  ASSERT_EQ(t.Game.Game().PlayerCount, 4);
  ASSERT_TRUE(t.Game.Game().FunnyMode);

  const auto pilot = [](HeadlessGame& g) { PilotKeys(g, g.Game().PlayerCount); };
  t.Tick(1000, "4P match, the funny-mode flash included", pilot);
  t.JumpTo(1790);
  t.Tick(700, "4P match, power-ups", pilot);
  ASSERT_GT(t.Game.Form->DXWaveList.StartedLog.size(), 10u) << "the script reaches bounces and power-ups";
  t.JumpTo(8990);
  t.Tick(10, "4P match to its end", pilot);
  t.Tick(1, "4P match ends", [](HeadlessGame& g) { g.Keys.ReleaseAll(); });
  ASSERT_EQ(t.Game.Game().CurrentScreen, ssResults);
  t.Tick(20, "4P results");
  t.Tap(VK_SPACE, "back to the menu");
  t.Tap(VK_UP, "cursor on 3P");
  t.Tap(VK_UP, "cursor on 2P");
  t.Tap(VK_UP, "cursor on 1P");
  t.Tick(1, "start 1P", [](HeadlessGame& g) { g.Keys.Press(VK_SPACE); });
  t.Both([](HeadlessGame& g) { g.Keys.ReleaseAll(); });
  ASSERT_EQ(t.Game.Game().PlayerCount, 1);
  t.Tick(60, "1P match", pilot);
  t.JumpTo(3590);
  t.Tick(10, "1P match to its end", pilot);
  t.Tick(1, "1P match ends", [](HeadlessGame& g) { g.Keys.ReleaseAll(); });
  ASSERT_TRUE(t.Game.Game().EnteringName);
  for (char c : std::string("INK 7")) {
    t.Both([c](HeadlessGame& g) { g.KeyDown(c); });
    t.Tick(2, "typing a name");
  }
  t.Both([](HeadlessGame& g) { g.KeyDown(VK_BACK); });
  t.Tick(2, "a name after backspace");
  t.Tap(VK_RETURN, "the name confirmed");
  ASSERT_EQ(t.Game.Game().CurrentScreen, ssMenu);
  t.Both([](HeadlessGame& g) { g.KeyDown('F'); });
  t.Tick(10, "menu with the new record, no FPS overlay");
}

TEST(FrameComposition, OnlyChangedRowsArePresented) {
  HeadlessGame g;
  g.Tick();
  EXPECT_EQ(g.Video.LastChangedRows, 480) << "the first frame is whole";
  g.Tick(5);
  EXPECT_EQ(g.Video.LastChangedRows, 0) << "an idle menu";

  // The cursor moves from the first item (y 170) to the second (y 200):
  // only the rows of the two marks change.
  g.Keys.Press(VK_DOWN);
  g.Tick();  // the move is read after this tick's drawing
  g.Keys.Release(VK_DOWN);
  g.Tick();
  EXPECT_GT(g.Video.LastChangedRows, 0);
  EXPECT_LE(g.Video.LastChangedRows, 2 * 40);
  g.Tick();
  EXPECT_EQ(g.Video.LastChangedRows, 0);
}

TEST(FrameComposition, AStillMatchChangesOnlyTheClocksOnceASecond) {
  MatchGame g(4);
  g.Tick(2);
  for (int i = 0; i < 90; ++i) {
    const bool newSecond = g.Game().FrameCount % 30 == 0;
    g.Tick();
    SCOPED_TRACE(g.Game().FrameCount);
    // Brushes standing still paint over their own colour: nothing changes.
    if (!newSecond) {
      EXPECT_EQ(g.Video.LastChangedRows, 0);
    } else {
      EXPECT_GT(g.Video.LastChangedRows, 0);
      EXPECT_LE(g.Video.LastChangedRows, 80) << "only the status bar";
    }
  }
}

TEST(ComposedFrame, RowsAreComposedAgainOnlyWhereSomethingChanged) {
  const Picture red = marker::Solid(10, 10, RGBColor(255, 0, 0));
  const Picture blue = marker::Solid(10, 10, RGBColor(0, 0, 255));
  struct Case {
    const char* Name;
    void (*Draw)(ComposedFrame&, const Picture&, const Picture&);
    std::vector<RowSpan> Changed;
  };
  const Case cases[] = {
      {"the same calls", [](ComposedFrame& f, const Picture& r, const Picture&) { f.Draw(r, 5, 20); }, {}},
      {"moved down 3", [](ComposedFrame& f, const Picture& r, const Picture&) { f.Draw(r, 5, 23); }, {{20, 33, 4, 16}}},
      {"moved sideways", [](ComposedFrame& f, const Picture& r, const Picture&) { f.Draw(r, 6, 20); }, {{20, 30, 4, 16}}},
      {"another picture", [](ComposedFrame& f, const Picture&, const Picture& b) { f.Draw(b, 5, 20); }, {{20, 30, 4, 16}}},
      {"keyed instead", [](ComposedFrame& f, const Picture& r, const Picture&) { f.DrawKeyed(r, 5, 20, 0); },
       {{20, 30, 4, 16}}},
      {"one more on top",
       [](ComposedFrame& f, const Picture& r, const Picture& b) {
         f.Draw(r, 5, 20);
         f.Draw(b, 50, 25);
       },
       // apart on the same rows: two boxes, not one band across both
       {{25, 30, 4, 16}, {25, 35, 50, 60}}},
      {"nothing drawn", [](ComposedFrame&, const Picture&, const Picture&) {}, {{20, 30, 4, 16}}},
      {"off the frame", [](ComposedFrame& f, const Picture& r, const Picture&) { f.Draw(r, 5, 20); f.Draw(r, 5, -10); },
       {}},
      {"off the frame sideways", [](ComposedFrame& f, const Picture& r, const Picture&) { f.Draw(r, 5, 20); f.Draw(r, -10, 30); },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Surface canvas(64, 48);
    canvas.Fill(RGBColor(0, 90, 0));
    ComposedFrame frame(64, 48), plain(64, 48);
    plain.ComposeEverything = true;
    for (ComposedFrame* f : {&frame, &plain}) {
      f->CopyFrom(canvas);
      f->Draw(red, 5, 20);
    }
    EXPECT_EQ(frame.TakeChangedRows(), (std::vector<RowSpan>{{0, 48, 0, 64}})) << "the first frame is whole";
    for (ComposedFrame* f : {&frame, &plain}) {
      f->CopyFrom(canvas);
      c.Draw(*f, red, blue);
    }
    EXPECT_EQ(frame.TakeChangedRows(), c.Changed);
    EXPECT_EQ(FirstDifference(frame.Composed(), plain.Composed()), "");
  }
}

}  // namespace
