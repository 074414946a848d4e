#pragma once

#include <map>

#include "engine/render/draw_list.h"
#include "engine/render/sdl.h"
#include "engine/render/texture.h"

namespace engine {

/// An SDL window and the drawing of the scene into it.
class Renderer {
 public:
  /// Starts SDL's video if need be. Throws when there is no display or no OpenGL.
  Renderer(const std::string& title, glm::ivec2 size, Uint32 windowFlags, bool vsync);

  SDL_Window* window() const { return window_.get(); }
  SDL_Renderer* sdl() const { return renderer_.get(); }

  /// Draws the scene as it stands, for a window of `Screen::WindowPixels`.
  void DrawScene();
  Bitmap ReadPixels() const;

 private:
  struct Uploaded {
    std::weak_ptr<Texture> source;
    SdlPtr<SDL_Texture> texture;
    int version = 0;
    int64_t lastUsed = 0;
  };

  SDL_Texture* Upload(Texture& texture, bool grey);
  void AddSmallerCopies(SDL_Texture* texture) const;

  SdlPtr<SDL_Window> window_;
  SdlPtr<SDL_Renderer> renderer_;
  std::map<std::pair<const Texture*, bool>, Uploaded> uploaded_;
  DrawList list_;
  int64_t frame_ = 0;
};

}  // namespace engine
