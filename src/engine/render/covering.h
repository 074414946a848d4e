#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/sdl.h"

namespace engine {

/// Which texels of a page have some property, by blocks of 8 by 8 texels: a block whose texels all have it or all lack
/// it takes two bits, and only the others a word of a bit a texel. Pictures are mostly blocks of one kind, inside
/// them and between them.
class TexelBits {
 public:
  static constexpr int kBlock = 8;
  TexelBits() = default;
  /// For blocks `blocksAcross` to a row.
  explicit TexelBits(int blocksAcross);
  /// Adds the next row of blocks, a word each, bit `kBlock * y + x` for the texel at (x, y) within it.
  void AddRow(std::span<const uint64_t> blocks);
  /// Gives back the room that adding took beyond what is held.
  void Shrink();
  /// Every texel from `from` to `to`, both included, has it.
  bool AllSet(glm::ivec2 from, glm::ivec2 to) const;
  size_t bytes() const;

 private:
  int blocksAcross_ = 0, words_ = 0;
  /// A bit a block, `words_` words to a row: the block whose texels all have it, and the block kept as a word.
  std::vector<uint64_t> set_, mixed_;
  /// The words of the blocks kept as words, in order, and the first of each row's.
  std::vector<uint64_t> kept_;
  std::vector<uint32_t> firstKept_;
};

/// What one size of a page holds where: one pass over its pixels makes it, and it holds about a fiftieth of their
/// bytes.
class TexelMap {
 public:
  TexelMap() = default;
  explicit TexelMap(const SDL_Surface& pixels);

  int width() const { return width_; }
  int height() const { return height_; }
  /// Every texel from `from` to `to`, both included and taken within the page as its edges are drawn, has alpha 255.
  bool Opaque(glm::ivec2 from, glm::ivec2 to) const;
  /// Those texels are all alike.
  bool OneColour(glm::ivec2 from, glm::ivec2 to) const;
  size_t bytes() const { return opaque_.bytes() + alike_.bytes(); }

 private:
  int width_ = 0, height_ = 0;
  /// The texels that are opaque, and those that are as the ones on their right, below, and below on their right.
  TexelBits opaque_, alike_;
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
/// drawn between; another polygon that they cover in part is drawn whole, clipped to the pixels around them, in a
/// batch for each part. Answers whether the list changed.
bool HideCovered(DrawList& list, const Samples& samples);

/// The pixels that the list's triangles cover within their batches' clips, each triangle counted on its own: what
/// drawing them costs.
double AreaOf(const DrawList& list);

}  // namespace engine
