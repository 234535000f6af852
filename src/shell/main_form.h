#pragma once
// The main form: owns every platform component and the one game state, and
// carries the event handlers that run the game. Tests build a fresh form on
// headless devices and drive its ticks and key presses directly.
#include <cstdint>
#include <string>

#include "persistence/high_score_place.h"
#include "persistence/record_store.h"
#include "platform/application.h"
#include "platform/audio_device.h"
#include "platform/dx_draw.h"
#include "platform/dx_image_list.h"
#include "platform/dx_input.h"
#include "platform/dx_sound.h"
#include "platform/dx_timer.h"
#include "platform/font_cache.h"
#include "platform/key_source.h"
#include "platform/pad_source.h"
#include "platform/surface.h"
#include "platform/text_rasterizer.h"
#include "platform/video_device.h"
#include "shell/game_state.h"
#include "shell/pad_players.h"
#include "shell/random.h"

struct PlatformDevices {
  VideoDevice& Video;
  KeySource& Keys;
  AudioDevice& Audio;
  TextRasterizer& Text;
  PadSource& Pads;
  RecordStore* Record = nullptr;  // none: the record file
};

class TMainForm {
 public:
  TMainForm(TApplication& application, PlatformDevices devices);
  ~TMainForm();
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  // Creating the form: loads its components from their settings (pictures,
  // sounds, the stored key table, the window), then runs FormCreate. A
  // platform error raised by FormCreate is shown in a message box and the
  // program goes on with whatever was set up before it.
  void Create();

  TApplication& Application;
  VideoDevice& Video;

  // Components, in their order of declaration.
  TDXTimer DXTimer;
  FontCache Fonts;
  TDXDraw DXDraw;
  TDXInput DXInput;
  TDXImageList ImageList;
  TDXSound DXSound;
  TDXWaveList DXWaveList;
  Surface DXPaintBox{0, 0};  // the paint canvas
  TDXImageList DXStars;
  PadPlayers Pads;  // the game controllers, read with the keys

  TGameState Game;
  TRandom RandomGenerator;
  std::int32_t Random(std::int32_t n) { return RandomGenerator.Random(n); }

  // Event handlers.
  void FormCreate();
  void FormDestroy();
  void FormKeyDown(std::uint16_t& Key, bool Shift);
  // A controller's B or Back, once a press: Escape, except on the menu.
  void PadBack();
  // Escape's way back from a match, the credits or the results.
  void LeaveScreen();
  void DXDrawInitializing();
  void DXDrawInitialize();
  void DXDrawFinalize();
  void DXTimerActivate();
  void DXTimerDeactivate();
  void DXTimerTimer(int LagCount = 1);

  // Match operations (match.cpp).
  void StartMatch();
  void EndMatch();

  // Decodes the pictures and sounds that Create left for after the first
  // frame; a match and every sound need them. Cheap once done.
  void CompleteCatalogue();

  // Draws image "BG1" over the whole paint canvas: the clean floor.
  void PaintFloor();

  // The record file: beside the executable, or in the user's data folder
  // (persistence/high_score_place.h).
  HighScorePlace HighScoreFile() const;
  // Writes HighScoreText and HighScorePixels to the record file, first
  // creating its folder in the user's data folder when needed; or to the
  // platform's record store when it has one. Silent.
  void SaveHighScoreFile();

 private:
  RecordStore* Record_;
  bool Destroyed_ = false;
  bool CatalogueComplete_ = false;
};
