#include "net/transport/ws_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net_helpers.h"
#include "platform/ws_text.h"

using nettest::WaitForStatus;

TEST(WsUrl, ParsesGameAddresses) {
  struct Case {
    const char* url;
    bool valid;
    const char* host;
    std::uint16_t port;
    const char* target;
  };
  const Case cases[] = {
      {"ws://example.org", true, "example.org", 80, "/"},
      {"WS://example.org:5000/play/KX7Q", true, "example.org", 5000, "/play/KX7Q"},
      {"ws://127.0.0.1:5000/play", true, "127.0.0.1", 5000, "/play"},
      {"ws://[::1]:5000/play", true, "::1", 5000, "/play"},
      {"ws://[2001:db8::7]/play?x=1#frag", true, "2001:db8::7", 80, "/play?x=1"},
      {"ws://host?room=KX7Q", true, "host", 80, "/?room=KX7Q"},
      {"ws://host:65535", true, "host", 65535, "/"},
      {"http://example.org/", false, "", 0, ""},
      {"ws://", false, "", 0, ""},
      {"ws://:5000/play", false, "", 0, ""},
      {"ws://host:/play", false, "", 0, ""},
      {"ws://host:0", false, "", 0, ""},
      {"ws://host:65536", false, "", 0, ""},
      {"ws://host:50x0", false, "", 0, ""},
      {"ws://::1:5000/play", false, "", 0, ""},
      {"ws://[::1/play", false, "", 0, ""},
      {"ws://[::1]x/play", false, "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const std::optional<WsUrl> url = ParseWsUrl(c.url);
    ASSERT_EQ(url.has_value(), c.valid);
    if (!url) continue;
    EXPECT_EQ(url->host, c.host);
    EXPECT_EQ(url->port, c.port);
    EXPECT_EQ(url->target, c.target);
  }
}

TEST(WsText, CutsReasonsBetweenCharacters) {
  EXPECT_EQ(TruncateUtf8("short", 123), "short");
  EXPECT_EQ(TruncateUtf8("abcdef", 3), "abc");
  EXPECT_EQ(TruncateUtf8("ab\xC3\xA9", 3), "ab");            // é would be cut
  EXPECT_EQ(TruncateUtf8("a\xE2\x82\xAC" "b", 3), "a");      // so would €
  EXPECT_EQ(TruncateUtf8("a\xE2\x82\xAC" "b", 4), "a\xE2\x82\xAC");
  EXPECT_EQ(DescribeClose(1000, "the match is over"), "the match is over");
  EXPECT_EQ(DescribeClose(1009, ""), "a message was too large for the other side");
  EXPECT_FALSE(DescribeClose(4321, "").empty());
}

namespace {

// A port on 127.0.0.1 where nobody listens (taken from the system, then let go).
std::uint16_t ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// A listener that takes connections (the kernel does) but never answers.
class SilentServer {
 public:
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::listen(fd_, 8);
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() { ::close(fd_); }
  std::string Where() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string Url() const { return "ws://" + Where() + "/play"; }

 private:
  int fd_;
  std::uint16_t port_;
};

}  // namespace

TEST(WsClient, SaysWhyItCouldNotConnect) {
  SilentServer silent;
  const std::string refused = "127.0.0.1:" + std::to_string(ClosedPort());
  struct Case {
    std::string url;
    std::string reason;
  };
  const Case cases[] = {
      {"ws://" + refused + "/play", refused + " refused the connection: is a game hosted there?"},
      {silent.Url(), silent.Where() + " did not answer within 0.3 seconds"},
      {"wss://example.org/play", "wss:// (encrypted) addresses are for browsers; the game connects with ws://"},
      {"example.org:5000", "not a game address: example.org:5000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto link = ConnectWebSocket(c.url, {.connect_timeout = std::chrono::milliseconds(300)});
    ASSERT_TRUE(WaitForStatus(*link, Link::State::Closed));
    EXPECT_EQ(link->CloseReason(), c.reason);
    link->Send({1, 2, 3});  // dropped
    std::vector<std::uint8_t> message;
    EXPECT_FALSE(link->Receive(message));
  }
}

// The game may give up at any moment, and the link goes at once (no hang).
TEST(WsClient, ClosingWhileConnectingEndsIt) {
  SilentServer silent;
  auto link = ConnectWebSocket(silent.Url());
  EXPECT_EQ(link->Status(), Link::State::Connecting);
  link->Send({1});
  link->Close("changed my mind");
  EXPECT_EQ(link->Status(), Link::State::Closed);
  EXPECT_EQ(link->CloseReason(), "changed my mind");
  link.reset();
  auto dropped = ConnectWebSocket(silent.Url());
  dropped.reset();  // destroyed while connecting
}
