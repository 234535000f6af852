#pragma once
// The steps of the match tick. StartMatch and EndMatch are operations of the
// main form (see main_form.h); they are defined in match.cpp.
#include <cstdint>
#include <string>

class TMainForm;
class Surface;
struct TGameState;

// The ssMatch branch of the frame tick, all its steps in order.
void MatchTick(TMainForm& form);
// The collision pass over every ordered pair of players in the match.
void CollisionPass(TMainForm& form);
// Draws the power-up and hands it to the first player that touches it.
void PickupPass(TMainForm& form);
// Places a new power-up at every multiple of the period.
void PowerUpSpawn(TMainForm& form);
// Status bar image, funny-mode flash and scream.
void StatusBarStep(TMainForm& form);
// The status-bar texts.
void StatusTextStep(TMainForm& form);
// Counts the playfield pixels of each player colour (rows 0..399).
void PixelCensus(const Surface& canvas, std::int32_t counts[4]);
// Scales a 2-D vector to unit length in place.
void NormalizeVector(double& dx, double& dy);

// The two countdowns of the status bar as they are drawn ("%d:%.2u").
struct TStatusClocks {
  std::string Match;
  std::string PowerUp;
};
TStatusClocks StatusClocks(const TGameState& game);
