#include "platform/web/web_run_loop.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <cmath>
#include <exception>
#include <memory>

#include "platform/web/web_audio.h"
#include "platform/web/web_key_map.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_video.h"

EM_JS(int, web_page_focused, (), { return document.hasFocus() && document.visibilityState === 'visible'; });

// The start of every tick, for measuring the pace: only when the page made
// the array (a measuring script does).
EM_JS(void, web_log_tick, (), {
  if (Array.isArray(window.smudgeclashTicks)) window.smudgeclashTicks.push(performance.now());
});

EM_JS(void, web_show_ended, (), {
  for (const id of ['game', 'view']) {
    const canvas = document.getElementById(id);
    if (canvas) canvas.hidden = true;
  }
  const ended = document.getElementById('ended');
  if (ended) ended.hidden = false;
  document.title = 'Smudgeclash';
});

// Calls smudgeclash_web_loop_tick(loop) as soon as the page is idle: a
// message to itself, which, unlike a timer set from a timer, browsers do not
// hold back by 4 ms.
EM_JS(void, web_tick_soon, (void* loop), {
  if (!Module.smudgeclashSoon) {
    const channel = new MessageChannel();
    const waiting = [];
    channel.port1.onmessage = () => _smudgeclash_web_loop_tick(waiting.shift());
    Module.smudgeclashSoon = (at) => {
      waiting.push(at);
      channel.port2.postMessage(0);
    };
  }
  Module.smudgeclashSoon(loop);
});

// A click on the page (in a frame of a game portal, say) gives it the focus.
// A touch's end is the gesture that lets a page make sound, on phones with
// no key to press. The page's touch controls press keys through
// Module.smudgeclashKey(vk, down, shift).
EM_JS(void, web_listen_to_page, (void* loop), {
  window.addEventListener('pointerdown', () => window.focus());
  window.addEventListener('touchend', () => _smudgeclash_web_loop_touched(loop), {passive: true});
  Module.smudgeclashKey = (vk, down, shift) => _smudgeclash_web_loop_key(loop, vk, down ? 1 : 0, shift ? 1 : 0);
});

namespace {

class WebLoop {
 public:
  WebLoop(TApplication& application, TDXTimer& timer, WebVideo& video, WebKeys& keys, WebAudio& audio,
          WebLoopHandlers on)
      : Application_(application),
        Video_(video),
        Keys_(keys),
        Audio_(audio),
        Ended_(std::move(on.Ended)),
        Core_(application, timer, std::move(on.Form),
              [this](const std::string& error) { Video_.ShowError(Application_.Title, error); }) {}

  void Start() {
    const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(kWindow, this, true, &WebLoop::OnKey);
    emscripten_set_keyup_callback(kWindow, this, true, &WebLoop::OnKey);
    emscripten_set_blur_callback(kWindow, this, true, &WebLoop::OnFocus);
    emscripten_set_focus_callback(kWindow, this, true, &WebLoop::OnFocus);
    emscripten_set_visibilitychange_callback(this, true, &WebLoop::OnVisibility);
    web_listen_to_page(this);
    FollowFocus();
  }

  // The timer's and the page's own messages' callback: the tick, when due.
  static void OnTimeout(void* self) { static_cast<WebLoop*>(self)->Tick(); }

  // A key the page presses or lets go of (its touch controls), as if typed.
  void PageKey(int vk, bool down, bool shift) {
    if (Over_) return;
    if (!down) {
      Keys_.Release(vk);
      return;
    }
    Press(vk, shift);
  }

  void Touched() {
    if (!Over_) Audio_.Start();
  }

 private:
  // The timer's millisecond clock, counted from the start of the loop.
  std::uint32_t Now() const { return std::uint32_t(std::floor(emscripten_get_now() - Start_)); }

  // The game runs while the page has the focus and is visible.
  void FollowFocus() {
    if (Over_) return;
    const bool focused = web_page_focused();
    if (focused == Core_.Active()) return;
    Keys_.SetFocused(focused);
    Core_.FocusChanged(focused, Now());
    AfterHandler();
  }

