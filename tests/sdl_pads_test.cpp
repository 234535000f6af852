// The SDL form of the game controllers, driven by SDL's virtual joysticks on
// the dummy video driver: no hardware and no display needed.
//
// The dummy driver's window never gets the focus, and SDL itself drops
// controller presses while its window has none; the tests let SDL take them
// in the background (SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS). The game's
// own rule, that nothing counts without focus, rests on its key source and
// is checked here with the focus off.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "headless_game.h"
#include "platform/sdl/run_loop.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_pads.h"
#include "platform/sdl/sdl_session.h"
#include "platform/sdl/sdl_video.h"
#include "shell/input_bindings.h"

namespace {

// A controller plugged in through SDL's virtual joystick: 15 buttons and 6
// axes in SDL's game-controller order, so SDL maps it as a standard pad.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.nbuttons = PadButtonCount;
    desc.naxes = PadAxisCount;
    desc.button_mask = (1u << PadButtonCount) - 1;
    desc.axis_mask = (1u << PadAxisCount) - 1;
    desc.name = "Test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) Joystick_ = SDL_JoystickOpen(index);
    if (Joystick_) Id = SDL_JoystickInstanceID(Joystick_);
  }
  ~VirtualPad() { Unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool Plugged() const { return Joystick_ != nullptr; }
  void Button(int button, bool down) { SDL_JoystickSetVirtualButton(Joystick_, button, down ? 1 : 0); }
  void Axis(int axis, int value) { SDL_JoystickSetVirtualAxis(Joystick_, axis, Sint16(value)); }
  void Unplug() {
    if (!Joystick_) return;
    SDL_JoystickClose(Joystick_);
    Joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == Id) SDL_JoystickDetachVirtual(i);
  }

  SDL_JoystickID Id = -1;

 private:
  SDL_Joystick* Joystick_ = nullptr;
};

class SdlPadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver) OldDriver_ = driver;
    HadDriver_ = driver != nullptr;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    std::string error;
    if (!Session_.Start(error)) GTEST_SKIP() << "SDL does not start: " << error;
    if (!Video.OpenWindow(640, 480, error)) GTEST_SKIP() << "no window: " << error;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no game controllers: " << SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);  // the controllers start it themselves
  }
  void TearDown() override {
    if (HadDriver_) setenv("SDL_VIDEODRIVER", OldDriver_.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
  }

  // What the run loop does with events between two ticks.
  void Pump() {
    Pads.Update(NowMs_ += 33);
    SDL_Event event;
    while (SDL_PollEvent(&event)) Pads.HandleEvent(event);
  }
  std::vector<PadState> Read() {
    Pump();
    std::vector<PadState> pads;
    Pads.ReadPads(pads);
    return pads;
  }

 private:
  SdlSession Session_;  // declared first: SDL ends after the rest
  std::string OldDriver_;
  bool HadDriver_ = false;
  std::uint32_t NowMs_ = 0;

 protected:
  SdlVideo Video{"Smudgeclash"};
  SdlPads Pads;
};

std::vector<std::int32_t> Ids(const std::vector<PadState>& pads) {
  std::vector<std::int32_t> ids;
  for (const PadState& pad : pads) ids.push_back(pad.Id);
  return ids;
}

}  // namespace

TEST_F(SdlPadsTest, ReportsControllersInPlugOrderUntilPulledOut) {
  Pads.Start();
  VirtualPad first, second;
  ASSERT_TRUE(first.Plugged() && second.Plugged()) << SDL_GetError();
  EXPECT_EQ(Ids(Read()), (std::vector<std::int32_t>{first.Id, second.Id}));
  first.Unplug();
  EXPECT_EQ(Ids(Read()), (std::vector<std::int32_t>{second.Id}));
  VirtualPad third;
  ASSERT_TRUE(third.Plugged());
  EXPECT_NE(third.Id, first.Id);
  EXPECT_EQ(Ids(Read()), (std::vector<std::int32_t>{second.Id, third.Id}));
  second.Unplug();
  third.Unplug();
  EXPECT_TRUE(Read().empty());
}

