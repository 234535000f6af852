#include "shell/game_start.h"

#include <clocale>
#include <exception>

void PrepareApplication(TApplication& application) {
  application.Title = "Smudgeclash";
  // Percentages use the decimal separator of the user's number format.
  std::setlocale(LC_NUMERIC, "");
}

std::unique_ptr<TMainForm> CreateMainForm(TApplication& application, const PlatformDevices& devices) {
  try {
    auto form = std::make_unique<TMainForm>(application, devices);
    form->Create();
    return form;
  } catch (const std::exception& e) {
    devices.Video.ShowError(application.Title, e.what());
    return nullptr;
  }
}

LoopHandlers FormHandlers(TMainForm& form) {
  return LoopHandlers{
      .KeyDown = [&form](std::uint16_t& key, bool shift) { form.FormKeyDown(key, shift); },
      .Activate = [&form] { form.DXTimerActivate(); },
      .Deactivate = [&form] { form.DXTimerDeactivate(); },
      .Timer = [&form] { form.DXTimerTimer(1); },
      .ToggleFullscreen = nullptr,
  };
}
