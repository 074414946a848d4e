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

}  // namespace engine
