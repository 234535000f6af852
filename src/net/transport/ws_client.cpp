#include "net/transport/ws_client.h"

#include <cctype>
#include <charconv>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

#include "platform/ws_text.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

// The destructor gives a closing handshake this long before it drops the
// connection.
constexpr auto kCloseGrace = std::chrono::milliseconds(500);

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

class WsClientLink final : public Link {
 public:
  WsClientLink(const WsUrl& url, WsClientOptions options)
      : url_(url),
        options_(options),
        where_((url.host.find(':') != std::string::npos ? "[" + url.host + "]" : url.host) + ":" +
               std::to_string(url.port)) {
    Resolve();
    thread_ = std::thread([this] { io_.run(); });
  }

  ~WsClientLink() override {
    Close();
    asio::post(io_, [this] {
      if (ended_) return;
      kill_.expires_after(kCloseGrace);
      kill_.async_wait([this](error_code ec) {
        if (!ec) End();
      });
    });
    thread_.join();
  }

  State Status() const override {
    std::lock_guard lock(mutex_);
    return state_;
  }

  void Send(std::vector<std::uint8_t> message) override {
    std::lock_guard lock(mutex_);
    if (state_ == State::Closed) return;
    outbox_.push_back(std::move(message));
    if (flush_posted_) return;
    flush_posted_ = true;
    asio::post(io_, [this] { Flush(); });
  }

  bool Receive(std::vector<std::uint8_t>& message) override {
    std::lock_guard lock(mutex_);
    if (inbox_.empty()) return false;
    message = std::move(inbox_.front());
    inbox_.pop_front();
    return true;
  }

  std::string CloseReason() const override {
    std::lock_guard lock(mutex_);
    return reason_;
  }

  void Close(const std::string& reason = {}) override {
    {
      std::lock_guard lock(mutex_);
      if (state_ == State::Closed) return;
      state_ = State::Closed;
      reason_ = reason.empty() ? "closed" : reason;
      inbox_.clear();
    }
    asio::post(io_, [this, reason] {
      close_text_ = reason;
      close_asked_ = true;
      if (ended_ || closing_) return;
      if (!open_)
        End();  // still connecting: nothing to say to anyone
      else if (!writing_)
        StartClose();
    });
  }

 private:
  // --- On the link's thread ---
  void Resolve() {
    deadline_.expires_after(options_.connect_timeout);
    deadline_.async_wait([this](error_code ec) {
      if (ec || open_) return;
      timed_out_ = true;
      resolver_.cancel();
      error_code ignored;
      ws_.next_layer().close(ignored);
    });
    resolver_.async_resolve(url_.host, std::to_string(url_.port), tcp::resolver::numeric_service,
                            [this](error_code ec, tcp::resolver::results_type results) {
                              if (ended_) return;
                              if (ec) {
                                Fail(timed_out_ ? TimedOut() : "could not find " + url_.host + ": " + ec.message());
                                return;
                              }
                              Connect(results);
                            });
  }

  void Connect(const tcp::resolver::results_type& results) {
    asio::async_connect(ws_.next_layer(), results, [this](error_code ec, const tcp::endpoint&) {
      if (ended_) return;
      if (ec) {
        Fail(ConnectFailure(ec));
        return;
      }
      error_code ignored;
      ws_.next_layer().set_option(tcp::no_delay(true), ignored);
      websocket::stream_base::timeout timeout{};
      timeout.handshake_timeout = websocket::stream_base::none();  // the deadline covers it
      timeout.idle_timeout = options_.idle_timeout;
      timeout.keep_alive_pings = true;
      ws_.set_option(timeout);
      ws_.set_option(websocket::stream_base::decorator(
          [](websocket::request_type& request) { request.set(http::field::user_agent, "smudgeclash"); }));
      ws_.read_message_max(options_.max_message_bytes);
      ws_.auto_fragment(false);
      ws_.binary(true);
      const std::string host = url_.port == 80 ? where_.substr(0, where_.rfind(':')) : where_;
      ws_.async_handshake(response_, host, url_.target, [this](error_code ec) { OnHandshake(ec); });
    });
  }

  void OnHandshake(error_code ec) {
    if (ended_) return;
    if (ec) {
      if (timed_out_)
        Fail(TimedOut());
      else if (ec == websocket::error::upgrade_declined)
        Fail(where_ + " does not take players at " + url_.target + " (it answered HTTP " +
             std::to_string(response_.result_int()) + " " +
             std::string(response_.reason().data(), response_.reason().size()) + ")");
      else
        Fail("the connection to " + where_ + " failed while opening: " + ec.message());
      return;
    }
    deadline_.cancel();
    response_ = {};
    open_ = true;
    if (close_asked_) {
      StartClose();
      return;
    }
    {
      std::lock_guard lock(mutex_);
      if (state_ == State::Connecting) state_ = State::Open;
    }
    Read();
    Flush();
  }

  std::string TimedOut() const {
    const long long ms = options_.connect_timeout.count();
    std::string seconds = std::to_string(ms / 1000);
    if (ms % 1000 >= 100) seconds += "." + std::to_string(ms % 1000 / 100);
    return where_ + " did not answer within " + seconds + (seconds == "1" ? " second" : " seconds");
  }

  std::string ConnectFailure(error_code ec) const {
    if (timed_out_ || ec == asio::error::timed_out) return TimedOut();
    if (ec == asio::error::connection_refused) return where_ + " refused the connection: is a game hosted there?";
    if (ec == asio::error::network_unreachable || ec == asio::error::host_unreachable)
      return where_ + " cannot be reached";
    return "cannot connect to " + where_ + ": " + ec.message();
  }

