#pragma once
// A web site held in memory: the browser build's page, served by a host or a
// relay without reading any file.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct StaticFile {
  std::string_view path;          // relative, '/'-separated: "index.html", "smudgeclash.wasm"
  std::string_view content_type;  // "text/html; charset=utf-8", "application/wasm", ...
  std::span<const std::uint8_t> bytes;
};

// The browser build linked into this program (CMake's SMUDGECLASH_WEB_SITE),
// or, when it was not, a single index.html that says so.
std::span<const StaticFile> EmbeddedSite();

// The page as a host or relay serves it: marked with who served it ("host",
// "relay"), so that it joins the game or offers to make one.
std::string MarkServedBy(std::string_view html, std::string_view by);
