#pragma once
// Writing rows of the frame ($00BBGGRR pixels) into SDL's pixel buffers.
#include <cstdint>

#include "platform/surface.h"

// Whether rows can go into a buffer of this SDL pixel format at all: 32-bit
// formats only.
bool IsFrameFormat(std::uint32_t format);

// Writes the frame's rows [top, bottom), columns [left, left + width), into
// `pixels` (where that block starts in a buffer of the given format and pitch).
void WriteFrameRows(const Surface& frame, int top, int bottom, int left, int width, void* pixels, int pitch,
                    std::uint32_t format);
