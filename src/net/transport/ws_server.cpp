#include "net/transport/ws_server.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

#include <boost/asio/compose.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/core/buffers_range.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "net/transport/memory_link.h"
#include "platform/ws_text.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using boost::system::error_code;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kServerName = "smudgeclash";
constexpr const char* kShuttingDown = "the server is shutting down";
// A response may take this long to write: the page's largest file to a slow
// player.
constexpr auto kResponseTime = std::chrono::seconds(120);
// How long a connection that got its last answer may take to close.
constexpr auto kLingerTime = std::chrono::seconds(2);
// Connections on their way to being refused also hold a socket: past this many
// more, a new one is dropped unread.
constexpr std::size_t kRefusalSlackTotal = 64;
constexpr std::size_t kRefusalSlackPerAddress = 8;
// Stop() waits this long for closing handshakes, then drops what is left.
constexpr auto kShutdownGrace = std::chrono::seconds(2);

// Live connections in all and per address, for the caps.
class ConnectionCounts {
 public:
  std::size_t Total() const { return total_; }
  std::size_t From(const std::string& key) const {
    const auto it = per_address_.find(key);
    return it == per_address_.end() ? 0 : it->second;
  }
  void Add(const std::string& key) {
    ++total_;
    ++per_address_[key];
  }
  void Remove(const std::string& key) {
    --total_;
    const auto it = per_address_.find(key);
    if (--it->second == 0) per_address_.erase(it);
  }

 private:
  std::size_t total_ = 0;
  std::unordered_map<std::string, std::size_t> per_address_;
};

// A connection's place in the counts, given back when the connection ends,
// in whichever form (page request, player) it ends.
class CountedSlot {
 public:
  CountedSlot(ConnectionCounts& counts, std::string key) : counts_(&counts), key_(std::move(key)) {
    counts_->Add(key_);
  }
  CountedSlot(CountedSlot&& other) noexcept
      : counts_(std::exchange(other.counts_, nullptr)), key_(std::move(other.key_)) {}
  CountedSlot& operator=(CountedSlot&&) = delete;
  ~CountedSlot() {
    if (counts_) counts_->Remove(key_);
  }

 private:
  ConnectionCounts* counts_;
  std::string key_;
};

// IPv4 as itself (also when it comes mapped into IPv6); IPv6 by its /64, which
// one household or one attacker holds whole.
asio::ip::address Unmapped(const asio::ip::address& address) {
  if (address.is_v6() && address.to_v6().is_v4_mapped())
    return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
  return address;
}

std::string AddressKey(const asio::ip::address& address) {
  if (address.is_v4()) return address.to_string();
  asio::ip::address_v6::bytes_type bytes = address.to_v6().to_bytes();
  std::fill(bytes.begin() + 8, bytes.end(), 0);
  return asio::ip::address_v6(bytes).to_string() + "/64";
}

std::string_view PathOf(std::string_view target) { return target.substr(0, target.find('?')); }

bool IsPlayPath(std::string_view target) {
  const std::string_view path = PathOf(target);
  return path == "/play" || path.starts_with("/play/");
}

std::string EntityTag(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (std::uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
  char text[20];
  std::snprintf(text, sizeof text, "\"%016llx\"", static_cast<unsigned long long>(hash));
  return text;
}

beast::string_view Bsv(std::string_view s) { return {s.data(), s.size()}; }
std::string_view Sv(beast::string_view s) { return {s.data(), s.size()}; }

struct SiteEntry {
  const StaticFile* file;
  std::string etag;
};

}  // namespace

// --- The connections ---------------------------------------------------------

class Connection {
 public:
  Connection(WsServer::Impl& server, net::ConnectionId id) : server_(server), id_(id) {}
  virtual ~Connection() = default;
  virtual void Send(std::span<const std::uint8_t> /*message*/) {}
  virtual void Close(websocket::close_code code, std::string_view reason) = 0;
  // Ends the connection at once, without a word.
  virtual void Abort() = 0;
  // Pings a player silent for half the idle time, closes one silent for all of it.
  virtual void CheckIdle(Clock::time_point /*now*/) {}
  // Tells the handler the connection is gone if it knew it, once; takes it out
  // of the server's table.
  void Finish();

 protected:
  WsServer::Impl& server_;
  const net::ConnectionId id_;
  bool opened_ = false;  // the handler knows it
  bool finished_ = false;
};

struct WsServer::Impl {
  Impl(ServerHandler& handler, std::span<const StaticFile> site, ServerOptions options);

