#pragma once
// Two links joined in memory: the host's own game talking to the relay that
// runs beside it, and tests. Either end may be used from its own thread.
#include <functional>
#include <memory>
#include <utility>

#include "platform/link.h"

class MemoryLink final : public Link {
 public:
  struct Shared;

  MemoryLink(std::shared_ptr<Shared> shared, int side);
  ~MemoryLink() override;  // closes this end
  MemoryLink(const MemoryLink&) = delete;
  MemoryLink& operator=(const MemoryLink&) = delete;

  State Status() const override;
  void Send(std::vector<std::uint8_t> message) override;
  bool Receive(std::vector<std::uint8_t>& message) override;
  std::string CloseReason() const override;
  void Close(const std::string& reason = {}) override;

  // Called, on the other end's thread, each time a message or the close
  // reaches this end, so that a loop waiting on events can be woken. It runs
  // under the pair's lock (so that once Close returns it never runs again):
  // it must not use either end; posting work elsewhere is what it is for.
  void SetWakeUp(std::function<void()> wake_up);

 private:
  std::shared_ptr<Shared> shared_;
  int side_;
};

// Both ends start open. A message sent by one end is received by the other,
// in order; closing one end closes both, and the other end reads the reason.
std::pair<std::unique_ptr<MemoryLink>, std::unique_ptr<MemoryLink>> MakeMemoryLinkPair();