TEST_F(SdlPadsTest, EveryButtonAndAxisArrivesUnderItsOwnName) {
  Pads.Start();
  VirtualPad pad;
  ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
  ASSERT_EQ(Read().size(), 1u);
  for (int b = 0; b < PadButtonCount; ++b) {
    SCOPED_TRACE("button " + std::to_string(b));
    pad.Button(b, true);
    const std::vector<PadState> pads = Read();
    ASSERT_EQ(pads.size(), 1u);
    for (int other = 0; other < PadButtonCount; ++other) {
      EXPECT_EQ(pads[0].Held[other], other == b) << other;
      EXPECT_EQ(pads[0].Pressed[other], other == b) << other;
    }
    pad.Button(b, false);
    EXPECT_FALSE(Read()[0].Held[b]);
  }
  // A virtual trigger's raw axis runs over the full range; SDL reports it
  // from 0 (let go) to 32767.
  struct Axes {
    int Raw[PadAxisCount];
    int Reported[PadAxisCount];
  };
  const Axes table[] = {
      {{-32768, 32767, -20000, 20000, -32768, 32767}, {-32768, 32767, -20000, 20000, 0, 32767}},
      {{32767, -32768, 20000, -20000, 32767, -32768}, {32767, -32768, 20000, -20000, 32767, 0}},
  };
  for (const Axes& axes : table) {
    for (int a = 0; a < PadAxisCount; ++a) pad.Axis(a, axes.Raw[a]);
    const std::vector<PadState> pads = Read();
    for (int a = 0; a < PadAxisCount; ++a) EXPECT_EQ(pads[0].Axes[a], axes.Reported[a]) << "axis " << a;
  }
}

TEST_F(SdlPadsTest, APressShorterThanATickIsStillSeenOnce) {
  Pads.Start();
  VirtualPad pad;
  ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
  Read();
  pad.Button(SDL_CONTROLLER_BUTTON_B, true);
  Pump();
  pad.Button(SDL_CONTROLLER_BUTTON_B, false);
  std::vector<PadState> pads = Read();
  EXPECT_FALSE(pads[0].Held[PadB]);
  EXPECT_TRUE(pads[0].Pressed[PadB]);
  pads = Read();
  EXPECT_FALSE(pads[0].Pressed[PadB]);
}

TEST_F(SdlPadsTest, TheGamePlaysWithAVirtualControllerOnlyWhileFocused) {
  Pads.Start();
  HeadlessGame g({}, &Pads);
  VirtualPad pad;
  ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
  auto tick = [&](int n) {
    for (int i = 0; i < n; ++i) {
      Pump();
      g.Tick();
    }
  };
  // Without the focus nothing counts, though SDL reports the buttons.
  g.Keys.HasFocus = false;
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  tick(10);
  EXPECT_FALSE(g.Form->DXInput.States(isSelect));
  EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
  EXPECT_EQ(g.Form->Pads.PadOf(1), pad.Id);

  // With it, A starts the chosen game, the trigger and the stick drive
  // player 1, and B leaves the match.
  g.Keys.HasFocus = true;
  tick(1);
  EXPECT_EQ(g.Game().CurrentScreen, ssMatch);
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  tick(1);
  EXPECT_FALSE(g.Form->DXInput.States(ForwardState(1)));
  pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  tick(1);
  EXPECT_TRUE(g.Form->DXInput.States(ForwardState(1)));
  EXPECT_TRUE(g.Form->DXInput.States(TurnLeftState(1)));
  pad.Button(SDL_CONTROLLER_BUTTON_B, true);
  tick(1);
  EXPECT_EQ(g.Game().CurrentScreen, ssMenu);
  EXPECT_FALSE(g.App.Terminated());

  // Pulled out, it leaves nothing held.
  pad.Unplug();
  tick(1);
  EXPECT_FALSE(g.Form->DXInput.States(ForwardState(1)));
  EXPECT_FALSE(g.Form->DXInput.States(isLeft));
  EXPECT_EQ(g.Form->Pads.PadOf(1), std::nullopt);
}

TEST_F(SdlPadsTest, TheGamesOwnFocusIsNeverTheDummyWindows) {
  SdlKeys keys(Video);
  EXPECT_FALSE(keys.Focused());
}

TEST_F(SdlPadsTest, TheRunLoopHandsControllerEventsToTheControllers) {
  TApplication app;
  TDXTimer timer;
  timer.ActiveOnly = false;  // the dummy window never gets the focus
  std::unique_ptr<VirtualPad> pad;
  int ticks = 0;
  bool seen = false;
  auto onTick = [&] {
    std::vector<PadState> pads;
    Pads.ReadPads(pads);
    if (++ticks == 2) {  // the loop starts the controllers after the first
      pad = std::make_unique<VirtualPad>();
    } else if (pads.size() == 1 && pads[0].Pressed[PadBack]) {
      seen = true;
    } else if (pads.size() == 1) {
      pad->Button(SDL_CONTROLLER_BUTTON_BACK, true);
    }
    if (seen || ticks > 300) app.Terminate();
  };
  LoopHandlers handlers;
  handlers.Timer = onTick;
  RunMessageLoop(app, timer, Video, Pads, handlers);
  ASSERT_TRUE(pad && pad->Plugged()) << SDL_GetError();
  EXPECT_TRUE(seen) << "after " << ticks << " ticks";
}
