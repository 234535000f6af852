// Program entry: the application with its title, the main form on the real
// window, keyboard, game controllers and sound card, and the message loop.
#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "platform/application.h"
#include "platform/sdl/run_loop.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_pads.h"
#include "platform/sdl/sdl_session.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/sdl_video.h"
#include "shell/main_form.h"

int main() {
  TApplication Application;
  Application.Title = "Smudgeclash";
  // Percentages use the decimal separator of the user's number format.
  std::setlocale(LC_NUMERIC, "");

  SdlSession session;  // declared first: SDL ends after everything else
  SdlText text;
  // Every text is in this face at these sizes; it loads while SDL starts.
  text.Prepare("Coolsville", {18, 12});
  std::string error;
  if (!session.Start(error)) {
    std::fprintf(stderr, "smudgeclash: %s\n", error.c_str());
    return 1;
  }

  SdlVideo video(Application.Title);
  SdlKeys keys(video);
  SdlPads pads;
  SdlAudio audio;
  // The window exists before the form is created, so that the icon and the
  // display have somewhere to go.
  if (!video.OpenWindow(640, 480, error)) {
    std::fprintf(stderr, "smudgeclash: %s\n", error.c_str());
    return 1;
  }

  std::unique_ptr<TMainForm> MainForm;
  try {
    MainForm = std::make_unique<TMainForm>(Application, PlatformDevices{video, keys, audio, text, pads});
    MainForm->Create();
  } catch (const std::exception& e) {
    video.ShowError(Application.Title, e.what());
    return 1;
  }

  TMainForm& form = *MainForm;
  RunMessageLoop(Application, form.DXTimer, video, pads,
                 LoopHandlers{
                     .KeyDown = [&form](std::uint16_t& key, bool shift) { form.FormKeyDown(key, shift); },
                     .Activate = [&form] { form.DXTimerActivate(); },
                     .Deactivate = [&form] { form.DXTimerDeactivate(); },
                     .Timer = [&form] { form.DXTimerTimer(1); },
                 });

  // Destroying the form stops the timer and finalises the display; nothing is saved.
  MainForm.reset();
  return 0;
}
