#pragma once
// One picture showing every generated picture, for people to look over.
#include <string>
#include <utility>
#include <vector>

#include "canvas.h"

Canvas ContactSheet(const std::vector<std::pair<std::string, Canvas>>& pictures);
// `image` with every pixel blown up to a `scale` x `scale` block.
Canvas Magnified(const Canvas& image, int scale);
