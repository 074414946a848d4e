#include "engine/render/renderer.h"

#include <span>

#include <SDL_opengl.h>
#include <glm/mat2x2.hpp>
#include <glm/matrix.hpp>
#include <malloc.h>

#include "engine/io/files.h"
#include "engine/scene/screen.h"

namespace engine {
namespace {

constexpr SDL_Color kBars{43, 29, 20, 255};
/// A texture that was not drawn for this many frames gives its memory back.
constexpr int kFramesKept = 1200;
/// The smaller copies that the atlases' padding allows below the full size.
constexpr int kSmallerCopies = 2;
/// Allocations this large get a mapping of their own.
constexpr int kOwnMappingBytes = 1 << 20;

void MakeGrey(SDL_Surface& surface) {
  const SDL_PixelFormat& format = *surface.format;
  for (int y = 0; y < surface.h; ++y) {
    auto* row =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(y) * surface.pitch);
    for (uint32_t& pixel : std::span(row, surface.w)) {
      const uint32_t light = ((pixel >> format.Rshift & 0xff) * 77 + (pixel >> format.Gshift & 0xff) * 150 +
                              (pixel >> format.Bshift & 0xff) * 29) >>
                             8;
      pixel = (pixel & format.Amask) | light * 0x010101;
    }
  }
}

/// A texture's pixels: decoded straight from its file, or looking at its bitmap, or at `kept` when they must be
/// changed or the file is missing.
SdlPtr<SDL_Surface> PixelsOf(const Texture& texture, bool grey, Bitmap& kept) {
  if (!texture.file().empty()) {
    if (SdlPtr<SDL_Surface> decoded = DecodeSurface(Files::Read(texture.file()).value_or(""))) return decoded;
  }
  const Bitmap& bitmap = grey || !texture.file().empty() ? (kept = texture.Load()) : texture.bitmap();
  return SurfaceOver(bitmap.pixels.data(), bitmap.width, bitmap.height);
}

/// A surface of half the size, each pixel the mean of four. The colours are premultiplied, so this is the mean that a
/// smaller copy would hold, whatever the order of the channels.
SdlPtr<SDL_Surface> Halved(const SDL_Surface& full) {
  SdlPtr<SDL_Surface> half(SDL_CreateRGBSurfaceWithFormat(0, full.w / 2, full.h / 2, 32, full.format->format));
  if (!half) ThrowSdlError("halve a texture");
  const auto row = [](const SDL_Surface& surface, int y) {
    return static_cast<const uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(y) * surface.pitch;
  };
  for (int y = 0; y < half->h; ++y) {
    const uint8_t* top = row(full, 2 * y);
    const uint8_t* bottom = row(full, 2 * y + 1);
    auto* out = const_cast<uint8_t*>(row(*half, y));
    for (int x = 0; x < half->w * 4; ++x) {
      const int left = x / 4 * 8 + x % 4;
      out[x] = static_cast<uint8_t>((top[left] + top[left + 4] + bottom[left] + bottom[left + 4] + 2) / 4);
    }
  }
  return half;
}

/// The bytes of a texture with the pixels given and as many smaller copies, each a quarter of the one before.
size_t BytesOf(int width, int height, int smallerCopies) {
  size_t bytes = 0;
  for (int level = 0; level <= smallerCopies; ++level) bytes += static_cast<size_t>(width >> level) * (height >> level);
  return bytes * sizeof(uint32_t);
}

template <class Function>
Function* GlFunction(const char* name) {
  return reinterpret_cast<Function*>(SDL_GL_GetProcAddress(name));
}

}  // namespace

// OpenGL samples a texture's full size where the larger of the two steps that one window pixel makes in it, across and
// down, counted in its pixels, comes below 2^0.95, the bias included.
bool Renderer::Shrink::AtLeastHalf(glm::ivec2 size) const {
  constexpr float kHalfSampled = 1.932f;
  const DrawList::Vertex* vertices = &list->vertices[batch->firstVertex];
  const int end = batch->firstIndex + batch->indexCount;
  for (int i = batch->firstIndex; i + 2 < end; i += 3) {
    const DrawList::Vertex &a = vertices[list->indices[i]], &b = vertices[list->indices[i + 1]],
                           &c = vertices[list->indices[i + 2]];
    const glm::mat2 pixels(b.position - a.position, c.position - a.position);
    if (std::abs(glm::determinant(pixels)) < 1e-3f) continue;
    const glm::mat2 step = glm::mat2(b.uv - a.uv, c.uv - a.uv) * glm::inverse(pixels);
    const Vec2 texels(size);
    if (std::max(glm::length(step[0] * texels), glm::length(step[1] * texels)) < kHalfSampled) return false;
  }
  return true;
}

