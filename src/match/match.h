#pragma once
// The match: one copyable value that holds everything that decides what
// happens next (the players, the power-up, the clocks, the random generator
// and the paint canvas), stepped once a tick by StepMatch from that tick's
// input. Copying it is a snapshot, assigning one back a restore, and
// MatchHash tells whether two copies agree. It draws nothing and plays
// nothing: a step reports its sounds and its end, and what the tick showed
// (View) for drawing to read.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "base/tick.h"
#include "match/match_input.h"
#include "match/player.h"
#include "match/power_up.h"
#include "match/random.h"
#include "platform/shared_surface.h"

struct TPlayerResult {
  std::int32_t PixelCount = 0;
  double Percent = 0.0;
  bool operator==(const TPlayerResult&) const = default;
};

// What a tick showed, for drawing: the brushes as each was drawn, the
// power-up as it lay before the pickup pass, and the tick's number.
struct TMatchView {
  std::int32_t Frame = 0;
  std::array<TSpriteView, 4> Sprites{};
  std::optional<TPowerUp> PowerUp;
  bool operator==(const TMatchView&) const = default;
};

enum class TMatchEnd : std::uint8_t { None, Early, FullTime };

// What one step did, in order: the sounds to start, and how the match ended.
struct TStepEvents {
  static constexpr int MaxSounds = 16;  // 12 bounces, a pickup, a scream
  std::array<std::int8_t, MaxSounds> Sounds{};
  int SoundCount = 0;
  int Bounces = 0;
  int PickedBy = 0;  // the player who took the power-up; 0: nobody
  TPowerUpKind PickedKind = pkThick;
  TMatchEnd Ended = TMatchEnd::None;

  void Play(int sound) {
    if (SoundCount < MaxSounds) Sounds[std::size_t(SoundCount++)] = std::int8_t(sound);
  }
};

struct TMatch {
  std::int32_t PlayerCount = 0;
  std::int32_t MatchSeconds = 0;
  std::int32_t PowerUpSeconds = 0;
  bool FunnyMode = false;
  // The tick the next step plays; a match's first tick is 1 (tick 0 was
  // the menu's, which started it).
  std::int32_t FrameCount = 0;
  // Players 1..4 at index 0..3; all four exist, the first PlayerCount play.
  std::array<TPlayer, 4> Players{};
  std::optional<TPowerUp> CurrentPowerUp;
  TRandom RandomGenerator;
  // The generator's state when the match started: the seed of anything that
  // must be random without drawing from the match's own generator (the
  // computer players' choices).
  std::uint64_t Seed = 0;
  // What each player held in the last tick played.
  std::array<TPlayerInput, 4> LastInputs{};
  TSpriteSizes Sizes;
  // The paint canvas: the floor with every disc painted on it.
  SharedSurface Canvas{640, 480};
  TMatchView View;
  // Set by the step that ends the match: the census of the floor as it was
  // then (also when cut short), the winner, and how it ended.
  TMatchEnd Ended = TMatchEnd::None;
  std::array<TPlayerResult, 4> Results{};
  std::int32_t WinnerIndex = 0;

  // The tick at which the time is up.
  std::int32_t EndFrame() const { return MatchSeconds * TicksPerSecond; }
};

// A new match of `playerCount` players on `floor`, with the generator as it
// stands: 300 seconds and a power-up every 60 (120 and 45 alone). Its
// FrameCount is 1.
TMatch StartMatch(std::int32_t playerCount, bool funnyMode, const TRandom& random, const SharedSurface& floor,
                  const TSpriteSizes& sizes = {});

// One tick. With Leave, or once the time is up, the match ends before
// anything moves: the census is taken and Ended says how. Otherwise each
// player moves and paints, then the collision pass, the pickup pass, the
// funny mode's scream and the power-up spawn, and the count goes on. A
// match that has ended does nothing.
TStepEvents StepMatch(TMatch& match, const TTickInput& input);

// A 64-bit hash of everything that decides what happens next, the canvas's
// pixels included: equal on two machines that agree. Cheap enough for every
// tick: only the canvas rows painted since the last hash are read.
std::uint64_t MatchHash(const TMatch& match);

// The collision pass over every ordered pair of players in the match.
void CollisionPass(TMatch& match, TStepEvents& events);
// Hands the power-up to the first player that touches it.
void PickupPass(TMatch& match, TStepEvents& events);
// Gives `player` the power-up's effect.
void ApplyPowerUp(TMatch& match, const TPowerUp& powerUp, TPlayer& player, TStepEvents& events);
// Places a new power-up at every multiple of the period.
void PowerUpSpawn(TMatch& match);
// Counts the playfield pixels of each player colour (rows 0..399).
void PixelCensus(const SharedSurface& canvas, std::int32_t counts[4]);
// Scales a 2-D vector to unit length in place.
void NormalizeVector(double& dx, double& dy);

// What a match's course depends on besides its inputs: the rules (a version
// bumped when one changes), the sprite sizes and the floor's pixels. Equal
// fingerprints mean a replay plays the same on both builds.
std::uint64_t SimulationFingerprint(const SharedSurface& floor, const TSpriteSizes& sizes);