  void Read() {
    ws_.async_read(in_, [this](error_code ec, std::size_t) {
      if (ec) {
        // The server's close frame, even when the connection broke while
        // answering it.
        const websocket::close_reason& why = ws_.reason();
        if (ec == websocket::error::closed || why.code != websocket::close_code::none) {
          Fail(DescribeClose(why.code, std::string_view(why.reason.data(), why.reason.size())));
        } else if (ec == beast::error::timeout) {
          Fail(where_ + " stopped answering");
        } else {
          Fail("the connection to " + where_ + " was lost (" + ec.message() + ")");
        }
        return;
      }
      const auto data = in_.cdata();
      const auto* bytes = static_cast<const std::uint8_t*>(data.data());
      {
        std::lock_guard lock(mutex_);
        if (state_ == State::Open) inbox_.emplace_back(bytes, bytes + data.size());
      }
      in_.consume(in_.size());
      Read();
    });
  }

  void Flush() {
    {
      std::lock_guard lock(mutex_);
      flush_posted_ = false;
      for (auto& message : outbox_) sending_.push_back(std::move(message));
      outbox_.clear();
    }
    if (open_ && !writing_ && !closing_) Write();
  }

  void Write() {
    if (sending_index_ == sending_.size()) {
      sending_.clear();
      sending_index_ = 0;
      writing_ = false;
      if (close_asked_ && !closing_ && !ended_) StartClose();
      return;
    }
    writing_ = true;
    ws_.async_write(asio::buffer(sending_[sending_index_]), [this](error_code ec, std::size_t) {
      if (ec) {
        writing_ = false;
        End();
        return;
      }
      ++sending_index_;
      Write();
    });
  }

  void StartClose() {
    closing_ = true;
    const std::string_view text = TruncateUtf8(close_text_, 123);
    ws_.async_close(websocket::close_reason(websocket::close_code::normal, beast::string_view(text.data(), text.size())),
                    [this](error_code) { End(); });
  }

  // Closed for the game (unless it closed first), and nothing more to do.
  void Fail(const std::string& reason) {
    {
      std::lock_guard lock(mutex_);
      if (state_ != State::Closed) {
        state_ = State::Closed;
        reason_ = reason;
      }
    }
    End();
  }

  void End() {
    ended_ = true;
    deadline_.cancel();
    kill_.cancel();
    resolver_.cancel();
    error_code ignored;
    ws_.next_layer().close(ignored);
  }

  const WsUrl url_;
  const WsClientOptions options_;
  const std::string where_;  // "HOST:PORT", for the reasons

  // Shared with the game's thread.
  mutable std::mutex mutex_;
  State state_ = State::Connecting;
  std::string reason_;
  std::deque<std::vector<std::uint8_t>> inbox_;
  std::vector<std::vector<std::uint8_t>> outbox_;
  bool flush_posted_ = false;

  // The link's thread only.
  asio::io_context io_{1};
  tcp::resolver resolver_{io_};
  websocket::stream<tcp::socket> ws_{io_};
  asio::steady_timer deadline_{io_};
  asio::steady_timer kill_{io_};
  websocket::response_type response_;
  beast::flat_buffer in_;
  std::vector<std::vector<std::uint8_t>> sending_;
  std::size_t sending_index_ = 0;
  std::string close_text_;
  bool timed_out_ = false;
  bool open_ = false;
  bool writing_ = false;
  bool closing_ = false;
  bool close_asked_ = false;
  bool ended_ = false;
  std::thread thread_;
};

// A link that never opened, for an address that cannot be used.
class FailedLink final : public Link {
 public:
  explicit FailedLink(std::string reason) : reason_(std::move(reason)) {}
  State Status() const override { return State::Closed; }
  void Send(std::vector<std::uint8_t>) override {}
  bool Receive(std::vector<std::uint8_t>&) override { return false; }
  std::string CloseReason() const override { return reason_; }
  void Close(const std::string&) override {}

 private:
  std::string reason_;
};

}  // namespace

std::optional<WsUrl> ParseWsUrl(std::string_view url) {
  if (!StartsWithNoCase(url, "ws://")) return std::nullopt;
  url.remove_prefix(5);
  const std::size_t authority_end = url.find_first_of("/?#");
  std::string_view authority = url.substr(0, authority_end);
  std::string_view rest = authority_end == std::string_view::npos ? "" : url.substr(authority_end);
  if (rest.starts_with('#')) rest = "";
  if (const std::size_t fragment = rest.find('#'); fragment != std::string_view::npos) rest = rest.substr(0, fragment);
  WsUrl result;
  std::string_view port;
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    result.host = std::string(authority.substr(1, close - 1));
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (!after.starts_with(':')) return std::nullopt;
      port = after.substr(1);
    }
  } else {
    const std::size_t colon = authority.find(':');
    if (colon != std::string_view::npos) {
      if (authority.find(':', colon + 1) != std::string_view::npos) return std::nullopt;  // IPv6 wants brackets
      port = authority.substr(colon + 1);
    }
    result.host = std::string(authority.substr(0, colon));
  }
  if (result.host.empty()) return std::nullopt;
  if (!port.empty() || authority.ends_with(':')) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (error != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535) return std::nullopt;
    result.port = std::uint16_t(value);
  }
  if (rest.starts_with('?')) result.target = "/" + std::string(rest);
  else if (!rest.empty()) result.target = std::string(rest);
  return result;
}

std::unique_ptr<Link> ConnectWebSocket(std::string_view url, WsClientOptions options) {
  if (StartsWithNoCase(url, "wss://"))
    return std::make_unique<FailedLink>("wss:// (encrypted) addresses are for browsers; the game connects with ws://");
  const std::optional<WsUrl> parsed = ParseWsUrl(url);
  if (!parsed) return std::make_unique<FailedLink>("not a game address: " + std::string(url));
  return std::make_unique<WsClientLink>(*parsed, options);
}
