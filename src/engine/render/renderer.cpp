#include "engine/render/renderer.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <fstream>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <utility>

#include <SDL_image.h>
#include <SDL_opengl.h>
#include <malloc.h>

#include "engine/base/log.h"
#include "engine/base/run_local.h"
#include "engine/base/time.h"
#include "engine/io/files.h"
#include "engine/render/damage.h"
#include "engine/render/huge_pages.h"
#include "engine/scene/scenes.h"
#include "engine/scene/screen.h"

namespace engine {
namespace {

constexpr SDL_Color kBars{43, 29, 20, 255};
/// Room kept round a changed area in the still layers, for what changes there to move in.
constexpr int kStillMargin = 32;
/// Under what changes, the still polygons are copied rather than drawn again once there are this many: even a lone
/// background costs more to draw, through its smaller copies and blended, than to copy.
constexpr size_t kFewestStill = 1;
/// An area that held too few is looked at again after this many frames.
constexpr int64_t kStillRetryFrames = 60;
constexpr size_t kMostStillAreas = 16;
/// The backdrop is first drawn with one pixel to this many units, and it is shown at this brightness, so that it reads
/// as the scene around the game and never competes with it.
constexpr float kBackdropFirstUnitsPerPixel = 4;
constexpr SDL_Color kBackdropTint{150, 138, 126, 255};
/// A blurred copy changes little from one frame to the next, so it is drawn again only every this many frames: drawing
/// it costs as much as drawing the frame.
constexpr int64_t kBackdropFrames = 4;
/// A texture that was neither drawn nor near the view for this many frames gives its memory back.
constexpr int kFramesKept = 1200;
/// OpenGL is asked for a little more detail than its choice of smaller copy would give.
constexpr int kSmallerCopies = 2;
constexpr float kDetailBias = -0.45f;
/// With that bias, OpenGL takes the first smaller copy, the nearest, once a pixel covers 2^(0.5 - bias), some 1.93,
/// texels of the page as held. Up to this many, a page is sampled without its copies, which gives the same pixels:
/// OpenGL may estimate the texels a pixel covers as much as the square root of 2 times too many, for a picture turned
/// by 45 degrees. A page held for its pictures drawn half as large again draws the others within it.
constexpr float kMostTexelsAPixelWithoutCopies = 1.35f;
/// A page is taken again larger once it is drawn this much larger than it is held: less is hardly seen.
constexpr float kGrowthAllowed = 1.2f;
/// Pages read ahead at once, on a thread of their own.
constexpr size_t kMostReadAhead = 1;
/// Pages that a frame draws for the first time are read this many at once, each on a thread of its own.
constexpr size_t kMostReadTogether = 3;
/// Allocations this large get a mapping of their own.
constexpr int kOwnMappingBytes = 1 << 20;
/// Pages are uploaded in slices of about this many bytes, so that a frame stops uploading soon after its time is up.
constexpr int kSliceBytes = 256 << 10;
/// The milliseconds that a frame spends uploading pages that were read, when it is drawn and when it is held back.
constexpr double kUploadMilliseconds = 3, kHeldUploadMilliseconds = 8;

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

/// A texture's pixels: decoded straight from the bytes of its file, or looking at its bitmap, or at `kept` when they
/// must be changed or the file is missing.
SdlPtr<SDL_Surface> PixelsOf(const Texture& texture, std::string_view file, bool grey, Bitmap& kept) {
  if (!texture.file().empty()) {
    if (SdlPtr<SDL_Surface> decoded = DecodeSurface(file)) return decoded;
  }
  const Bitmap& bitmap = grey || !texture.file().empty() ? (kept = texture.Load()) : texture.bitmap();
  return SurfaceOver(bitmap.pixels.data(), bitmap.width, bitmap.height);
}

/// A page's pixels made ready to be held: at the part `scale` of their size, and grey if need be.
SdlPtr<SDL_Surface> Prepared(SdlPtr<SDL_Surface> pixels, float scale, bool grey);

/// Each half the size of the one before, as OpenGL makes them.
std::vector<SdlPtr<SDL_Surface>> SmallerCopiesOf(const SDL_Surface& whole, int copies) {
  std::vector<SdlPtr<SDL_Surface>> smaller;
  const SDL_Surface* last = &whole;
  for (int level = 1; level <= copies; ++level) {
    smaller.push_back(Shrunk(*last, std::max(last->w / 2, 1), std::max(last->h / 2, 1)));
    last = smaller.back().get();
  }
  return smaller;
}

/// The bytes of the room that a renderer on the processor makes for a texture of this size with smaller copies: every
/// copy down to a pixel, as OpenGL's texture with a filter that takes copies is made, each row of a cache line's
/// multiple and each copy's rows a multiple of four.
size_t RoomBytes(glm::ivec2 size, bool smallerCopies = true) {
  constexpr int kRowTexels = 16, kRowsTogether = 4;
  constexpr size_t kCopyAlignment = 64;
  size_t bytes = 0;
  for (;; size = glm::max(size / 2, 1)) {
    const auto rounded = [](int value, int step) {
      return (static_cast<size_t>(value) + step - 1) / step * static_cast<size_t>(step);
    };
    bytes += rounded(size.x, kRowTexels) * sizeof(uint32_t) * rounded(size.y, kRowsTogether) + kCopyAlignment;
    if (!smallerCopies || size == glm::ivec2(1)) return bytes;
  }
}

/// Makes ready on a thread the memory of a texture's room of `bytes`, for this thread's next allocation of about that
/// size (see `ReserveRoom`).
std::future<void> RoomMadeReady(size_t bytes) {
  return std::async(std::launch::async, [bytes, taker = std::this_thread::get_id()] { ReserveRoom(bytes, taker); });
}

/// A page whose pixels are in memory, such as one of letters, rather than read from a file.
bool InMemory(const Texture& texture) { return texture.file().empty() && texture.IsChanging(); }

/// A page read, decoded and prepared with its `copies` smaller copies on a thread of its own; none when its file is
/// missing or damaged, which the frame that draws it then reports.
PagePixels ReadPage(const std::filesystem::path& file, float scale, bool grey, int copies) {
  PagePixels read;
  try {
    if (SdlPtr<SDL_Surface> decoded = DecodeSurface(Files::Read(file).value_or(""))) {
      read.whole = Prepared(std::move(decoded), scale, grey);
      read.smaller = SmallerCopiesOf(*read.whole, copies);
      read.texels.emplace_back(*read.whole);
      for (const SdlPtr<SDL_Surface>& copy : read.smaller) read.texels.emplace_back(*copy);
    }
  } catch (const std::exception&) {
    read = {};
  }
  // The decoder's working memory is in this thread's own heap, which the C library would otherwise keep.
  malloc_trim(0);
  return read;
}

/// The part of its file's size that a window shows of a page whose pictures are drawn at most `enlargement` times
/// their natural size. Pictures drawn up to half as large again keep all their detail; beyond, most are glows,
/// shadows and plain shapes, and a page is not held whole for them.
float ShownScale(const Texture& texture, float enlargement) {
  if (texture.pixelsPerUnit() <= 0 || texture.IsChanging()) return 1;
  constexpr float kMostEnlargement = 1.5f;
  return Screen::PixelsPerUnit() / texture.pixelsPerUnit() * std::clamp(enlargement, 1.0f, kMostEnlargement);
}

/// The part of its file's size at which a page is held, to show it at `shown`. A window with fewer pixels to a unit
/// than the page holds it smaller, though never below half: the atlases keep four pixels around each sprite, and a
/// held pixel and its neighbour, which the drawing blends, must not reach past them. The part is rounded up to
/// twelfths, so that a window being resized takes its pages again only now and then.
float HeldScale(float shown) {
  constexpr float kSteps = 12, kLeeway = 0.05f, kSmallest = 0.5f;
  return std::clamp(std::ceil(shown * kSteps - kLeeway) / kSteps, kSmallest, 1.0f);
}

/// A whole page has two smaller copies, which its padding allows, and one fewer once it is held smaller.
int SmallerCopiesAt(float scale) { return scale < 1 ? kSmallerCopies - 1 : kSmallerCopies; }

glm::ivec2 ScaledSize(glm::ivec2 size, float scale) { return glm::max(glm::ivec2(glm::round(Vec2(size) * scale)), 1); }

SdlPtr<SDL_Surface> Prepared(SdlPtr<SDL_Surface> pixels, float scale, bool grey) {
  if (scale < 1) {
    const glm::ivec2 size = ScaledSize({pixels->w, pixels->h}, scale);
    pixels = Shrunk(*pixels, size.x, size.y);
  }
  if (grey) MakeGrey(*pixels);
  return pixels;
}

/// The width and height in the header of a PNG file, read without the rest of it.
std::pair<int, int> PngFileSize(const std::filesystem::path& file) {
  constexpr size_t kHeaderEnd = 24;
  std::string header(kHeaderEnd, '\0');
  std::ifstream stream(file, std::ios::binary);
  if (!stream.read(header.data(), static_cast<std::streamsize>(header.size()))) return {};
  return PngSize(header);
}

/// The bytes of a texture of this size with this many smaller copies.
size_t HeldBytes(glm::ivec2 size, int copies) {
  size_t bytes = 0;
  for (int level = 0; level <= copies; ++level, size = glm::max(size / 2, 1)) {
    bytes += static_cast<size_t>(size.x) * size.y * sizeof(uint32_t);
  }
  return bytes;
}

/// Folds a value into a hash, so that equal hashes mean equal values in all likelihood.
uint64_t Mixed(uint64_t hash, uint64_t value) {
  constexpr uint64_t kOdd = 0x9e3779b97f4a7c15ull;
  hash ^= value + kOdd + (hash << 6) + (hash >> 2);
  hash *= kOdd;
  return hash ^ (hash >> 29);
}

SDL_Rect RectOf(const DrawList::Pixels& pixels) {
  return {pixels.low.x, pixels.low.y, pixels.high.x - pixels.low.x, pixels.high.y - pixels.low.y};
}

/// The game fills the window, and no backdrop is drawn beside it.
bool GameCoversWindow() {
  const Vec2 window = Screen::WindowPixels();
  const Vec2 game = Screen::Size() * Screen::PixelsPerUnit();
  return game.x >= window.x - 1 && game.y >= window.y - 1;
}

template <class Function>
Function* GlFunction(const char* name) {
  return reinterpret_cast<Function*>(SDL_GL_GetProcAddress(name));
}

}  // namespace

namespace {

RunLocal<std::string> preparedScene;

}  // namespace

void PreparePagesOf(std::string_view scene) { *preparedScene = scene; }

Renderer::Renderer(const std::string& title, glm::ivec2 size, Uint32 windowFlags, bool vsync) {
  // Pixels come and go in pieces of megabytes. Left to itself, the C library would soon keep such pieces in its heap
  // after they are freed, where they stay resident; from its own mapping each goes back to the system at once.
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
  PlaceLargeBlocksOnHugePages();
  // Pages are decoded on other threads too, so the decoders are made ready before any is.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) ThrowSdlError("open the display");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                 windowFlags | SDL_WINDOW_OPENGL));
  if (!window_) ThrowSdlError("open a window");
  renderer_.reset(SDL_CreateRenderer(window(), -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0)));
  if (!renderer_) ThrowSdlError("start OpenGL");
  texturesInProcess_ = DrawsOnTheProcessor();
  // Its frames' working memory stays between them.
  if (texturesInProcess_) KeepBlocksBetweenFrames();
  CompileFirstShaders();
}