  void Accept();
  void OnAccepted(tcp::socket socket);
  void Upgrade(net::ConnectionId id, tcp::socket socket, CountedSlot slot, std::string remote,
               http::request<http::empty_body> request, std::string refusal);
  void AttachLocal(std::shared_ptr<MemoryLink> link, std::string path);
  std::string Refusal();
  const SiteEntry* Find(std::string_view path) const;
  // After every call into the handler: it may want its tick at another time.
  void ScheduleTick();
  // Every quarter of the idle time, a look at every connection.
  void SweepIdle();
  void BeginShutdown();
  void Remove(net::ConnectionId id);
  void Run();

  ServerHandler& handler;
  const ServerOptions options;
  std::vector<SiteEntry> site;
  std::unordered_map<std::string_view, std::size_t> site_index;
  // Before the context: connections that its destructor frees give their slots
  // back here.
  ConnectionCounts counts;
  asio::io_context io{1};
  tcp::acceptor acceptor{io};
  asio::steady_timer accept_retry{io};
  asio::steady_timer tick_timer{io};
  Clock::time_point tick_armed = Clock::time_point::max();
  asio::steady_timer shutdown_timer{io};
  asio::steady_timer sweep_timer{io};
  std::unordered_map<net::ConnectionId, std::shared_ptr<Connection>> connections;
  net::ConnectionId next_id = 1;
  bool stopping = false;
  std::atomic<bool> running{false};
  std::uint16_t port = 0;
  std::thread thread;
  std::mutex refusal_mutex;
  std::string refusal;
};

void Connection::Finish() {
  if (finished_) return;
  finished_ = true;
  server_.Remove(id_);
  if (opened_) {
    server_.handler.Closed(id_);
    server_.ScheduleTick();
  }
}

namespace {

// At most 123 bytes, as a close frame allows, cut between UTF-8 characters.
websocket::close_reason CloseReasonOf(websocket::close_code code, std::string_view text) {
  return websocket::close_reason(code, Bsv(TruncateUtf8(text, 123)));
}

// The bytes a player's socket has to send, shared with the operations that
// send them (which keep the socket alive).
struct Outgoing {
  explicit Outgoing(tcp::socket s) : socket(std::move(s)), flushed(socket.get_executor()) {
    // Sends that cannot finish at once say so instead of waiting.
    error_code ignored;
    socket.non_blocking(true, ignored);
    flushed.expires_at(Clock::time_point::max());
  }
  tcp::socket socket;
  std::vector<std::uint8_t> waiting;  // framed, not yet handed to the system
  std::vector<std::uint8_t> sending;  // the rest of a send the system took only part of
  bool posted = false;                // a flush is on its way
  bool writing = false;               // `sending` is being written
  bool failed = false;
  bool teardown_waits = false;
  asio::steady_timer flushed;  // cancelled once all is sent, for a teardown that waits

  std::size_t Unsent() const { return waiting.size() + (writing ? sending.size() : 0); }

  void Fail() {
    failed = true;
    waiting.clear();
    error_code ignored;
    socket.close(ignored);  // the read fails too, and the session ends
  }
};

// After a burst (a snapshot, say), a buffer this large is given back.
constexpr std::size_t kKeptBufferBytes = 64 << 10;

void Shrink(std::vector<std::uint8_t>& bytes) {
  if (bytes.capacity() > kKeptBufferBytes)
    std::vector<std::uint8_t>().swap(bytes);
  else
    bytes.clear();
}

// Sends what waits in one system call. Most of the time the system takes it
// all at once, and nothing more is needed; what it does not take is written
// when it has room, and what comes meanwhile waits for that.
void Flush(const std::shared_ptr<Outgoing>& out) {
  out->posted = false;
  if (out->writing) return;
  if (out->waiting.empty() || out->failed) {
    if (out->teardown_waits) out->flushed.cancel();
    return;
  }
  error_code ec;
  const std::size_t sent = out->socket.send(asio::buffer(out->waiting), 0, ec);
  if (ec && ec != asio::error::would_block) {
    out->Fail();
    Flush(out);
    return;
  }
  if (sent == out->waiting.size()) {
    Shrink(out->waiting);
    if (out->teardown_waits) out->flushed.cancel();
    return;
  }
  out->sending.assign(out->waiting.begin() + std::ptrdiff_t(sent), out->waiting.end());
  Shrink(out->waiting);
  out->writing = true;
  asio::async_write(out->socket, asio::buffer(out->sending), [out](error_code ec, std::size_t) {
    out->writing = false;
    Shrink(out->sending);
    if (ec) out->Fail();
    Flush(out);
  });
}

// Reads what a failed client still sends until it closes its end, then closes.
struct Teardown {
  std::shared_ptr<Outgoing> out;
  std::unique_ptr<char[]> buffer = std::make_unique<char[]>(kDrainBytes);
  enum { kStart, kFlushed, kDraining } step = kStart;

