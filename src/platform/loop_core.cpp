#include "platform/loop_core.h"

#include <exception>
#include <utility>

LoopCore::LoopCore(TApplication& application, TDXTimer& timer, LoopHandlers on,
                   std::function<void(const std::string&)> showError)
    : Application_(application), Timer_(timer), On_(std::move(on)), ShowError_(std::move(showError)) {}

void LoopCore::Guarded(const std::function<void()>& handler) {
  if (!handler) return;
  try {
    handler();
  } catch (const std::exception& e) {
    if (ShowError_) ShowError_(e.what());
  }
}

void LoopCore::FocusChanged(bool focused, std::uint32_t nowMs) {
  if (focused == Active_) return;
  Active_ = focused;
  if (!focused) {
    Guarded(On_.Deactivate);
    return;
  }
  // The first frame shows as soon as the focus comes; after a pause the
  // ticks resume an interval after it ends.
  if (EverActive_)
    Timer_.Restart(nowMs);
  else
    Timer_.RestartDueNow(nowMs);
  EverActive_ = true;
  Guarded(On_.Activate);
}

void LoopCore::KeyDown(std::uint16_t key, bool shift) {
  if (!On_.KeyDown) return;
  Guarded([&] { On_.KeyDown(key, shift); });
}

void LoopCore::ToggleFullscreen() { Guarded(On_.ToggleFullscreen); }

bool LoopCore::TickIfDue(std::uint32_t nowMs) {
  if (!Due(nowMs)) return false;
  Timer_.MarkCalled(nowMs);
  ++Ticks_;
  Guarded(On_.Timer);
  return true;
}
