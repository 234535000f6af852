#include "shell/main_form.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "assets/catalogue.h"
#include "base/tick.h"
#include "persistence/file_writing.h"
#include "persistence/high_score_file.h"
#include "persistence/user_dirs.h"
#include "platform/platform_error.h"
#include "shell/input_bindings.h"
#include "shell/key_bindings.h"

TMainForm::TMainForm(TApplication& application, PlatformDevices devices)
    : Application(application),
      Video(devices.Video),
      Fonts(devices.Text),
      DXDraw(devices.Video, Fonts),
      DXInput(devices.Keys),
      DXSound(devices.Audio),
      DXWaveList(DXSound),
      Pads(devices.Pads),
      Record_(devices.Record),
      Replays_(devices.Replays),
      Keys_(devices.Keys) {}

TMainForm::~TMainForm() {
  if (!Destroyed_) FormDestroy();
  // Destroying the window finalises the display.
  DXDraw.Finalize();
  DXSound.Finalize();
  Video.CloseWindow();
}

void TMainForm::Create() {
  // Loading the form's settings and components.
  DXTimer.Interval = TimerIntervalMs;
  DXTimer.ActiveOnly = true;
  DXTimer.Enabled = true;
  DXInput.LoadAssigns(StoredKeyAssigns());
  LoadCatalogue(ImageList, DXStars, DXWaveList, CatalogueLoad::FirstScreen);
  DXDraw.OnInitializing = [this] { DXDrawInitializing(); };
  DXDraw.OnInitialize = [this] { DXDrawInitialize(); };
  DXDraw.OnFinalize = [this] { DXDrawFinalize(); };
  Video.SetIcon(LoadIcon());

  try {
    FormCreate();
  } catch (const PlatformError& e) {
    Video.ShowError(Application.Title, e.what());
  }
}

void TMainForm::FormCreate() {
  // 1. Seed from the time of day (UTC) in milliseconds.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  RandomGenerator.Seed(std::uint64_t(ms % 86400000));

  // 2. The image list's colour table.
  BuildColorTable(ImageList);

  // 3-4. High-score defaults, then the file (or the store that keeps it).
  Game.HighScoreText = "0.0% (Inkmonger)";
  Game.HighScorePixels = 0;
  if (Record_) {
    if (const auto bytes = Record_->Read()) ParseHighScore(*bytes, Game.HighScoreText, Game.HighScorePixels);
  } else {
    const std::string highScorePath = HighScoreFile().Path;
    LoadHighScore(highScorePath, Game.HighScoreText, Game.HighScorePixels);
    RemoveStaleSaveFiles(highScorePath);
  }

  // 5. Start values.
  Game.ShowFPS = false;
  Game.EnteringName = false;
  Game.PlayerCount = 4;
  Game.FrameCount = 0;
  Game.CurrentScreen = ssMenu;
  Game.MenuRow = 0;
  Game.MenuColumn = 0;
  Game.LastInputFrame = 0;
  Game.EnteredName.clear();

  // 6. The final key bindings.
  CompleteKeyBindings(DXInput);
  ApplyKeyBindings(Players.Keys, DXInput);

  // 7. The timer is on from the form's settings already.
  DXTimer.Enabled = true;

  // 8. The display's palette from the image list's table.
  DXDraw.ColorTable = ImageList.ColorTable;
  DXDraw.DefColorTable = ImageList.ColorTable;
  DXDraw.UpdatePalette();

  // 9. The display (raises PlatformError when it cannot start).
  DXDraw.Initialize();

  // 10. The sound output. Without it the game goes on silent, and the paint
  // canvas below must still be prepared.
  try {
    DXSound.Initialize();
  } catch (const PlatformError& e) {
    std::fprintf(stderr, "smudgeclash: no sound: %s\n", e.what());
  }

  // 11-13. The clean floor. It is decoded straight into its surface: one
  // picture fewer to fill before the first frame, and the only copy (the
  // image list keeps its header alone).
  SetFloor(DecodeImage(imgBG1));
}

