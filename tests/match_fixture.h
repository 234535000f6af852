#pragma once
// A match on headless devices with marker pictures: every picture is a solid
// colour at its catalogue size, so a test can tell the layers of a frame
// apart by colour, whatever the art looks like.
#include <cmath>
#include <numbers>

#include "assets/catalogue.h"
#include "headless_game.h"
#include "match/match.h"
#include "match/match_drawing.h"
#include "match/player.h"
#include "match/power_up.h"
#include "shell/input_bindings.h"

namespace marker {

constexpr TColor Floor = RGBColor(200, 200, 200);
constexpr TColor Brush = RGBColor(10, 20, 30);
constexpr TColor Disabled = RGBColor(240, 0, 0);
constexpr TColor Dot = RGBColor(0, 0, 250);
constexpr TColor StatusBar = RGBColor(255, 255, 255);
constexpr TColor Face = RGBColor(250, 250, 0);
// Star frame n is drawn in this colour.
constexpr TColor Star(int n) { return RGBColor(100, 100 + n, 0); }
// Power-up icon of kind k.
constexpr TColor Icon(int k) { return RGBColor(0, 60 + k, 60); }

inline Picture Solid(int w, int h, TColor c) {
  Picture p;
  p.Width = w;
  p.Height = h;
  p.BitCount = 24;
  p.Pixels.assign(std::size_t(w) * h, c);
  return p;
}

}  // namespace marker

inline void UseMarkerCatalogue(TMainForm& form) {
  using namespace marker;
  struct Item { int W, H; TColor C; };
  const Item items[ImageCount] = {
      {640, 480, Floor}, {28, 43, Brush},   {28, 43, Disabled}, {26, 37, Icon(0)},
      {28, 37, Icon(1)}, {40, 22, Icon(2)}, {43, 43, Icon(3)},  {3, 3, Dot},
      {3, 3, Dot},       {3, 3, Dot},       {3, 3, Dot},        {640, 80, StatusBar},
      {640, 480, Face},  {640, 480, Floor}, {640, 480, Floor}};
  form.ImageList.Items.clear();
  for (const Item& i : items) form.ImageList.Items.push_back({"", Solid(i.W, i.H, i.C)});
  form.DXStars.Items.clear();
  for (int n = 0; n < StarFrameCount; ++n) form.DXStars.Items.push_back({"", Solid(28, 43, Star(n))});
  // Sounds only need to exist for their starts to be logged.
  if (form.DXWaveList.Items.size() < std::size_t(SoundCount)) {
    form.DXWaveList.Items.clear();
    for (int n = 0; n < SoundCount; ++n) form.DXWaveList.Items.push_back({"", Wave{44100, {0, 0}}, {}});
  }
  form.PaintFloor();
  form.DXDraw.FrameSurface.Invalidate();  // the pictures it may show were replaced
}

// Keys that hold each player's forward, turn-left and turn-right states.
struct PlayerKeys { int Forward, Left, Right; };
inline constexpr PlayerKeys KeysOf[5] = {
    {0, 0, 0}, {VK_UP, VK_LEFT, VK_RIGHT}, {'A', 'Q', 'Z'}, {VK_ADD, VK_RETURN, VK_SUBTRACT},
    {'U', 'H', 'K'}};

// A copy of a shared surface as a plain one, to compare with Surface's drawing.
inline Surface Flat(const SharedSurface& from) {
  Surface flat(from.Width(), from.Height());
  for (int y = 0; y < from.Height(); ++y)
    std::copy(from.Row(y), from.Row(y) + from.Width(), flat.Row(y));
  return flat;
}

// A fresh match of `players`, standing where the first match tick would run.
struct MatchGame : HeadlessGame {
  explicit MatchGame(int players = 4, std::uint64_t seed = 1) {
    Form->RandomGenerator.Seed(seed);
    UseMarkerCatalogue(*Form);
    Game().PlayerCount = players;
    Form->StartMatch();
    Game().FrameCount = 1;
  }

  TMainForm& F() { return *Form; }
  TMatch& M() { return *Game().Match; }
  TPlayer& P(int n) { return M().Players[std::size_t(n - 1)]; }
  SharedSurface& Canvas() { return M().Canvas; }
  ComposedFrame& Frame() { return Form->DXDraw.FrameSurface; }
  TMatchArt Art() { return {Form->ImageList, Form->DXStars}; }
  std::vector<int>& Sounds() { return Form->DXWaveList.StartedLog; }
  int SoundCountOf(int index) { return int(std::count(Sounds().begin(), Sounds().end(), index)); }

  // Holds exactly the given states of player n, on the keys for ticks and in
  // Input for the match's own steps.
  void Hold(int n, bool forward, bool left = false, bool right = false) {
    const PlayerKeys& k = KeysOf[n];
    forward ? Keys.Press(k.Forward) : Keys.Release(k.Forward);
    left ? Keys.Press(k.Left) : Keys.Release(k.Left);
    right ? Keys.Press(k.Right) : Keys.Release(k.Right);
    Form->DXInput.Update();
    Input.Players[std::size_t(n - 1)] = {forward, left, right};
  }
  TTickInput Input;

  // Player n's own move and paint of a tick at `frame`, with what it holds.
  void Update(int n, int frame) { P(n).Update(Input.Players[std::size_t(n - 1)], frame, Canvas()); }
  // Player n drawn as it stands, then its stars' step, as a tick does.
  void Draw(int n) {
    DrawSprite(P(n).Sprite(), n, Art(), Frame());
    P(n).StepStars();
  }

  // Runs one pass of the match tick, and starts the sounds it asks for.
  void Pass(void (*pass)(TMatch&, TStepEvents&)) {
    TStepEvents events;
    pass(M(), events);
    PlayAll(events);
  }
  // Gives `player` the power-up's effect, with its sound.
  void Apply(TPowerUpKind kind, TPlayer& player) {
    TPowerUp p;
    p.Kind = kind;
    TStepEvents events;
    ApplyPowerUp(M(), p, player, events);
    PlayAll(events);
  }
  void PlayAll(const TStepEvents& events) {
    for (int i = 0; i < events.SoundCount; ++i) Form->DXWaveList.Play(events.Sounds[std::size_t(i)]);
  }

  // Puts player n's sprite at (x, y).
  void Place(int n, double x, double y) {
    P(n).X = x;
    P(n).Y = y;
  }
};
