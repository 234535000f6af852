#pragma once
// The sound card as Web Audio: mono output at the game's rate, mixed by the
// game on the page's own thread whenever the browser asks for samples.
// Browsers start audio only after a user gesture (Start, from the first key
// press); until then the game's sounds run their course in silence, so that
// nothing piles up and nothing plays late.
#include <cstdint>
#include <vector>

#include "platform/audio_device.h"

class WebAudio : public AudioDevice {
 public:
  WebAudio() = default;
  ~WebAudio() override { Close(); }
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  bool Open(int rate, FillFunction fill, std::string& error) override;
  void Close() override;
  // The page runs one thread: the fill never interrupts the game.
  void Lock() override {}
  void Unlock() override {}
  void Mix(std::int16_t* dst, const std::int16_t* src, int count) override;

  // Starts the browser's audio, if open and not started yet. Call it from a
  // user gesture.
  void Start();

  // `count` samples from the fill function, in a buffer that lives until the
  // next call (for the page's audio callbacks).
  const std::int16_t* Produce(int count);

 private:
  FillFunction Fill_;
  bool Open_ = false;
  std::vector<std::int16_t> Buffer_;
};
