#pragma once
// A connection that carries whole binary messages, in order, as a WebSocket
// does: to the relay from a desktop (a Boost.Beast client on a thread of its
// own), from the page (the browser's WebSocket), or in memory (the host's own
// game, and tests). The game's thread uses it without ever blocking.
#include <cstdint>
#include <string>
#include <vector>

class Link {
 public:
  enum class State { Connecting, Open, Closed };

  virtual ~Link() = default;
  virtual State Status() const = 0;
  // Queues a message; once the link is closed, messages are dropped.
  virtual void Send(std::vector<std::uint8_t> message) = 0;
  // Takes the next message received, if any; once the other side closed, the
  // messages that arrived before its close are still there to take.
  virtual bool Receive(std::vector<std::uint8_t>& message) = 0;
  // Why the link closed, in words for a player (the peer's reason when it
  // gave one); empty while it is open.
  virtual std::string CloseReason() const = 0;
  // Closes the link; messages already queued may still go.
  virtual void Close(const std::string& reason = {}) = 0;
};
