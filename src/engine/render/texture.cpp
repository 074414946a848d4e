#include "engine/render/texture.h"

#include <cstring>

#include <SDL_image.h>

#include "engine/base/diagnostics.h"
#include "engine/io/files.h"
#include "engine/render/sdl.h"

namespace engine {

SdlPtr<SDL_Surface> DecodeSurface(std::string_view pngOrJpeg) {
  if (!pngOrJpeg.starts_with("\x89PNG") && !pngOrJpeg.starts_with("\xff\xd8")) return nullptr;
  SdlPtr<SDL_Surface> read(IMG_Load_RW(SDL_RWFromConstMem(pngOrJpeg.data(), static_cast<int>(pngOrJpeg.size())), 1));
  if (!read || read->format->format == SDL_PIXELFORMAT_ARGB8888 || read->format->format == SDL_PIXELFORMAT_ABGR8888) {
    return read;
  }
  return SdlPtr<SDL_Surface>(SDL_ConvertSurfaceFormat(read.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

std::optional<Bitmap> Bitmap::Decode(std::string_view pngOrJpeg) {
  const SdlPtr<SDL_Surface> read = DecodeSurface(pngOrJpeg);
  if (!read) return std::nullopt;
  Bitmap bitmap(read->w, read->h);
  SDL_SetSurfaceBlendMode(read.get(), SDL_BLENDMODE_NONE);
  SDL_BlitSurface(read.get(), nullptr, SurfaceOver(bitmap.pixels.data(), bitmap.width, bitmap.height).get(), nullptr);
  return bitmap;
}

std::string Bitmap::EncodePng() const {
  constexpr size_t kHeaderRoom = 4096;
  std::string bytes(pixels.size() * 5 + kHeaderRoom, '\0');
  SDL_RWops* stream = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  const int result = IMG_SavePNG_RW(SurfaceOver(pixels.data(), width, height).get(), stream, 0);
  bytes.resize(SDL_RWtell(stream));
  SDL_RWclose(stream);
  if (result != 0) ThrowSdlError("encode a PNG");
  return bytes;
}

Bitmap Texture::Load() const {
  if (file_.empty()) return bitmap_;
  if (auto bitmap = Bitmap::Decode(Files::Read(file_).value_or(""))) return std::move(*bitmap);
  ReportMissing("texture", file_.string());
  return {1, 1};
}

}  // namespace engine
