#pragma once
// The sound card. The SDL form opens the real device and mixes with SDL's own
// routine; the headless form opens always and produces samples only when a
// test asks for them.
#include <cstdint>
#include <functional>
#include <string>

class AudioDevice {
 public:
  // Fills `count` mono samples; called from the device (perhaps on its own
  // thread) with the buffer already cleared to silence. Returns whether a
  // sound is still playing, so a device may sleep through the silence.
  using FillFunction = std::function<bool(std::int16_t* out, int count)>;

  virtual ~AudioDevice() = default;
  // Opens mono 16-bit output at `rate` samples a second.
  virtual bool Open(int rate, FillFunction fill, std::string& error) = 0;
  virtual void Close() = 0;
  // Keeps the fill function from running while the caller changes what it reads.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  // A sound has started: a device that sleeps while nothing plays wakes.
  // Called outside Lock.
  virtual void Wake() {}
  // Adds `count` samples of src into dst with saturation.
  virtual void Mix(std::int16_t* dst, const std::int16_t* src, int count) = 0;
};
