#pragma once
// Frame-sized pixel buffers, made so that their first fill is cheap.
#include <cstddef>
#include <vector>

#include "platform/color.h"

// `count` pixels, all 0. A large buffer has its pages mapped by one call
// before the fill: where each first touch of a page traps to a hypervisor
// (a virtual machine), that halves the cost of a 640x480 buffer, and the
// game fills four before its first frame. Elsewhere it costs what the fill
// would; the pages are the ones the fill touches, so memory use is the same.
std::vector<TColor> ZeroedPixels(std::size_t count);
