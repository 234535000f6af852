#pragma once
// Drawing a match: the frame of the tick it last stepped, from its View and
// clocks. Reads the match and never changes it.
#include <string>

#include "match/match.h"

class TDXDraw;
class TDXImageList;
class ComposedFrame;

// The pictures a match is drawn with.
struct TMatchArt {
  const TDXImageList& Images;
  const TDXImageList& Stars;
};

// The brushes, the power-up, the status bar with the funny mode's flash, and
// the status texts, over the frame the shell started on the canvas.
// `recordLine` is the high score shown alone ("Current High Score:").
void DrawMatch(const TMatch& match, const TMatchArt& art, TDXDraw& display, const std::string& recordLine);

// Brush, direction dot, star frame and disabled overlay of player `index`.
void DrawSprite(const TSpriteView& sprite, int index, const TMatchArt& art, ComposedFrame& frame);

// The two countdowns of the status bar as they are drawn ("%d:%.2u").
struct TStatusClocks {
  std::string Match;
  std::string PowerUp;
};
// At tick `frame` of a match of the given lengths.
TStatusClocks StatusClocks(int frame, int matchSeconds, int powerUpSeconds);
