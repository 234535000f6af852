#pragma once
// The catalogue of pictures, star frames and sounds, picked by index, built
// from the bytes embedded in the executable.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/color.h"
#include "platform/dx_image_list.h"
#include "platform/dx_sound.h"
#include "platform/picture.h"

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

// What LoadCatalogue decodes: everything, or only the menu's picture, drawn
// in the first frame (no sound plays before it, and the floor is decoded
// straight into the paint canvas), so that the window shows sooner.
enum class CatalogueLoad { Everything, FirstScreen };

// Fills the lists from the embedded files. Every file is checked, and every
// picture gets its size, depth and colour table; with FirstScreen the other
// pictures are left without pixels, and the sounds without samples, until
// CompleteCatalogue. Raises
// std::runtime_error with a clear message when an embedded file is missing
// or malformed.
void LoadCatalogue(TDXImageList& images, TDXImageList& stars, TDXWaveList& waves,
                   CatalogueLoad load = CatalogueLoad::Everything);
// Decodes what LoadCatalogue left out; it cannot fail, and does nothing once
// everything is decoded. Call it before any sound plays.
void CompleteCatalogue(TDXImageList& images, TDXImageList& stars, TDXWaveList& waves);
// The picture at `index` of the image list, decoded from its embedded file
// whether or not the list holds its pixels yet.
Picture DecodeImage(int index);
// The 32x32 window icon.
Picture LoadIcon();

// Fills the image list's colour table from its pictures.
void BuildColorTable(TDXImageList& list);
