#include "benchmarks/session.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/scene/screen.h"

namespace bench {

using namespace engine;

struct FrameClock::Parts {
  using GetString = const unsigned char* (*)(unsigned);
  using Finish = void (*)();
  static constexpr unsigned kGlRenderer = 0x1F01;

  explicit Parts(bool drawing) {
    if (!drawing) return;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    renderer.emplace("", Screen::WindowPixels(), SDL_WINDOW_HIDDEN, /*vsync=*/false);
    getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
    if (!getString || !finish) throw std::runtime_error("OpenGL lacks glGetString or glFinish");
  }

  DrawList list;
  std::optional<Renderer> renderer;
  GetString getString = nullptr;
  Finish finish = nullptr;
};

FrameClock::FrameClock(bool drawing) : parts_(std::make_unique<Parts>(drawing)) {}

FrameClock::~FrameClock() = default;

void FrameClock::Frame(drive::Driver& driver) {
  const Clock::time_point start = Clock::now();
  driver.RunFrames();
  if (auto& renderer = parts_->renderer) {
    // The renderer builds its own list, as the window's does.
    renderer->DrawScene();
    SDL_RenderPresent(renderer->sdl());
    parts_->finish();
  } else {
    parts_->list.Build();
  }
  milliseconds.push_back(MillisecondsSince(start));
}

void FrameClock::Warm(drive::Driver& driver) {
  Frame(driver);
  milliseconds.pop_back();
}

std::string FrameClock::GlRenderer() const {
  return parts_->renderer ? reinterpret_cast<const char*>(parts_->getString(Parts::kGlRenderer)) : "";
}

}  // namespace bench