// Mesa's llvmpipe compiles the code that fills pixels for each way of drawing when it is first drawn, which cost the
// first frame of a page and the first frame of letters some 20 ms each. Both are drawn here, unseen: a page as it is
// decoded, with its smaller copies, and letters as they are written, without.
void Renderer::CompileFirstShaders() {
  if (!IsOpenGl()) return;
  constexpr int kSide = 4;
  std::vector<SdlPtr<SDL_Texture>> textures;
  for (const auto [format, copies] :
       {std::pair(SDL_PIXELFORMAT_ABGR8888, kSmallerCopies - 1), std::pair(SDL_PIXELFORMAT_ARGB8888, 0)}) {
    const SdlPtr<SDL_Surface> clear(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, format));
    if (!clear) return;
    SdlPtr<SDL_Texture>& texture = textures.emplace_back(NewTexture(*clear, copies));
    if (!texture) return;
    UploadRows(texture.get(), 0, *clear, 0, clear->h);
    // Colourless, so that it leaves the frame as it is.
    const SDL_Vertex corners[] = {
        {{0, 0}, {0, 0, 0, 0}, {0, 0}}, {{1, 0}, {0, 0, 0, 0}, {1, 0}}, {{0, 1}, {0, 0, 0, 0}, {0, 1}}};
    SDL_RenderGeometry(sdl(), texture.get(), corners, std::size(corners), nullptr, 0);
    // A page is sampled without its copies wherever it is drawn no smaller than it is held (see `ChooseSampling`).
    auto* set = GlFunction<void(GLenum, GLenum, GLint)>("glTexParameteri");
    if (copies > 0 && set && SDL_GL_BindTexture(texture.get(), nullptr, nullptr) == 0) {
      set(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      SDL_GL_UnbindTexture(texture.get());
      SDL_RenderGeometry(sdl(), texture.get(), corners, std::size(corners), nullptr, 0);
    }
  }
  SDL_RenderFlush(sdl());
}

bool Renderer::DrawsOnTheProcessor() const {
  auto* getString = GlFunction<const GLubyte*(GLenum)>("glGetString");
  if (!IsOpenGl() || !getString) return false;
  const auto* name = reinterpret_cast<const char*>(getString(GL_RENDERER));
  if (name == nullptr) return false;
  const std::string_view renderer(name);
  return std::ranges::any_of(std::initializer_list<std::string_view>{"llvmpipe", "softpipe", "swrast"},
                             [&](std::string_view kind) { return renderer.find(kind) != std::string_view::npos; });
}

bool Renderer::IsOpenGl() const {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(sdl(), &info) == 0 && std::string_view(info.name) == "opengl";
}