Renderer::Renderer(const std::string& title, glm::ivec2 size, Uint32 windowFlags, bool vsync) {
  // Pixels come and go in pieces of megabytes. Left to itself, the C library would soon keep such pieces in its heap
  // after they are freed, where they stay resident; from its own mapping each goes back to the system at once.
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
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

bool Renderer::IsOpenGl() const {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(sdl(), &info) == 0 && std::string_view(info.name) == "opengl";
}

// SDL has no mipmaps, and without them a small window shimmers. Two levels are what the atlases' padding allows. Their
// room is made before the pixels arrive, or else OpenGL would move the whole texture to add them.
void Renderer::MakeRoomForSmallerCopies(SDL_Texture* texture, int levels) const {
  auto* set = GlFunction<void(GLenum, GLenum, GLfloat)>("glTexParameterf");
  auto* image =
      GlFunction<void(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)>("glTexImage2D");
  int width = 0, height = 0;
  if (!IsOpenGl() || !set || !image || SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) != 0 ||
      SDL_GL_BindTexture(texture, nullptr, nullptr) != 0) {
    return;
  }
  set(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLfloat>(levels));
  set(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, -0.45f);
  set(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  // OpenGL keeps the storage that it has while the size stays the same, so the size changes and changes back.
  image(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  image(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  SDL_GL_UnbindTexture(texture);
}

void Renderer::AddSmallerCopies(SDL_Texture* texture) const {
  auto* generate = GlFunction<void(GLenum)>("glGenerateMipmap");
  if (!IsOpenGl() || !generate || SDL_GL_BindTexture(texture, nullptr, nullptr) != 0) return;
  generate(GL_TEXTURE_2D);
  SDL_GL_UnbindTexture(texture);
}

// A page that is only ever drawn at half its size or less never has its full size sampled, which then only costs
// memory: such a page is held from its first smaller copy down. The first draw that would sample the full size takes
// the page again at that size, and it stays so while it is held.
SDL_Texture* Renderer::Upload(Texture& texture, bool grey, const Shrink& shrink) {
  const auto key = std::pair<const Texture*, bool>(&texture, grey);
  Uploaded* entry = &uploaded_[key];
  entry->lastUsed = frame_;
  if (entry->texture && entry->version == texture.version()) {
    if (entry->halvings == 0 || shrink.AtLeastHalf(entry->size)) return entry->texture.get();
    Forget(uploaded_.find(key));
    entry = &uploaded_[key];
    entry->lastUsed = frame_;
  }

  Bitmap kept;
  SdlPtr<SDL_Surface> pixels = PixelsOf(texture, grey, kept);
  if (!pixels) ThrowSdlError("take a texture's pixels");
  const glm::ivec2 size(pixels->w, pixels->h);
  const bool even = size.x % 2 == 0 && size.y % 2 == 0;
  const int halvings = !texture.IsChanging() && even && shrink.AtLeastHalf(size) ? 1 : 0;
  if (halvings > 0) pixels = Halved(*pixels);
  if (grey) MakeGrey(*pixels);
  const int smaller = texture.IsChanging() ? 0 : kSmallerCopies - halvings;
  if (!entry->texture || entry->halvings != halvings) {
    if (entry->texture) held_ -= entry->bytes;
    entry->bytes = BytesOf(pixels->w, pixels->h, smaller);
    MakeRoom(entry->bytes);
    held_ += entry->bytes;
    entry->texture.reset(
        SDL_CreateTexture(sdl(), pixels->format->format, SDL_TEXTUREACCESS_STATIC, pixels->w, pixels->h));
    SDL_SetTextureBlendMode(
        entry->texture.get(),
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD));
    if (smaller > 0) MakeRoomForSmallerCopies(entry->texture.get(), smaller);
  }
  entry->source = texture.weak_from_this();
  entry->version = texture.version();
  entry->size = size;
  entry->halvings = halvings;
  SDL_UpdateTexture(entry->texture.get(), nullptr, pixels->pixels, pixels->pitch);
  if (smaller > 0) AddSmallerCopies(entry->texture.get());
  return entry->texture.get();
}

void Renderer::MakeRoom(size_t bytes) {
  // The atlases hold two pixels a design unit, so a window no larger than the design size holds them halved.
  const size_t budget = budget_.value_or(Screen::PixelsPerUnit() <= 1 ? kBudgetAtDesignSize : kBudgetLarger);
  while (held_ + bytes > budget) {
    // Of those drawn as long ago, the largest: a scene's pages all go out of use at once.
    const auto oldest = std::ranges::min_element(uploaded_, {}, [](const auto& entry) {
      return std::pair(entry.second.lastUsed, -static_cast<int64_t>(entry.second.bytes));
    });
    if (oldest == uploaded_.end() || oldest->second.lastUsed >= frame_) return;
    Forget(oldest);
  }
}

void Renderer::Forget(UploadedMap::iterator entry) {
  held_ -= entry->second.bytes;
  uploaded_.erase(entry);
}

void Renderer::DrawScene() {
  ++frame_;
  list_.Build();
  for (auto entry = uploaded_.begin(); entry != uploaded_.end();) {
    if (entry->second.source.expired() || frame_ - entry->second.lastUsed > kFramesKept) {
      Forget(entry++);
    } else {
      ++entry;
    }
  }
  const Affine toWindow = Screen::ScreenToWindow();
  for (DrawList::Vertex& vertex : list_.vertices) vertex.position = toWindow.Apply(vertex.position);

  SDL_SetRenderDrawColor(sdl(), kBars.r, kBars.g, kBars.b, kBars.a);
  SDL_RenderClear(sdl());
  constexpr int kStride = sizeof(DrawList::Vertex);
  for (const DrawList::Batch& batch : list_.batches) {
    SDL_Texture* texture = Upload(*batch.texture, batch.grey, {&list_, &batch});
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
