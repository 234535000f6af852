#pragma once
// The sound card through SDL: mono 16-bit output with a short buffer, so a
// sound starts within a tick, mixed with SDL's own routine.
#include <cstdint>

#include "platform/audio_device.h"

class SdlAudio : public AudioDevice {
 public:
  SdlAudio() = default;
  ~SdlAudio() override { Close(); }
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool Open(int rate, FillFunction fill, std::string& error) override;
  void Close() override;
  void Lock() override;
  void Unlock() override;
  void Mix(std::int16_t* dst, const std::int16_t* src, int count) override;

 private:
  static void Callback(void* self, std::uint8_t* stream, int bytes);

  FillFunction Fill_;
  std::uint32_t Device_ = 0;
};
