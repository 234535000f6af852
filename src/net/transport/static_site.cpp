#include "net/transport/static_site.h"

std::string MarkServedBy(std::string_view html, std::string_view by) {
  const std::string meta = "<meta name=\"smudgeclash-served-by\" content=\"" + std::string(by) + "\">";
  const std::size_t head = html.find("<head>");
  if (head == std::string_view::npos) return meta + std::string(html);
  return std::string(html.substr(0, head + 6)) + meta + std::string(html.substr(head + 6));
}
