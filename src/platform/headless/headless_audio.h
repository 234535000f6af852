#pragma once
// A sound card that always opens (unless told to fail) and produces samples
// only when a test pulls them, so playback is deterministic.
#include <vector>

#include "platform/audio_device.h"

class HeadlessAudio : public AudioDevice {
 public:
  bool Open(int rate, FillFunction fill, std::string& error) override;
  void Close() override { Fill_ = nullptr; Open_ = false; }
  void Lock() override {}
  void Unlock() override {}
  void Mix(std::int16_t* dst, const std::int16_t* src, int count) override;

  // Runs the fill function for `count` samples and returns them.
  std::vector<std::int16_t> Pull(int count);

  bool Fail = false;
  bool IsOpen() const { return Open_; }

 private:
  FillFunction Fill_;
  bool Open_ = false;
};
