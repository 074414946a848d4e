#include "engine/render/renderer.h"

#include <SDL_opengl.h>

#include "engine/scene/screen.h"

namespace engine {
namespace {

constexpr SDL_Color kBars{43, 29, 20, 255};
/// A texture that was not drawn for this many frames gives its memory back.
constexpr int kFramesKept = 1200;

void MakeGrey(Bitmap& bitmap) {
  for (uint32_t& pixel : bitmap.pixels) {
    const uint32_t light = ((pixel >> 16 & 0xff) * 77 + (pixel >> 8 & 0xff) * 150 + (pixel & 0xff) * 29) >> 8;
    pixel = (pixel & 0xff000000) | light * 0x010101;
  }
}

template <class Function>
Function* GlFunction(const char* name) {
  return reinterpret_cast<Function*>(SDL_GL_GetProcAddress(name));
}

}  // namespace

Renderer::Renderer(const std::string& title, glm::ivec2 size, Uint32 windowFlags, bool vsync) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) ThrowSdlError("open the display");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                 windowFlags | SDL_WINDOW_OPENGL));
  if (!window_) ThrowSdlError("open a window");
  renderer_.reset(SDL_CreateRenderer(window(), -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0)));
  if (!renderer_) ThrowSdlError("start OpenGL");
}

// SDL has no mipmaps, and without them a small window shimmers. Two levels are what the atlases' padding allows.
void Renderer::AddSmallerCopies(SDL_Texture* texture) const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdl(), &info) != 0 || std::string_view(info.name) != "opengl") return;
  auto* generate = GlFunction<void(GLenum)>("glGenerateMipmap");
  auto* set = GlFunction<void(GLenum, GLenum, GLfloat)>("glTexParameterf");
  if (!generate || !set || SDL_GL_BindTexture(texture, nullptr, nullptr) != 0) return;
  set(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 2);
  set(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, -0.45f);
  generate(GL_TEXTURE_2D);
  set(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  SDL_GL_UnbindTexture(texture);
}

SDL_Texture* Renderer::Upload(Texture& texture, bool grey) {
  Uploaded& entry = uploaded_[{&texture, grey}];
  entry.lastUsed = frame_;
  if (entry.texture && entry.version == texture.version()) return entry.texture.get();

  Bitmap bitmap = texture.Load();
  if (grey) MakeGrey(bitmap);
  if (!entry.texture) {
    entry.texture.reset(
        SDL_CreateTexture(sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, bitmap.width, bitmap.height));
    SDL_SetTextureBlendMode(
        entry.texture.get(),
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD));
  }
  entry.source = texture.weak_from_this();
  entry.version = texture.version();
  SDL_UpdateTexture(entry.texture.get(), nullptr, bitmap.pixels.data(), bitmap.width * 4);
  if (!texture.IsChanging()) AddSmallerCopies(entry.texture.get());
  return entry.texture.get();
}

void Renderer::DrawScene() {
  ++frame_;
  list_.Build();
  std::erase_if(uploaded_, [this](const auto& entry) {
    return entry.second.source.expired() || frame_ - entry.second.lastUsed > kFramesKept;
  });
  const Affine toWindow = Screen::ScreenToWindow();
  for (DrawList::Vertex& vertex : list_.vertices) vertex.position = toWindow.Apply(vertex.position);

  SDL_SetRenderDrawColor(sdl(), kBars.r, kBars.g, kBars.b, kBars.a);
  SDL_RenderClear(sdl());
  constexpr int kStride = sizeof(DrawList::Vertex);
  for (const DrawList::Batch& batch : list_.batches) {
    SDL_Texture* texture = Upload(*batch.texture, batch.grey);
    if (!texture) continue;
    const DrawList::Vertex& first = list_.vertices[batch.firstVertex];
    SDL_RenderGeometryRaw(sdl(), texture, &first.position.x, kStride, reinterpret_cast<const SDL_Color*>(&first.color),
                          kStride, &first.uv.x, kStride, batch.vertexCount, &list_.indices[batch.firstIndex],
                          batch.indexCount, sizeof(int));
  }
}

Bitmap Renderer::ReadPixels() const {
  const glm::ivec2 size = Screen::WindowPixels();
  Bitmap bitmap(size.x, size.y);
  if (SDL_RenderReadPixels(sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, bitmap.pixels.data(), size.x * 4) != 0) {
    ThrowSdlError("read the frame");
  }
  for (uint32_t& pixel : bitmap.pixels) pixel |= 0xff000000;
  return bitmap;
}

}  // namespace engine
