#pragma once
// What the desktop's and the page's run loops share: following the focus
// (the timer restarts when it returns, and the first frame is due at once),
// one tick however late, and the form's handlers, each guarded so that an
// error it raises ends that handler only. Each platform maps its own events
// to these calls and sleeps until NextDueMs on its own clock.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/application.h"
#include "platform/dx_timer.h"

struct LoopHandlers {
  std::function<void(std::uint16_t& key, bool shift)> KeyDown;
  std::function<void()> Activate;
  std::function<void()> Deactivate;
  std::function<void()> Timer;
  // F11, once a press (never its auto-repeat): the window or the whole
  // screen. The key goes nowhere else. None in the browser.
  std::function<void()> ToggleFullscreen;
};

class LoopCore {
 public:
  // `showError` shows an error a handler raised (a message box).
  LoopCore(TApplication& application, TDXTimer& timer, LoopHandlers on,
           std::function<void(const std::string&)> showError);

  // The window or page gained or lost the focus at nowMs.
  void FocusChanged(bool focused, std::uint32_t nowMs);
  void KeyDown(std::uint16_t key, bool shift);
  void ToggleFullscreen();

  // Whether ticks run now: the timer enabled, and the focus held unless
  // the timer runs without it.
  bool Running() const { return Timer_.Enabled && (Active_ || !Timer_.ActiveOnly); }
  // Whether a tick is due at nowMs.
  bool Due(std::uint32_t nowMs) const { return !Application_.Terminated() && Running() && Timer_.Due(nowMs); }
  // Runs the tick when it is due at nowMs, and says whether it ran. A late
  // tick is not made up.
  bool TickIfDue(std::uint32_t nowMs);
  std::uint32_t NextDueMs() const { return Timer_.NextDueMs(); }

  bool Active() const { return Active_; }
  bool EverActive() const { return EverActive_; }
  long long Ticks() const { return Ticks_; }

 private:
  void Guarded(const std::function<void()>& handler);

  TApplication& Application_;
  TDXTimer& Timer_;
  LoopHandlers On_;
  std::function<void(const std::string&)> ShowError_;
  bool Active_ = false;
  bool EverActive_ = false;
  long long Ticks_ = 0;
};
