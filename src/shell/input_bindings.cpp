#include "shell/input_bindings.h"

namespace {

struct SlotKey {
  int State;
  int Slot;
  std::int32_t Key;
};

// The form's stored rows; every other slot is empty.
constexpr SlotKey kStored[] = {
    {0, 0, 'K'},        {0, 1, VK_UP},     {0, 2, VK_NUMPAD8},
    {1, 0, 'J'},        {1, 1, VK_DOWN},   {1, 2, VK_NUMPAD2},
    {2, 0, 'H'},        {2, 1, VK_LEFT},   {2, 2, VK_NUMPAD4},
    {3, 0, 'L'},        {3, 1, VK_RIGHT},  {3, 2, VK_NUMPAD6},
    {4, 0, 'Z'},        {4, 1, VK_SPACE},
    {5, 0, 'X'},        {5, 1, VK_RETURN},
    {12, 0, VK_F2},
};

// What start-up writes: the players' keys and select.
constexpr SlotKey kStartUp[] = {
    {4, 0, VK_UP},       {4, 1, VK_DOWN},
    {5, 0, VK_LEFT},
    {6, 0, VK_RIGHT},
    {7, 0, 'A'},         {7, 1, 'S'},
    {8, 0, 'Q'},
    {9, 0, 'Z'},
    {10, 0, VK_ADD},
    {11, 0, VK_RETURN},
    {12, 0, VK_SUBTRACT},
    {13, 0, 'U'},        {13, 1, 'J'},
    {14, 0, 'H'},
    {15, 0, 'K'},
    {16, 0, VK_SPACE},   {16, 1, VK_RETURN},
};

std::array<std::uint8_t, TDXInput::AssignsBytes> MakeStored() {
  std::array<std::uint8_t, TDXInput::AssignsBytes> bytes{};
  for (const SlotKey& s : kStored) {
    const std::size_t at = std::size_t(s.State * TDXInput::SlotCount + s.Slot) * 4;
    const auto v = std::uint32_t(s.Key);
    for (int b = 0; b < 4; ++b) bytes[at + b] = std::uint8_t(v >> (8 * b));
  }
  return bytes;
}

}  // namespace

const std::array<std::uint8_t, TDXInput::AssignsBytes>& StoredKeyAssigns() {
  static const auto bytes = MakeStored();
  return bytes;
}

void CompleteKeyBindings(TDXInput& input) {
  for (const SlotKey& s : kStartUp) input.SetSlot(s.State, s.Slot, s.Key);
}
