#include "net/transport/ws_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>

#include "net/transport/memory_link.h"
#include "net/transport/ws_client.h"
#include "net_helpers.h"

using nettest::Bytes;
using nettest::RawSocket;
using nettest::WaitForStatus;
using nettest::WaitReceive;
using nettest::WaitUntil;

namespace {

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A large file whose every byte tells where it is.
std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = std::uint8_t(i * 7 + (i >> 16));
  return bytes;
}

class WsServerTest : public ::testing::Test {
 protected:
  void Start(ServerOptions options = {}) {
    if (options.address == "0.0.0.0") options.address = "127.0.0.1";
    server_ = std::make_unique<WsServer>(handler_, site_, std::move(options));
    handler_.server = server_.get();
    server_->Start();
    ASSERT_NE(server_->Port(), 0);
  }

  std::string Url(std::string_view path) const {
    return "ws://127.0.0.1:" + std::to_string(server_->Port()) + std::string(path);
  }

  // A player that has joined; fails the test when it cannot.
  std::unique_ptr<Link> Join(std::string_view path = "/play") {
    auto link = ConnectWebSocket(Url(path));
    EXPECT_TRUE(WaitUntil([&] { return link->Status() != Link::State::Connecting; }));
    EXPECT_EQ(link->Status(), Link::State::Open) << link->CloseReason();
    return link;
  }

  // Closed, with its reason, as the server's player sees it.
  std::string Refused(std::string_view path = "/play") {
    auto link = ConnectWebSocket(Url(path));
    EXPECT_TRUE(WaitForStatus(*link, Link::State::Closed));
    return link->CloseReason();
  }

  static bool Echoes(Link& link, std::string_view text) {
    link.Send(Bytes(text));
    std::vector<std::uint8_t> message;
    return WaitReceive(link, message) && message == Bytes(text);
  }

  const std::string index_ = "<!doctype html><title>test page</title>";
  const std::vector<std::uint8_t> wasm_ = Pattern(300000);
  const std::vector<std::uint8_t> big_ = Pattern(8 << 20);
  const StaticFile site_[7] = {
      {"index.html", "text/html; charset=utf-8", AsBytes(index_)},
      {"smudgeclash.js", "application/javascript", AsBytes("console.log('hi');")},
      {"smudgeclash.wasm", "application/wasm", wasm_},
      {"icon.png", "image/png", AsBytes("\x89PNG")},
      {"favicon.ico", "image/x-icon", AsBytes("ICO")},
      {"sub/manifest.json", "application/json", AsBytes("{}")},
      {"big.bin", "application/octet-stream", big_},
  };
  nettest::RecordingHandler handler_;
  std::unique_ptr<WsServer> server_;  // after the handler: it goes first
};

}  // namespace

// One keep-alive connection asks for everything in turn: the answer after a
// HEAD proves that no body followed it.
TEST_F(WsServerTest, ServesTheSiteFromMemory) {
  Start();
  struct Case {
    const char* method;
    const char* path;
    int status;
    const char* type;  // nullptr: not checked
    std::string body;
  };
  const Case cases[] = {
      {"GET", "/", 200, "text/html; charset=utf-8", index_},
      {"GET", "/index.html?x=1", 200, "text/html; charset=utf-8", index_},
      {"GET", "/smudgeclash.js", 200, "application/javascript", "console.log('hi');"},
      {"HEAD", "/smudgeclash.wasm", 200, "application/wasm", ""},
      {"GET", "/smudgeclash.wasm", 200, "application/wasm", std::string(wasm_.begin(), wasm_.end())},
      {"GET", "/icon.png", 200, "image/png", "\x89PNG"},
      {"GET", "/favicon.ico", 200, "image/x-icon", "ICO"},
      {"GET", "/sub/manifest.json", 200, "application/json", "{}"},
      {"GET", "/missing.js", 404, nullptr, "Not found\n"},
      {"GET", "/play", 404, nullptr, "Not found\n"},
      {"GET", "/../index.html", 404, nullptr, "Not found\n"},
      {"HEAD", "/nothing", 404, nullptr, ""},
      {"POST", "/", 405, nullptr, "Method not allowed\n"},
      {"GET", "/", 200, "text/html; charset=utf-8", index_},
  };
  RawSocket socket(server_->Port());
  ASSERT_TRUE(socket.Connected());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.path);
    const bool head = std::string_view(c.method) == "HEAD";
    ASSERT_TRUE(socket.Write(nettest::Get(c.path, c.method)));
    auto response = socket.ReadResponse(head);
    EXPECT_EQ(response.status, c.status);
    if (c.type) {
      EXPECT_EQ(response.headers["content-type"], c.type);
    }
    EXPECT_EQ(response.body, c.body);
    if (c.status == 200) {
      EXPECT_FALSE(response.headers["cache-control"].empty());
    }
    if (head && c.status == 200) {
      EXPECT_EQ(response.headers["content-length"], std::to_string(wasm_.size()));
    }
  }
}

