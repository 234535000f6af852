#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

std::uint32_t SdlAudio::OpenDevice(std::string& error) {
  SDL_AudioSpec want{};
  want.freq = Rate_;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;  // about 23 ms at 44 100 Hz: a sound starts within a tick
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  // SDL converts to whatever the card takes.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device == 0) {
    error = SDL_GetError();
    return 0;
  }
  SDL_PauseAudioDevice(device, 0);
  return device;
}

bool SdlAudio::Open(int rate, FillFunction fill, std::string& error) {
  Close();
  Rate_ = rate;
  Fill_ = std::move(fill);
  const std::uint32_t device = OpenDevice(error);
  if (device == 0) {
    Fill_ = nullptr;
    return false;
  }
  {
    std::lock_guard lock(StateLock_);
    Device_ = device;
    SilentSamples_ = 0;
    WakeAsked_ = false;
    Quit_ = false;
  }
  Keeper_ = std::thread([this] { Keeper(); });
  return true;
}

void SdlAudio::Keeper() {
  std::unique_lock lock(StateLock_);
  const int sleepAfter = SleepAfterSamples();
  for (;;) {
    StateChanged_.wait(lock, [&] {
      return Quit_ || (Device_ != 0 && SilentSamples_ >= sleepAfter) || (Device_ == 0 && WakeAsked_);
    });
    if (Quit_) return;
    if (Device_ != 0) {
      // Asleep from here on; closing waits for a callback under way, which
      // takes the state lock, so it is let go first.
      const std::uint32_t device = Device_;
      Device_ = 0;
      lock.unlock();
      SDL_CloseAudioDevice(device);
      lock.lock();
    } else {
      WakeAsked_ = false;
      lock.unlock();
      std::string error;
      const std::uint32_t device = OpenDevice(error);
      if (device == 0) std::fprintf(stderr, "smudgeclash: the sound device did not open again: %s\n", error.c_str());
      lock.lock();
      Device_ = device;
      SilentSamples_ = 0;
    }
  }
}

void SdlAudio::Wake() {
  std::lock_guard lock(StateLock_);
  if (!Keeper_.joinable()) return;
  SilentSamples_ = 0;
  if (Device_ == 0) {
    WakeAsked_ = true;
    StateChanged_.notify_one();
  }
}

bool SdlAudio::Awake() {
  std::lock_guard lock(StateLock_);
  return Device_ != 0;
}

void SdlAudio::Close() {
  if (Keeper_.joinable()) {
    {
      std::lock_guard lock(StateLock_);
      Quit_ = true;
    }
    StateChanged_.notify_one();
    Keeper_.join();
  }
  std::uint32_t device = 0;
  {
    std::lock_guard lock(StateLock_);
    device = Device_;
    Device_ = 0;
  }
  if (device != 0) SDL_CloseAudioDevice(device);  // waits for a running callback
  Fill_ = nullptr;
}

void SdlAudio::Mix(std::int16_t* dst, const std::int16_t* src, int count) {
  SDL_MixAudioFormat(reinterpret_cast<Uint8*>(dst), reinterpret_cast<const Uint8*>(src), AUDIO_S16SYS,
                     Uint32(count) * 2, SDL_MIX_MAXVOLUME);
}

void SdlAudio::Callback(void* self, std::uint8_t* stream, int bytes) {
  std::memset(stream, 0, std::size_t(bytes));
  auto* audio = static_cast<SdlAudio*>(self);
  bool sounding = false;
  {
    std::lock_guard lock(audio->FillLock_);
    if (audio->Fill_) sounding = audio->Fill_(reinterpret_cast<std::int16_t*>(stream), bytes / 2);
  }
  std::lock_guard lock(audio->StateLock_);
  if (sounding) {
    audio->SilentSamples_ = 0;
  } else {
    audio->SilentSamples_ += bytes / 2;
    if (audio->SilentSamples_ >= audio->SleepAfterSamples()) audio->StateChanged_.notify_one();
  }
}