  template <class Self>
  void operator()(Self& self, error_code ec = {}, std::size_t = 0) {
    if (step == kStart) {
      step = kFlushed;
      if (out->Unsent() > 0 && !out->failed) {
        // The close frame (and what came before it) first.
        out->teardown_waits = true;
        out->flushed.async_wait(std::move(self));
        return;
      }
    }
    if (step == kFlushed) {
      step = kDraining;
      out->teardown_waits = false;
      error_code ignored;
      out->socket.shutdown(tcp::socket::shutdown_send, ignored);
    } else if (ec) {
      error_code ignored;
      out->socket.close(ignored);
      self.complete(ec == asio::error::eof ? error_code() : ec);
      return;
    }
    out->socket.async_read_some(asio::buffer(buffer.get(), kDrainBytes), std::move(self));
  }
  static constexpr std::size_t kDrainBytes = 2048;
};

// The stream under a player's WebSocket. Writes do not go to the socket at
// once: they are framed into one buffer, which is sent once per turn of the
// server's loop, so that all the messages a turn gives a player (and Beast's
// own control frames, in order) leave in one write.
// It also brings its own closing teardown: Beast 1.74's closes the socket
// after the first read that returns bytes (it tests a count it never sets),
// so a client still sending when it is failed (a message too large, garbage)
// gets a reset, which can swallow the close frame and its reason. This one
// reads until the client's end; the stream's closing timeout bounds it.
class PlayerSocket {
 public:
  using executor_type = tcp::socket::executor_type;

  explicit PlayerSocket(tcp::socket socket) : out_(std::make_shared<Outgoing>(std::move(socket))) {}
  executor_type get_executor() noexcept { return out_->socket.get_executor(); }
  tcp::socket& socket() { return out_->socket; }
  // Bytes given to write and not yet taken by the system.
  std::size_t Unsent() const { return out_->Unsent(); }

  template <class Buffers, class Handler>
  auto async_read_some(const Buffers& buffers, Handler&& handler) {
    return out_->socket.async_read_some(buffers, std::forward<Handler>(handler));
  }
  template <class Buffers, class Handler>
  void async_write_some(const Buffers& buffers, Handler&& handler) {
    const std::size_t size = Add(buffers);
    asio::post(get_executor(), beast::bind_front_handler(std::forward<Handler>(handler), error_code(), size));
  }
  // Writing never blocks (it only adds to the buffer); reading is only ever
  // asynchronous.
  template <class Buffers>
  std::size_t write_some(const Buffers& buffers, error_code& ec) {
    ec = {};
    return Add(buffers);
  }
  template <class Buffers>
  std::size_t write_some(const Buffers& buffers) {
    return Add(buffers);
  }
  template <class Buffers>
  std::size_t read_some(const Buffers&, error_code& ec) {
    ec = asio::error::operation_not_supported;
    return 0;
  }
  template <class Buffers>
  std::size_t read_some(const Buffers&) {
    throw boost::system::system_error(asio::error::operation_not_supported);
  }

  // Beast's customisation points, found by argument-dependent lookup.
  friend void beast_close_socket(PlayerSocket& s) {
    error_code ignored;
    s.out_->socket.close(ignored);
  }
  friend void teardown(beast::role_type, PlayerSocket& s, error_code& ec) { s.out_->socket.close(ec); }
  template <class Handler>
  friend void async_teardown(beast::role_type, PlayerSocket& s, Handler&& handler) {
    asio::async_compose<Handler, void(error_code)>(Teardown{s.out_}, handler, s.out_->socket);
  }

 private:
  template <class Buffers>
  std::size_t Add(const Buffers& buffers) {
    std::size_t size = 0;
    for (const asio::const_buffer buffer : beast::buffers_range_ref(buffers)) {
      const auto* bytes = static_cast<const std::uint8_t*>(buffer.data());
      if (!out_->failed) out_->waiting.insert(out_->waiting.end(), bytes, bytes + buffer.size());
      size += buffer.size();
    }
    if (!out_->posted && !out_->writing && !out_->failed) {
      out_->posted = true;
      asio::post(get_executor(), [out = out_] { Flush(out); });
    }
    return size;
  }

