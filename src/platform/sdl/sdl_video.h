#pragma once
// The game's window on SDL: a fixed 640x480 client area, and a renderer with
// a streaming texture that the frame surface is uploaded into at each flip.
#include <string>

#include "platform/video_device.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class SdlVideo : public VideoDevice {
 public:
  explicit SdlVideo(std::string caption) : Caption_(std::move(caption)) {}
  ~SdlVideo() override;
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  bool OpenWindow(int width, int height, std::string& error) override;
  bool InitDisplay(std::string& error) override;
  void FinalizeDisplay() override;
  void CloseWindow() override;
  bool DisplayUsable() override;
  void Present(const Surface& frame) override;
  void SetCaption(const std::string& text) override;
  void SetIcon(const Picture& icon) override;
  void ShowError(const std::string& title, const std::string& text) override;

  SDL_Window* Window() const { return Window_; }
  // The renderer lost its textures (a device reset): they are made again
  // before the next frame.
  void DropTextures();

 private:
  bool MakeTexture();

  std::string Caption_;
  Picture Icon_;
  SDL_Window* Window_ = nullptr;
  SDL_Renderer* Renderer_ = nullptr;
  SDL_Texture* Texture_ = nullptr;
  int Width_ = 0;
  int Height_ = 0;
};
