#include "net/transport/memory_link.h"

#include <deque>
#include <mutex>

namespace {

constexpr const char* kClosedHere = "closed";
constexpr const char* kClosedThere = "the other side closed the link";

}  // namespace

struct MemoryLink::Shared {
  struct End {
    std::deque<std::vector<std::uint8_t>> inbox;
    bool closed = false;
    std::string reason;
    std::function<void()> wake_up;
  };
  std::mutex mutex;
  End ends[2];
};

MemoryLink::MemoryLink(std::shared_ptr<Shared> shared, int side) : shared_(std::move(shared)), side_(side) {}

MemoryLink::~MemoryLink() { Close(); }

Link::State MemoryLink::Status() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->ends[side_].closed ? State::Closed : State::Open;
}

void MemoryLink::Send(std::vector<std::uint8_t> message) {
  std::lock_guard lock(shared_->mutex);
  if (shared_->ends[side_].closed) return;
  Shared::End& peer = shared_->ends[1 - side_];
  peer.inbox.push_back(std::move(message));
  if (peer.wake_up) peer.wake_up();
}

bool MemoryLink::Receive(std::vector<std::uint8_t>& message) {
  std::lock_guard lock(shared_->mutex);
  std::deque<std::vector<std::uint8_t>>& inbox = shared_->ends[side_].inbox;
  if (inbox.empty()) return false;
  message = std::move(inbox.front());
  inbox.pop_front();
  return true;
}

std::string MemoryLink::CloseReason() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->ends[side_].reason;
}

void MemoryLink::Close(const std::string& reason) {
  std::lock_guard lock(shared_->mutex);
  Shared::End& self = shared_->ends[side_];
  if (self.closed) return;
  self.closed = true;
  self.reason = reason.empty() ? kClosedHere : reason;
  self.inbox.clear();
  self.wake_up = nullptr;
  // Messages sent before the close stay readable on the other end, as they
  // would over a socket.
  Shared::End& peer = shared_->ends[1 - side_];
  if (peer.closed) return;
  peer.closed = true;
  peer.reason = reason.empty() ? kClosedThere : reason;
  if (peer.wake_up) peer.wake_up();
}

void MemoryLink::SetWakeUp(std::function<void()> wake_up) {
  std::lock_guard lock(shared_->mutex);
  Shared::End& self = shared_->ends[side_];
  if (!self.closed) self.wake_up = std::move(wake_up);
}

std::pair<std::unique_ptr<MemoryLink>, std::unique_ptr<MemoryLink>> MakeMemoryLinkPair() {
  auto shared = std::make_shared<MemoryLink::Shared>();
  return {std::make_unique<MemoryLink>(shared, 0), std::make_unique<MemoryLink>(shared, 1)};
}