  std::shared_ptr<Outgoing> out_;
};

class WsSession final : public Connection, public std::enable_shared_from_this<WsSession> {
 public:
  WsSession(WsServer::Impl& server, net::ConnectionId id, tcp::socket socket, CountedSlot slot, ConnectionInfo info)
      : Connection(server, id),
        ws_(std::move(socket)),
        slot_(std::move(slot)),
        info_(std::move(info)),
        heard_(Clock::now()),
        close_deadline_(ws_.get_executor()),
        tokens_(server.options.message_burst),
        tokens_at_(heard_) {}

  void Accept(http::request<http::empty_body> request, std::string refusal) {
    const ServerOptions& options = server_.options;
    // Beast times the handshakes; the server's sweep watches for silence
    // (Beast's own idle timer is re-armed for every message).
    websocket::stream_base::timeout timeout{};
    timeout.handshake_timeout = options.handshake_timeout;
    timeout.idle_timeout = websocket::stream_base::none();
    timeout.keep_alive_pings = false;
    ws_.set_option(timeout);
    ws_.control_callback([this](websocket::frame_type, beast::string_view) { heard_ = Clock::now(); });
    ws_.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& response) { response.set(http::field::server, kServerName); }));
    ws_.read_message_max(options.max_message_bytes);
    ws_.auto_fragment(false);
    ws_.binary(true);
    request_ = std::move(request);
    ws_.async_accept(request_, [self = shared_from_this(), refusal = std::move(refusal)](error_code ec) {
      self->OnAccepted(ec, refusal);
    });
  }

  void Send(std::span<const std::uint8_t> message) override {
    if (!opened_ || close_wanted_ || finished_ || !ws_.is_open()) return;
    if (ws_.next_layer().Unsent() + message.size() > server_.options.max_send_queue_bytes) {
      Abort();  // it does not read: a closing handshake would wait for ever
      return;
    }
    // Framed into the socket's buffer at once; sent at the end of the turn.
    error_code ignored;
    ws_.write(asio::buffer(message.data(), message.size()), ignored);
  }

  void Close(websocket::close_code code, std::string_view reason) override {
    if (close_wanted_ || finished_) return;
    close_wanted_ = true;
    close_reason_ = CloseReasonOf(code, reason);
    close_deadline_.expires_after(server_.options.handshake_timeout);
    close_deadline_.async_wait([weak = weak_from_this()](error_code ec) {
      if (auto self = weak.lock(); self && !ec) self->Abort();
    });
    // The close frame follows the messages already sent.
    if (accepted_) StartClose();
  }

  void Abort() override {
    error_code ignored;
    ws_.next_layer().socket().close(ignored);
    if (!reading_) End();
  }

  void CheckIdle(Clock::time_point now) override {
    if (!opened_ || close_wanted_ || finished_) return;
    const Clock::duration silent = now - heard_;
    if (silent >= server_.options.idle_timeout) {
      Close(websocket::close_code::going_away, "the connection timed out");
    } else if (silent >= server_.options.idle_timeout / 2 && !pinging_) {
      pinging_ = true;
      ws_.async_ping({}, [self = shared_from_this()](error_code) { self->pinging_ = false; });
    }
  }

 private:
  void OnAccepted(error_code ec, const std::string& refusal) {
    request_ = {};
    if (ec) {
      End();
      return;
    }
    accepted_ = true;
    if (close_wanted_) {  // the server began to stop meanwhile
      StartClose();
      return;
    }
    if (!refusal.empty()) {
      // The handler never hears of it; the player reads why.
      Close(websocket::close_code::try_again_later, refusal);
      return;
    }
    opened_ = true;
    server_.handler.Opened(id_, info_);
    server_.ScheduleTick();
    if (!finished_) Read();
  }

  void Read() {
    reading_ = true;
    ws_.async_read(in_, [self = shared_from_this()](error_code ec, std::size_t) { self->OnRead(ec); });
  }

  void OnRead(error_code ec) {
    reading_ = false;
    if (ec) {
      End();
      return;
    }
    heard_ = Clock::now();
    if (!close_wanted_) {
      if (!ws_.got_binary()) {
        Close(websocket::close_code::unknown_data, "the game sends binary messages only");
      } else if (!TakeToken()) {
        Close(websocket::close_code::policy_error, "too many messages");
      } else {
        const auto data = in_.cdata();
        server_.handler.Received(id_, {static_cast<const std::uint8_t*>(data.data()), data.size()});
        server_.ScheduleTick();
      }
    }
    in_.consume(in_.size());
    if (!finished_) Read();
  }

  bool TakeToken() {
    const ServerOptions& options = server_.options;
    const Clock::time_point now = heard_;
    tokens_ = std::min(options.message_burst,
                       tokens_ + std::chrono::duration<double>(now - tokens_at_).count() * options.messages_per_second);
    tokens_at_ = now;
    if (tokens_ < 1) return false;
    tokens_ -= 1;
    return true;
  }

  void StartClose() {
    ws_.async_close(close_reason_, [self = shared_from_this()](error_code ec) {
      // Without a read pending (a refused player), the close ends it.
      if (ec || !self->reading_) self->Abort();
    });
  }

  void End() {
    close_deadline_.cancel();
    error_code ignored;
    ws_.next_layer().socket().close(ignored);
    auto keep = shared_from_this();  // through its removal from the table
    Finish();
  }

  websocket::stream<PlayerSocket> ws_;
  CountedSlot slot_;
  const ConnectionInfo info_;
  http::request<http::empty_body> request_;  // until accepted
  beast::flat_buffer in_;
  bool accepted_ = false;
  bool reading_ = false;
  bool close_wanted_ = false;
  bool pinging_ = false;
  Clock::time_point heard_;  // the last frame from the player
  websocket::close_reason close_reason_;
  asio::steady_timer close_deadline_;
  double tokens_;
  Clock::time_point tokens_at_;
};