void TMainForm::SetFloor(Picture&& picture) {
  if (picture.Width == 640 && picture.Height == 480) {
    Floor = SharedSurface(std::move(picture));
    return;
  }
  // Another size lies at the top left of a black 640x480 floor.
  Surface floor(640, 480);
  floor.Draw(picture, 0, 0);
  Picture whole;
  whole.Width = 640;
  whole.Height = 480;
  whole.Pixels.assign(floor.Data(), floor.Data() + 640 * 480);
  Floor = SharedSurface(std::move(whole));
}

void TMainForm::CompleteCatalogue() {
  if (CatalogueComplete_) return;
  ::CompleteCatalogue(ImageList, DXStars, DXWaveList, CatalogueFloor::Elsewhere);
  CatalogueComplete_ = true;
}

void TMainForm::PaintFloor() {
  if (imgBG1 < ImageList.Count()) SetFloor(Picture(ImageList.Items[imgBG1].Picture_));
}

void TMainForm::FormDestroy() {
  Destroyed_ = true;
  DXTimer.Enabled = false;
}

void TMainForm::DXDrawInitializing() {
  // The window keeps its fixed border; the cursor is the default arrow.
}

void TMainForm::DXDrawInitialize() {
  // The display makes the image lists drawable.
  ImageList.SetUp = true;
  DXStars.SetUp = true;
  DXTimer.Enabled = true;
}

void TMainForm::DXDrawFinalize() {
  DXTimer.Enabled = false;
  ImageList.SetUp = false;
  DXStars.SetUp = false;
}

void TMainForm::DXTimerActivate() {
  Active_ = true;
  UpdateCaption();
  // Controller presses made while the game was in the background count for
  // nothing, like keys.
  Pads.Update();
}

void TMainForm::DXTimerDeactivate() {
  Active_ = false;
  UpdateCaption();
}

void TMainForm::UpdateCaption() {
  std::string caption = Application.Title;
  if (Viewer_) {
    caption += " - Replay";
    if (Game.Match) {
      // How far into the match, as the player would say it.
      const int seconds = (Game.Match->FrameCount - 1) / TicksPerSecond;
      caption += " " + std::to_string(seconds / 60) + ":" + char('0' + seconds % 60 / 10) + char('0' + seconds % 10);
      CaptionSecond_ = seconds;
    }
    if (Viewer_->Paused)
      caption += ", paused";
    else if (Viewer_->Speed > 1)
      caption += " " + std::to_string(Viewer_->Speed) + "x";
  }
  if (Online_) caption += (Hosting() ? " - hosting at " : " - online at ") + Online_->Where();
  // Online, nothing pauses.
  if (!Active_ && !Online_) caption += " [Pause]";
  Video.SetCaption(caption);
}

HighScorePlace TMainForm::HighScoreFile() const {
  return ChooseHighScorePlace(Application.ExeDir(), UserDataDir());
}

void TMainForm::SaveHighScoreFile() {
  if (Record_) {
    Record_->Write(FormatHighScore(Game.HighScoreText, Game.HighScorePixels));
    return;
  }
  const HighScorePlace place = HighScoreFile();
  std::string error;  // a failed save is silent, as ever
  if (place.InUserData && !CreateFolderOf(place.Path, error)) return;
  SaveHighScore(place.Path, Game.HighScoreText, Game.HighScorePixels);
}

void TMainForm::UsePlayerChoice(const TPlayerChoice& choice, const TSeats& seats) {
  Players = choice;
  Seats = seats;
  ApplyKeyBindings(Players.Keys, DXInput);
}

void TMainForm::OpenPlayers() {
  PlayersScreen_ = {};
  PlayersOnOpen_ = Players;
  Game.CurrentScreen = ssPlayers;
  Game.LastInputFrame = Game.FrameCount;
}

void TMainForm::LeavePlayers() {
  PlayersScreen_ = {};
  Game.CurrentScreen = ssMenu;
  ApplyKeyBindings(Players.Keys, DXInput);
  if (Players != PlayersOnOpen_ && RememberPlayers) RememberPlayers(Players);
  PlayersOnOpen_ = Players;
}

TPlayersContext TMainForm::PlayersContext() {
  TPlayersContext context{Players, Seats, Keys_, DXInput.KeysDown()};
  for (int n = 1; n <= 4; ++n) context.PadSeated[std::size_t(n - 1)] = Pads.PadOf(n).has_value();
  return context;
}
