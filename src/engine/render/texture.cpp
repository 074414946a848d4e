#include "engine/render/texture.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include <SDL_image.h>

#include "engine/base/diagnostics.h"
#include "engine/io/files.h"
#include "engine/render/sdl.h"

namespace engine {

std::optional<std::string> PngPixelChunks(std::string_view png) {
  constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  constexpr size_t kLengthAndType = 8, kCheck = 4;
  if (!png.starts_with(kSignature)) return std::nullopt;
  std::string kept(kSignature);
  size_t at = kSignature.size();
  bool dropped = false;
  while (at + kLengthAndType <= png.size()) {
    uint32_t length = 0;
    for (size_t i = at; i < at + 4; ++i) length = length << 8 | static_cast<uint8_t>(png[i]);
    const std::string_view type = png.substr(at + 4, 4);
    if (length > png.size() - at - kLengthAndType || png.size() - at - kLengthAndType - length < kCheck) {
      return std::nullopt;  // a chunk that runs past the end
    }
    const size_t size = kLengthAndType + length + kCheck;
    // A chunk whose type starts with a capital is one that a reader must understand; of the others, only the
    // transparency of a palette or a single colour changes the pixels.
    const bool needed = (type[0] & 0x20) == 0 || type == "tRNS";
    if (needed) {
      kept.append(png.substr(at, size));
    } else {
      dropped = true;
    }
    at += size;
    if (type == "IEND") break;
  }
  if (!dropped) return std::string();
  return kept;
}

SdlPtr<SDL_Surface> DecodeSurface(std::string_view pngOrJpeg) {
  // Text, colour profiles and the like are compressed, and a reader would inflate each of them without a purpose: they
  // never reach it.
  std::optional<std::string> pixelChunks;
  if (pngOrJpeg.starts_with("\x89PNG")) {
    pixelChunks = PngPixelChunks(pngOrJpeg);
    if (!pixelChunks) return nullptr;
    if (!pixelChunks->empty()) pngOrJpeg = *pixelChunks;
  }
  // Each decoder is called by name: left to guess, SDL_image takes a JPEG start that is no JPEG for another format.
  const auto decoder = pngOrJpeg.starts_with("\x89PNG")    ? &IMG_LoadPNG_RW
                       : pngOrJpeg.starts_with("\xff\xd8") ? &IMG_LoadJPG_RW
                                                           : nullptr;
  if (!decoder) return nullptr;
  SdlPtr<SDL_RWops> stream(SDL_RWFromConstMem(pngOrJpeg.data(), static_cast<int>(pngOrJpeg.size())));
  if (!stream) return nullptr;
  SdlPtr<SDL_Surface> read(decoder(stream.get()));
  if (!read || read->format->format == SDL_PIXELFORMAT_ARGB8888 || read->format->format == SDL_PIXELFORMAT_ABGR8888) {
    return read;
  }
  return SdlPtr<SDL_Surface>(SDL_ConvertSurfaceFormat(read.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

std::pair<int, int> PngSize(std::string_view bytes) {
  constexpr size_t kWidthAt = 16, kHeaderEnd = 24;
  if (!bytes.starts_with("\x89PNG\r\n\x1a\n") || bytes.size() < kHeaderEnd || bytes.substr(12, 4) != "IHDR") return {};
  const auto number = [&](size_t at) {
    uint32_t value = 0;
    for (size_t i = at; i < at + 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[i]);
    return value;
  };
  const uint32_t width = number(kWidthAt), height = number(kWidthAt + 4);
  // The format allows 2^31 - 1 a side; no page comes near this.
  constexpr uint32_t kLargest = 1 << 16;
  if (width == 0 || height == 0 || width > kLargest || height > kLargest) return {};
  return {static_cast<int>(width), static_cast<int>(height)};
}

std::pair<int, int> PictureSize(std::string_view bytes) {
  if (!bytes.starts_with("\xff\xd8")) return PngSize(bytes);
  const auto byte = [&](size_t at) { return static_cast<uint8_t>(bytes[at]); };
  const auto number = [&](size_t at) { return byte(at) << 8 | byte(at + 1); };
  // Markers follow one another, each but a few with a length, up to the frame header that gives the size.
  constexpr uint8_t kMarker = 0xff, kFirstFrame = 0xc0, kLastFrame = 0xcf, kScan = 0xda, kEnd = 0xd9;
  constexpr uint8_t kTemporary = 0x01, kFirstRestart = 0xd0, kLastRestart = 0xd7;
  constexpr uint8_t kNotFrames[] = {0xc4, 0xc8, 0xcc};
  size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (byte(at) != kMarker) return {};
    const uint8_t marker = byte(at + 1);
    if (marker == kMarker) {
      ++at;  // Padding.
      continue;
    }
    if (marker == kScan || marker == kEnd) return {};
    if (marker == kTemporary || (marker >= kFirstRestart && marker <= kLastRestart)) {
      at += 2;  // A marker without a length, as the decoder reads it.
      continue;
    }
    const size_t length = number(at + 2);
    if (length < 2) return {};
    if (marker >= kFirstFrame && marker <= kLastFrame && std::ranges::count(kNotFrames, marker) == 0) {
      if (at + 9 > bytes.size()) return {};
      const int height = number(at + 5), width = number(at + 7);
      if (width == 0 || height == 0) return {};
      return {width, height};
    }
    at += 2 + length;
  }
  return {};
}

namespace {

/// Which pixels of a row of `from` make each of `to` pixels, and by how much, in 256ths.
struct Footprints {
  std::vector<int> first, count;
  std::vector<uint32_t> weights;

  Footprints(int from, int to) {
    // In units of 1 / (from * to): each new pixel is `from` long, each old one `to`. Each weight is what the covered
    // part so far rounds to less what the part before it did, so that they are never negative and sum to 256.
    for (int i = 0; i < to; ++i) {
      const int64_t begin = int64_t{i} * from, end = begin + from;
      first.push_back(static_cast<int>(begin / to));
      count.push_back(static_cast<int>((end + to - 1) / to) - first.back());
      int64_t covered = 0, given = 0;
      for (int k = 0; k < count.back(); ++k) {
        const int64_t old = int64_t{first.back() + k} * to;
        covered += std::min(end, old + to) - std::max(begin, old);
        const int64_t rounded = (covered * 256 + from / 2) / from;
        weights.push_back(static_cast<uint32_t>(rounded - given));
        given = rounded;
      }
    }
  }
};

}  // namespace

SdlPtr<SDL_Surface> Shrunk(const SDL_Surface& surface, int width, int height) {
  width = std::clamp(width, 1, surface.w);
  height = std::clamp(height, 1, surface.h);
  SdlPtr<SDL_Surface> shrunk(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, surface.format->format));
  if (!shrunk) ThrowSdlError("make a smaller copy");
  const auto row = [](const SDL_Surface& of, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(of.pixels) + static_cast<ptrdiff_t>(y) * of.pitch);
  };
  const Footprints across(surface.w, width), down(surface.h, height);
  // Each channel of a row, summed with the weights of both directions: at most 255 * 256 * 256.
  std::vector<uint32_t> sums(static_cast<size_t>(width) * 4);
  size_t downWeight = 0;
  for (int y = 0; y < height; ++y) {
    std::ranges::fill(sums, 0);
    for (int j = 0; j < down.count[y]; ++j) {
      const uint32_t rowWeight = down.weights[downWeight++];
      const uint32_t* from = row(surface, down.first[y] + j);
      size_t acrossWeight = 0;
      for (int x = 0; x < width; ++x) {
        uint32_t* sum = &sums[static_cast<size_t>(x) * 4];
        for (int i = 0; i < across.count[x]; ++i) {
          const uint32_t pixel = from[across.first[x] + i], weight = across.weights[acrossWeight++] * rowWeight;
          for (int channel = 0; channel < 4; ++channel) sum[channel] += (pixel >> (8 * channel) & 0xff) * weight;
        }
      }
    }
    uint32_t* to = row(*shrunk, y);
    for (int x = 0; x < width; ++x) {
      const uint32_t* sum = &sums[static_cast<size_t>(x) * 4];
      uint32_t pixel = 0;
      for (int channel = 0; channel < 4; ++channel) pixel |= (sum[channel] + (1 << 15)) >> 16 << (8 * channel);
      to[x] = pixel;
    }
  }
  return shrunk;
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

Bitmap& Texture::Edit(int firstRow, int rows) {
  ++version_;
  const int from = std::clamp(firstRow, 0, bitmap_.height), to = std::clamp(firstRow + rows, from, bitmap_.height);
  if (changes_.size() == kChangesKept) changes_.erase(changes_.begin());
  changes_.push_back({version_, from, to});
  return bitmap_;
}

std::optional<std::pair<int, int>> Texture::RowsChangedSince(int since) const {
  if (since >= version_) return std::pair(0, 0);
  // Every version after it must be one of the edits kept.
  if (since < 0 || changes_.empty() || changes_.front().version > since + 1) return std::nullopt;
  std::pair<int, int> rows{bitmap_.height, 0};
  for (const Change& change : changes_) {
    if (change.version <= since || change.firstRow == change.endRow) continue;
    rows = {std::min(rows.first, change.firstRow), std::max(rows.second, change.endRow)};
  }
  return rows.first < rows.second ? rows : std::pair(0, 0);
}

}  // namespace engine
