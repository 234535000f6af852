#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <cstring>

bool SdlAudio::Open(int rate, FillFunction fill, std::string& error) {
  Close();
  Fill_ = std::move(fill);
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;  // about 23 ms at 44 100 Hz: a sound starts within a tick
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  // SDL converts to whatever the card takes.
  Device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (Device_ == 0) {
    error = SDL_GetError();
    Fill_ = nullptr;
    return false;
  }
  SDL_PauseAudioDevice(Device_, 0);
  return true;
}

void SdlAudio::Close() {
  if (Device_ != 0) SDL_CloseAudioDevice(Device_);  // waits for a running callback
  Device_ = 0;
  Fill_ = nullptr;
}

void SdlAudio::Lock() {
  if (Device_ != 0) SDL_LockAudioDevice(Device_);
}

void SdlAudio::Unlock() {
  if (Device_ != 0) SDL_UnlockAudioDevice(Device_);
}

void SdlAudio::Mix(std::int16_t* dst, const std::int16_t* src, int count) {
  SDL_MixAudioFormat(reinterpret_cast<Uint8*>(dst), reinterpret_cast<const Uint8*>(src), AUDIO_S16SYS,
                     Uint32(count) * 2, SDL_MIX_MAXVOLUME);
}

void SdlAudio::Callback(void* self, std::uint8_t* stream, int bytes) {
  std::memset(stream, 0, std::size_t(bytes));
  auto* audio = static_cast<SdlAudio*>(self);
  if (audio->Fill_) audio->Fill_(reinterpret_cast<std::int16_t*>(stream), bytes / 2);
}
