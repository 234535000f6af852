// Program entry in the browser: the application with its title, the main
// form on the page's canvas, keyboard, gamepads and Web Audio, texts from
// the prepared glyphs, the record in the browser's storage, and the page's
// event loop. The game lives until the menu's Exit.
#include <memory>

#include "platform/application.h"
#include "platform/glyph_atlas.h"
#include "platform/glyph_text.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_pads.h"
#include "platform/web/web_record_store.h"
#include "platform/web/web_run_loop.h"
#include "platform/web/web_video.h"
#include "shell/game_start.h"

namespace {

struct WebGame {
  TApplication Application;
  WebVideo Video;
  WebKeys Keys;
  WebAudio Audio;
  GlyphText Text{EmbeddedGlyphAtlas()};
  WebRecordStore Record;
  WebPads Pads;
  std::unique_ptr<TMainForm> Form;  // destroyed first
};

}  // namespace

int main() {
  // (Not make_shared: this libc++ cannot build one of a type in an anonymous namespace.)
  std::shared_ptr<WebGame> game(new WebGame);
  PrepareApplication(game->Application);

  std::string error;
  if (!game->Video.OpenWindow(640, 480, error)) {
    game->Video.ShowError(game->Application.Title, error);
    return 1;
  }
  game->Form = CreateMainForm(game->Application, PlatformDevices{game->Video, game->Keys, game->Audio, game->Text,
                                                                 game->Pads, &game->Record});
  if (!game->Form) return 1;

  RunWebLoop(game->Application, game->Form->DXTimer, game->Video, game->Keys, game->Audio,
             WebLoopHandlers{
                 .Form = FormHandlers(*game->Form),
                 // Destroying the form stops the timer and finalises the display.
                 .Ended = [game]() mutable { game.reset(); },
             });
  return 0;
}
