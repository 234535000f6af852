#include "shell/game_address.h"

#include <cctype>
namespace {

bool AllOf(const std::string& text, bool (*ok)(unsigned char)) {
  if (text.empty()) return false;
  for (unsigned char c : text)
    if (!ok(c)) return false;
  return true;
}
bool HostNameChar(unsigned char c) { return std::isalnum(c) || c == '.' || c == '-' || c == '_'; }
bool Ipv6Char(unsigned char c) { return std::isxdigit(c) || c == ':' || c == '.'; }
bool Digit(unsigned char c) { return std::isdigit(c); }
bool CodeChar(unsigned char c) { return std::isalnum(c); }

}  // namespace

std::string GameUrl(const std::string& typed, int defaultPort) {
  std::string rest = typed;
  // A link pasted whole: the page's address or the game's own.
  for (const char* scheme : {"http://", "https://", "ws://", "wss://"})
    if (rest.starts_with(scheme)) rest.erase(0, std::string(scheme).size());
  std::string code;
  if (const auto slash = rest.find('/'); slash != std::string::npos) {
    code = rest.substr(slash + 1);
    rest.erase(slash);
    if (code.starts_with("play/")) code.erase(0, 5);
    while (!code.empty() && code.back() == '/') code.pop_back();
    if (!code.empty() && (code.size() > 16 || !AllOf(code, CodeChar))) return {};
  }
  std::string host, port;
  if (rest.starts_with("[")) {
    const auto close = rest.find(']');
    if (close == std::string::npos) return {};
    host = rest.substr(1, close - 1);
    if (!AllOf(host, Ipv6Char)) return {};
    const std::string after = rest.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return {};
      port = after.substr(1);
    }
    host = "[" + host + "]";
  } else {
    const auto colon = rest.find(':');
    host = rest.substr(0, colon);
    if (colon != std::string::npos) port = rest.substr(colon + 1);
    if (!AllOf(host, HostNameChar)) return {};
  }
  int number = defaultPort;
  if (!port.empty() || rest.ends_with(":")) {
    if (port.size() > 5 || !AllOf(port, Digit)) return {};
    number = std::stoi(port);
    if (number < 1 || number > 65535) return {};
  }
  return "ws://" + host + ":" + std::to_string(number) + "/play" + (code.empty() ? "" : "/" + code);
}

bool WantsOnline(const CommandLine& options) {
  return options.HostPort || !options.Join.empty() || !options.Watch.empty() || !options.Create.empty();
}


std::string GameWhere(const std::string& url) {
  const std::size_t start = url.find("://") + 3;
  const std::size_t play = url.find("/play", start);
  std::string where = url.substr(start, play - start);
  const std::string rest = url.substr(play + 5);  // "", "/new" or "/CODE"
  if (rest.size() > 1 && rest != "/new") where += rest;
  return where;
}
