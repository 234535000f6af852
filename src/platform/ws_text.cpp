#include "platform/ws_text.h"

std::string_view TruncateUtf8(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  // Back up over continuation bytes (10xxxxxx) to the start of the character
  // that does not fit.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::string DescribeClose(std::uint16_t code, std::string_view reason) {
  if (!reason.empty()) return std::string(reason);
  switch (code) {
    case 1001: return "the server went away";
    case 1002: return "the connection broke the WebSocket protocol";
    case 1003: return "a message of a kind the other side does not take";
    case 1007: return "a message the other side could not read";
    case 1008: return "the other side's rules closed the connection";
    case 1009: return "a message was too large for the other side";
    case 1011: return "the server met an error";
    case 1012: return "the server is restarting";
    case 1013: return "the server is busy: try again later";
    default: return "the other side closed the connection";
  }
}
