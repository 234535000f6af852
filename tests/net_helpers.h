#pragma once
// For the network tests: waiting for states, never for times.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>
#include <thread>
#include <vector>

#include "net/link.h"

namespace nettest {

// Far longer than anything here takes on a loaded machine: a wait that runs
// out is a failure, not a slow run.
inline constexpr auto kPatience = std::chrono::seconds(30);

inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kPatience) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

inline bool WaitForStatus(const Link& link, Link::State state) {
  return WaitUntil([&] { return link.Status() == state; });
}

// Waits for the next message; false when the link closed (or kPatience ran
// out) without one.
inline bool WaitReceive(Link& link, std::vector<std::uint8_t>& message) {
  bool got = false;
  WaitUntil([&] { return (got = link.Receive(message)) || link.Status() == Link::State::Closed; });
  return got || link.Receive(message);
}

inline std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace nettest