// A connection until it asks to become a player: requests for the page, kept
// alive between them.
class HttpSession final : public Connection, public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(WsServer::Impl& server, net::ConnectionId id, tcp::socket socket, CountedSlot slot, std::string remote,
              std::string refusal)
      : Connection(server, id),
        socket_(std::move(socket)),
        slot_(std::move(slot)),
        remote_(std::move(remote)),
        refusal_(std::move(refusal)),
        buffer_(server.options.max_http_request_bytes),
        deadline_(socket_.get_executor()) {}

  void Start() { ReadRequest(); }
  void Close(websocket::close_code, std::string_view) override { Abort(); }
  void Abort() override {
    error_code ignored;
    socket_.close(ignored);
  }

 private:
  void ArmDeadline(Clock::duration limit) {
    deadline_.expires_after(limit);
    deadline_.async_wait([weak = weak_from_this()](error_code ec) {
      if (auto self = weak.lock(); self && !ec) self->Abort();
    });
  }

  void ReadRequest() {
    parser_.emplace();
    parser_->header_limit(std::uint32_t(server_.options.max_http_request_bytes));
    ArmDeadline(server_.options.handshake_timeout);
    http::async_read(socket_, buffer_, *parser_,
                     [self = shared_from_this()](error_code ec, std::size_t) { self->OnRequest(ec); });
  }

  void OnRequest(error_code ec) {
    if (ec) {
      if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
        Respond(Text(http::status::request_header_fields_too_large, "Request too large\n"), false);
      else if (ec.category() == http::make_error_code(http::error::bad_target).category() &&
               ec != http::error::end_of_stream && ec != http::error::partial_message)
        Respond(Text(http::status::bad_request, "Bad request\n"), false);
      else
        End();
      return;
    }
    http::request<http::empty_body> request = parser_->release();
    version_ = request.version();
    const bool keep_alive = request.keep_alive() && refusal_.empty();
    if (websocket::is_upgrade(request)) {
      if (!IsPlayPath(Sv(request.target()))) {
        Respond(Text(http::status::not_found, "Not found\n"), false);
        return;
      }
      deadline_.cancel();
      finished_ = true;  // the player's session takes its place
      server_.Upgrade(id_, std::move(socket_), std::move(slot_), std::move(remote_), std::move(request),
                      std::move(refusal_));
      return;
    }
    if (!refusal_.empty()) {
      Respond(Text(http::status::service_unavailable, refusal_ + "\n"), false);
      return;
    }
    const bool head = request.method() == http::verb::head;
    if (!head && request.method() != http::verb::get) {
      auto response = Text(http::status::method_not_allowed, "Method not allowed\n");
      response.set(http::field::allow, "GET, HEAD");
      Respond(std::move(response), keep_alive);
      return;
    }
    const std::string_view target = Sv(request.target());
    const SiteEntry* entry = server_.Find(PathOf(target));
    if (!entry) {
      Respond(Text(http::status::not_found, "Not found\n"), keep_alive, head);
      return;
    }
    const StaticFile& file = *entry->file;
    if (file.path == "index.html" && server_.options.adjust_index) {
      const std::string_view html(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
      http::response<http::string_body> response(http::status::ok, version_);
      response.body() = server_.options.adjust_index(html, target);
      response.set(http::field::content_type, Bsv(file.content_type));
      response.set(http::field::cache_control, "no-store");
      response.prepare_payload();
      Respond(std::move(response), keep_alive, head);
      return;
    }
    // The files of one build never change while it runs: the browser asks
    // again each time and gets "not modified" for what it has.
    if (Sv(request[http::field::if_none_match]) == entry->etag) {
      http::response<http::empty_body> response(http::status::not_modified, version_);
      response.set(http::field::etag, entry->etag);
      response.set(http::field::cache_control, "no-cache");
      Respond(std::move(response), keep_alive);
      return;
    }
    http::response<http::span_body<const char>> response(http::status::ok, version_);
    response.body() = {reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()};
    response.set(http::field::content_type, Bsv(file.content_type));
    response.set(http::field::etag, entry->etag);
    response.set(http::field::cache_control, "no-cache");
    response.prepare_payload();
    Respond(std::move(response), keep_alive, head);
  }

  http::response<http::string_body> Text(http::status status, std::string text) const {
    http::response<http::string_body> response(status, version_);
    response.set(http::field::content_type, "text/plain; charset=utf-8");
    response.body() = std::move(text);
    response.prepare_payload();
    return response;
  }

  // HEAD: the same header, no body.
  template <class Body>
  void Respond(http::response<Body> response, bool keep_alive, bool head = false) {
    if (head) {
      http::response<http::empty_body> header(response.result(), response.version());
      for (const auto& field : response.base()) header.set(field.name_string(), field.value());
      Respond(std::move(header), keep_alive);
      return;
    }
    response.set(http::field::server, kServerName);
    response.set("X-Content-Type-Options", "nosniff");
    response.keep_alive(keep_alive);
    auto shared = std::make_shared<http::response<Body>>(std::move(response));
    ArmDeadline(kResponseTime);
    http::async_write(socket_, *shared, [self = shared_from_this(), shared, keep_alive](error_code ec, std::size_t) {
      if (ec)
        self->End();
      else if (!keep_alive)
        self->Linger();
      else
        self->ReadRequest();
    });
  }

  // After the last answer, reads (and drops) what the client still sends,
  // until it closes or a little while has passed: closing with unread bytes
  // resets the connection, which can destroy the answer before it is read.
  void Linger() {
    error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_send, ignored);
    ArmDeadline(kLingerTime);
    Drain();
  }

  void Drain() {
    buffer_.clear();
    socket_.async_read_some(buffer_.prepare(4096), [self = shared_from_this()](error_code ec, std::size_t) {
      if (ec)
        self->End();
      else
        self->Drain();
    });
  }

  void End() {
    deadline_.cancel();
    Abort();
    auto keep = shared_from_this();
    Finish();
  }

  tcp::socket socket_;
  CountedSlot slot_;
  std::string remote_;
  std::string refusal_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::empty_body>> parser_;
  asio::steady_timer deadline_;
  unsigned version_ = 11;
};

