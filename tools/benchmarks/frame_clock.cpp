#include <map>
#include <stdexcept>
#include <thread>

#include "benchmarks/session.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/scene/screen.h"

namespace bench {

using namespace engine;

namespace {

/// The side of each texture of the bare scene, in pixels: about what a page of pictures is held at.
constexpr int kBareTextureSide = 1024;
constexpr uint32_t kBarePixel = 0xc0806040;

}  // namespace

struct FrameClock::Parts {
  using GetString = const unsigned char* (*)(unsigned);
  using Finish = void (*)();
  static constexpr unsigned kGlRenderer = 0x1F01;

  Parts(bool drawing, Bare bare) : bare(bare) {
    if (!drawing) return;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    renderer.emplace("", Screen::WindowPixels(), SDL_WINDOW_HIDDEN, /*vsync=*/false);
    // As a window draws.
    renderer->HoldFramesForPages(true);
    getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
    if (!getString || !finish) throw std::runtime_error("OpenGL lacks glGetString or glFinish");
  }

  /// A texture of the bare scene for each page, made when the page is first drawn and given back when it is gone.
  SDL_Texture* BareTexture(const Texture* page);
  /// The scene as it stands, drawn as a bare SDL2 program draws it: the same window, draw calls and triangles, from
  /// textures that are ready, with nothing else in the frame. Gives its milliseconds.
  double DrawBare();

  Bare bare;
  DrawList list;
  std::optional<Renderer> renderer;
  GetString getString = nullptr;
  Renderer& TheRenderer() {
    if (!renderer) throw std::logic_error("the frames are not drawn");
    return *renderer;
  }
  Finish finish = nullptr;
  struct BareTextureOf {
    std::weak_ptr<const Texture> page;
    SdlPtr<SDL_Texture> texture;
  };
  std::map<const Texture*, BareTextureOf> bareTextures;
};

SDL_Texture* FrameClock::Parts::BareTexture(const Texture* page) {
  BareTextureOf& of = bareTextures[page];
  SdlPtr<SDL_Texture>& made = of.texture;
  if (made && !of.page.expired()) return made.get();
  of.page = page->weak_from_this();
  made.reset(SDL_CreateTexture(TheRenderer().sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                               kBareTextureSide, kBareTextureSide));
  if (!made) throw std::runtime_error(SDL_GetError());
  const std::vector<uint32_t> pixels(size_t{kBareTextureSide} * kBareTextureSide, kBarePixel);
  SDL_UpdateTexture(made.get(), nullptr, pixels.data(), kBareTextureSide * 4);
  // Premultiplied, as the game's pages are.
  SDL_SetTextureBlendMode(
      made.get(),
      SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                 SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD));
  return made.get();
}

double FrameClock::Parts::DrawBare() {
  std::erase_if(bareTextures, [](const auto& entry) { return entry.second.page.expired(); });
  list.Build();
  const Affine toWindow = Screen::ScreenToWindow();
  for (DrawList::Vertex& vertex : list.vertices) vertex.position = toWindow.Apply(vertex.position);
  std::vector<SDL_Texture*> textures;
  textures.reserve(list.batches.size());
  for (const DrawList::Batch& batch : list.batches) textures.push_back(BareTexture(batch.texture));

  const Clock::time_point start = Clock::now();
  SDL_Renderer* sdl = TheRenderer().sdl();
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
  SDL_RenderClear(sdl);
  constexpr int kStride = sizeof(DrawList::Vertex);
  for (size_t i = 0; i < list.batches.size(); ++i) {
    const DrawList::Batch& batch = list.batches[i];
    const DrawList::Vertex& first = list.vertices[batch.firstVertex];
    SDL_RenderGeometryRaw(sdl, textures[i], &first.position.x, kStride,
                          reinterpret_cast<const SDL_Color*>(&first.color), kStride, &first.uv.x, kStride,
                          batch.vertexCount, &list.indices[batch.firstIndex], batch.indexCount, sizeof(int));
  }
  SDL_RenderPresent(sdl);
  finish();
  return MillisecondsSince(start);
}

FrameClock::FrameClock(bool drawing, Bare bare) : parts_(std::make_unique<Parts>(drawing, bare)) {}

FrameClock::~FrameClock() = default;

void FrameClock::Frame(drive::Driver& driver) {
  const Clock::time_point start = Clock::now();
  driver.RunFrames();
  Drawn(start);
}

void FrameClock::FrameUntilShown(drive::Driver& driver) {
  constexpr int kMostHeld = 60;
  for (int frame = 0; frame <= kMostHeld; ++frame) {
    Frame(driver);
    if (lastShown_) return;
  }
}

void FrameClock::Drawn(Clock::time_point start) {
  updateMilliseconds.push_back(MillisecondsSince(start));
  bool shown = true;
  if (auto& renderer = parts_->renderer) {
    // The renderer builds its own list, as the window's does, and a frame held back for its pages is not shown.
    shown = renderer->DrawScene();
    if (shown) SDL_RenderPresent(renderer->sdl());
    parts_->finish();
    const Vec2 window = Screen::WindowPixels();
    screensDrawn.push_back(shown ? renderer->areaDrawn() / (window.x * window.y) : 0);
  } else {
    parts_->list.Build();
  }
  lastShown_ = shown;
  milliseconds.push_back(MillisecondsSince(start));
  // Right after, so that both see the same load.
  if (parts_->renderer && parts_->bare == Bare::AfterEachFrame) bareMilliseconds.push_back(parts_->DrawBare());
  // The frames are run as fast as they go, a frame of the game's time each. A window would wait for the next refresh
  // after a frame held back, so the pages being read are given the time that a window gives them.
  constexpr std::chrono::microseconds kRefresh{16'667};
  if (!shown) std::this_thread::sleep_until(start + kRefresh);
}

void FrameClock::Warm(drive::Driver& driver) {
  Frame(driver);
  milliseconds.pop_back();
  updateMilliseconds.pop_back();
  if (!bareMilliseconds.empty()) bareMilliseconds.pop_back();
}

std::string FrameClock::GlRenderer() const {
  return parts_->renderer ? reinterpret_cast<const char*>(parts_->getString(Parts::kGlRenderer)) : "";
}

}  // namespace bench
