#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <SDL.h>

// For the engine's source files only.
namespace engine {

struct SdlDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_RWops* stream) const { SDL_RWclose(stream); }
};

template <class T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

[[noreturn]] inline void ThrowSdlError(const std::string& doing) {
  throw std::runtime_error("cannot " + doing + ": " + SDL_GetError());
}

/// A surface that looks at pixels in the layout of `Bitmap`, without owning them.
inline SdlPtr<SDL_Surface> SurfaceOver(const uint32_t* pixels, int width, int height) {
  return SdlPtr<SDL_Surface>(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32,
                                                                width * 4, SDL_PIXELFORMAT_ARGB8888));
}

/// Decodes a PNG or JPEG file into 32 bits a pixel with alpha, in the byte order that suits the file; null for other
/// bytes. Only these two of the library's many readers ever see downloaded bytes.
SdlPtr<SDL_Surface> DecodeSurface(std::string_view pngOrJpeg);
/// A PNG file with only the chunks that give its pixels, when it has others: empty when it has no others, none when it
/// is no PNG or a chunk runs past its end.
std::optional<std::string> PngPixelChunks(std::string_view png);
/// The width and height in a PNG file's header, read before any pixel is decoded; (0, 0) for other bytes.
std::pair<int, int> PngSize(std::string_view bytes);
/// The same for a PNG or a JPEG file, from the JPEG's frame header.
std::pair<int, int> PictureSize(std::string_view bytes);
/// A copy no larger than the surface, each of its pixels the mean of those that it covers, weighed by how much of each
/// it covers.
SdlPtr<SDL_Surface> Shrunk(const SDL_Surface& surface, int width, int height);

}  // namespace engine
