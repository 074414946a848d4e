#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Pixels from the top left, each 0xAARRGGBB with the colour already multiplied by the alpha.
struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;

  Bitmap() = default;
  Bitmap(int width, int height) : width(width), height(height), pixels(static_cast<size_t>(width) * height) {}
  /// Throws `std::out_of_range` for a pixel outside the bitmap.
  uint32_t& at(int x, int y) { return pixels[Index(x, y)]; }
  uint32_t at(int x, int y) const { return pixels[Index(x, y)]; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

  /// These take the channels as they stand, multiplying and dividing nothing.
  static std::optional<Bitmap> Decode(std::string_view pngOrJpeg);
  std::string EncodePng() const;

 private:
  size_t Index(int x, int y) const {
    if (!Contains(x, y)) throw std::out_of_range("a pixel outside its bitmap");
    return static_cast<size_t>(y) * width + x;
  }
};

/// Pixels that can be drawn: a compiled file that is read when needed, or a bitmap in memory.
class Texture : public std::enable_shared_from_this<Texture> {
 public:
  /// `pixelsPerUnit`: how many of the file's pixels its pictures give a design unit; 0 when that is not known.
  explicit Texture(std::filesystem::path file, float pixelsPerUnit = 0)
      : file_(std::move(file)), pixelsPerUnit_(pixelsPerUnit) {}
  /// One that keeps changing is drawn without smaller copies.
  Texture(Bitmap bitmap, bool changing) : bitmap_(std::move(bitmap)), changing_(changing) {}

  Bitmap Load() const;
  /// Where the pixels come from: a compiled file, or else the bitmap.
  const std::filesystem::path& file() const { return file_; }
  const Bitmap& bitmap() const { return bitmap_; }
  bool IsChanging() const { return changing_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  /// Raises the version, which makes the renderer take the pixels again.
  Bitmap& Edit() {
    changes_.clear();
    return ++version_, bitmap_;
  }
  /// The same, when only `rows` rows from `firstRow` change, which is all that the renderer then takes again.
  Bitmap& Edit(int firstRow, int rows);
  int version() const { return version_; }
  /// The rows, from the first to the one after the last, that changed since the version `since`; none when that is
  /// not known, and the pixels must be taken whole.
  std::optional<std::pair<int, int>> RowsChangedSince(int since) const;

 private:
  /// The edits that changed only some rows, kept for the versions since the last whole one.
  struct Change {
    int version, firstRow, endRow;
  };
  static constexpr size_t kChangesKept = 256;

  std::filesystem::path file_;
  float pixelsPerUnit_ = 0;
  Bitmap bitmap_;
  bool changing_ = false;
  int version_ = 0;
  std::vector<Change> changes_;
};

}  // namespace engine
