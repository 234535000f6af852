#include "platform/web/web_record_store.h"

#include <emscripten/emscripten.h>

#include "persistence/high_score_file.h"

namespace {

constexpr const char* kKey = "smudgeclash/highscore.dat";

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

EM_JS(void, web_storage_write, (const char* key, const char* bytes, int length), {
  let text = "";
  for (let i = 0; i < length; ++i) text += String.fromCharCode(HEAPU8[bytes + i]);
  try {
    window.localStorage.setItem(UTF8ToString(key), text);
  } catch (e) {
    // Blocked or full: the record is not kept, and the game goes on.
  }
});

std::optional<std::string> WebRecordStore::Read() {
  std::string record(kHighScoreReadLimit + 1, '\0');
  const int length = web_storage_read(kKey, record.data(), int(record.size()));
  if (length < 0) return std::nullopt;
  record.resize(std::size_t(length));
  return record;
}

void WebRecordStore::Write(const std::string& bytes) { web_storage_write(kKey, bytes.data(), int(bytes.size())); }
