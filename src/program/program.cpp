// Program entry: the options, the application with its title, the main form
// on the real window, keyboard, game controllers and sound card, and the
// message loop.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/catalogue.h"
#include "net/transport/static_site.h"
#include "persistence/replay_folder.h"
#include "persistence/replay_folder_store.h"
#include "persistence/settings_file.h"
#include "platform/application.h"
#include "platform/sdl/run_loop.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_pads.h"
#include "platform/sdl/sdl_session.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/sdl_video.h"
#include "shell/command_line.h"
#include "shell/display_choice.h"
#include "shell/game_start.h"
#include "shell/online_start.h"
#include "shell/player_settings.h"
#include "shell/replay_files.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : argc), argv + argc);
  const CommandLine options = ParseCommandLine(args);
  switch (options.What) {
    case CommandLine::Action::Help:
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    case CommandLine::Action::Version:
      std::printf("smudgeclash %s\n", SMUDGECLASH_VERSION);
      return 0;
    case CommandLine::Action::Fail:
      std::fprintf(stderr, "smudgeclash: %s\n%s", options.Error.c_str(), UsageText().c_str());
      return 2;
    case CommandLine::Action::Verify:
      return VerifyReplayFile(options.VerifyFile, stdout, stderr);
    case CommandLine::Action::Run:
      break;
  }

  // A replay to watch is read before any window opens: a bad one says why.
  std::optional<TReplay> watch;
  if (!options.ReplayFile.empty()) {
    std::string error;
    watch = ReadReplayFile(options.ReplayFile, SimulationFingerprint(GameFloor(), TSpriteSizes{}), error);
    if (!watch) {
      std::fprintf(stderr, "smudgeclash: %s: %s\n", options.ReplayFile.c_str(), error.c_str());
      return 2;
    }
  }

  TApplication Application;
  PrepareApplication(Application);

  SdlSession session;  // declared first: SDL ends after everything else
  SdlText text;
  SettingsFile settings(SettingsPath());
  const auto report = [](const std::string& line) { std::fprintf(stderr, "smudgeclash: %s\n", line.c_str()); };
  DisplayChoice display(settings, report);
  const DisplayMode mode = display.Start(options);
  std::vector<std::string> warnings;
  const TPlayerChoice players = ReadPlayerChoice(display.Stored(), warnings);
  for (const std::string& warning : warnings) report(settings.Where() + ": " + warning);
  std::string error;
  if (!session.Start(error)) {
    std::fprintf(stderr, "smudgeclash: %s\n", error.c_str());
    return 1;
  }
  // Every text is in this face at these sizes; it loads while the window
  // opens. Not earlier: SDL's start may fork (D-Bus starts a session bus for
  // a display that has none), and a child forked while another thread holds
  // a lock, such as a sanitizer's allocator, can hang for ever.
  text.Prepare("Coolsville", {18, 12});

  SdlVideo video(Application.Title, mode);
  SdlKeys keys(video);
  SdlPads pads;
  SdlAudio audio;
  // The window exists before the form is created, so that the icon and the
  // display have somewhere to go.
  if (!video.OpenWindow(640, 480, error)) {
    std::fprintf(stderr, "smudgeclash: %s\n", error.c_str());
    return 1;
  }

  ReplayFolderStore replays(ReplayFolder());
  std::unique_ptr<TMainForm> MainForm =
      CreateMainForm(Application, PlatformDevices{video, keys, audio, text, pads, nullptr, &replays});
  if (!MainForm) return 1;
  MainForm->UsePlayerChoice(players, WithOptions(players.Seats, options));
  MainForm->RememberPlayers = [&display](const TPlayerChoice& choice) {
    display.Change([&choice](Settings& stored) { WritePlayerChoice(stored, choice); });
  };
  if (watch) MainForm->WatchReplay(std::move(*watch), true);

  // An online game: hosting one here, or joining, watching or creating one
  // elsewhere. What to share goes to stdout, for the players to pass on.
  OnlineStart online;
  if (WantsOnline(options)) {
    online = StartOnline(options, MainForm->Fingerprint(), GameFloor(), EmbeddedSite(), error);
    if (!online.Session) {
      std::fprintf(stderr, "smudgeclash: %s\n", error.c_str());
      return 2;
    }
    if (online.Relay)
      std::printf("Hosting a game at %s: others join with smudgeclash --join %s, or open http://%s/ in a browser.\n",
                  online.Share.c_str(), online.Share.c_str(), online.Share.c_str());
    MainForm->OnRoom = [](const std::string& where) {
      const std::size_t slash = where.rfind('/');
      std::printf("Room %s at %s: others join with smudgeclash --join %s, or open http://%s/?room=%s in a browser.\n",
                  where.substr(slash + 1).c_str(), where.substr(0, slash).c_str(), where.c_str(),
                  where.substr(0, slash).c_str(), where.substr(slash + 1).c_str());
      std::fflush(stdout);
    };
    std::fflush(stdout);
    MainForm->GoOnline(std::move(online.Session));
  }

  LoopHandlers handlers = FormHandlers(*MainForm);
  handlers.ToggleFullscreen = [&video, &display] {
    DisplayMode next = display.Current();
    next.Fullscreen = !next.Fullscreen;
    video.SetMode(next);
    if (video.Mode() == next) display.Choose(next);
  };
  RunMessageLoop(Application, MainForm->DXTimer, video, pads, handlers);

  // Destroying the form stops the timer and finalises the display; nothing is
  // saved. The host's relay goes after the form's link to it.
  MainForm.reset();
  if (online.Relay) online.Relay->Stop();
  return 0;
}
