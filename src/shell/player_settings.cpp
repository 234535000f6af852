#include "shell/player_settings.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "platform/key_names.h"

namespace {

constexpr std::array<std::string_view, 3> kActionKeys = {"forward", "left", "right"};

bool SameText(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The player 1..4 of a "[playerN]" section, or 0.
int PlayerOf(std::string_view section) {
  if (section.size() != 7 || !SameText(section.substr(0, 6), "player")) return 0;
  return section[6] >= '1' && section[6] <= '4' ? section[6] - '0' : 0;
}

std::optional<TKeyAction> ActionOf(std::string_view key) {
  for (std::size_t i = 0; i < kActionKeys.size(); ++i)
    if (SameText(key, kActionKeys[i])) return TKeyAction(i);
  return std::nullopt;
}

// The seats a file may name: a person here, or a computer.
std::optional<TSeatKind> ParseSeat(std::string_view text) {
  for (TSeatKind kind : {TSeatKind::Keyboard, TSeatKind::Controller, TSeatKind::ComputerEasy,
                         TSeatKind::ComputerNormal, TSeatKind::ComputerHard})
    if (SameText(text, SeatKindName(kind))) return kind;
  return std::nullopt;
}

std::string Where(int player, std::string_view key) {
  return "[player" + std::to_string(player) + "] " + std::string(key) + ": ";
}

std::string SlotName(TKeySlot slot) {
  return "player " + std::to_string(slot.Player) + "'s " + std::string(kActionKeys[std::size_t(slot.Action)]);
}

}  // namespace

std::string KeyList(const TSlotKeys& keys) {
  std::string text;
  for (int vk : keys) {
    if (vk == 0) continue;
    if (!text.empty()) text += ", ";
    text += KeyName(vk);
  }
  return text;
}

TPlayerChoice ReadPlayerChoice(const Settings& settings, std::vector<std::string>& warnings) {
  TPlayerChoice choice;
  std::array<std::array<bool, 3>, 4> fromFile{};
  for (const SettingsEntry& entry : settings.Unknown) {
    const int player = PlayerOf(entry.Section);
    if (player == 0) continue;
    const std::string where = Where(player, entry.Key);
    if (SameText(entry.Key, "seat")) {
      if (const auto seat = ParseSeat(entry.Value))
        choice.Seats.Seat[std::size_t(player - 1)] = *seat;
      else
        warnings.push_back(where + "ignored '" + entry.Value +
                           "', not keyboard, controller, computer-easy, computer-normal or computer-hard");
      continue;
    }
    const auto action = ActionOf(entry.Key);
    if (!action) continue;  // kept for whoever knows it
    const TKeySlot slot{player, *action};
    TSlotKeys keys{};
    std::size_t count = 0;
    bool any = false;
    std::string_view rest = entry.Value;
    while (!rest.empty()) {
      const std::size_t comma = std::min(rest.find(','), rest.size());
      const std::string_view name = Trim(rest.substr(0, comma));
      rest.remove_prefix(std::min(comma + 1, rest.size()));
      if (name.empty()) continue;
      any = true;
      const auto vk = KeyOfName(name);
      if (!vk) {
        warnings.push_back(where + "ignored '" + std::string(name) + "', not a key name");
      } else if (IsUnbindable(*vk)) {
        warnings.push_back(where + "ignored " + std::string(name) + ", which the game keeps for itself");
      } else if (std::find(keys.begin(), keys.end(), *vk) != keys.end()) {
        continue;
      } else if (count == keys.size()) {
        warnings.push_back(where + "ignored " + std::string(name) + ", a slot holds at most three keys");
      } else if (const auto holder = HolderOf(choice.Keys, *vk, slot);
                 holder && fromFile[std::size_t(holder->Player - 1)][std::size_t(holder->Action)]) {
        warnings.push_back(where + "ignored " + std::string(name) + ", already " + SlotName(*holder) + " key");
      } else {
        if (holder) {  // only by default: the file's word wins
          TSlotKeys& theirs = choice.Keys.Of(*holder);
          const auto kept = std::remove(theirs.begin(), theirs.end(), *vk);
          std::fill(kept, theirs.end(), 0);
        }
        keys[count++] = *vk;
      }
    }
    // A line with names but none usable changes nothing.
    if (any && count == 0) continue;
    choice.Keys.Of(slot) = keys;
    fromFile[std::size_t(player - 1)][std::size_t(*action)] = true;
  }
  return choice;
}

void WritePlayerChoice(Settings& settings, const TPlayerChoice& choice) {
  const TPlayerChoice defaults;
  for (int player = 1; player <= 4; ++player) {
    const TSeatKind seat = choice.Seats.Seat[std::size_t(player - 1)];
    auto put = [&](std::string_view key, const std::string& value, bool isDefault) {
      std::optional<std::size_t> at;
      for (std::size_t i = 0; i < settings.Unknown.size(); ++i) {
        const SettingsEntry& e = settings.Unknown[i];
        if (PlayerOf(e.Section) == player && SameText(e.Key, key)) at = i;  // the last counts
      }
      if (at) {
        settings.Unknown[*at].Value = value;
        return;
      }
      if (isDefault) return;
      // After the section's last entry, or a new section at the end.
      std::size_t end = settings.Unknown.size();
      for (std::size_t i = 0; i < settings.Unknown.size(); ++i)
        if (PlayerOf(settings.Unknown[i].Section) == player) end = i + 1;
      settings.Unknown.insert(settings.Unknown.begin() + std::ptrdiff_t(end),
                              {"player" + std::to_string(player), std::string(key), value});
    };
    for (std::size_t a = 0; a < 3; ++a) {
      const TKeySlot slot{player, TKeyAction(a)};
      put(kActionKeys[a], KeyList(choice.Keys.Of(slot)), choice.Keys.Of(slot) == defaults.Keys.Of(slot));
    }
    put("seat", std::string(SeatKindName(seat)), seat == defaults.Seats.Seat[std::size_t(player - 1)]);
  }
}
