#pragma once
// A fresh game on headless devices, for driving ticks and key presses.
#include <optional>
#include <string>

#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_video.h"
#include "platform/headless/memory_replay_store.h"
#include "platform/headless/scripted_pads.h"
#include "platform/headless/scripted_keys.h"
#include "platform/glyph_atlas.h"
#include "platform/glyph_text.h"
#include "shell/main_form.h"
#include "temp_dir.h"

struct HeadlessGame {
  std::optional<TempDir> OwnDir;  // outlives the form, which may save into it
  TApplication App;
  HeadlessVideo Video;
  ScriptedKeys Keys;
  HeadlessAudio Audio;
  // The desktop's font, prepared at build time; platform_glyph_text_test
  // proves its texts equal the SDL form's, pixel for pixel.
  GlyphText Text{EmbeddedGlyphAtlas()};
  ScriptedPads Pads;
  MemoryReplayStore Replays;  // every match's replay
  std::unique_ptr<TMainForm> Form;

  // Builds and creates the form. The high-score file lives in `dir` (a
  // fresh temporary directory, removed with the game, when empty), so tests
  // never share one, or in `record` when given. The controllers are the
  // scripted `Pads` unless `pads` names others; texts go to `text` when given.
  explicit HeadlessGame(std::string dir = {}, PadSource* pads = nullptr, TextRasterizer* text = nullptr,
                        RecordStore* record = nullptr) {
    if (dir.empty()) dir = OwnDir.emplace().Path();
    App.Title = "Smudgeclash";
    App.ExeDirOverride = dir;
    Form = std::make_unique<TMainForm>(
        App, PlatformDevices{Video, Keys, Audio, text ? *text : Text, pads ? *pads : Pads, record, &Replays});
    Form->Create();
  }

  TGameState& Game() { return Form->Game; }
  // Sets the tick count, and the running match's with it.
  void SetFrame(int frame) {
    Game().FrameCount = frame;
    if (Game().Match) Game().Match->FrameCount = frame;
  }
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) Form->DXTimerTimer(1);
  }
  void KeyDown(int vk, bool shift = false) {
    std::uint16_t key = std::uint16_t(vk);
    Form->FormKeyDown(key, shift);
  }
};
