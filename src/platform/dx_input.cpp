#include "platform/dx_input.h"

void TDXInput::LoadAssigns(std::span<const std::uint8_t, AssignsBytes> bytes) {
  for (int n = 0; n < StateCount; ++n)
    for (int s = 0; s < SlotCount; ++s) {
      const std::uint8_t* p = &bytes[std::size_t(n * SlotCount + s) * 4];
      const std::uint32_t v = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                              std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
      Assigns_[n][s] = static_cast<std::int32_t>(v);
    }
}

void TDXInput::SetSlot(int state, int slot, std::int32_t key) {
  if (state < 0 || state >= StateCount || slot < 0 || slot >= SlotCount) return;
  Assigns_[state][slot] = key;
}

void TDXInput::Update(const StateSet& alsoHeld) {
  States_.fill(false);
  Down_.fill(false);
  if (!Listening()) return;
  States_ = alsoHeld;
  KeyStates& down = Down_;
  Keys_.ReadKeys(down);
  for (int n = 0; n < StateCount; ++n)
    for (std::int32_t key : Assigns_[n])
      if (key >= 1 && key <= 255 && down[key]) States_[n] = true;
}
