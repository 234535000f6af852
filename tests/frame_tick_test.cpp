#include <gtest/gtest.h>

#include "assets/catalogue.h"
#include "headless_game.h"

TEST(FrameTick, StartValuesAfterCreate) {
  HeadlessGame g;
  const TGameState& s = g.Game();
  EXPECT_EQ(s.CurrentScreen, ssMenu);
  EXPECT_EQ(s.FrameCount, 0);
  EXPECT_EQ(s.PlayerCount, 4);
  EXPECT_EQ(s.MenuRow, 0);
  EXPECT_EQ(s.MenuColumn, 0);
  EXPECT_EQ(s.LastInputFrame, 0);
  EXPECT_FALSE(s.ShowFPS);
  EXPECT_FALSE(s.FunnyMode);
  EXPECT_FALSE(s.EnteringName);
  EXPECT_EQ(s.HighScoreText, "0.0% (Inkmonger)");
  EXPECT_EQ(s.HighScorePixels, 0);
  EXPECT_TRUE(s.EnteredName.empty());
  EXPECT_EQ(s.WinnerIndex, 0);
  EXPECT_FALSE(s.Match);
}

// The form decodes the menu's picture before the first frame and the rest
// by the end of the second tick (a browser shows the first frame only once
// its tick has ended), long before the menu takes its first input, so that
// a match never waits for a picture; a key pressed before the first frame
// gets its sound all the same.
namespace {
std::size_t Decoded(TMainForm& form) {
  std::size_t n = 0;
  for (const auto* list : {&form.ImageList, &form.DXStars})
    for (const auto& item : list->Items) n += !item.Picture_.Pixels.empty();
  for (const auto& item : form.DXWaveList.Items) n += !item.Sound.Samples.empty();
  return n;
}
// All but the floor, whose only copy is the form's own surface.
constexpr std::size_t Everything = ImageCount + StarFrameCount + SoundCount - 1;
}  // namespace

TEST(FrameTick, CatalogueIsCompleteOnceTheSecondFrameIsOut) {
  HeadlessGame g;
  const std::size_t before = Decoded(*g.Form);
  EXPECT_LT(before, Everything);
  g.Tick();
  EXPECT_EQ(g.Video.Presents, 1);
  EXPECT_EQ(Decoded(*g.Form), before);  // the first tick's task ends with its frame
  g.Tick();
  EXPECT_EQ(Decoded(*g.Form), Everything);
  // The list keeps the floor's header alone, and draws nothing for it
  // rather than read pixels it does not have.
  ASSERT_TRUE(g.Form->ImageList.SetUp);
  EXPECT_EQ(g.Form->ImageList.Width(imgBG1), 640);
  Surface s(640, 480);
  g.Form->ImageList.Draw(s, 0, 0, imgBG1);
  EXPECT_EQ(s.Pixel(320, 240), 0u);
  EXPECT_EQ(g.Form->Floor.Pixel(320, 240), DecodeImage(imgBG1).At(320, 240));
}

TEST(FrameTick, KeyBeforeTheFirstFrameCompletesTheCatalogue) {
  HeadlessGame g;
  g.KeyDown('F');
  EXPECT_EQ(Decoded(*g.Form), Everything);
}

TEST(FrameTick, GateStopsEverythingWhileTheDisplayCannotDraw) {
  HeadlessGame g;
  g.Tick(3);
  EXPECT_EQ(g.Game().FrameCount, 3);
  EXPECT_EQ(g.Video.Presents, 3);

  g.Video.SurfacesLost = true;
  g.Tick(10);
  EXPECT_EQ(g.Game().FrameCount, 3);
  EXPECT_EQ(g.Video.Presents, 3);

  g.Video.SurfacesLost = false;
  g.Tick();
  EXPECT_EQ(g.Game().FrameCount, 4);
}

TEST(FrameTick, FailedDisplayIsReportedAndTicksPassWithoutEffect) {
  HeadlessGame g{};
  // A second game whose display fails at start-up.
  const TempDir temp;
  TApplication app;
  app.Title = "Smudgeclash";
  app.ExeDirOverride = temp.Path();
  HeadlessVideo video;
  video.FailDisplay = true;
  ScriptedKeys keys;
  HeadlessAudio audio;
  ScriptedPads pads;
  TMainForm form(app, PlatformDevices{video, keys, audio, g.Text, pads});
  form.Create();
  ASSERT_EQ(video.Errors.size(), 1u);
  for (int i = 0; i < 5; ++i) form.DXTimerTimer(1);
  EXPECT_EQ(form.Game.FrameCount, 0);
  EXPECT_EQ(video.Presents, 0);
}

TEST(FrameTick, FocusHandlersSetTheCaption) {
  HeadlessGame g;
  g.Form->DXTimerDeactivate();
  EXPECT_EQ(g.Video.Caption, "Smudgeclash [Pause]");
  g.Form->DXTimerActivate();
  EXPECT_EQ(g.Video.Caption, "Smudgeclash");
}
