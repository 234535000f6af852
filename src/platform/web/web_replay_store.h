#pragma once
// The browser keeps the last match's replay in its storage for the page's
// address (as base64), where the page offers it for download. Storage that
// is blocked or full keeps nothing, silently, as with the record.
#include "platform/replay_store.h"

class WebReplayStore : public ReplayStore {
 public:
  void Keep(std::vector<std::uint8_t> bytes, int players, bool record) override;
};
