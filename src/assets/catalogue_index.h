#pragma once
// The indices by which the game picks its pictures, star frames and sounds.

// ImageList indices.
enum : int {
  imgBG1 = 0, imgBrush = 1, imgDisabled = 2, imgThick = 3, imgNoPaint = 4, imgSpray = 5,
  imgSpeed = 6, imgDot1 = 7, imgDot2 = 8, imgDot3 = 9, imgDot4 = 10, imgBG2 = 11,
  imgBG3 = 12, imgBG4 = 13, imgBG5 = 14,
};
// DXWaveList indices.
enum : int {
  sndBounce = 0, sndNoPaint = 1, sndPaint = 2, sndScream = 3, sndSpeed = 4, sndThud = 5,
  sndClick = 6, sndTada = 7,
};

constexpr int ImageCount = 15;
constexpr int StarFrameCount = 19;
constexpr int SoundCount = 8;
