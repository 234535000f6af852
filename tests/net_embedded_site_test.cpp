#include "net/transport/static_site.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Whether built with the page (SMUDGECLASH_WEB_SITE) or with the stub, the
// site has an index and gives every file the type its name calls for.
TEST(EmbeddedSite, HoldsAPageWithTheRightTypes) {
  const std::pair<std::string_view, std::string_view> types[] = {
      {".html", "text/html; charset=utf-8"}, {".js", "application/javascript"}, {".wasm", "application/wasm"},
      {".png", "image/png"},                 {".ico", "image/x-icon"},          {".json", "application/json"},
  };
  std::set<std::string_view> paths;
  for (const StaticFile& file : EmbeddedSite()) {
    SCOPED_TRACE(std::string(file.path));
    EXPECT_TRUE(paths.insert(file.path).second) << "twice";
    EXPECT_FALSE(file.path.starts_with('/'));
    for (const auto& [extension, type] : types) {
      if (file.path.ends_with(extension)) {
        EXPECT_EQ(file.content_type, type);
      }
    }
  }
  const auto find = [&](std::string_view path) -> const StaticFile* {
    for (const StaticFile& file : EmbeddedSite())
      if (file.path == path) return &file;
    return nullptr;
  };
  const StaticFile* index = find("index.html");
  ASSERT_NE(index, nullptr);
  const std::string html(index->bytes.begin(), index->bytes.end());
  EXPECT_NE(html.find("<html"), std::string::npos);
  if (const StaticFile* wasm = find("smudgeclash.wasm")) {
    ASSERT_GE(wasm->bytes.size(), 4u);
    EXPECT_EQ(std::string(wasm->bytes.begin(), wasm->bytes.begin() + 4), std::string("\0asm", 4));
    EXPECT_NE(find("smudgeclash.js"), nullptr);
    EXPECT_NE(html.find("smudgeclash.js"), std::string::npos);
  } else {
    EXPECT_NE(html.find("built without its browser version"), std::string::npos);
  }
}
