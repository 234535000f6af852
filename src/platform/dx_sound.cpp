#include "platform/dx_sound.h"

#include <algorithm>
#include <cstdint>

#include "platform/platform_error.h"

namespace {

// Holds the device lock for a scope: the device may run Fill on its own thread.
class DeviceLock {
 public:
  explicit DeviceLock(AudioDevice& device) : Device_(device) { Device_.Lock(); }
  ~DeviceLock() { Device_.Unlock(); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  AudioDevice& Device_;
};

}  // namespace

TDXSound::~TDXSound() { Finalize(); }

void TDXSound::Initialize() {
  if (Initialized_) return;
  std::string error;
  if (!Device_.Open(OutputRate, [this](std::int16_t* out, int count) { return Fill(out, count); }, error))
    throw PlatformError(error.empty() ? "The sound output could not be initialised." : error);
  Initialized_ = true;
}

void TDXSound::Finalize() {
  if (!Initialized_) return;
  Device_.Close();  // the device calls Fill no more
  Initialized_ = false;
  for (Voice& v : Voices_) v.Playing = false;
}

int TDXSound::AddVoice(const Wave& sound) {
  DeviceLock lock(Device_);
  Voices_.push_back(Voice{&sound, 0, false});
  return int(Voices_.size()) - 1;
}

bool TDXSound::VoicePlaying(int voice) {
  DeviceLock lock(Device_);
  return voice >= 0 && voice < int(Voices_.size()) && Voices_[voice].Playing;
}

void TDXSound::Restart(int voice) {
  {
    DeviceLock lock(Device_);
    if (voice < 0 || voice >= int(Voices_.size())) return;
    Voices_[voice].Position = 0;
    Voices_[voice].Playing = true;
  }
  Device_.Wake();
}

bool TDXSound::Fill(std::int16_t* out, int count) {
  // Runs under the device lock (the device takes it around its callback).
  constexpr int kChunk = 512;
  std::int16_t chunk[kChunk];
  for (Voice& v : Voices_) {
    if (!v.Playing) continue;
    const std::vector<std::int16_t>& samples = v.Sound->Samples;
    const double step = double(v.Sound->SampleRate) / OutputRate;
    const double end = double(samples.size());
    int done = 0;
    while (done < count && v.Position < end) {
      int n = 0;
      const int want = std::min(kChunk, count - done);
      if (step == 1.0) {
        // The sound's own rate is the output's: samples go through unchanged.
        const auto at = std::size_t(v.Position);
        n = int(std::min<std::size_t>(std::size_t(want), samples.size() - at));
        std::copy_n(samples.begin() + std::ptrdiff_t(at), n, chunk);
        v.Position += n;
      } else {
        // Another rate: linear interpolation between neighbouring samples.
        while (n < want && v.Position < end) {
          const auto i = std::size_t(v.Position);
          const double f = v.Position - double(i);
          const int a = samples[i];
          const int b = i + 1 < samples.size() ? samples[i + 1] : a;
          chunk[n++] = std::int16_t(a + (b - a) * f);
          v.Position += step;
        }
      }
      Device_.Mix(out + done, chunk, n);
      done += n;
    }
    if (v.Position >= end) v.Playing = false;  // played once, never looped
  }
  return std::any_of(Voices_.begin(), Voices_.end(), [](const Voice& v) { return v.Playing; });
}

void TDXWaveList::Play(int index) {
  if (!Output_.Initialized() || index < 0 || index >= int(Items.size())) return;
  Item& item = Items[index];
  int voice = -1;
  for (int copy : item.Copies)
    if (!Output_.VoicePlaying(copy)) {
      voice = copy;
      break;
    }
  if (voice < 0) {
    voice = Output_.AddVoice(item.Sound);
    item.Copies.push_back(voice);
  }
  Output_.Restart(voice);
  StartedLog.push_back(index);
}
