// Program entry in the browser: the application with its title, the main
// form on the page's canvas, keyboard, gamepads and Web Audio, texts from
// the prepared glyphs, the record, the last replay and the settings in the
// browser's storage, and the page's event loop. The game lives until the
// menu's Exit.
// The page hands it replay files to watch (smudgeclash_open_replay), its
// touch controls' taps and held states (smudgeclash_tap, _touch_hold), and
// passes the computer seats of its address (?computer=2=hard,3) as
// --computer options, and the online game it is to join, watch or create as
// --join, --watch or --create with its server's HOST:PORT[/CODE].
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/catalogue.h"
#include "platform/application.h"
#include "platform/glyph_atlas.h"
#include "platform/glyph_text.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_pads.h"
#include "platform/web/web_record_store.h"
#include "platform/web/web_replay_store.h"
#include "platform/web/web_run_loop.h"
#include "platform/web/web_socket_link.h"
#include "platform/web/web_video.h"
#include "shell/command_line.h"
#include "shell/display_choice.h"
#include "shell/game_address.h"
#include "shell/game_start.h"
#include "shell/input_bindings.h"
#include "shell/online_session.h"
#include "shell/player_settings.h"

namespace {

struct WebGame {
  TApplication Application;
  WebVideo Video;
  WebKeys Keys;
  WebAudio Audio;
  GlyphText Text{EmbeddedGlyphAtlas()};
  WebRecordStore Record;
  WebReplayStore Replays;
  WebPads Pads;
  WebSettingsStore SettingsStore;
  // The page shows no display modes: this keeps the players' choices.
  DisplayChoice Choices{SettingsStore,
                        [](const std::string& line) { std::fprintf(stderr, "smudgeclash: %s\n", line.c_str()); }};
  std::unique_ptr<TMainForm> Form;  // destroyed first
  std::string OpenError;            // why the last replay handed over was refused
};

// Tells the page where the game is, for the calls it makes into it.
EM_JS(void, web_announce_game, (void* game), {
  Module.smudgeclashGame = game;
  if (typeof window.smudgeclashReady === "function") window.smudgeclashReady();
});

// Tells the page the game is gone: it calls into it no more.
EM_JS(void, web_forget_game, (), { Module.smudgeclashGame = 0; });

// Tells the page a game it created has its room ("relay.example.org:7777/KX7Q9M").
EM_JS(void, web_show_room, (const char* where), {
  if (typeof window.smudgeclashRoom === "function") window.smudgeclashRoom(UTF8ToString(where));
});

// The online game the options name, over the browser's WebSocket: wss://
// when the page itself came over https.
void GoOnline(WebGame& game, const CommandLine& options) {
  const bool creating = !options.Create.empty(), watching = !options.Watch.empty();
  const std::string& address = creating ? options.Create : watching ? options.Watch : options.Join;
  std::string url = GameUrl(address, DefaultGamePort);
  if (creating && url.ends_with("/play")) url += "/new";
  if (url.empty() || (creating && !url.ends_with("/new"))) {
    std::fprintf(stderr, "smudgeclash: '%s' is no address of a game\n", address.c_str());
    return;
  }
  if (PageWebSocketUrl("/").starts_with("wss:")) url.insert(2, "s");
  net::ClientOptions client;
  client.As = creating ? net::Role::Host : watching ? net::Role::Spectator : net::Role::Player;
  client.GameVersion = SMUDGECLASH_VERSION;
  client.Fingerprint = game.Form->Fingerprint();
  client.LocalPlayers = options.LocalPlayers;
  client.InputDelay = options.InputDelay;
  if (creating)
    for (int s = 0; s < options.LocalPlayers; ++s) client.HostSeats[std::size_t(s)].Kind = TSeatKind::Remote;
  game.Form->OnRoom = [](const std::string& where) { web_show_room(where.c_str()); };
  game.Form->GoOnline(
      std::make_unique<OnlineSession>(std::make_unique<WebSocketLink>(url), client, GameFloor(), GameWhere(url)));
}

}  // namespace