TEST_F(WsServerTest, AnswersNotModifiedForAFileTheBrowserHas) {
  Start();
  RawSocket socket(server_->Port());
  ASSERT_TRUE(socket.Write(nettest::Get("/smudgeclash.wasm")));
  const std::string etag = socket.ReadResponse().headers["etag"];
  ASSERT_FALSE(etag.empty());
  ASSERT_TRUE(socket.Write(nettest::Get("/smudgeclash.wasm", "GET", "If-None-Match: " + etag + "\r\n")));
  auto again = socket.ReadResponse(true);
  EXPECT_EQ(again.status, 304);
  ASSERT_TRUE(socket.Write(nettest::Get("/smudgeclash.js", "GET", "If-None-Match: " + etag + "\r\n")));
  EXPECT_EQ(socket.ReadResponse().status, 200);  // another file's tag
}

TEST_F(WsServerTest, LetsTheCallerMarkTheIndexPage) {
  ServerOptions options;
  options.adjust_index = [](std::string_view html, std::string_view target) {
    return "<!-- relay " + std::string(target) + " -->" + std::string(html);
  };
  Start(std::move(options));
  const std::string marked = "<!-- relay /?room=KX7Q -->" + index_;
  RawSocket socket(server_->Port());
  ASSERT_TRUE(socket.Write(nettest::Get("/?room=KX7Q")));
  auto response = socket.ReadResponse();
  EXPECT_EQ(response.body, marked);
  EXPECT_EQ(response.headers["content-type"], "text/html; charset=utf-8");
  ASSERT_TRUE(socket.Write(nettest::Get("/?room=KX7Q", "HEAD")));
  EXPECT_EQ(socket.ReadResponse(true).headers["content-length"], std::to_string(marked.size()));
}

// A download that the client does not read holds only its own connection.
TEST_F(WsServerTest, ALargeDownloadDoesNotHoldUpOthers) {
  Start();
  RawSocket slow(server_->Port(), 4096);
  ASSERT_TRUE(slow.Write(nettest::Get("/big.bin")));
  ASSERT_FALSE(slow.ReadSome(16).empty());  // the server is sending it

  RawSocket other(server_->Port());
  ASSERT_TRUE(other.Write(nettest::Get("/")));
  EXPECT_EQ(other.ReadResponse().body, index_);
  auto player = Join();
  EXPECT_TRUE(Echoes(*player, "still here"));

  ASSERT_TRUE(slow.Write(nettest::Get("/", "HEAD")));  // queued behind the download
  // The rest of the header, the file, and the header that answers the HEAD.
  std::string rest;
  while (rest.size() < big_.size() || rest.find("\r\n\r\n", big_.size()) == std::string::npos) {
    const std::string part = slow.ReadSome();
    if (part.empty()) break;
    rest += part;
  }
  const std::size_t body = rest.find("\r\n\r\n") + 4;
  ASSERT_GE(rest.size(), body + big_.size());
  const auto [differs, _] = std::mismatch(big_.begin(), big_.end(), rest.begin() + std::ptrdiff_t(body),
                                          [](std::uint8_t a, char b) { return a == std::uint8_t(b); });
  EXPECT_EQ(differs - big_.begin(), std::ptrdiff_t(big_.size())) << "the file differs there";
}

