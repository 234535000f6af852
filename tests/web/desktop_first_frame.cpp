// Writes the desktop game's first menu frame, as the browser's canvas reads it
// back (640x480 RGBA, alpha 255), for the browser tests to compare with: the
// desktop's own text path (SDL_ttf), one tick, and the record file given (a
// fresh record when none). With --replay FILE instead: the results frame that
// watching that replay ends on.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "headless_game.h"
#include "platform/sdl/sdl_text.h"
#include "shell/replay_files.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: desktop_first_frame <out.rgba> [highscore.dat | --replay=FILE]\n");
    return 2;
  }
  TempDir dir;
  const std::string second = argc == 3 ? argv[2] : "";
  const bool replay = second.starts_with("--replay=");
  if (argc == 3 && !replay)
    std::filesystem::copy_file(second, std::filesystem::path(dir.Path()) / "highscore.dat");
  SdlText text;
  HeadlessGame game(dir.Path(), nullptr, &text);
  game.Video.KeepFrames = true;
  if (replay) {
    std::string error;
    const auto watched = ReadReplayFile(second.substr(9), game.Form->Fingerprint(), error);
    if (!watched) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    game.Form->WatchReplay(*watched, false);
    while (game.Game().CurrentScreen != ssResults) game.Tick();
  }
  game.Tick();
  const Surface& frame = game.Video.LastFrame;
  std::vector<unsigned char> rgba;
  rgba.reserve(std::size_t(frame.Width()) * frame.Height() * 4);
  for (int y = 0; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x) {
      const TColor c = frame.Pixel(x, y);
      rgba.insert(rgba.end(), {std::uint8_t(ColorR(c)), std::uint8_t(ColorG(c)), std::uint8_t(ColorB(c)), 255});
    }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(rgba.data(), 1, rgba.size(), out) != rgba.size() || std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