// A replay file the page opened (a file picker, or a file dropped on it):
// watched at once, back to the menu after. Returns an empty text, or why the
// file cannot be watched.
extern "C" EMSCRIPTEN_KEEPALIVE const char* smudgeclash_open_replay(void* where, const std::uint8_t* bytes,
                                                                     int length) {
  auto* game = static_cast<WebGame*>(where);
  game->OpenError.clear();
  if (!game->Form) return "the game has ended";
  const TReplayRead read = DecodeReplay({bytes, std::size_t(std::max(length, 0))});
  if (!read.Replay) {
    game->OpenError = read.Error;
  } else if (read.Replay->Fingerprint != game->Form->Fingerprint()) {
    game->OpenError = "this replay needs Smudgeclash " + read.Replay->GameVersion + ", and this is " +
                      SMUDGECLASH_VERSION;
  } else {
    game->Form->WatchReplay(*read.Replay, false);
  }
  return game->OpenError.c_str();
}

// The page's touch controls. What they show now: 0 the main menu (where
// the Players screen opens), 1 the main menu of an online game or a replay,
// 2 another screen outside a match, 3 a match played, 4 a replay watched,
// 5 a record's name typed; -1 once the game has ended.
extern "C" EMSCRIPTEN_KEEPALIVE int smudgeclash_touch_mode(void* where) {
  TMainForm* form = static_cast<WebGame*>(where)->Form.get();
  if (!form) return -1;
  const TGameState& game = form->Game;
  if (game.EnteringName) return 5;
  if (game.CurrentScreen == ssMatch) return form->Viewer() ? 4 : 3;
  if (game.CurrentScreen == ssMenu) return form->Viewer() || form->Online() ? 1 : 0;
  return 2;
}

// The states the touch controls hold now: player 1's forward (1), turn left
// (2) and turn right (4), and the menus' select (8), up (16), down (32), left
// (64) and right (128). Select is never a key: it must not type a space into
// a name, nor be let go by a key typed into the page.
extern "C" EMSCRIPTEN_KEEPALIVE void smudgeclash_touch_hold(void* where, int held) {
  TMainForm* form = static_cast<WebGame*>(where)->Form.get();
  if (!form) return;
  constexpr int kStates[] = {ForwardState(1), TurnLeftState(1), TurnRightState(1), isSelect, isUp, isDown, isLeft, isRight};
  TDXInput::StateSet states{};
  for (std::size_t bit = 0; bit < std::size(kStates); ++bit) states[std::size_t(kStates[bit])] = (held >> bit) & 1;
  form->HoldTouch(states);
}

// A tap on the frame at (x, y) of its 640x480 pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void smudgeclash_tap(void* where, int x, int y) {
  if (TMainForm* form = static_cast<WebGame*>(where)->Form.get()) form->Tap(x, y);
}

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : argc), argv + argc);
  const CommandLine options = ParseCommandLine(args);
  // A bad address plays with no computer, and says why on the console.
  if (options.What == CommandLine::Action::Fail) std::fprintf(stderr, "smudgeclash: %s\n", options.Error.c_str());

  // (Not make_shared: this libc++ cannot build one of a type in an anonymous namespace.)
  std::shared_ptr<WebGame> game(new WebGame);
  PrepareApplication(game->Application);

  std::string error;
  if (!game->Video.OpenWindow(640, 480, error)) {
    game->Video.ShowError(game->Application.Title, error);
    return 1;
  }
  game->Form = CreateMainForm(game->Application, PlatformDevices{game->Video, game->Keys, game->Audio, game->Text,
                                                                 game->Pads, &game->Record, &game->Replays});
  if (!game->Form) return 1;
  game->Choices.Start(CommandLine{});
  std::vector<std::string> warnings;
  const TPlayerChoice players = ReadPlayerChoice(game->Choices.Stored(), warnings);
  for (const std::string& warning : warnings) std::fprintf(stderr, "smudgeclash: %s\n", warning.c_str());
  // The address's computers win over the remembered seats, as options do.
  game->Form->UsePlayerChoice(
      players, options.What != CommandLine::Action::Fail ? WithOptions(players.Seats, options) : players.Seats);
  game->Form->RememberPlayers = [settings = &game->Choices](const TPlayerChoice& choice) {
    settings->Change([&choice](Settings& stored) { WritePlayerChoice(stored, choice); });
  };
  if (options.What == CommandLine::Action::Run && WantsOnline(options)) GoOnline(*game, options);
  web_announce_game(game.get());

  RunWebLoop(game->Application, game->Form->DXTimer, game->Video, game->Keys, game->Audio,
             WebLoopHandlers{
                 .Form = FormHandlers(*game->Form),
                 // Destroying the form stops the timer and finalises the display.
                 .Ended = [game]() mutable {
                   web_forget_game();
                   game.reset();
                 },
             });
  return 0;
}
