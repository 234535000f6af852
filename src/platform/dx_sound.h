#pragma once
// The sound output and the sound list. Starting an item reuses the first of
// its copies that is no longer playing, or adds a new copy without limit;
// every copy plays once, centred, at full volume and its own rate, mixed
// with whatever else is sounding.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/wave.h"

class TDXSound {
 public:
  static constexpr int OutputRate = 44100;

  explicit TDXSound(AudioDevice& device) : Device_(device) {}
  ~TDXSound();
  TDXSound(const TDXSound&) = delete;
  TDXSound& operator=(const TDXSound&) = delete;

  // Opens the device; raises PlatformError when it cannot.
  void Initialize();
  void Finalize();
  bool Initialized() const { return Initialized_; }

  // One playing (or finished) copy of a sound.
  struct Voice {
    const Wave* Sound = nullptr;
    double Position = 0;  // in the sound's own samples
    bool Playing = false;
  };
  // Adds a copy and returns its handle; handles stay valid for the output's
  // life (Finalize only stops every copy).
  int AddVoice(const Wave& sound);
  bool VoicePlaying(int voice);
  // Stops, rewinds and starts the copy once.
  void Restart(int voice);

  // Produces output samples (the device calls this; tests may too); true
  // while a copy is still playing.
  bool Fill(std::int16_t* out, int count);

 private:
  AudioDevice& Device_;
  bool Initialized_ = false;
  std::vector<Voice> Voices_;  // guarded by the device lock
};

class TDXWaveList {
 public:
  struct Item {
    std::string Name;
    Wave Sound;
    std::vector<int> Copies;  // voice handles, in the order they were made
  };

  explicit TDXWaveList(TDXSound& output) : Output_(output) {}

  std::vector<Item> Items;

  // Starts item `index` without waiting. Does nothing while the sound output
  // is not set up, or for an index with no item.
  void Play(int index);

  // Indices of every start that reached the sound output, in order; tests
  // read and clear it.
  std::vector<int> StartedLog;

 private:
  TDXSound& Output_;
};