// The host's own game, over a pair of memory links.
class LocalSession final : public Connection, public std::enable_shared_from_this<LocalSession> {
 public:
  LocalSession(WsServer::Impl& server, net::ConnectionId id, std::shared_ptr<MemoryLink> link, std::string path)
      : Connection(server, id), link_(std::move(link)), info_{"local", std::move(path), true} {}

  void Start() {
    link_->SetWakeUp([weak = weak_from_this(), &io = server_.io] {
      asio::post(io, [weak] {
        if (auto self = weak.lock()) self->Drain();
      });
    });
    opened_ = true;
    server_.handler.Opened(id_, info_);
    server_.ScheduleTick();
    Drain();
  }

  void Send(std::span<const std::uint8_t> message) override {
    if (!finished_ && !close_wanted_) link_->Send({message.begin(), message.end()});
  }

  void Close(websocket::close_code, std::string_view reason) override {
    if (close_wanted_ || finished_) return;
    close_wanted_ = true;
    link_->Close(std::string(reason));
    // Closed comes later, as for a player: never from inside the handler's call.
    asio::post(server_.io, [self = shared_from_this()] { self->End(); });
  }

  void Abort() override { Close(websocket::close_code::going_away, kShuttingDown); }

 private:
  void Drain() {
    std::vector<std::uint8_t> message;
    while (!finished_ && !close_wanted_ && link_->Receive(message)) {
      server_.handler.Received(id_, message);
      server_.ScheduleTick();
    }
    if (!finished_ && link_->Status() == Link::State::Closed) End();
  }

  void End() {
    link_->Close(kShuttingDown);
    auto keep = shared_from_this();
    Finish();
  }

  std::shared_ptr<MemoryLink> link_;
  const ConnectionInfo info_;
  bool close_wanted_ = false;
};

}  // namespace

