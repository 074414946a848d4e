/*
 * Draws the scene into a hidden window and hands back its pixels or writes them as a PNG, keeping
 * one renderer between calls until the size changes.
 */
#include "engine/render/screenshot.h"

#include <fstream>

#include "engine/base/run_local.h"
#include "engine/render/renderer.h"
#include "engine/scene/screen.h"

namespace engine {
namespace {

struct Offscreen {
  std::optional<Renderer> renderer;
  glm::ivec2 size;
};
RunLocal<Offscreen> offscreen;

}  // namespace

Bitmap TakeScreenshot() {
  const glm::ivec2 size = Screen::WindowPixels();
  Offscreen& kept = *offscreen;
  if (!kept.renderer || kept.size != size) {
    // These come before the renderer is made, since that may start SDL's video, which picks its
    // driver then.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    kept.renderer.emplace("", size, SDL_WINDOW_HIDDEN, /*vsync=*/false);
    kept.size = size;
  }
  kept.renderer->DrawScene();
  return kept.renderer->ReadPixels();
}

void SaveScreenshot(const std::filesystem::path& png) {
  if (!(std::ofstream(png, std::ios::binary) << TakeScreenshot().EncodePng() << std::flush)) {
    throw std::runtime_error("cannot write " + png.string());
  }
}

}  // namespace engine
