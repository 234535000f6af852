#include "platform/web/web_socket_link.h"

#include <emscripten/emscripten.h>
#include <emscripten/websocket.h>

#include "platform/ws_text.h"

namespace {

// The browser says nothing more about a connection that failed (1006).
constexpr unsigned short kAbnormalClosure = 1006;

}  // namespace

EM_JS(int, web_page_socket_origin, (char* out, int limit), {
  const origin = (location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host;
  if (lengthBytesUTF8(origin) + 1 > limit) return -1;
  stringToUTF8(origin, out, limit);
  return 0;
});

struct WebSocketEvents {
  static EM_BOOL Open(int, const EmscriptenWebSocketOpenEvent*, void* link) {
    static_cast<WebSocketLink*>(link)->Opened();
    return EM_TRUE;
  }
  static EM_BOOL Message(int, const EmscriptenWebSocketMessageEvent* event, void* link) {
    static_cast<WebSocketLink*>(link)->Arrived(event->data, event->numBytes);
    return EM_TRUE;
  }
  // Browsers follow it with a close event (1006), node's WebSocket not always:
  // the error alone closes the link.
  static EM_BOOL Error(int, const EmscriptenWebSocketErrorEvent*, void* link) {
    static_cast<WebSocketLink*>(link)->Ended(kAbnormalClosure, "");
    return EM_TRUE;
  }
  static EM_BOOL Close(int, const EmscriptenWebSocketCloseEvent* event, void* link) {
    static_cast<WebSocketLink*>(link)->Ended(event->code, event->reason);
    return EM_TRUE;
  }
};

WebSocketLink::WebSocketLink(const std::string& url) : url_(url) {
  if (!emscripten_websocket_is_supported()) {
    Fail("this browser cannot open a WebSocket");
    return;
  }
  EmscriptenWebSocketCreateAttributes attributes;
  emscripten_websocket_init_create_attributes(&attributes);
  attributes.url = url_.c_str();
  attributes.createOnMainThread = EM_TRUE;
  const EMSCRIPTEN_WEBSOCKET_T socket = emscripten_websocket_new(&attributes);
  if (socket <= 0) {
    Fail("cannot connect to " + url_);
    return;
  }
  socket_ = socket;
  emscripten_websocket_set_onopen_callback(socket_, this, WebSocketEvents::Open);
  emscripten_websocket_set_onmessage_callback(socket_, this, WebSocketEvents::Message);
  emscripten_websocket_set_onerror_callback(socket_, this, WebSocketEvents::Error);
  emscripten_websocket_set_onclose_callback(socket_, this, WebSocketEvents::Close);
}

WebSocketLink::~WebSocketLink() {
  if (socket_ == 0) return;
  Close();
  // Also drops the callbacks, which point at this link.
  emscripten_websocket_delete(socket_);
}

void WebSocketLink::Send(std::vector<std::uint8_t> message) {
  if (state_ == State::Connecting) {
    // The browser's send throws while the socket connects.
    outbox_.push_back(std::move(message));
  } else if (state_ == State::Open) {
    emscripten_websocket_send_binary(socket_, message.data(), std::uint32_t(message.size()));
  }
}

bool WebSocketLink::Receive(std::vector<std::uint8_t>& message) {
  if (inbox_.empty()) return false;
  message = std::move(inbox_.front());
  inbox_.pop_front();
  return true;
}

void WebSocketLink::Close(const std::string& reason) {
  if (state_ == State::Closed) return;
  state_ = State::Closed;
  reason_ = reason.empty() ? "closed" : reason;
  inbox_.clear();
  outbox_.clear();
  // The browser refuses a reason over 123 bytes.
  const std::string said(TruncateUtf8(reason, 123));
  emscripten_websocket_close(socket_, 1000, said.c_str());
}

void WebSocketLink::Opened() {
  if (state_ != State::Connecting) return;
  state_ = State::Open;
  for (auto& message : outbox_) emscripten_websocket_send_binary(socket_, message.data(), std::uint32_t(message.size()));
  outbox_.clear();
}

void WebSocketLink::Arrived(const std::uint8_t* bytes, std::size_t size) {
  if (state_ == State::Open) inbox_.emplace_back(bytes, bytes + size);
}

void WebSocketLink::Ended(unsigned short code, const char* reason) {
  if (state_ == State::Closed) return;
  if (code == kAbnormalClosure)
    Fail(state_ == State::Connecting ? "cannot connect to " + url_ : "the connection to the server was lost");
  else
    Fail(DescribeClose(code, reason));
}

void WebSocketLink::Fail(std::string reason) {
  state_ = State::Closed;
  reason_ = std::move(reason);
  outbox_.clear();
}

std::string PageWebSocketUrl(const std::string& path) {
  char origin[512];
  if (web_page_socket_origin(origin, int(sizeof origin)) != 0) return {};
  return origin + (path.starts_with('/') ? path : "/" + path);
}
