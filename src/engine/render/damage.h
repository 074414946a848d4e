#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/sdl.h"

namespace engine {

/// A polygon of a frame as drawn: what it looks like (its texture as held, its vertices and colours) and where.
struct DrawnShape {
  uint64_t look = 0;
  SDL_Rect box{};
};

/// The areas of a window of `window` pixels in which two frames, each given as its polygons in the order drawn, may
/// differ: where a polygon came, went or changed, or where two swapped places. None when they are the same, the whole
/// window when it differs almost everywhere. At most `kMostDamagedAreas`, and apart.
std::vector<SDL_Rect> DamageBetween(std::span<const DrawnShape> before, std::span<const DrawnShape> after,
                                    SDL_Point window);
constexpr size_t kMostDamagedAreas = 8;

/// Joins, two at a time, the areas whose bounding box adds the fewest pixels to theirs, while there are more than
/// `most` or while it adds at most `fewPixels`.
std::vector<SDL_Rect> JoinedAddingLeast(std::vector<SDL_Rect> areas, size_t most, int64_t fewPixels);

}  // namespace engine