  // Sets the timer for the next tick's deadline, unless one is set already
  // or no tick is to come. The very first tick runs at once: its frame then
  // goes out with the page's first rendering, not a task later.
  void Schedule() {
    if (Over_ || Pending_ || !Core_.Running()) return;
    if (!Ticked_ && Core_.Due(Now())) {
      Tick();
      return;
    }
    Pending_ = true;
    // Browser timers fire up to a millisecond or so late, which would make
    // every interval that much longer: a timer wakes the loop a millisecond
    // early, and messages to itself wait out the rest.
    const double wait = double(Core_.NextDueMs()) - (emscripten_get_now() - Start_);
    if (wait > 2)
      emscripten_set_timeout(&WebLoop::OnTimeout, std::floor(wait) - 1, this);
    else
      web_tick_soon(this);
  }

  void Tick() {
    Pending_ = false;
    if (Over_ || !Core_.Running()) return;
    const std::uint32_t now = Now();
    if (Core_.Due(now)) {
      Ticked_ = true;
      web_log_tick();  // the start of the tick
    }
    Core_.TickIfDue(now);
    AfterHandler();
  }

  void Key(int type, const EmscriptenKeyboardEvent& event, bool& handled) {
    if (Over_) return;  // the devices are gone with the game
    const int vk = WebVirtualKey(event.code, event.key);
    handled = WebKeyIsGames(vk, event.ctrlKey, event.metaKey);
    if (type == EMSCRIPTEN_EVENT_KEYUP) {
      Keys_.Release(vk);
      return;
    }
    Press(vk, event.shiftKey);
  }

  void Press(int vk, bool shift) {
    // A key press is a user gesture: the one that lets the page make sound.
    if (vk != VK_ESCAPE) Audio_.Start();
    Keys_.Press(vk);
    if (vk > 0 && vk < 256) Core_.KeyDown(std::uint16_t(vk), shift);
    AfterHandler();
  }

  // After every handler: the end when the game asked to quit, else the next tick.
  void AfterHandler() {
    if (Application_.Terminated()) {
      End();
      return;
    }
    Schedule();
  }

  void End() {
    if (Over_) return;
    Over_ = true;
    if (Ended_) Ended_();
    web_show_ended();
    // The browser's callbacks still point here: the loop stays, deaf.
  }

  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    bool handled = false;
    static_cast<WebLoop*>(self)->Key(type, *event, handled);
    return handled;
  }
  static EM_BOOL OnFocus(int, const EmscriptenFocusEvent*, void* self) {
    static_cast<WebLoop*>(self)->FollowFocus();
    return false;
  }
  static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent*, void* self) {
    static_cast<WebLoop*>(self)->FollowFocus();
    return false;
  }

  TApplication& Application_;
  WebVideo& Video_;
  WebKeys& Keys_;
  WebAudio& Audio_;
  std::function<void()> Ended_;
  LoopCore Core_;
  double Start_ = emscripten_get_now();
  bool Pending_ = false;
  bool Over_ = false;
  bool Ticked_ = false;
};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void smudgeclash_web_loop_tick(void* loop) { WebLoop::OnTimeout(loop); }
extern "C" EMSCRIPTEN_KEEPALIVE void smudgeclash_web_loop_key(void* loop, int vk, int down, int shift) {
  static_cast<WebLoop*>(loop)->PageKey(vk, down != 0, shift != 0);
}
extern "C" EMSCRIPTEN_KEEPALIVE void smudgeclash_web_loop_touched(void* loop) { static_cast<WebLoop*>(loop)->Touched(); }

void RunWebLoop(TApplication& application, TDXTimer& timer, WebVideo& video, WebKeys& keys, WebAudio& audio,
                WebLoopHandlers on) {
  // Lives as long as the page: the browser's callbacks hold it.
  auto* loop = new WebLoop(application, timer, video, keys, audio, std::move(on));
  loop->Start();
}
