#include "platform/web/web_record_store.h"

#include <emscripten/emscripten.h>

namespace {

constexpr const char* kKey = "smudgeclash/highscore.dat";
constexpr const char* kSettingsKey = "smudgeclash/settings.ini";
constexpr int kSettingsLimit = 64 * 1024;

}  // namespace

// Copies the record's first `limit` characters into `bytes`, one byte each
// (a character beyond a byte, which the game never writes, as '?'), and
// returns how many; -1 when there is no record or the storage is blocked.
EM_JS(int, web_storage_read, (const char* key, char* bytes, int limit), {
  let text = null;
  try {
    text = window.localStorage.getItem(UTF8ToString(key));
  } catch (e) {
    return -1;
  }
  if (text === null) return -1;
  text = text.substring(0, limit);
  for (let i = 0; i < text.length; ++i) {
    const c = text.charCodeAt(i);
    HEAPU8[bytes + i] = c < 256 ? c : 63;
  }
  return text.length;
});

// Whether the text was stored.
EM_JS(int, web_storage_write, (const char* key, const char* bytes, int length), {
  let text = "";
  for (let i = 0; i < length; ++i) text += String.fromCharCode(HEAPU8[bytes + i]);
  try {
    window.localStorage.setItem(UTF8ToString(key), text);
  } catch (e) {
    // Blocked or full: nothing is kept, and the game goes on.
    return 0;
  }
  return 1;
});

std::optional<std::string> WebRecordStore::Read() {
  std::string record(kHighScoreReadLimit + 1, '\0');
  const int length = web_storage_read(kKey, record.data(), int(record.size()));
  if (length < 0) return std::nullopt;
  record.resize(std::size_t(length));
  return record;
}

void WebRecordStore::Write(const std::string& bytes) { web_storage_write(kKey, bytes.data(), int(bytes.size())); }

std::optional<std::string> WebSettingsStore::Read(std::string& /*error: none, a blocked storage holds nothing*/) {
  std::string text(std::size_t(kSettingsLimit), '\0');
  const int length = web_storage_read(kSettingsKey, text.data(), kSettingsLimit);
  if (length < 0) return std::nullopt;
  text.resize(std::size_t(length));
  return text;
}

bool WebSettingsStore::Write(const std::string& text, std::string& error) {
  if (web_storage_write(kSettingsKey, text.data(), int(text.size()))) return true;
  error = "the browser's storage is blocked or full";
  return false;
}
