#include "platform/sdl/sdl_pads.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

// Our buttons and axes are SDL's, in SDL's order; SDL's later extra buttons
// (paddles, share, touchpad) stay unread.
static_assert(int(SDL_CONTROLLER_BUTTON_A) == PadA && int(SDL_CONTROLLER_BUTTON_B) == PadB &&
              int(SDL_CONTROLLER_BUTTON_BACK) == PadBack && int(SDL_CONTROLLER_BUTTON_START) == PadStart &&
              int(SDL_CONTROLLER_BUTTON_DPAD_UP) == PadDpadUp && int(SDL_CONTROLLER_BUTTON_DPAD_LEFT) == PadDpadLeft &&
              int(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) + 1 == PadButtonCount);
static_assert(int(SDL_CONTROLLER_AXIS_LEFTX) == PadLeftX && int(SDL_CONTROLLER_AXIS_RIGHTY) == PadRightY &&
              int(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) == PadTriggerRight && int(SDL_CONTROLLER_AXIS_MAX) == PadAxisCount);

SdlPads::~SdlPads() {
  for (Pad& pad : Pads_) SDL_GameControllerClose(pad.Controller);
  if (Started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlPads::Start() {
  if (Tried_) return;
  Tried_ = true;
  // SDL would read the controllers on every event pump; Update paces it.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  Started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!Started_) std::fprintf(stderr, "smudgeclash: no game controllers: %s\n", SDL_GetError());
}

void SdlPads::Update(std::uint32_t nowMs) {
  constexpr std::uint32_t kLookEveryMs = 500;
  if (!Started_) return;
  if (Pads_.empty() && Looked_ && nowMs - LookedAt_ < kLookEveryMs) return;
  Looked_ = true;
  LookedAt_ = nowMs;
  SDL_GameControllerUpdate();  // the joysticks under the controllers, and new devices
}

void SdlPads::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Open(event.cdevice.which);  // a device index
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(event.cdevice.which);  // an instance id
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      for (Pad& pad : Pads_)
        if (pad.Id == event.cbutton.which && event.cbutton.button < PadButtonCount)
          pad.Pressed[event.cbutton.button] = true;
      break;
    default:
      break;
  }
}

void SdlPads::Open(int deviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0 || std::any_of(Pads_.begin(), Pads_.end(), [id](const Pad& pad) { return pad.Id == id; })) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    std::fprintf(stderr, "smudgeclash: cannot open game controller: %s\n", SDL_GetError());
    return;
  }
  Pads_.push_back(Pad{controller, id, {}});
}

void SdlPads::Close(std::int32_t id) {
  std::erase_if(Pads_, [id](const Pad& pad) {
    if (pad.Id != id) return false;
    SDL_GameControllerClose(pad.Controller);
    return true;
  });
}

void SdlPads::ReadPads(std::vector<PadState>& pads) {
  pads.clear();
  for (Pad& pad : Pads_) {
    PadState state{.Id = pad.Id, .Pressed = pad.Pressed};
    pad.Pressed.fill(false);
    for (int b = 0; b < PadButtonCount; ++b)
      state.Held[b] = SDL_GameControllerGetButton(pad.Controller, SDL_GameControllerButton(b)) != 0;
    for (int a = 0; a < PadAxisCount; ++a)
      state.Axes[a] = SDL_GameControllerGetAxis(pad.Controller, SDL_GameControllerAxis(a));
    pads.push_back(state);
  }
}
