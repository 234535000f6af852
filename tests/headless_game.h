#pragma once
// A fresh game on headless devices, for driving ticks and key presses.
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_video.h"
#include "platform/headless/scripted_keys.h"
#include "platform/sdl/sdl_text.h"
#include "shell/main_form.h"

struct HeadlessGame {
  TApplication App;
  HeadlessVideo Video;
  ScriptedKeys Keys;
  HeadlessAudio Audio;
  SdlText Text;  // the real font: tests look at the texts' pixels
  std::unique_ptr<TMainForm> Form;

  // Builds and creates the form. The high-score file lives in `dir` (a
  // fresh temporary directory when empty), so tests never share one.
  explicit HeadlessGame(std::string dir = {}) {
    App.Title = "Smudgeclash";
    App.ExeDirOverride = dir.empty() ? FreshDir() : dir;
    Form = std::make_unique<TMainForm>(App, PlatformDevices{Video, Keys, Audio, Text});
    Form->Create();
  }

  TGameState& Game() { return Form->Game; }
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) Form->DXTimerTimer(1);
  }
  void KeyDown(int vk, bool shift = false) {
    std::uint16_t key = std::uint16_t(vk);
    Form->FormKeyDown(key, shift);
  }

  static std::string FreshDir() {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("smudgeclash-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
  }
};
