// Placeholder until the match is built; replaced by player.cpp, match.cpp and friends.
#include <cmath>

#include "match/match.h"
#include "match/player.h"
#include "match/power_up.h"
#include "shell/main_form.h"

const std::array<TColor, 5> PlayerColors = {0, 0x80FF80, 0xFF80FF, 0xFFC080, 0x80FFFF};
const std::array<TStartPoint, 5> StartPoints = {TStartPoint{0, 0}, {160, 100}, {480, 300}, {160, 300}, {480, 100}};
const std::array<double, 5> StartAngles = {0, M_PI / 4, 5 * M_PI / 4, 7 * M_PI / 4, 3 * M_PI / 4};
int RoundHalfEven(double v) { return int(std::nearbyint(v)); }
TPlayer::TPlayer(TMainForm& form, std::int32_t index) : Index(index), Form_(form) {}
void TPlayer::Update(std::int32_t) {}
void TPlayer::Draw() {}
void TPlayer::StartStars() {}
void TPlayer::Bounce(TPlayer&) {}
TRect TPlayer::ContactBox() const { return {}; }
int TPlayer::DiscCentreX() const { return 0; }
int TPlayer::DiscCentreY() const { return 0; }
TPowerUp::TPowerUp(TMainForm& form) : Form_(form) {}
void TPowerUp::Draw() {}
TRect TPowerUp::GetBounds() const { return {}; }
void TPowerUp::ApplyTo(TPlayer&) {}
void MatchTick(TMainForm&) {}
void TMainForm::StartMatch() {}
void TMainForm::EndMatch() {}
