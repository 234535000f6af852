#pragma once
// The catalogue of pictures, star frames and sounds, picked by index, built
// from the bytes embedded in the executable.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "assets/catalogue_index.h"
#include "platform/color.h"
#include "platform/dx_image_list.h"
#include "platform/dx_sound.h"
#include "platform/picture.h"
#include "platform/shared_surface.h"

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
// everything is decoded. Call it before any sound plays. A game that keeps
// the floor (imgBG1) in a surface of its own, decoded there by DecodeImage,
// leaves it out of the list: 1.2 MB fewer, the list keeping its header (size,
// depth, colour table) and the list drawing nothing for it.
enum class CatalogueFloor { InTheList, Elsewhere };
void CompleteCatalogue(TDXImageList& images, TDXImageList& stars, TDXWaveList& waves,
                       CatalogueFloor floor = CatalogueFloor::InTheList);
// The picture at `index` of the image list, decoded from its embedded file
// whether or not the list holds its pixels yet.
Picture DecodeImage(int index);
// The 32x32 window icon.
Picture LoadIcon();
// The floor every match starts on, decoded from the game's own pictures.
SharedSurface GameFloor();

// Fills the image list's colour table from its pictures.
void BuildColorTable(TDXImageList& list);
