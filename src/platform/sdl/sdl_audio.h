#pragma once
// The sound card through SDL: mono 16-bit output with a short buffer, so a
// sound starts within a tick, mixed with SDL's own routine. An open device
// wakes for every buffer even while it plays silence, so after a second of
// silence it is closed, and the next sound opens it again (a few ms). Both
// happen on a thread of their own: a tick never waits for the device.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/audio_device.h"

class SdlAudio : public AudioDevice {
 public:
  SdlAudio() = default;
  ~SdlAudio() override { Close(); }
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool Open(int rate, FillFunction fill, std::string& error) override;
  void Close() override;
  void Lock() override { FillLock_.lock(); }
  void Unlock() override { FillLock_.unlock(); }
  void Wake() override;
  void Mix(std::int16_t* dst, const std::int16_t* src, int count) override;

  // Whether the device is open now (for tests and measurements).
  bool Awake();

  // Silence after which the device sleeps; set before Open. Long enough that
  // a rally of bounces keeps it open, short enough that it does not wake 43
  // times a second for seconds after a menu's click.
  int SleepAfterMs = 1000;

 private:
  static void Callback(void* self, std::uint8_t* stream, int bytes);
  std::uint32_t OpenDevice(std::string& error);
  void Keeper();
  int SleepAfterSamples() const { return int(std::int64_t(Rate_) * SleepAfterMs / 1000); }

  FillFunction Fill_;
  int Rate_ = 0;
  std::mutex FillLock_;  // held around Fill_ and by Lock

  std::mutex StateLock_;  // guards what follows
  std::condition_variable StateChanged_;
  std::uint32_t Device_ = 0;
  int SilentSamples_ = 0;
  bool WakeAsked_ = false;
  bool Quit_ = false;
  std::thread Keeper_;
};