// --- The server -----------------------------------------------------------------

WsServer::Impl::Impl(ServerHandler& handler, std::span<const StaticFile> files, ServerOptions options)
    : handler(handler), options(std::move(options)) {
  site.reserve(files.size());
  for (const StaticFile& file : files) {
    site_index.emplace(file.path, site.size());
    site.push_back({&file, EntityTag(file.bytes)});
  }
}

const SiteEntry* WsServer::Impl::Find(std::string_view path) const {
  if (!path.starts_with('/')) return nullptr;
  path.remove_prefix(1);
  if (path.empty()) path = "index.html";
  const auto it = site_index.find(path);
  return it == site_index.end() ? nullptr : &site[it->second];
}

std::string WsServer::Impl::Refusal() {
  std::lock_guard lock(refusal_mutex);
  return refusal;
}

void WsServer::Impl::Accept() {
  acceptor.async_accept([this](error_code ec, tcp::socket socket) {
    if (stopping || ec == asio::error::operation_aborted) return;
    if (ec == asio::error::no_descriptors || ec == asio::error::no_buffer_space || ec == asio::error::no_memory) {
      // Out of sockets: wait for some to close rather than spin.
      accept_retry.expires_after(std::chrono::milliseconds(100));
      accept_retry.async_wait([this](error_code wait) {
        if (!wait && !stopping) Accept();
      });
      return;
    }
    if (!ec) OnAccepted(std::move(socket));
    Accept();
  });
}

void WsServer::Impl::OnAccepted(tcp::socket socket) {
  error_code ec;
  const tcp::endpoint remote = socket.remote_endpoint(ec);
  if (ec) return;
  const asio::ip::address address = Unmapped(remote.address());
  std::string key = AddressKey(address);
  const std::size_t total = counts.Total();
  const std::size_t from = counts.From(key);
  if (total >= options.max_connections + kRefusalSlackTotal ||
      from >= options.max_connections_per_address + kRefusalSlackPerAddress)
    return;  // the socket closes unread
  std::string refusal;
  if (total >= options.max_connections)
    refusal = "the server is full: try again later";
  else if (from >= options.max_connections_per_address)
    refusal = "too many connections from your address";
  socket.set_option(tcp::no_delay(true), ec);
  const net::ConnectionId id = next_id++;
  auto session = std::make_shared<HttpSession>(*this, id, std::move(socket), CountedSlot(counts, std::move(key)),
                                               address.to_string(), std::move(refusal));
  connections.emplace(id, session);
  session->Start();
}

void WsServer::Impl::Upgrade(net::ConnectionId id, tcp::socket socket, CountedSlot slot, std::string remote,
                             http::request<http::empty_body> request, std::string refusal) {
  if (refusal.empty()) refusal = Refusal();
  auto session = std::make_shared<WsSession>(*this, id, std::move(socket), std::move(slot),
                                             ConnectionInfo{std::move(remote), std::string(Sv(request.target())), false});
  connections[id] = session;
  session->Accept(std::move(request), std::move(refusal));
}

void WsServer::Impl::AttachLocal(std::shared_ptr<MemoryLink> link, std::string path) {
  if (stopping) return;  // the link closes as it goes
  const net::ConnectionId id = next_id++;
  auto session = std::make_shared<LocalSession>(*this, id, std::move(link), std::move(path));
  connections.emplace(id, session);
  session->Start();
}

void WsServer::Impl::ScheduleTick() {
  if (stopping) return;
  const Clock::time_point next = handler.NextTick();
  if (next == tick_armed) return;
  tick_armed = next;
  if (next == Clock::time_point::max()) {
    tick_timer.cancel();
    return;
  }
  tick_timer.expires_at(next);
  tick_timer.async_wait([this](error_code ec) {
    if (ec || stopping) return;
    tick_armed = Clock::time_point::max();
    const Clock::time_point now = Clock::now();
    if (now >= handler.NextTick()) handler.Tick(now);
    ScheduleTick();
  });
}

void WsServer::Impl::SweepIdle() {
  sweep_timer.expires_after(options.idle_timeout / 4);
  sweep_timer.async_wait([this](error_code ec) {
    if (ec || stopping) return;
    const Clock::time_point now = Clock::now();
    std::vector<std::shared_ptr<Connection>> all;
    all.reserve(connections.size());
    for (const auto& [id, connection] : connections) all.push_back(connection);
    for (const auto& connection : all) connection->CheckIdle(now);
    SweepIdle();
  });
}