TEST_F(WsServerTest, EchoesBinaryMessagesInOrder) {
  Start();
  auto player = Join("/play/KX7Q?name=ann");
  ASSERT_TRUE(WaitUntil([&] { return handler_.OpenedCount() == 1; }));
  const ConnectionInfo info = handler_.InfoOf(handler_.Nth(0));
  EXPECT_EQ(info.remote_address, "127.0.0.1");
  EXPECT_EQ(info.path, "/play/KX7Q?name=ann");
  EXPECT_FALSE(info.local);

  const std::size_t sizes[] = {0, 1, 125, 126, 127, 1000, 4096};
  std::vector<std::vector<std::uint8_t>> sent;
  for (int round = 0; round < 20; ++round)  // 140 messages: within the flood limit's burst
    for (std::size_t size : sizes) {
      std::vector<std::uint8_t> message(size);
      for (std::size_t i = 0; i < size; ++i) message[i] = std::uint8_t(round + i);
      sent.push_back(message);
      player->Send(message);
    }
  for (const auto& expected : sent) {
    std::vector<std::uint8_t> message;
    ASSERT_TRUE(WaitReceive(*player, message)) << player->CloseReason();
    ASSERT_EQ(message, expected);
  }
  player.reset();
  EXPECT_TRUE(WaitUntil([&] { return handler_.ClosedCount() == 1; }));
  EXPECT_TRUE(handler_.Consistent());
}

TEST_F(WsServerTest, ServesIpv6Loopback) {
  ServerOptions options;
  options.address = "::1";
  server_ = std::make_unique<WsServer>(handler_, site_, options);
  handler_.server = server_.get();
  try {
    server_->Start();
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no IPv6 loopback here: " << e.what();
  }
  auto player = ConnectWebSocket("ws://[::1]:" + std::to_string(server_->Port()) + "/play");
  ASSERT_TRUE(WaitUntil([&] { return player->Status() != Link::State::Connecting; }));
  ASSERT_EQ(player->Status(), Link::State::Open) << player->CloseReason();
  EXPECT_TRUE(Echoes(*player, "over IPv6"));
  EXPECT_EQ(handler_.InfoOf(handler_.Nth(0)).remote_address, "::1");
}

TEST_F(WsServerTest, TakesPlayersOnlyUnderPlay) {
  Start();
  for (const char* path : {"/", "/chat", "/playground", "/index.html"}) {
    SCOPED_TRACE(path);
    const std::string reason = Refused(path);
    EXPECT_NE(reason.find("does not take players"), std::string::npos) << reason;
    EXPECT_NE(reason.find("404"), std::string::npos) << reason;
  }
  EXPECT_EQ(handler_.OpenedCount(), 0u);
}

// Too large, or too many: that connection closes, with the reason, and the
// others go on.
TEST_F(WsServerTest, AnOffenderClosesOnlyItsOwnConnection) {
  ServerOptions options;
  options.messages_per_second = 1;
  options.message_burst = 20;
  Start(std::move(options));
  struct Case {
    const char* name;
    int count;
    std::size_t size;
    const char* reason;
  };
  const Case cases[] = {
      {"one message over 4 KiB", 1, 4097, "a message was too large for the other side"},
      {"a flood", 500, 8, "too many messages"},
  };
  auto bystander = Join();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto offender = Join();
    for (int i = 0; i < c.count; ++i) offender->Send(std::vector<std::uint8_t>(c.size, 'x'));
    ASSERT_TRUE(WaitForStatus(*offender, Link::State::Closed));
    EXPECT_EQ(offender->CloseReason(), c.reason);
    EXPECT_TRUE(Echoes(*bystander, "unharmed"));
  }
  EXPECT_TRUE(WaitUntil([&] { return handler_.ClosedCount() == 2; }));
  EXPECT_FALSE(handler_.IsClosed(handler_.Nth(0)));
  EXPECT_LE(handler_.ReceivedFrom(handler_.Nth(2)), 21u);  // the burst, and what a second refills
  EXPECT_TRUE(handler_.Consistent());
}

