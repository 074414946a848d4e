#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/sdl.h"

namespace engine {

/// Where one size of a page is opaque, a bit for each texel: one pass over its pixels makes it, and it holds a
/// thirty-second of their bytes.
class OpaqueTexels {
 public:
  OpaqueTexels() = default;
  explicit OpaqueTexels(const SDL_Surface& pixels);

  int width() const { return width_; }
  int height() const { return height_; }
  /// Every texel from `from` to `to`, both included and taken within the page as its edges are drawn, has alpha 255.
  bool Covers(glm::ivec2 from, glm::ivec2 to) const;

 private:
  int width_ = 0, height_ = 0, words_ = 0;
  /// Row by row, a set bit for an opaque texel.
  std::vector<uint64_t> bits_;
};

/// Whether the pixels of a polygon of this batch whose centres sample its texture within the rectangle from `uvLow` to
/// `uvHigh`, moving by `uvPerPixel` across and down from one pixel to the next, are all drawn opaque.
using SamplesOpaque = std::function<bool(const DrawList::Batch& batch, Vec2 uvLow, Vec2 uvHigh, Vec2 uvPerPixel)>;

/// Leaves out of a list whose vertices are in the window's pixels what later polygons cover with opaque pixels, and
/// cuts those parts away from the rectangles that they cover in part, so that the list draws the same pixels.
/// `opaque` is asked only of rectangles drawn with opaque colours. Answers whether the list changed.
bool HideCovered(DrawList& list, const SamplesOpaque& opaque);

}  // namespace engine
