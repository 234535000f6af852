#pragma once
// The main form: owns every platform component and the one game state, and
// carries the event handlers that run the game. Each tick it builds the
// tick's input, steps the match with it, plays the step's sounds, draws the
// frame from the state and presents it; outside a match a screen draws and
// asks for what it needs, and the form carries that out. Tests build a
// fresh form on headless devices and drive its ticks and key presses.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "match/match.h"
#include "persistence/high_score_place.h"
#include "platform/application.h"
#include "platform/audio_device.h"
#include "platform/dx_draw.h"
#include "platform/dx_image_list.h"
#include "platform/dx_input.h"
#include "platform/dx_sound.h"
#include "platform/dx_timer.h"
#include "platform/font_cache.h"
#include "platform/key_source.h"
#include "platform/pad_source.h"
#include "platform/record_store.h"
#include "platform/replay_store.h"
#include "platform/shared_surface.h"
#include "platform/text_rasterizer.h"
#include "platform/video_device.h"
#include "replay/replay_recorder.h"
#include "screens/players_screen.h"
#include "screens/screens.h"
#include "shell/game_state.h"
#include "shell/online_session.h"
#include "shell/pad_players.h"
#include "shell/replay_viewer.h"
#include "shell/seats.h"

struct PlatformDevices {
  VideoDevice& Video;
  KeySource& Keys;
  AudioDevice& Audio;
  TextRasterizer& Text;
  PadSource& Pads;
  RecordStore* Record = nullptr;  // none: the record file
  ReplayStore* Replays = nullptr;  // none: replays are not kept
};

class TMainForm {
 public:
  TMainForm(TApplication& application, PlatformDevices devices);
  ~TMainForm();
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  // Creating the form: loads its components from their settings (pictures,
  // sounds, the stored key table, the window), then runs FormCreate. A
  // platform error raised by FormCreate is shown in a message box and the
  // program goes on with whatever was set up before it.
  void Create();

  TApplication& Application;
  VideoDevice& Video;

  // Components, in their order of declaration.
  TDXTimer DXTimer;
  FontCache Fonts;
  TDXDraw DXDraw;
  TDXInput DXInput;
  TDXImageList ImageList;
  TDXSound DXSound;
  TDXWaveList DXWaveList;
  // The clean floor: the ground of every frame outside a match, and the
  // paint canvas every match starts from.
  SharedSurface Floor{640, 480};
  TDXImageList DXStars;
  PadPlayers Pads;  // the game controllers, read with the keys

  TGameState Game;
  // Action states held by touch controls on the screen (the page's), beside
  // the keys and controllers, from the next tick's input update on. A state
  // newly held is a press of its own: it counts in that tick even if let go
  // before it, and a screen takes it at once, not at a held key's pace.
  void HoldTouch(const TDXInput::StateSet& held);
  // A tap at (x, y) of the frame: on a screen outside a match, the item
  // there (or the nearest within reach) takes the mark and is selected in
  // the next tick, as a touch press of select.
  void Tap(int x, int y) { Tap_ = {x, y}; }
  // The generator between matches; a match carries it while it runs.
  TRandom RandomGenerator;
  // Who plays each seat. A computer seat plays in every match with that
  // many players or more; in a one-player match a computer in seat 1 plays
  // the solo game for show, and sets no record.
  TSeats Seats;
  // The players' remembered seats and keys (the Players screen's); the keys
  // drive the match, and Seats follows the seats chosen on the screen.
  TPlayerChoice Players;
  // Told the choice when the Players screen closes after a change.
  std::function<void(const TPlayerChoice&)> RememberPlayers;
  // Takes a remembered choice: its keys, and `seats` as this run's seats.
  void UsePlayerChoice(const TPlayerChoice& choice, const TSeats& seats);
  const TPlayersScreen& PlayersScreen() const { return PlayersScreen_; }

  // Event handlers.
  void FormCreate();
  void FormDestroy();
  void FormKeyDown(std::uint16_t& Key, bool Shift);
  // A controller's B or Back, once a press: Escape, except on the menu.
  void PadBack();
  // Escape's way back from a match, the credits or the results.
  void LeaveScreen();
  void DXDrawInitializing();
  void DXDrawInitialize();
  void DXDrawFinalize();
  void DXTimerActivate();
  void DXTimerDeactivate();
  void DXTimerTimer(int LagCount = 1);

