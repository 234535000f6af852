// Placeholder until text and sound are built.
#include "platform/dx_sound.h"
#include "platform/font_cache.h"
#include "platform/text_canvas.h"

struct FontCache::Impl {};
FontCache::FontCache() {}
FontCache::~FontCache() {}
void TextCanvas::TextOut(int, int, std::string_view) {}
int TextCanvas::TextWidth(std::string_view) { return 0; }
int TextCanvas::TextHeight(std::string_view) { return 0; }
TDXSound::~TDXSound() {}
void TDXSound::Initialize() {}
void TDXSound::Finalize() {}
void TDXWaveList::Play(int) {}
