#include "platform/font_cache.h"

#include <utility>

namespace {

// Rendered texts kept before the older half is dropped: the game draws a few
// dozen texts a tick, and its clocks make a new one every second.
constexpr std::size_t kMasksPerGeneration = 512;

}  // namespace

std::shared_ptr<const TextMask> FontCache::Mask(const std::string& face, int points, std::string_view text) {
  const std::tuple<std::string_view, int, std::string_view> wanted{face, points, text};
  if (auto it = Current_.find(wanted); it != Current_.end()) return it->second;
  if (auto it = Previous_.find(wanted); it != Previous_.end()) {
    auto node = Previous_.extract(it);
    return Current_.insert(std::move(node)).position->second;
  }
  if (Current_.size() >= kMasksPerGeneration) Previous_ = std::exchange(Current_, {});
  auto mask = std::make_shared<const TextMask>(Rasterizer_.Rasterize(face, points, text));
  return Current_.emplace(MaskKey{face, points, std::string(text)}, std::move(mask)).first->second;
}

int FontCache::Width(const std::string& face, int points, std::string_view text) {
  // The rendered mask is exactly as wide as the text, and it is kept: the
  // labels that the status bar measures every tick are not laid out anew.
  return Render(face, points, text).Width;
}