  // Match operations (match_flow.cpp). StartMatch begins a match of
  // Game.PlayerCount players; EndMatch ends the one running, before the
  // next tick (Escape): cut short, or at full time when its time is up.
  void StartMatch();
  void EndMatch();
  // The tick's input for the match: the computer seats' choices, the keys
  // and controllers as the input update last read them for the others, or
  // the replay being watched: the one place where it is made.
  TTickInput ReadTickInput() const;

  // Watches `replay` instead of the menu: its match, then its results.
  // Leaving it (Escape, or select on the results) ends the program when
  // `quitWhenDone`, else goes back to the menu. A replay keeps no record.
  void WatchReplay(TReplay replay, bool quitWhenDone);
  const ReplayViewer* Viewer() const { return Viewer_ ? &*Viewer_ : nullptr; }
  // What every match runs on besides its inputs (match.h).
  std::uint64_t Fingerprint();

  // Plays online from now on (online_flow.cpp): the host keeps its menu and
  // starts matches for everyone; a machine that joined waits for them on
  // the waiting screen. Nothing pauses when the window loses the focus.
  void GoOnline(std::unique_ptr<OnlineSession> session);
  OnlineSession* Online() { return Online_.get(); }
  // Told the address to share once a game created on a public relay has its
  // room ("relay.example.org/KX7Q9M").
  std::function<void(const std::string& where)> OnRoom;

  // Makes image "BG1" the clean floor again (after the pictures were replaced).
  void PaintFloor();

  // Decodes the pictures and sounds that Create left for after the first
  // frame; a match and every sound need them. Cheap once done.
  void CompleteCatalogue();

  // The record file: beside the executable, or in the user's data folder
  // (persistence/high_score_place.h).
  HighScorePlace HighScoreFile() const;
  // Writes HighScoreText and HighScorePixels to the record file, first
  // creating its folder in the user's data folder when needed; or to the
  // platform's record store when it has one. Silent.
  void SaveHighScoreFile();

 private:
  // Steps the match with `input`, plays its sounds and, when it ended, goes
  // on to the results or the menu.
  TStepEvents StepMatchWith(const TTickInput& input);
  // What follows a match's end: the results (with a new record's name entry)
  // or the menu, the floor wiped.
  void FinishMatch(TMatchEnd ended);
  void PlaySounds(const TStepEvents& events);
  // The match's steps of one tick, the frame started before the last.
  void MatchBranch();
  // The viewer's keys; true when the key was one of them.
  bool ViewerKey(std::uint16_t key);
  void LeaveViewer();
  void UpdateCaption();
  // Online: the messages, a match that starts or stops, a lost link.
  void OnlinePump();
  void OnlineMatchBranch();
  void FinishOnlineMatch(TMatchEnd ended, const std::string& note = {});
  void LeaveOnline();
  bool Hosting() const { return Online_ && Online_->As() == net::Role::Host; }
  TWaitingInfo WaitingInfo() const;
  // Who plays each seat, for the replay.
  std::array<TSeatKind, 4> SeatKinds() const;
  void SetFloor(Picture&& picture);
  // The tap waiting for the next tick: moves the mark onto the item it
  // found; true when it found one.
  bool TakeTap();
  // Carries out what a screen asked for.
  void Carry(const TScreenRequests& asks);
  TScreenContext ScreenContext() { return {Game, DXInput, ImageList, DXDraw}; }
  // The Players screen: F2 on the menu opens it; leaving it remembers a change.
  void OpenPlayers();
  void LeavePlayers();
  TPlayersContext PlayersContext();

  RecordStore* Record_;
  ReplayStore* Replays_;
  ReplayRecorder Recorder_;
  std::optional<ReplayViewer> Viewer_;
  bool QuitAfterViewer_ = false;
  int CaptionSecond_ = -1;  // the replay's second the caption shows
  bool Active_ = false;
  std::optional<std::uint64_t> Fingerprint_;
  std::unique_ptr<OnlineSession> Online_;
  std::string OnlineNote_;      // the waiting screen's status line
  double IntervalCarry_ = 0;    // the fraction of a ms the timer's interval owes
  long RestoresSeen_ = 0;
  bool Destroyed_ = false;
  bool CatalogueComplete_ = false;
  KeySource& Keys_;
  TPlayersScreen PlayersScreen_;
  TPlayerChoice PlayersOnOpen_;
  std::optional<std::array<int, 2>> Tap_;
  TDXInput::StateSet TouchHeld_{};
  TDXInput::StateSet TouchPressed_{};  // since the last tick
};
