// The site of a game built without the browser build: one page that says so.
// CMake's SMUDGECLASH_WEB_SITE names a built page to embed instead.
#include <cstdint>

#include "net/transport/static_site.h"

namespace {

constexpr char kIndex[] =
    "<!doctype html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\"><title>Smudgeclash</title></head>\n"
    "<body>\n<h1>Smudgeclash</h1>\n"
    "<p>This game was built without its browser version, so it cannot show the game here. "
    "Play from a desktop with <code>smudgeclash --join</code>, or build the page "
    "(<code>scripts/build-web.sh</code>) and the game with <code>-DSMUDGECLASH_WEB_SITE=build-web/site</code>.</p>\n"
    "</body>\n</html>\n";

}  // namespace

std::span<const StaticFile> EmbeddedSite() {
  static const StaticFile files[] = {
      {"index.html", "text/html; charset=utf-8",
       {reinterpret_cast<const std::uint8_t*>(kIndex), sizeof kIndex - 1}},
  };
  return files;
}
