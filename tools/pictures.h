#pragma once
// The game's pictures, drawn in code.
#include <array>
#include <vector>

#include "canvas.h"

// The player colours as red, green, blue.
constexpr std::array<Rgb, 4> PlayerRgb{Rgb{128, 255, 128}, Rgb{255, 128, 255}, Rgb{128, 192, 255},
                                       Rgb{255, 255, 128}};
constexpr Rgb White{255, 255, 255};
constexpr Rgb Fuchsia{255, 0, 255};

Canvas DrawPanel();      // "BG2", 640x80, greys only
Canvas DrawFloor();      // "BG1", 640x480, greys only; its bottom band is the panel
Canvas DrawBrush();      // 28x43 on fuchsia
Canvas DrawDisabled();   // 28x43 on white
Canvas DrawThick();      // 26x37 on white
Canvas DrawNoPaint();    // 28x37 on white
Canvas DrawSpray();      // 40x22 on white
Canvas DrawSpeed();      // 43x43 on fuchsia
Canvas DrawDot(int player);  // 3x3, player 1..4
Canvas DrawFunnyFace();  // "BG3", 640x480 on fuchsia
Canvas DrawTitle();      // "BG4", 640x400 on white
Canvas DrawResults();    // "BG5", 640x400 on white
std::vector<Canvas> DrawStars();  // 19 frames, 28x43 on white

// The window icon, 32x32 in the 16 colours of IconPalette.
extern const std::array<Rgb, 16> IconPalette;
Canvas DrawIcon();
