#include "platform/web/web_audio.h"

#include <emscripten/emscripten.h>

#include <algorithm>

// The page's side. Until the audio context runs, a timer takes the samples
// that real time would have played and drops them.
EM_JS(void, web_audio_open, (void* device, int rate), {
  const audio = {device, rate, context: null, node: null, pump: 0, pumpedAt: performance.now(), owed: 0};
  audio.take = (count) => {
    const at = _smudgeclash_audio_produce(device, count);
    return new Int16Array(HEAP16.buffer, at, count);
  };
  audio.startPump = () => {
    if (audio.pump) return;
    audio.pumpedAt = performance.now();
    audio.pump = setInterval(() => {
      const now = performance.now();
      // At most a second at a time: a page in the background gets its timers late.
      audio.owed = Math.min(audio.owed + (now - audio.pumpedAt) * rate / 1000, rate);
      audio.pumpedAt = now;
      const count = Math.floor(audio.owed);
      if (count > 0) audio.take(count);
      audio.owed -= count;
    }, 20);
  };
  audio.stopPump = () => {
    clearInterval(audio.pump);
    audio.pump = 0;
  };
  audio.startPump();
  Module.smudgeclashAudio = audio;
});

EM_JS(void, web_audio_start, (), {
  const audio = Module.smudgeclashAudio;
  if (!audio) return;
  // Made before the page had a gesture (a touch's start is none), the
  // context waits: a later gesture resumes it.
  if (audio.context) {
    if (audio.context.state !== 'running' && audio.context.state !== 'closed') audio.context.resume().catch(() => {});
    return;
  }
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  try {
    audio.context = new Context({sampleRate: audio.rate});
    audio.node = audio.context.createScriptProcessor(1024, 0, 1);
    audio.node.onaudioprocess = (event) => {
      const out = event.outputBuffer.getChannelData(0);
      const samples = audio.take(out.length);
      for (let i = 0; i < out.length; ++i) out[i] = samples[i] / 32768;
    };
    audio.node.connect(audio.context.destination);
    const follow = () => (audio.context.state === 'running' ? audio.stopPump() : audio.startPump());
    audio.context.onstatechange = follow;
    audio.context.resume().then(follow, () => {});
  } catch (e) {
    console.warn('smudgeclash: no sound: ' + e);
  }
});

EM_JS(void, web_audio_close, (), {
  const audio = Module.smudgeclashAudio;
  if (!audio) return;
  audio.stopPump();
  if (audio.node) audio.node.disconnect();
  if (audio.context) audio.context.close();
  delete Module.smudgeclashAudio;
});

extern "C" EMSCRIPTEN_KEEPALIVE const std::int16_t* smudgeclash_audio_produce(WebAudio* device, int count) {
  return device->Produce(count);
}

bool WebAudio::Open(int rate, FillFunction fill, std::string&) {
  Close();
  Fill_ = std::move(fill);
  Open_ = true;
  web_audio_open(this, rate);
  return true;
}

void WebAudio::Close() {
  if (!Open_) return;
  web_audio_close();
  Open_ = false;
  Fill_ = nullptr;
}

void WebAudio::Start() {
  if (Open_) web_audio_start();
}

void WebAudio::Mix(std::int16_t* dst, const std::int16_t* src, int count) {
  for (int i = 0; i < count; ++i) dst[i] = std::int16_t(std::clamp(int(dst[i]) + int(src[i]), -32768, 32767));
}

const std::int16_t* WebAudio::Produce(int count) {
  Buffer_.assign(std::size_t(std::max(count, 0)), 0);
  if (Fill_ && count > 0) Fill_(Buffer_.data(), count);
  return Buffer_.data();
}
