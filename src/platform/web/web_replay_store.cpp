#include "platform/web/web_replay_store.h"

#include <emscripten/emscripten.h>

EM_JS(void, web_keep_replay, (const std::uint8_t* bytes, int length, int players), {
  let text = "";
  for (let i = 0; i < length; ++i) text += String.fromCharCode(HEAPU8[bytes + i]);
  try {
    window.localStorage.setItem("smudgeclash/last.replay", btoa(text));
    window.localStorage.setItem("smudgeclash/last.replay.name",
                                new Date().toISOString().replace(/[-:]/g, "").slice(0, 15) + "-" + players + "p.replay");
  } catch (e) {
    return;  // blocked or full: the replay is not kept
  }
  if (typeof window.smudgeclashReplayKept === "function") window.smudgeclashReplayKept();
});

void WebReplayStore::Keep(std::vector<std::uint8_t> bytes, int players, bool /*record*/) {
  web_keep_replay(bytes.data(), int(bytes.size()), players);
}
