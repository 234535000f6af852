#pragma once
// The branches of the frame tick outside a match. Each draws its images, then
// its texts, then reads the action states.
#include <string>

#include "platform/color.h"

class TMainForm;

void MenuBranch(TMainForm& form);
void CreditsBranch(TMainForm& form);
void ResultsStep(TMainForm& form);

// The results colour of a player: each byte scaled and rounded half to even.
TColor ScaleColor(TColor colour, double factor);
// The percentage with one decimal, exact halves away from zero, with the
// decimal separator of the LC_NUMERIC locale.
std::string FormatPercent1(double percent);
