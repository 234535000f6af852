#pragma once
// The branches of the frame tick outside a match. Each draws its images, then
// its texts, then reads the action states.
#include <string>

#include "platform/color.h"

class TMainForm;
struct TGameState;

void MenuBranch(TMainForm& form);
void CreditsBranch(TMainForm& form);
void ResultsStep(TMainForm& form);

// The results colour of a player: each byte scaled and rounded half to even.
TColor ScaleColor(TColor colour, double factor);
// The percentage with one decimal, exact halves away from zero, with the
// decimal separator of the LC_NUMERIC locale.
std::string FormatPercent1(double percent);
// The results line of player 1..4: "Player 2: 41.3%", with " (Winner)" for
// the winner of a match of two or more.
std::string ResultsLine(const TGameState& game, int player);