void WsServer::Impl::Remove(net::ConnectionId id) {
  connections.erase(id);
  if (stopping && connections.empty()) shutdown_timer.cancel();
}

void WsServer::Impl::BeginShutdown() {
  stopping = true;
  error_code ignored;
  acceptor.close(ignored);
  accept_retry.cancel();
  tick_timer.cancel();
  sweep_timer.cancel();
  std::vector<std::shared_ptr<Connection>> all;
  for (const auto& [id, connection] : connections) all.push_back(connection);
  for (const auto& connection : all) connection->Close(websocket::close_code::going_away, kShuttingDown);
  if (connections.empty()) return;
  shutdown_timer.expires_after(kShutdownGrace);
  shutdown_timer.async_wait([this](error_code ec) {
    if (ec) return;
    std::vector<std::shared_ptr<Connection>> left;
    for (const auto& [id, connection] : connections) left.push_back(connection);
    for (const auto& connection : left) connection->Abort();
  });
}

void WsServer::Impl::Run() {
  for (;;) {
    try {
      io.run();
      return;
    } catch (const std::exception& e) {
      // One connection's trouble must not end every game on the server.
      std::fprintf(stderr, "smudgeclash server: %s\n", e.what());
    }
  }
}

WsServer::WsServer(ServerHandler& handler, std::span<const StaticFile> site, ServerOptions options)
    : impl_(std::make_unique<Impl>(handler, site, std::move(options))) {}

WsServer::~WsServer() { Stop(); }

void WsServer::Start() {
  Impl& impl = *impl_;
  if (impl.thread.joinable()) return;
  error_code ec;
  const asio::ip::address address = asio::ip::make_address(impl.options.address, ec);
  if (ec) throw std::runtime_error("cannot listen on " + impl.options.address + ": not an IP address");
  const tcp::endpoint endpoint(address, impl.options.port);
  const auto fail = [&](const char* what) {
    throw std::runtime_error(std::string("cannot listen on ") + impl.options.address + ":" +
                             std::to_string(impl.options.port) + ": " + what + ec.message());
  };
  impl.acceptor.open(endpoint.protocol(), ec);
  if (ec) fail("");
  impl.acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
  // "::" takes IPv4 too.
  if (address.is_v6()) impl.acceptor.set_option(asio::ip::v6_only(false), ec);
  impl.acceptor.bind(endpoint, ec);
  if (ec) fail("");
  impl.acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) fail("");
  impl.port = impl.acceptor.local_endpoint(ec).port();
  impl.Accept();
  impl.SweepIdle();
  impl.running = true;
  impl.thread = std::thread([&impl] { impl.Run(); });
}

std::uint16_t WsServer::Port() const { return impl_->port; }

void WsServer::Stop() {
  Impl& impl = *impl_;
  if (!impl.thread.joinable()) return;
  impl.running = false;
  asio::post(impl.io, [&impl] { impl.BeginShutdown(); });
  impl.thread.join();
}

void WsServer::Post(std::function<void()> fn) {
  asio::post(impl_->io, [&impl = *impl_, fn = std::move(fn)] {
    if (impl.stopping) return;
    fn();
    impl.ScheduleTick();
  });
}

std::unique_ptr<Link> WsServer::AttachLocal(std::string path) {
  auto [game, relay] = MakeMemoryLinkPair();
  if (!impl_->running) {
    game->Close("the server is not running");
    return std::move(game);
  }
  asio::post(impl_->io, [&impl = *impl_, relay = std::shared_ptr<MemoryLink>(std::move(relay)),
                        path = std::move(path)]() mutable { impl.AttachLocal(std::move(relay), std::move(path)); });
  return std::move(game);
}

void WsServer::RefuseNewConnections(std::string reason) {
  std::lock_guard lock(impl_->refusal_mutex);
  impl_->refusal = std::move(reason);
}

void WsServer::Send(net::ConnectionId id, std::span<const std::uint8_t> message) {
  if (!impl_->io.get_executor().running_in_this_thread()) {
    Post([this, id, copy = std::vector<std::uint8_t>(message.begin(), message.end())] { Send(id, copy); });
    return;
  }
  const auto it = impl_->connections.find(id);
  if (it != impl_->connections.end()) it->second->Send(message);
}

void WsServer::Close(net::ConnectionId id, std::string_view reason) {
  if (!impl_->io.get_executor().running_in_this_thread()) {
    Post([this, id, copy = std::string(reason)] { Close(id, copy); });
    return;
  }
  const auto it = impl_->connections.find(id);
  if (it != impl_->connections.end()) it->second->Close(websocket::close_code::normal, reason);
}
