#pragma once
// Words shared by the WebSocket links (the desktop's client, the page's) and
// the server.
#include <cstdint>
#include <string>
#include <string_view>

// The longest prefix of `text` of at most `limit` bytes that does not cut a
// UTF-8 character (a close frame's reason holds 123 bytes).
std::string_view TruncateUtf8(std::string_view text, std::size_t limit);

// Why a peer closed, for a player: its own reason when it gave one, else
// words for the close code (1001 going away, 1009 too big, ...).
std::string DescribeClose(std::uint16_t code, std::string_view reason);
