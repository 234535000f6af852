#pragma once
// The game controllers through SDL's game-controller API, with SDL's own
// mapping database (and SDL_GAMECONTROLLERCONFIG for others). Every device
// SDL recognises as a game controller is opened when it is plugged in (or
// found when the controllers start) and closed when it is pulled out.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/pad_source.h"

struct _SDL_GameController;
union SDL_Event;

class SdlPads : public PadSource {
 public:
  SdlPads() = default;
  ~SdlPads() override;
  SdlPads(const SdlPads&) = delete;
  SdlPads& operator=(const SdlPads&) = delete;

  // Starts SDL's game-controller subsystem, once; the controllers already
  // plugged in then arrive as events. It takes some milliseconds, so the run
  // loop starts it after the first frame. Without it the keyboard plays on.
  void Start();

  // Lets SDL read the controllers and look for new ones; the run loop calls
  // it before it takes the events of a tick. With a controller open SDL reads
  // them every time; with none it only looks for one plugged in, twice a
  // second: on every tick that would cost two system calls for nothing.
  void Update(std::uint32_t nowMs);

  // The run loop hands over every event: controllers added and removed, and
  // button presses, so that a press shorter than a tick is still seen.
  void HandleEvent(const SDL_Event& event);
  // The open controllers in the order they were opened, as SDL last updated
  // them (Update does).
  void ReadPads(std::vector<PadState>& pads) override;

 private:
  struct Pad {
    _SDL_GameController* Controller = nullptr;
    std::int32_t Id = 0;  // SDL's instance id, never reused while SDL runs
    std::array<bool, PadButtonCount> Pressed{};
  };
  void Open(int deviceIndex);
  void Close(std::int32_t id);
  std::vector<Pad> Pads_;
  bool Tried_ = false;
  bool Started_ = false;
  bool Looked_ = false;
  std::uint32_t LookedAt_ = 0;
};
