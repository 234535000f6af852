#include "platform/dx_draw.h"

#include <string>

#include "platform/platform_error.h"

TDXDraw::TDXDraw(VideoDevice& video, FontCache& fonts) : Video_(video), Canvas_(FrameSurface, fonts) {}

void TDXDraw::Initialize() {
  if (Initialized_) Finalize();
  Initializing_ = true;
  if (OnInitializing) OnInitializing();
  std::string error;
  if (!Video_.InitDisplay(error)) {
    Initializing_ = false;
    throw PlatformError(error.empty() ? "The display could not be initialised." : error);
  }
  Initializing_ = false;
  Initialized_ = true;
  if (OnInitialize) OnInitialize();
}

void TDXDraw::Finalize() {
  if (!Initialized_) return;
  if (OnFinalize) OnFinalize();
  Video_.FinalizeDisplay();
  Initialized_ = false;
}

bool TDXDraw::CanDraw() { return Initialized_ && !Initializing_ && Video_.DisplayUsable(); }

void TDXDraw::Flip() {
  if (!Initialized_) return;
  const std::vector<RowSpan> changed = FrameSurface.TakeChangedRows();
  Video_.Present(FrameSurface.Composed(), changed);
  ++FlipCount_;
}
