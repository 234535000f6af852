// The page's WebSocket link, built for node (whose WebSocket is the
// browser's API), against the native server (tests/net/echo_server.cpp):
//   node --experimental-websocket web_socket_link_test.js PORT CLOSED_PORT
// Messages both ways, in order; the server's close reason; a refused
// connection in words; a link closed while it connects.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/web/web_socket_link.h"

namespace {

// Steps of 10 ms: 30 s before the test gives up.
constexpr int kPatienceSteps = 3000;

struct Run {
  std::string url;
  std::string refused_url;
  std::vector<std::vector<std::uint8_t>> sent;
  std::size_t echoed = 0;
  std::unique_ptr<WebSocketLink> link;
  std::unique_ptr<WebSocketLink> refused;
  std::unique_ptr<WebSocketLink> abandoned;
  int stage = 0;
  int steps = 0;
};

void Finish(int code, const char* what) {
  std::printf("%s: %s\n", code == 0 ? "PASS" : "FAIL", what);
  std::fflush(stdout);
  emscripten_force_exit(code);
}

std::vector<std::uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

void Step(void* arg) {
  Run& run = *static_cast<Run*>(arg);
  if (++run.steps > kPatienceSteps) Finish(1, ("timed out at stage " + std::to_string(run.stage)).c_str());
  switch (run.stage) {
    case 0:  // open, and send while still connecting too
      run.link = std::make_unique<WebSocketLink>(run.url);
      if (run.link->Status() != Link::State::Connecting) Finish(1, "not connecting at first");
      run.sent = {Text("early"), {}, Text("hello"), std::vector<std::uint8_t>(3000)};
      for (std::size_t i = 0; i < run.sent[3].size(); ++i) run.sent[3][i] = std::uint8_t(i * 7);
      run.link->Send(run.sent[0]);
      run.stage = 1;
      break;
    case 1:
      if (run.link->Status() == Link::State::Closed) Finish(1, run.link->CloseReason().c_str());
      if (run.link->Status() != Link::State::Open) break;
      for (std::size_t i = 1; i < run.sent.size(); ++i) run.link->Send(run.sent[i]);
      run.stage = 2;
      break;
    case 2: {
      std::vector<std::uint8_t> message;
      while (run.link->Receive(message)) {
        if (message != run.sent[run.echoed]) Finish(1, "an echo differs, or came out of order");
        ++run.echoed;
      }
      if (run.echoed < run.sent.size()) break;
      run.link->Send(Text("close:see you next match"));
      run.stage = 3;
      break;
    }
    case 3:
      if (run.link->Status() != Link::State::Closed) break;
      if (run.link->CloseReason() != "see you next match") Finish(1, run.link->CloseReason().c_str());
      run.refused = std::make_unique<WebSocketLink>(run.refused_url);
      run.stage = 4;
      break;
    case 4:
      if (run.refused->Status() != Link::State::Closed) break;
      if (run.refused->CloseReason() != "cannot connect to " + run.refused_url) Finish(1, run.refused->CloseReason().c_str());
      run.abandoned = std::make_unique<WebSocketLink>(run.url);
      run.abandoned->Send(Text("never"));
      run.abandoned->Close("changed my mind");
      if (run.abandoned->Status() != Link::State::Closed || run.abandoned->CloseReason() != "changed my mind")
        Finish(1, "a link closed while connecting");
      run.stage = 5;
      run.steps = kPatienceSteps - 50;  // the browser's events for it may still come: let them
      break;
    case 5:
      if (run.steps < kPatienceSteps - 1) break;
      run.abandoned.reset();
      Finish(0, "messages, reasons and closes");
      break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: web_socket_link_test PORT CLOSED_PORT\n");
    return 2;
  }
  static Run run;
  run.url = std::string("ws://127.0.0.1:") + argv[1] + "/play";
  run.refused_url = std::string("ws://127.0.0.1:") + argv[2] + "/play";
  emscripten_set_main_loop_arg(Step, &run, 100, 0);
  return 0;
}