// SDL has no mipmaps, and without them a small window shimmers. Their room is made with the page's, or else OpenGL
// would move the whole texture to add them. The texture is SDL's smallest, so that OpenGL makes its storage anew at
// the page's size, with room for every copy since the filter asks for them.
bool Renderer::MakeRoomForSmallerCopies(SDL_Texture* texture, glm::ivec2 size, int copies) const {
  auto* set = GlFunction<void(GLenum, GLenum, GLfloat)>("glTexParameterf");
  auto* image =
      GlFunction<void(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)>("glTexImage2D");
  if (!IsOpenGl() || !set || !image || SDL_GL_BindTexture(texture, nullptr, nullptr) != 0) return false;
  set(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLfloat>(copies));
  set(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, kDetailBias);
  set(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  image(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The copies too, so that copies made with the pixels can be uploaded in slices.
  for (int level = 1; level <= copies; ++level) {
    size = glm::max(size / 2, 1);
    image(GL_TEXTURE_2D, level, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  }
  SDL_GL_UnbindTexture(texture);
  return true;
}

void Renderer::AddSmallerCopies(SDL_Texture* texture) const {
  auto* generate = GlFunction<void(GLenum)>("glGenerateMipmap");
  if (!IsOpenGl() || !generate || SDL_GL_BindTexture(texture, nullptr, nullptr) != 0) return;
  generate(GL_TEXTURE_2D);
  SDL_GL_UnbindTexture(texture);
}

void Renderer::UploadRows(SDL_Texture* texture, int level, const SDL_Surface& pixels, int row, int rows) const {
  const auto* first = static_cast<const uint8_t*>(pixels.pixels) + static_cast<ptrdiff_t>(row) * pixels.pitch;
  auto* store = GlFunction<void(GLenum, GLint)>("glPixelStorei");
  auto* image =
      GlFunction<void(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*)>("glTexSubImage2D");
  if (!IsOpenGl() || !store || !image) {
    const SDL_Rect band{0, row, pixels.w, rows};
    if (level == 0) SDL_UpdateTexture(texture, &band, first, pixels.pitch);
    return;
  }
  // Through OpenGL, since SDL knows the texture by the size that it made it at, which need not be the page's.
  if (SDL_GL_BindTexture(texture, nullptr, nullptr) != 0) return;
  // The texture has the pixels' layout, which is one of these two.
  const GLenum order = pixels.format->format == SDL_PIXELFORMAT_ARGB8888 ? GL_BGRA : GL_RGBA;
  store(GL_UNPACK_ROW_LENGTH, pixels.pitch / 4);
  image(GL_TEXTURE_2D, level, 0, row, pixels.w, rows, order, GL_UNSIGNED_INT_8_8_8_8_REV, first);
  SDL_GL_UnbindTexture(texture);
}

SdlPtr<SDL_Texture> Renderer::NewTexture(const SDL_Surface& pixels, int copies) const {
  // With smaller copies, SDL's room for the page would only be replaced by the room for the page and its copies, and
  // on llvmpipe making a texture's room costs about as much as filling it: SDL's texture is made as small as can be,
  // and the room is made once, at the page's size.
  const bool roomOfItsOwn = copies > 0 && IsOpenGl();
  const glm::ivec2 made = roomOfItsOwn ? glm::ivec2(1) : glm::ivec2(pixels.w, pixels.h);
  SdlPtr<SDL_Texture> texture(
      SDL_CreateTexture(sdl(), pixels.format->format, SDL_TEXTUREACCESS_STATIC, made.x, made.y));
  if (!texture) return texture;
  SDL_SetTextureBlendMode(
      texture.get(),
      SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                 SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD));
  if (roomOfItsOwn && !MakeRoomForSmallerCopies(texture.get(), {pixels.w, pixels.h}, copies)) {
    return NewTexture(pixels, 0);
  }
  return texture;
}

float Renderer::ScaleToRead(const Texture& texture, bool grey, float enlargement) const {
  const float scale = HeldScale(ShownScale(texture, enlargement));
  const auto last = lastHeld_.find({texture.file(), grey});
  if (last == lastHeld_.end() || last->second.second != Screen::PixelsPerUnit()) return scale;
  return std::max(scale, last->second.first);
}

void Renderer::NoteHeld(const Texture& texture, bool grey, float scale) {
  if (!texture.file().empty()) lastHeld_[{texture.file(), grey}] = {scale, Screen::PixelsPerUnit()};
}

float Renderer::ScaleToHold(const Texture& texture, bool grey, const Uploaded& entry) const {
  const float shown = ShownScale(texture, entry.enlargement);
  if (!entry.texture || entry.windowPixels != Screen::PixelsPerUnit())
    return ScaleToRead(texture, grey, entry.enlargement);
  // A page drawn larger than it is held is taken again, larger still in case it keeps growing; one drawn smaller
  // keeps its size while it is held.
  return shown > entry.scale * kGrowthAllowed ? HeldScale(shown * kGrowthAllowed) : entry.scale;
}

SDL_Texture* Renderer::Upload(Texture& texture, bool grey) {
  const Key key{&texture, grey};
  Uploaded& entry = uploaded_[key];
  // A frame that draws a page being uploaded in slices has it whole, unless the page is held already at another size:
  // then the slices go on in the frames that follow, as they would for a page read ahead, and this one draws the page
  // as it is held. Finishing its upload here would cost the frame all of it at once.
  const bool held = entry.texture && entry.version == texture.version() &&
                    entry.windowPixels == Screen::PixelsPerUnit() && !texture.file().empty();
  while (!held && IsInstalling(key)) InstallSlice();
  entry.lastUsed = frame_;
  const float scale = ScaleToHold(texture, grey, entry);
  if (entry.texture && entry.scale != scale) {
    // A page that is drawn larger than it is held, often only for a moment, is read again larger on another thread,
    // and drawn as it is held until then.
    if (!texture.file().empty() && entry.windowPixels == Screen::PixelsPerUnit()) {
      if (!reading_.contains(key) && !IsInstalling(key)) StartReading(texture, grey, scale);
      return entry.texture.get();
    }
    held_ -= std::exchange(entry.bytes, 0);
    entry.texture.reset();
    entry.texels.clear();
  }
  if (entry.texture && entry.version == texture.version()) return entry.texture.get();
  if (entry.texture && texture.IsChanging() && !grey) {
    // A page that keeps changing, such as one of letters, takes again only the rows that changed.
    if (const auto rows = texture.RowsChangedSince(entry.version)) {
      const Bitmap& bitmap = texture.bitmap();
      const SDL_Rect band{0, rows->first, bitmap.width, rows->second - rows->first};
      if (band.h > 0) {
        SDL_UpdateTexture(entry.texture.get(), &band, bitmap.pixels.data() + static_cast<size_t>(band.y) * bitmap.width,
                          bitmap.width * 4);
      }
      entry.version = texture.version();
      return entry.texture.get();
    }
  }

  Bitmap kept;
  PagePixels pixels = TakeReadAhead(key, scale);
  if (!pixels.whole) {
    const std::string file = texture.file().empty() ? std::string() : Files::Read(texture.file()).value_or("");
    if (const auto [width, height] = PngSize(file); !entry.texture && width > 0) {
      // Room is made before the pixels are decoded, so that they never meet those that they push out.
      MakeRoom(HeldBytes(ScaledSize({width, height}, scale), SmallerCopiesAt(scale)), frame_);
    }
    SdlPtr<SDL_Surface> decoded = PixelsOf(texture, file, grey, kept);
    if (!decoded) ThrowSdlError("take a texture's pixels");
    pixels = {Prepared(std::move(decoded), scale, grey), {}};
  }
  Install(entry, texture, pixels, scale);
  NoteHeld(texture, grey, scale);
  return entry.texture.get();
}

void Renderer::Install(Uploaded& entry, Texture& texture, const PagePixels& read, float scale) {
  const SDL_Surface& pixels = *read.whole;
  const int copies = texture.IsChanging() ? 0 : SmallerCopiesAt(scale);
  if (!entry.texture) {
    Log::Debug("texture {0}: {1}x{2}, held at {3} of its size for pictures {4} times their own",
               texture.file().string(), pixels.w, pixels.h, scale, entry.enlargement);
    entry.bytes = HeldBytes({pixels.w, pixels.h}, copies);
    MakeRoom(entry.bytes, frame_);
    held_ += entry.bytes;
    entry.scale = scale;
    entry.windowPixels = Screen::PixelsPerUnit();
    entry.texture = NewTexture(pixels, copies);
    entry.sampling = Sampling::kAsMade;
    entry.heldPixels = {pixels.w, pixels.h};
  }
  entry.source = texture.weak_from_this();
  entry.version = texture.version();
  entry.unreadable = false;
  entry.texels = read.texels;
  if (entry.texels.empty() && !texture.file().empty() && !texture.IsChanging()) entry.texels.emplace_back(pixels);
  // Copies that OpenGL makes are not looked at.
  if (!std::cmp_equal(read.smaller.size(), copies)) entry.texels.resize(std::min<size_t>(entry.texels.size(), 1));
  UploadRows(entry.texture.get(), 0, pixels, 0, pixels.h);
  if (copies == 0) return;
  if (std::cmp_equal(read.smaller.size(), copies)) {
    for (int level = 1; level <= copies; ++level) {
      const SDL_Surface& copy = *read.smaller[level - 1];
      UploadRows(entry.texture.get(), level, copy, 0, copy.h);
    }
  } else {
    AddSmallerCopies(entry.texture.get());
  }
}

void Renderer::ReadAhead(Texture& texture, bool grey, float enlargement) {
  const Key key{&texture, grey};
  if (texture.file().empty() || texture.IsChanging()) return;
  if (const auto held = uploaded_.find(key); held != uploaded_.end()) {
    // Held, it stays while it is near; drawn in this frame, it is read by the drawing.
    held->second.lastNear = frame_;
    if (held->second.texture || held->second.lastUsed == frame_) return;
  }
  if (reading_.size() >= kMostReadAhead || reading_.contains(key) || IsInstalling(key)) return;
  StartReading(texture, grey, ScaleToRead(texture, grey, enlargement));
}

void Renderer::ReadNewPagesTogether() {
  for (const DrawList::Batch& batch : list_.batches) {
    Texture& texture = *batch.texture;
    const Key key{&texture, batch.grey};
    if (texture.file().empty() || texture.IsChanging() || reading_.contains(key) || IsInstalling(key)) continue;
    const Uploaded& entry = uploaded_[key];
    const float scale = ScaleToHold(texture, batch.grey, entry);
    if (entry.unreadable || (entry.texture && entry.scale == scale && entry.windowPixels == Screen::PixelsPerUnit())) {
      continue;
    }
    if (reading_.size() >= kMostReadTogether) return;
    if (const auto [width, height] = PngFileSize(texture.file()); !entry.texture && width > 0) {
      // As when one is read in the frame: room first, so that the pixels never meet those that they push out.
      MakeRoom(HeldBytes(ScaledSize({width, height}, scale), SmallerCopiesAt(scale)), frame_);
    }
    StartReading(texture, batch.grey, scale);
  }
}

void Renderer::PrepareScene() {
  std::vector<DrawnPage>& drawn = lastDrawnBy_[Scenes::ActiveName()];
  drawn.clear();
  for (const DrawList::Batch& batch : list_.batches) {
    const auto same = [&](const DrawnPage& page) {
      return page.texture.lock().get() == batch.texture && page.grey == batch.grey;
    };
    if (const auto found = std::ranges::find_if(drawn, same); found != drawn.end()) {
      found->enlargement = std::max(found->enlargement, batch.enlargement);
    } else {
      drawn.push_back({batch.texture->weak_from_this(), batch.grey, batch.enlargement});
    }
  }

  std::string& wanted = *preparedScene;
  if (wanted == Scenes::ActiveName()) wanted.clear();
  const auto pages = lastDrawnBy_.find(wanted);
  if (wanted.empty() || pages == lastDrawnBy_.end()) return;
  bool uploaded = false;
  for (const DrawnPage& page : pages->second) {
    const std::shared_ptr<Texture> texture = page.texture.lock();
    if (!texture) continue;
    const Key key{texture.get(), page.grey};
    const auto held = uploaded_.find(key);
    if (reading_.contains(key) || IsInstalling(key)) continue;
    if (held != uploaded_.end() && held->second.texture) {
      held->second.lastNear = frame_;  // it stays until the scene shows
    } else if (texture->file().empty()) {
      // Pixels in memory, such as a page of letters, need no reading: one is taken a frame.
      if (!std::exchange(uploaded, true)) Upload(*texture, page.grey);
    } else if (reading_.size() < kMostReadAhead) {
      StartReading(*texture, page.grey, ScaleToRead(*texture, page.grey, page.enlargement));
    }
  }
}

void Renderer::StartReading(Texture& texture, bool grey, float scale) {
  reading_.emplace(Key{&texture, grey},
                   ReadingAhead{texture.weak_from_this(), scale, Screen::PixelsPerUnit(),
                                std::async(std::launch::async, [file = texture.file(), scale, grey] {
                                  return ReadPage(file, scale, grey, SmallerCopiesAt(scale));
                                })});
}

void Renderer::InstallReadAhead(double milliseconds) {
  const auto start = std::chrono::steady_clock::now();
  const std::chrono::duration<double, std::milli> budget(milliseconds);
  do {
    if (!installing_ && !StartInstalling()) return;
    if (!InstallSlice(false)) return;
  } while (std::chrono::steady_clock::now() - start < budget);
}

bool Renderer::StartInstalling() {
  // Of the pages that are ready, one that this frame draws comes first.
  auto ready = reading_.end();
  for (auto reading = reading_.begin(); reading != reading_.end(); ++reading) {
    if (reading->second.pixels.wait_for(std::chrono::seconds(0)) != std::future_status::ready) continue;
    const auto held = uploaded_.find(reading->first);
    const bool drawn = held != uploaded_.end() && held->second.lastUsed == frame_;
    if (ready == reading_.end() || drawn) ready = reading;
    if (drawn) break;
  }
  if (ready == reading_.end()) return false;
  const Key key = ready->first;
  const std::shared_ptr<Texture> texture = ready->second.source.lock();
  const float scale = ready->second.scale, windowPixels = ready->second.windowPixels;
  PagePixels pixels = ready->second.pixels.get();
  reading_.erase(ready);
  const auto held = uploaded_.find(key);
  if (!texture || windowPixels != Screen::PixelsPerUnit()) return true;
  if (!pixels.whole) {
    if (held != uploaded_.end()) held->second.unreadable = true;
    return true;
  }
  const bool replaces = held != uploaded_.end() && held->second.texture;
  if (replaces && held->second.scale == scale && held->second.windowPixels == windowPixels) return true;
  // Ahead of need it may push out only pages that neither this frame nor the last draws, and one that this frame
  // draws, only those that it does not; a page held at another size gives its room once the new one is whole.
  const bool drawn = held != uploaded_.end() && held->second.lastUsed == frame_;
  const int copies = SmallerCopiesAt(scale);
  const size_t bytes = HeldBytes({pixels.whole->w, pixels.whole->h}, copies);
  const size_t given = replaces ? held->second.bytes : 0;
  if (!MakeRoom(bytes > given ? bytes - given : 0, drawn ? frame_ : frame_ - 1) && !drawn) return true;
  if (!IsOpenGl()) {
    pixels.smaller.clear();
    pixels.texels.resize(std::min<size_t>(pixels.texels.size(), 1));
  }
  Log::Debug("texture {0}: {1}x{2}, held at {3} of its size", texture->file().string(), pixels.whole->w,
             pixels.whole->h, scale);
  held_ += bytes;
  // The system gives a new mapping's memory and clears it as it is first touched, which costs more than the rest of
  // the room: so it is touched on a thread, now that the room is within the budget, for the texture to be made in.
  std::future<void> room;
  if (texturesInProcess_) {
    room = RoomMadeReady(RoomBytes({pixels.whole->w, pixels.whole->h}));
  }
  installing_ =
      Installing{key, texture, scale, windowPixels, std::move(pixels), nullptr, std::move(room), copies, bytes};
  return true;
}

bool Renderer::InstallSlice(bool waitForRoom) {
  if (!installing_) return false;
  Installing& page = *installing_;
  const std::shared_ptr<Texture> texture = page.source.lock();
  if (!texture || page.windowPixels != Screen::PixelsPerUnit()) {
    held_ -= page.bytes;
    installing_.reset();
    return true;
  }
  // Making a texture's room, with its copies', costs about as much as filling it: it is a step of its own.
  if (!page.texture) {
    if (page.room.valid()) {
      if (!waitForRoom && page.room.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
      page.room.get();
    }
    page.texture = NewTexture(*page.pixels.whole, page.copies);
    if (!page.texture) {
      held_ -= page.bytes;
      installing_.reset();
    }
    return true;
  }
  const SDL_Surface& level = page.level == 0 ? *page.pixels.whole : *page.pixels.smaller[page.level - 1];
  const int rows = std::clamp(kSliceBytes / (level.w * 4), 1, level.h - page.row);
  UploadRows(page.texture.get(), page.level, level, page.row, rows);
  page.row += rows;
  if (page.row < level.h) return true;
  page.row = 0;
  if (std::cmp_less_equal(++page.level, page.pixels.smaller.size())) return true;
  // Whole: it replaces the page as it was held.
  Uploaded& entry = uploaded_[page.key];
  if (entry.texture) held_ -= entry.bytes;
  entry.texture = std::move(page.texture);
  entry.sampling = Sampling::kAsMade;
  entry.heldPixels = {page.pixels.whole->w, page.pixels.whole->h};
  entry.bytes = page.bytes;
  entry.scale = page.scale;
  entry.windowPixels = page.windowPixels;
  entry.source = texture;
  entry.version = texture->version();
  entry.lastUsed = std::max(entry.lastUsed, frame_);
  entry.unreadable = false;
  entry.texels = std::move(page.pixels.texels);
  NoteHeld(*texture, page.key.second, page.scale);
  installing_.reset();
  return true;
}

bool Renderer::IsInstalling(Key key) const { return installing_ && installing_->key == key; }

void Renderer::TakeMemoryPages() {
  for (const DrawList::Batch& batch : list_.batches) {
    Texture& texture = *batch.texture;
    const Key key{&texture, batch.grey};
    if (!InMemory(texture)) continue;
    if (const auto held = uploaded_.find(key); held != uploaded_.end() && held->second.texture) continue;
    if (texturesInProcess_) {
      const auto ready = [&] {
        return memoryPageRoom_->room.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
      };
      if (!memoryPageRoom_ || (memoryPageRoom_->key != key && ready())) {
        // As for a page read: the system clears a new mapping's memory as it is first touched, which costs more than
        // the rest of the room, so it is touched on a thread and the texture is made in a later frame.
        const Bitmap& pixels = texture.bitmap();
        memoryPageRoom_ = MemoryPageRoom{key, RoomMadeReady(RoomBytes({pixels.width, pixels.height}, false))};
        return;
      }
      if (memoryPageRoom_->key != key || !ready()) return;
      memoryPageRoom_.reset();
    }
    Upload(texture, batch.grey);
    return;
  }
}

bool Renderer::PagesAreIn() {
  return list_.lettersPending == 0 && std::ranges::all_of(list_.batches, [&](const DrawList::Batch& batch) {
           const Texture& texture = *batch.texture;
           // One in memory is in once it has a texture: the rows that change are taken as it is drawn.
           if (InMemory(texture)) {
             const auto held = uploaded_.find({batch.texture, batch.grey});
             return held != uploaded_.end() && held->second.texture != nullptr;
           }
           if (texture.file().empty() || texture.IsChanging()) return true;
           const Uploaded& entry = uploaded_[{batch.texture, batch.grey}];
           return entry.unreadable || (entry.texture && entry.version == texture.version() &&
                                       entry.windowPixels == Screen::PixelsPerUnit());
         });
}

PagePixels Renderer::TakeReadAhead(Key key, float scale) {
  const auto reading = reading_.find(key);
  // One read for another size or window is left to finish, and then dropped.
  if (reading == reading_.end() || reading->second.scale != scale ||
      reading->second.windowPixels != Screen::PixelsPerUnit()) {
    return {};
  }
  // Waits for it: it is under way, and may be nearly done.
  PagePixels pixels = reading->second.pixels.get();
  reading_.erase(reading);
  return pixels;
}

size_t Renderer::textureBudget() const {
  const float pixels = std::max(1.0f, Screen::PixelsPerUnit());
  return budget_ != 0 ? budget_ : static_cast<size_t>(static_cast<float>(kDefaultTextureBudget) * pixels * pixels);
}

bool Renderer::MakeRoom(size_t bytes, int64_t keptFrom) {
  const size_t budget = textureBudget();
  while (held_ + bytes > budget) {
    // Of those drawn as long ago, the largest: a scene's pages all go out of use at once.
    const auto oldest = std::ranges::min_element(uploaded_, {}, [](const auto& entry) {
      return std::pair(entry.second.lastUsed, -static_cast<int64_t>(entry.second.bytes));
    });
    if (oldest == uploaded_.end() || oldest->second.lastUsed >= keptFrom) return false;
    Forget(oldest);
  }
  return true;
}

void Renderer::Forget(UploadedMap::iterator entry) {
  held_ -= entry->second.bytes;
  uploaded_.erase(entry);
  // Another texture may come at its address, and with it the same look for other pixels.
  stillAreas_.clear();
}

bool Renderer::DrawScene() {
  if (!Prepare()) return false;
  shown_.clear();
  shownDrawn_.clear();
  shownWindow_ = {};
  SDL_SetRenderDrawColor(sdl(), kBars.r, kBars.g, kBars.b, kBars.a);
  SDL_RenderClear(sdl());
  DrawBackdrop();
  DrawBatches();
  return true;
}

bool Renderer::Prepare() {
  ++frame_;
  // Past the longest hold, the frame waits for its letters as it does for its pages.
  list_.lettersMayWait = holds_ && !(heldSince_ && std::chrono::steady_clock::now() - *heldSince_ >= kLongestHold);
  list_.Build();
  for (auto entry = uploaded_.begin(); entry != uploaded_.end();) {
    if (entry->second.source.expired() ||
        frame_ - std::max(entry->second.lastUsed, entry->second.lastNear) > kFramesKept) {
      Forget(entry++);
    } else {
      (entry++)->second.enlargement = 0;
    }
  }
  for (const DrawList::Batch& batch : list_.batches) {
    Uploaded& entry = uploaded_[{batch.texture, batch.grey}];
    entry.lastUsed = frame_;
    entry.enlargement = std::max(entry.enlargement, batch.enlargement);
  }
  // A page in memory that this frame does not draw, or that is held by now, needs no room made ready.
  if (memoryPageRoom_ && memoryPageRoom_->room.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    const auto page = uploaded_.find(memoryPageRoom_->key);
    if (page == uploaded_.end() || page->second.lastUsed != frame_ || page->second.texture) memoryPageRoom_.reset();
  }
  // Memory made ready for a texture's room is given back once no page that could take it is under way.
  if (!installing_ && !memoryPageRoom_) GiveBackReservedRoom();
  ReadNewPagesTogether();
  PrepareScene();
  // A frame held back has the time that drawing would have taken, and pages that come in while it uploads are drawn
  // by the next, since a page's first drawing costs about as much again as its upload; though when what it uploaded
  // took no longer than a drawn frame's share, they are drawn at once rather than a refresh later.
  bool in = !holds_ || PagesAreIn();
  const auto uploading = std::chrono::steady_clock::now();
  if (!in) TakeMemoryPages();
  InstallReadAhead(in ? kUploadMilliseconds : kHeldUploadMilliseconds);
  const std::chrono::duration<double, std::milli> uploaded = std::chrono::steady_clock::now() - uploading;
  if (!in && uploaded.count() < kUploadMilliseconds && PagesAreIn()) in = true;
  for (const DrawList::Soon& soon : list_.soon) ReadAhead(*soon.texture, soon.grey, soon.enlargement);
  if (!in) {
    const auto now = std::chrono::steady_clock::now();
    if (!heldSince_) heldSince_ = now;
    if (now - *heldSince_ < kLongestHold) return false;
  }
  heldSince_.reset();
  const Affine toWindow = Screen::ScreenToWindow();
  for (DrawList::Vertex& vertex : list_.vertices) vertex.position = toWindow.Apply(vertex.position);
  // Not beside a backdrop, which draws the scene's background again smaller, where other pixels are covered.
  if (hideCovered_ && IsOpenGl() && GameCoversWindow()) {
    engine::HideCovered(list_, [this](const DrawList::Batch& batch, Vec2 uvLow, Vec2 uvHigh, Vec2 uvPerPixel,
                                      Sampled wanted) { return Draws(batch, uvLow, uvHigh, uvPerPixel, wanted); });
  }
  return true;
}

bool Renderer::Draws(const DrawList::Batch& batch, Vec2 uvLow, Vec2 uvHigh, Vec2 uvPerPixel, Sampled wanted) {
  Texture& texture = *batch.texture;
  if (texture.file().empty() || texture.IsChanging() || !Upload(texture, batch.grey)) return false;
  const Uploaded& entry = uploaded_[{&texture, batch.grey}];
  if (entry.texels.empty()) return false;
  // The smaller copies that OpenGL may sample for it, by its choice from the texels to a pixel, with leeway for the
  // roughness of its reckoning.
  const TexelMap& whole = entry.texels.front();
  const float perPixel =
      std::max(uvPerPixel.x * static_cast<float>(whole.width()), uvPerPixel.y * static_cast<float>(whole.height()));
  constexpr float kLeeway = 0.5f, kNearest = 0.5f;
  const int copies = SmallerCopiesAt(entry.scale);
  const auto copyAt = [&](float detail) {
    return detail <= kNearest ? 0 : std::min(copies, static_cast<int>(std::ceil(detail + kNearest)) - 1);
  };
  const float detail = perPixel > 0 ? std::log2(perPixel) + kDetailBias : -1;
  for (int level = copyAt(detail - kLeeway); level <= copyAt(detail + kLeeway); ++level) {
    if (std::cmp_greater_equal(level, entry.texels.size())) return false;
    const TexelMap& texels = entry.texels[level];
    // The linear filter blends the texels on either side of where a pixel samples, allowing for rounding.
    constexpr float kRounding = 1.0f / 16;
    const Vec2 size(static_cast<float>(texels.width()), static_cast<float>(texels.height()));
    const glm::ivec2 from(glm::floor(uvLow * size - 0.5f - kRounding)),
        to = glm::ivec2(glm::floor(uvHigh * size - 0.5f + kRounding)) + 1;
    if (!(wanted == Sampled::kOpaque ? texels.Opaque(from, to) : texels.OneColour(from, to))) return false;
  }
  return true;
}

double Renderer::areaDrawn() const { return AreaOf(list_); }

std::vector<SDL_Rect> Renderer::DrawChanges(bool partly) {
  if (!Prepare()) return {};
  std::vector<Shape> shapes = ShapesOf();
  const glm::ivec2 window = Screen::WindowPixels();
  const SDL_Rect whole{0, 0, window.x, window.y};
  std::vector<SDL_Rect> areas{whole};
  std::vector<DrawnShape> drawn;
  drawn.reserve(shapes.size());
  for (const Shape& shape : shapes) drawn.push_back({shape.look, shape.box});
  if (window == shownWindow_) areas = DamageBetween(shownDrawn_, drawn, {window.x, window.y});
  shownDrawn_ = std::move(drawn);
  if (window != shownWindow_) stillAreas_.clear();
  const std::vector<Shape> before = std::exchange(shown_, std::move(shapes));
  shownWindow_ = window;
  if (areas.empty()) return areas;
  // The backdrop beside a game narrower or wider than the window is a blurred copy of the whole frame.
  if (!partly || !GameCoversWindow() || (areas.size() == 1 && SDL_RectEquals(areas.data(), &whole))) {
    SDL_SetRenderDrawColor(sdl(), kBars.r, kBars.g, kBars.b, kBars.a);
    SDL_RenderClear(sdl());
    DrawBackdrop();
    DrawBatches();
    return {whole};
  }
  DrawWithin(areas, shown_, before);
  return areas;
}

std::vector<Renderer::Shape> Renderer::ShapesOf() {
  std::vector<Shape> shapes;
  const glm::ivec2 window = Screen::WindowPixels();
  for (int b = 0; b < static_cast<int>(list_.batches.size()); ++b) {
    const DrawList::Batch& batch = list_.batches[b];
    SDL_Texture* texture = Upload(*batch.texture, batch.grey);
    const Uploaded& entry = uploaded_[{batch.texture, batch.grey}];
    // The texture as held: its pixels change with its version and with the part of its size that is held.
    uint64_t held =
        Mixed(Mixed(Mixed(reinterpret_cast<uintptr_t>(texture), entry.version), std::bit_cast<uint32_t>(entry.scale)),
              reinterpret_cast<uintptr_t>(batch.texture) + static_cast<uint64_t>(batch.grey));
    // A polygon drawn within a clip draws other pixels than it does whole.
    if (batch.clip) {
      for (const int side : {batch.clip->low.x, batch.clip->low.y, batch.clip->high.x, batch.clip->high.y}) {
        held = Mixed(held, static_cast<uint32_t>(side));
      }
    }
    // Each polygon is a fan of triangles on vertices of its own.
    const std::span<const int> indices(list_.indices.data() + batch.firstIndex, batch.indexCount);
    for (size_t first = 0; first < indices.size();) {
      size_t end = first + 3;
      while (end < indices.size() && indices[end] == indices[first] && indices[end + 1] == indices[end - 1]) end += 3;
      const int firstVertex = batch.firstVertex + indices[first], lastVertex = batch.firstVertex + indices[end - 1];
      const std::span<const DrawList::Vertex> corners(&list_.vertices[firstVertex], lastVertex - firstVertex + 1);
      Vec2 low = corners[0].position, high = low;
      for (const DrawList::Vertex& corner : corners) {
        low = glm::min(low, corner.position);
        high = glm::max(high, corner.position);
      }
      // A pixel of margin all round, for the pixels that the edges touch.
      glm::ivec2 from = glm::max(glm::ivec2(glm::floor(low)) - 1, 0);
      glm::ivec2 to = glm::min(glm::ivec2(glm::ceil(high)) + 1, window);
      if (batch.clip) from = glm::max(from, batch.clip->low), to = glm::min(to, batch.clip->high);
      const std::string_view bytes(reinterpret_cast<const char*>(corners.data()), corners.size_bytes());
      shapes.push_back({Mixed(held, std::hash<std::string_view>()(bytes)),
                        {from.x, from.y, std::max(to.x - from.x, 0), std::max(to.y - from.y, 0)},
                        b,
                        batch.firstIndex + static_cast<int>(first),
                        static_cast<int>(end - first)});
      first = end;
    }
  }
  return shapes;
}

void Renderer::DrawWithin(std::span<const SDL_Rect> areas, std::span<const Shape> shapes,
                          std::span<const Shape> before) {
  std::vector<int> within;
  for (const SDL_Rect& area : areas) {
    within.clear();
    for (int i = 0; i < static_cast<int>(shapes.size()); ++i) {
      if (SDL_HasIntersection(&shapes[i].box, &area)) within.push_back(i);
    }
    const size_t still = StillUnder(area, shapes, within);
    SDL_RenderSetClipRect(sdl(), &area);
    if (still > 0) {
      SDL_SetTextureBlendMode(still_.get(), SDL_BLENDMODE_NONE);
      SDL_RenderCopy(sdl(), still_.get(), &area, &area);
    } else {
      SDL_SetRenderDrawBlendMode(sdl(), SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(sdl(), kBars.r, kBars.g, kBars.b, kBars.a);
      SDL_RenderFillRect(sdl(), &area);
    }
    DrawChosen(shapes, std::span(within).subspan(still), area);
    if (still == 0) KeepStill(area, shapes, before);
  }
  SDL_RenderSetClipRect(sdl(), nullptr);
}

void Renderer::DrawChosen(std::span<const Shape> shapes, std::span<const int> chosen, const SDL_Rect& within) {
  constexpr int kStride = sizeof(DrawList::Vertex);
  std::vector<int> indices;
  bool clipped = false;  // to less than `within`
  for (size_t from = 0; from < chosen.size();) {
    // The polygons of one batch, as one draw call.
    const int batch = shapes[chosen[from]].batch;
    indices.clear();
    for (; from < chosen.size() && shapes[chosen[from]].batch == batch; ++from) {
      const Shape& shape = shapes[chosen[from]];
      const std::span<const int> own(&list_.indices[shape.firstIndex], shape.indexCount);
      indices.insert(indices.end(), own.begin(), own.end());
    }
    const DrawList::Batch& drawn = list_.batches[batch];
    SDL_Texture* texture = Upload(*drawn.texture, drawn.grey);
    if (!texture) continue;
    ChooseSampling(drawn, texture);
    if (drawn.clip || clipped) {
      const SDL_Rect own = drawn.clip ? RectOf(*drawn.clip) : within;
      SDL_Rect clip;
      // An empty clip would draw everywhere.
      if (!SDL_IntersectRect(&within, &own, &clip)) continue;
      SDL_RenderSetClipRect(sdl(), &clip);
      clipped = drawn.clip.has_value();
    }
    const DrawList::Vertex& first = list_.vertices[drawn.firstVertex];
    SDL_RenderGeometryRaw(sdl(), texture, &first.position.x, kStride, reinterpret_cast<const SDL_Color*>(&first.color),
                          kStride, &first.uv.x, kStride, drawn.vertexCount, indices.data(),
                          static_cast<int>(indices.size()), sizeof(int));
  }
  if (clipped) SDL_RenderSetClipRect(sdl(), &within);
}

bool Renderer::SampledWithCopies(const Texture& texture, bool grey) const {
  const auto found = uploaded_.find({&texture, grey});
  return found != uploaded_.end() && found->second.sampling == Sampling::kWithCopies;
}

size_t Renderer::stillAreasHeld() const {
  return std::ranges::count_if(stillAreas_, [](const StillArea& still) { return !still.under.empty(); });
}

namespace {

bool SameShape(const DrawnShape& a, const DrawnShape& b) { return a.look == b.look && SDL_RectEquals(&a.box, &b.box); }

/// `room`, which holds `kept`, cut on one side so that it no longer meets `other`, which `kept` does not meet: on the
/// side that leaves it largest.
SDL_Rect RoomBeside(const SDL_Rect& room, const SDL_Rect& kept, const SDL_Rect& other) {
  if (!SDL_HasIntersection(&room, &other)) return room;
  const int left = room.x, top = room.y, right = room.x + room.w, bottom = room.y + room.h;
  const auto rect = [](int x0, int y0, int x1, int y1) { return SDL_Rect{x0, y0, x1 - x0, y1 - y0}; };
  std::vector<SDL_Rect> cuts;
  if (other.x + other.w <= kept.x) cuts.push_back(rect(other.x + other.w, top, right, bottom));
  if (other.x >= kept.x + kept.w) cuts.push_back(rect(left, top, other.x, bottom));
  if (other.y + other.h <= kept.y) cuts.push_back(rect(left, other.y + other.h, right, bottom));
  if (other.y >= kept.y + kept.h) cuts.push_back(rect(left, top, right, other.y));
  if (cuts.empty()) return room;
  return *std::ranges::max_element(cuts, {}, [](const SDL_Rect& cut) { return int64_t{cut.w} * cut.h; });
}

}  // namespace

// The pixels of an area are those of the polygons that reach into it, so the still layers hold it when what they hold
// there is where the frame's polygons there begin.
size_t Renderer::StillUnder(const SDL_Rect& area, std::span<const Shape> shapes, std::span<const int> within) const {
  SDL_Rect inside;
  const auto holder = std::ranges::find_if(stillAreas_, [&](const StillArea& still) {
    return SDL_IntersectRect(&still.area, &area, &inside) && SDL_RectEquals(&inside, &area);
  });
  if (holder == stillAreas_.end()) return 0;
  size_t held = 0;
  for (const DrawnShape& shape : holder->under) {
    if (!SDL_HasIntersection(&shape.box, &area)) continue;
    if (held == within.size()) return 0;
    const Shape& drawn = shapes[within[held]];
    if (!SameShape(shape, {drawn.look, drawn.box})) return 0;
    ++held;
  }
  return held;
}

void Renderer::KeepStill(const SDL_Rect& area, std::span<const Shape> shapes, std::span<const Shape> before) {
  // The areas kept that the area reaches into are taken in, and made anew, so that an area follows what grows or
  // wanders there.
  const glm::ivec2 window = Screen::WindowPixels();
  const SDL_Rect whole{0, 0, window.x, window.y};
  SDL_Rect taken = area;
  std::vector<const StillArea*> replaced;
  for (bool grew = true; grew;) {
    grew = false;
    for (const StillArea& still : stillAreas_) {
      if (std::ranges::find(replaced, &still) != replaced.end() || !SDL_HasIntersection(&still.area, &taken)) continue;
      SDL_UnionRect(&taken, &still.area, &taken);
      replaced.push_back(&still);
      grew = true;
    }
  }
  // Room round it, for what moves to move in. The room gives way to the other areas kept: were they to give way to it,
  // two changing areas side by side would take each other's place every frame, and each be composed anew each time.
  SDL_Rect around{area.x - kStillMargin, area.y - kStillMargin, area.w + 2 * kStillMargin, area.h + 2 * kStillMargin};
  SDL_UnionRect(&around, &taken, &around);
  for (const StillArea& still : stillAreas_) {
    if (std::ranges::find(replaced, &still) == replaced.end()) around = RoomBeside(around, taken, still.area);
  }
  if (!SDL_IntersectRect(&around, &whole, &around)) return;
  // An area that was looked at lately and held too little is left as it is for a while.
  if (std::ranges::any_of(replaced, [&](const StillArea* still) {
        return still->under.empty() && frame_ - still->madeAt < kStillRetryFrames &&
               SDL_HasIntersection(&still->area, &area);
      })) {
    return;
  }

  // Under the first polygon there that is not as it was in the frame before, nor as the still layers held it.
  const auto reaches = [&](const Shape& shape) { return SDL_HasIntersection(&shape.box, &around); };
  size_t end = shapes.size();
  {
    size_t i = 0, j = 0;
    for (;; ++i, ++j) {
      while (i < shapes.size() && !reaches(shapes[i])) ++i;
      while (j < before.size() && !reaches(before[j])) ++j;
      if (i == shapes.size() || j == before.size() ||
          !SameShape({shapes[i].look, shapes[i].box}, {before[j].look, before[j].box})) {
        break;
      }
    }
    end = i;
  }
  for (const StillArea* still : replaced) {
    // Not past where what it held stopped being the frame's.
    size_t i = 0;
    for (const DrawnShape& shape : still->under) {
      while (i < shapes.size() && !SDL_HasIntersection(&shapes[i].box, &still->area)) ++i;
      if (i == shapes.size() || !SameShape(shape, {shapes[i].look, shapes[i].box})) {
        end = std::min(end, i);
        break;
      }
      ++i;
    }
  }
  std::vector<int> under;
  for (int i = 0; i < static_cast<int>(end); ++i) {
    if (reaches(shapes[i])) under.push_back(i);
  }

  std::erase_if(stillAreas_,
                [&](const StillArea& still) { return std::ranges::find(replaced, &still) != replaced.end(); });
  StillArea kept{around, {}, frame_};
  if (under.size() >= kFewestStill) {
    glm::ivec2 held{};
    if (still_) SDL_QueryTexture(still_.get(), nullptr, nullptr, &held.x, &held.y);
    if (held != window) {
      stillAreas_.clear();
      still_.reset(SDL_CreateTexture(sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, window.x, window.y));
      if (still_) SDL_SetTextureScaleMode(still_.get(), SDL_ScaleModeNearest);
    }
    if (!still_ || SDL_SetRenderTarget(sdl(), still_.get()) != 0) return;
    SDL_RenderSetClipRect(sdl(), &around);
    SDL_SetRenderDrawBlendMode(sdl(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl(), kBars.r, kBars.g, kBars.b, kBars.a);
    SDL_RenderFillRect(sdl(), &around);
    DrawChosen(shapes, under, around);
    SDL_SetRenderTarget(sdl(), nullptr);
    SDL_RenderSetClipRect(sdl(), &area);
    kept.under.reserve(under.size());
    for (const int i : under) kept.under.push_back({shapes[i].look, shapes[i].box});
  }
  stillAreas_.push_back(std::move(kept));
  if (stillAreas_.size() > kMostStillAreas) stillAreas_.erase(stillAreas_.begin());
}

void Renderer::DrawBatches(bool backdropOnly) {
  constexpr int kStride = sizeof(DrawList::Vertex);
  std::optional<DrawList::Pixels> clipped;
  for (const DrawList::Batch& batch : list_.batches) {
    if (backdropOnly && !batch.backdrop) continue;
    SDL_Texture* texture = Upload(*batch.texture, batch.grey);
    if (!texture) continue;
    ChooseSampling(batch, texture, backdropOnly);
    if (batch.clip != clipped) {
      clipped = batch.clip;
      const SDL_Rect clip = clipped ? RectOf(*clipped) : SDL_Rect{};
      SDL_RenderSetClipRect(sdl(), clipped ? &clip : nullptr);
    }
    const DrawList::Vertex& first = list_.vertices[batch.firstVertex];
    SDL_RenderGeometryRaw(sdl(), texture, &first.position.x, kStride, reinterpret_cast<const SDL_Color*>(&first.color),
                          kStride, &first.uv.x, kStride, batch.vertexCount, &list_.indices[batch.firstIndex],
                          batch.indexCount, sizeof(int));
  }
  if (clipped) SDL_RenderSetClipRect(sdl(), nullptr);
}

// Each triangle maps the window's pixels to the page's texels by a linear map, whose columns are how far a step of a
// pixel along either axis of the window moves on the page; OpenGL estimates the texels that a pixel covers from the
// longer of the two.
float Renderer::MostTexelsAPixel(const DrawList::Batch& batch, Vec2 held) const {
  float most = 0;
  const std::span<const int> indices(&list_.indices[batch.firstIndex], batch.indexCount);
  const DrawList::Vertex* vertices = &list_.vertices[batch.firstVertex];
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const DrawList::Vertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
    const Vec2 p1 = b.position - a.position, p2 = c.position - a.position;
    const float area = p1.x * p2.y - p1.y * p2.x;
    // A triangle without area draws no pixel.
    if (std::abs(area) < 1e-6f) continue;
    const Vec2 t1 = (b.uv - a.uv) * held, t2 = (c.uv - a.uv) * held;
    const Vec2 alongX = (t1 * p2.y - t2 * p1.y) / area, alongY = (t2 * p1.x - t1 * p2.x) / area;
    most = std::max({most, glm::length(alongX), glm::length(alongY)});
  }
  return most;
}

void Renderer::ChooseSampling(const DrawList::Batch& batch, SDL_Texture* texture, bool shrunk) {
  const auto found = uploaded_.find({batch.texture, batch.grey});
  if (found == uploaded_.end() || found->second.texture.get() != texture) return;
  Uploaded& entry = found->second;
  if (entry.sampling == Sampling::kHasNoCopies) return;
  const bool withCopies = shrunk || MostTexelsAPixel(batch, entry.heldPixels) > kMostTexelsAPixelWithoutCopies;
  const Sampling wanted = withCopies ? Sampling::kWithCopies : Sampling::kWithoutCopies;
  if (entry.sampling == wanted) return;
  auto* get = GlFunction<void(GLenum, GLenum, GLint*)>("glGetTexParameteriv");
  auto* set = GlFunction<void(GLenum, GLenum, GLint)>("glTexParameteri");
  // Binding it first draws what was asked of the texture before.
  if (!IsOpenGl() || !get || !set || SDL_GL_BindTexture(texture, nullptr, nullptr) != 0) {
    entry.sampling = Sampling::kHasNoCopies;
    return;
  }
  if (entry.sampling == Sampling::kAsMade) {
    GLint filter = 0;
    get(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    entry.sampling = filter == GL_LINEAR_MIPMAP_NEAREST ? Sampling::kWithCopies : Sampling::kHasNoCopies;
  }
  if (entry.sampling != Sampling::kHasNoCopies) {
    if (entry.sampling != wanted)
      set(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, withCopies ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    entry.sampling = wanted;
  }
  SDL_GL_UnbindTexture(texture);
}

SDL_Texture* Renderer::Target(SdlPtr<SDL_Texture>& texture, glm::ivec2 size) {
  glm::ivec2 held{};
  if (texture) SDL_QueryTexture(texture.get(), nullptr, nullptr, &held.x, &held.y);
  if (held != size) {
    texture.reset(SDL_CreateTexture(sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y));
    if (texture) SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    backdropDrawnAt_.reset();
  }
  return texture.get();
}

void Renderer::DrawBackdrop() {
  if (GameCoversWindow()) return;
  const Vec2 window = Screen::WindowPixels();
  const Vec2 game = Screen::Size() * Screen::PixelsPerUnit();
  // A copy of another scene's background is never shown, not even for the frames until the next is drawn.
  if (!list_.HasBackdrop()) return backdropDrawnAt_.reset();

  const glm::ivec2 first = glm::max(glm::ivec2(glm::ceil(Screen::Size() / kBackdropFirstUnitsPerPixel)), 4);
  std::array<SDL_Texture*, kBackdropSteps> steps{};
  glm::ivec2 size = first;
  for (size_t step = 0; step < steps.size(); ++step, size = glm::max(size / 2, 1)) {
    steps[step] = Target(backdrop_[step], size);
    if (!steps[step]) return;  // a renderer without targets shows the plain bars
  }
  SDL_Texture* soft = Target(backdrop_.back(), size * 2);
  if (!soft) return;
  const int64_t frame = Time::FrameCount();
  if (!backdropDrawnAt_ || frame < *backdropDrawnAt_ || frame - *backdropDrawnAt_ >= kBackdropFrames) {
    backdropDrawnAt_ = frame;
    DrawSoftFrame(steps, soft, first, size * 2);
  }

  // Stretched to cover the window, centred as the game is.
  const float cover = std::max(window.x / game.x, window.y / game.y);
  const Vec2 covered = game * cover;
  const SDL_FRect whole{(window.x - covered.x) / 2, (window.y - covered.y) / 2, covered.x, covered.y};
  SDL_SetTextureBlendMode(soft, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(soft, kBackdropTint.r, kBackdropTint.g, kBackdropTint.b);
  SDL_RenderCopyF(sdl(), soft, nullptr, &whole);
}

void Renderer::DrawSoftFrame(std::span<SDL_Texture* const> steps, SDL_Texture* soft, glm::ivec2 first,
                             glm::ivec2 softSize) {
  const Vec2 window = Screen::WindowPixels();
  const Vec2 game = Screen::Size() * Screen::PixelsPerUnit();
  // The frame is drawn at a quarter, where the textures' smaller copies still keep it clean, then halved twice, each
  // halving averaging four pixels, and then blurred by four shifted copies.

  // From the window's pixels to the first target's, and back.
  const Vec2 origin = (window - game) / 2.0f;
  const Vec2 shrink = Vec2(first) / game;
  for (DrawList::Vertex& vertex : list_.vertices) vertex.position = (vertex.position - origin) * shrink;
  SDL_SetRenderTarget(sdl(), steps[0]);
  SDL_RenderClear(sdl());
  DrawBatches(true);
  for (DrawList::Vertex& vertex : list_.vertices) vertex.position = vertex.position / shrink + origin;

  for (size_t step = 1; step < steps.size(); ++step) {
    SDL_SetRenderTarget(sdl(), steps[step]);
    SDL_SetTextureBlendMode(steps[step - 1], SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl(), steps[step - 1], nullptr, nullptr);
  }
  SDL_SetRenderTarget(sdl(), soft);
  SDL_SetRenderDrawColor(sdl(), 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(sdl());
  SDL_Texture* last = steps.back();
  SDL_SetTextureBlendMode(last, SDL_BLENDMODE_ADD);
  SDL_SetTextureAlphaMod(last, SDL_ALPHA_OPAQUE / 4);
  for (const Vec2& shift : {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)}) {
    // A pixel larger all round, so that every copy reaches each edge.
    const SDL_FRect copy{shift.x - 1, shift.y - 1, static_cast<float>(softSize.x) + 2,
                         static_cast<float>(softSize.y) + 2};
    SDL_RenderCopyF(sdl(), last, nullptr, &copy);
  }
  SDL_SetRenderTarget(sdl(), nullptr);
  SDL_SetRenderDrawColor(sdl(), kBars.r, kBars.g, kBars.b, kBars.a);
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
