#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/sdl.h"

namespace engine {

/// What one size of a page holds where, a few bits for each texel: one pass over its pixels makes it, and it holds a
/// tenth of their bytes.
class TexelMap {
 public:
  TexelMap() = default;
  explicit TexelMap(const SDL_Surface& pixels);

  int width() const { return width_; }
  int height() const { return height_; }
  /// Every texel from `from` to `to`, both included and taken within the page as its edges are drawn, has alpha 255.
  bool Opaque(glm::ivec2 from, glm::ivec2 to) const { return AllSet(opaque_, from, to); }
  /// Those texels are all alike.
  bool OneColour(glm::ivec2 from, glm::ivec2 to) const;

 private:
  using Bits = std::vector<uint64_t>;
  bool AllSet(const Bits& bits, glm::ivec2 from, glm::ivec2 to) const;

  int width_ = 0, height_ = 0, words_ = 0;
  /// Row by row, a set bit for a texel that is opaque, that is as the one on its right, and as the one under it.
  Bits opaque_, asRight_, asBelow_;
};

/// What the pixels of a polygon must all be drawn with.
enum class Sampled { kOpaque, kOneColour };

/// Whether the pixels of a polygon of this batch whose centres sample its texture within the rectangle from `uvLow` to
/// `uvHigh`, moving by `uvPerPixel` across and down from one pixel to the next, are all drawn opaque, or all drawn
/// from texels of one colour.
using Samples =
    std::function<bool(const DrawList::Batch& batch, Vec2 uvLow, Vec2 uvHigh, Vec2 uvPerPixel, Sampled wanted)>;

/// Leaves out of a list whose vertices are in the window's pixels what later polygons cover with opaque pixels, and
/// cuts those parts away from the rectangles that they cover in part, so that the list draws the same pixels.
/// A rectangle is cut only where its texels are all alike there, so that no pixel can change with the corners it is
/// drawn between. Answers whether the list changed.
bool HideCovered(DrawList& list, const Samples& samples);

}  // namespace engine