TEST_F(WsServerTest, CapsConnectionsPerAddressAndInAll) {
  struct Case {
    std::size_t per_address;
    std::size_t total;
    const char* reason;
  };
  const Case cases[] = {
      {2, 100, "too many connections from your address"},
      {100, 2, "the server is full: try again later"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    ServerOptions options;
    options.max_connections_per_address = c.per_address;
    options.max_connections = c.total;
    Start(std::move(options));
    auto first = Join();
    auto second = Join();
    EXPECT_EQ(Refused(), c.reason);
    {
      RawSocket page(server_->Port());
      ASSERT_TRUE(page.Write(nettest::Get("/")));
      EXPECT_EQ(page.ReadResponse().status, 503);
      EXPECT_TRUE(page.ClosedByPeer());
    }
    first.reset();  // its place comes free, once the server has seen it go
    std::unique_ptr<Link> third;
    EXPECT_TRUE(WaitUntil([&] {
      third = ConnectWebSocket(Url("/play"));
      return Echoes(*third, "in");  // a refused player opens, then reads why
    }));
    server_.reset();
    handler_.Reset();
  }
}

TEST_F(WsServerTest, NewPlayersReadWhyTheyAreRefused) {
  Start();
  auto player = Join();
  server_->RefuseNewConnections("the relay is draining for an upgrade");
  EXPECT_EQ(Refused(), "the relay is draining for an upgrade");
  RawSocket page(server_->Port());
  ASSERT_TRUE(page.Write(nettest::Get("/")));
  EXPECT_EQ(page.ReadResponse().status, 200);
  EXPECT_TRUE(Echoes(*player, "playing on"));
  server_->RefuseNewConnections("");
  auto late = Join();
  EXPECT_TRUE(Echoes(*late, "welcome"));
  EXPECT_EQ(handler_.OpenedCount(), 2u);
}

TEST_F(WsServerTest, TheHandlerClosesWithAReasonAfterItsLastMessages) {
  handler_.on_received = [this](net::ConnectionId id, std::span<const std::uint8_t> message) {
    server_->Send(id, message);
    server_->Send(id, AsBytes("last words"));
    server_->Close(id, "see you next match");
    server_->Send(id, AsBytes("too late"));
    server_->Send(id + 1000, AsBytes("nobody"));
    server_->Close(id + 1000, "nobody");
  };
  Start();
  auto player = Join();
  player->Send(Bytes("bye"));
  std::vector<std::uint8_t> message;
  ASSERT_TRUE(WaitReceive(*player, message));
  EXPECT_EQ(message, Bytes("bye"));
  ASSERT_TRUE(WaitReceive(*player, message));
  EXPECT_EQ(message, Bytes("last words"));
  ASSERT_TRUE(WaitForStatus(*player, Link::State::Closed));
  EXPECT_FALSE(player->Receive(message));
  EXPECT_EQ(player->CloseReason(), "see you next match");
  EXPECT_TRUE(WaitUntil([&] { return handler_.ClosedCount() == 1; }));
}

TEST_F(WsServerTest, AttachesTheHostsOwnGameLikeAnyPlayer) {
  Start();
  auto game = server_->AttachLocal("/play/HOST");
  EXPECT_EQ(game->Status(), Link::State::Open);
  EXPECT_TRUE(Echoes(*game, "from the host"));
  const ConnectionInfo info = handler_.InfoOf(handler_.Nth(0));
  EXPECT_TRUE(info.local);
  EXPECT_EQ(info.path, "/play/HOST");

  server_->Post([this] { server_->Close(handler_.Nth(0), "the relay closed you"); });
  ASSERT_TRUE(WaitForStatus(*game, Link::State::Closed));
  EXPECT_EQ(game->CloseReason(), "the relay closed you");
  EXPECT_TRUE(WaitUntil([&] { return handler_.ClosedCount() == 1; }));

  auto again = server_->AttachLocal("/play/HOST");
  EXPECT_TRUE(Echoes(*again, "back"));
  again->Close("leaving");
  EXPECT_TRUE(WaitUntil([&] { return handler_.ClosedCount() == 2; }));
  EXPECT_TRUE(handler_.Consistent());
}

TEST_F(WsServerTest, StopClosesEveryConnectionAndTellsTheHandler) {
  Start();
  std::vector<std::unique_ptr<Link>> players;
  for (int i = 0; i < 3; ++i) players.push_back(Join());
  players.push_back(server_->AttachLocal("/play"));
  RawSocket page(server_->Port());  // a page connection, idle between requests
  ASSERT_TRUE(page.Write(nettest::Get("/")));
  EXPECT_EQ(page.ReadResponse().status, 200);
  ASSERT_TRUE(WaitUntil([&] { return handler_.OpenedCount() == 4; }));

  server_->Stop();
  EXPECT_EQ(handler_.ClosedCount(), 4u);
  for (auto& player : players) {
    ASSERT_TRUE(WaitForStatus(*player, Link::State::Closed));
    EXPECT_EQ(player->CloseReason(), "the server is shutting down");
  }
  EXPECT_TRUE(page.ClosedByPeer());
  EXPECT_EQ(server_->AttachLocal("/play")->Status(), Link::State::Closed);
  EXPECT_TRUE(handler_.Consistent());
}

namespace {

// Asks for a tick every 5 ms from its first; notes any that came early or
// off the server's thread.
class TickingHandler : public nettest::RecordingHandler {
 public:
  Clock::time_point NextTick() override { return next_; }
  void Tick(Clock::time_point now) override {
    if (now < next_ || std::this_thread::get_id() != posted_on_) wrong_ = true;
    next_ += std::chrono::milliseconds(5);
    ++ticks_;
  }
  void Begin(std::thread::id server_thread) {
    posted_on_ = server_thread;
    next_ = Clock::now();
  }
  std::atomic<int> ticks_{0};
  std::atomic<bool> wrong_{false};

 private:
  Clock::time_point next_ = Clock::time_point::max();
  std::thread::id posted_on_;
};

}  // namespace

TEST(WsServer, TicksWhenTheHandlerAsksOnItsThread) {
  TickingHandler handler;
  ServerOptions options;
  options.address = "127.0.0.1";
  WsServer server(handler, {}, options);
  handler.server = &server;
  server.Start();
  server.Post([&] { handler.Begin(std::this_thread::get_id()); });
  ASSERT_TRUE(WaitUntil([&] { return handler.ticks_ >= 20; }));
  server.Stop();
  EXPECT_FALSE(handler.wrong_);
}

// Garbage of every kind closes its own connection; the server goes on.
TEST_F(WsServerTest, SurvivesGarbage) {
  ServerOptions options;
  options.handshake_timeout = std::chrono::seconds(1);  // raw sockets never answer a close
  Start(std::move(options));
  std::mt19937 random(24);
  std::string noise(65536, '\0');
  for (char& c : noise) c = char(random());
  noise[0] = char(0xF2);  // as a frame: reserved bits set, refused at once
  const std::string huge_header = "GET / HTTP/1.1\r\nX-Junk: " + std::string(10000, 'a') + "\r\n\r\n";
  struct Case {
    const char* name;
    bool upgrade_first;
    std::string bytes;
    int status;  // 0: no HTTP answer expected
  };
  const Case cases[] = {
      {"noise", false, noise, 400},
      {"a header too large", false, huge_header, 431},
      {"a bad request line", false, "GET\r\n\r\n", 400},
      {"a body on a GET", false, "GET / HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", 400},
      {"noise after the handshake", true, noise, 0},
      {"an unmasked frame", true, std::string("\x82\x03" "abc", 5), 0},
      {"a reserved opcode", true, nettest::MaskedFrame(0x3, "abc"), 0},
      {"a length of 2^62", true, std::string("\x82\xFF\x40\0\0\0\0\0\0\0\x12\x34\x56\x78", 14), 0},
      {"a text message", true, nettest::MaskedFrame(0x1, "hello"), 0},
      {"a continuation out of nowhere", true, nettest::MaskedFrame(0x0, "abc"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawSocket socket(server_->Port());
    if (c.upgrade_first) {
      ASSERT_TRUE(socket.Write(nettest::Upgrade("/play")));
      ASSERT_EQ(socket.ReadResponse(true).status, 101);
    }
    socket.Write(c.bytes);
    if (c.status) {
      EXPECT_EQ(socket.ReadResponse().status, c.status);
    }
    EXPECT_TRUE(socket.ClosedByPeer());
  }
  auto player = Join();
  EXPECT_TRUE(Echoes(*player, "all is well"));
  RawSocket page(server_->Port());
  ASSERT_TRUE(page.Write(nettest::Get("/")));
  EXPECT_EQ(page.ReadResponse().body, index_);
  EXPECT_TRUE(WaitUntil([&] { return handler_.ClosedCount() == 6; }));
  EXPECT_TRUE(handler_.Consistent());
}

// Half-open and silent connections go, so that they cannot pile up.
TEST_F(WsServerTest, ClosesSilentConnections) {
  ServerOptions options;
  options.handshake_timeout = std::chrono::milliseconds(200);
  options.idle_timeout = std::chrono::milliseconds(400);
  Start(std::move(options));
  RawSocket mute(server_->Port());
  RawSocket half_request(server_->Port());
  ASSERT_TRUE(half_request.Write("GET / HTTP/1.1\r\nHost: x\r\n"));
  RawSocket silent_player(server_->Port());  // never answers the pings
  ASSERT_TRUE(silent_player.Write(nettest::Upgrade("/play")));
  ASSERT_EQ(silent_player.ReadResponse(true).status, 101);
  EXPECT_TRUE(mute.ClosedByPeer());
  EXPECT_TRUE(half_request.ClosedByPeer());
  EXPECT_TRUE(silent_player.ClosedByPeer());
  EXPECT_TRUE(WaitUntil([&] { return handler_.ClosedCount() == 1; }));
}

// A player that stops reading is dropped once its backlog passes the cap,
// rather than holding memory without end.
TEST_F(WsServerTest, DropsAPlayerThatDoesNotRead) {
  ServerOptions options;
  options.max_send_queue_bytes = 256 << 10;
  Start(std::move(options));
  RawSocket stuck(server_->Port(), 4096);
  ASSERT_TRUE(stuck.Write(nettest::Upgrade("/play")));
  ASSERT_EQ(stuck.ReadResponse(true).status, 101);
  ASSERT_TRUE(WaitUntil([&] { return handler_.OpenedCount() == 1; }));
  const net::ConnectionId id = handler_.Nth(0);
  const std::vector<std::uint8_t> chunk(16 << 10, 'z');
  // Sends a chunk per turn of the server's loop until the player is gone.
  std::function<void()> pour = [&] {
    server_->Send(id, chunk);
    if (!handler_.IsClosed(id)) server_->Post(pour);
  };
  server_->Post(pour);
  EXPECT_TRUE(WaitUntil([&] { return handler_.IsClosed(id); }));
  server_->Stop();
}
