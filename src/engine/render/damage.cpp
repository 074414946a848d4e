#include "engine/render/damage.h"

#include <algorithm>

namespace engine {
namespace {

/// More changed polygons than this are taken as one area, without looking for the few that would do.
constexpr size_t kMostAreasSorted = 64;
/// Areas this close are drawn as one: each costs a pass over the frame's polygons.
constexpr int kNearPixels = 16;
/// Beyond this share of the window, it is drawn whole.
constexpr double kMostDamagedShare = 0.5;

int64_t AreaOf(const SDL_Rect& rect) { return static_cast<int64_t>(rect.w) * rect.h; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect both;
  SDL_UnionRect(&a, &b, &both);
  return both;
}

bool Near(const SDL_Rect& a, const SDL_Rect& b) {
  const SDL_Rect grown{a.x - kNearPixels, a.y - kNearPixels, a.w + 2 * kNearPixels, a.h + 2 * kNearPixels};
  return SDL_HasIntersection(&grown, &b);
}

/// Joins areas that are near each other, then those whose union adds least, until few enough are left.
std::vector<SDL_Rect> Joined(std::vector<SDL_Rect> areas) {
  if (areas.size() > kMostAreasSorted) {
    SDL_Rect all = areas.front();
    for (const SDL_Rect& area : areas) all = Union(all, area);
    return {all};
  }
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < areas.size() && !joined; ++i) {
      for (size_t j = i + 1; j < areas.size() && !joined; ++j) {
        if (!Near(areas[i], areas[j])) continue;
        areas[i] = Union(areas[i], areas[j]);
        areas.erase(areas.begin() + static_cast<ptrdiff_t>(j));
        joined = true;
      }
    }
  }
  return JoinedAddingLeast(std::move(areas), kMostDamagedAreas, 0);
}

}  // namespace

std::vector<SDL_Rect> JoinedAddingLeast(std::vector<SDL_Rect> areas, size_t most, int64_t fewPixels) {
  while (areas.size() > 1) {
    size_t bestI = 0, bestJ = 1;
    int64_t leastAdded = INT64_MAX;
    for (size_t i = 0; i < areas.size(); ++i) {
      for (size_t j = i + 1; j < areas.size(); ++j) {
        const int64_t added = AreaOf(Union(areas[i], areas[j])) - AreaOf(areas[i]) - AreaOf(areas[j]);
        if (added < leastAdded) leastAdded = added, bestI = i, bestJ = j;
      }
    }
    if (areas.size() <= most && leastAdded > fewPixels) break;
    areas[bestI] = Union(areas[bestI], areas[bestJ]);
    areas.erase(areas.begin() + static_cast<ptrdiff_t>(bestJ));
  }
  return areas;
}

// A pixel outside every area is covered by the same polygons in the same order in both frames, so it is the same: a
// polygon of the new frame is kept only when it matches one of the old that comes after every match before it.
std::vector<SDL_Rect> DamageBetween(std::span<const DrawnShape> before, std::span<const DrawnShape> after,
                                    SDL_Point window) {
  const auto same = [](const DrawnShape& a, const DrawnShape& b) {
    return a.look == b.look && SDL_RectEquals(&a.box, &b.box);
  };
  // Most of a frame is as it was, from its first polygon on: those match each other in turn.
  const size_t prefix = static_cast<size_t>(std::ranges::mismatch(before, after, same).in1 - before.begin());
  if (prefix == before.size() && prefix == after.size()) return {};
  // And so is most of the rest, up to its last: what changes is mostly a few polygons in between.
  size_t suffix = 0;
  while (prefix + suffix < std::min(before.size(), after.size()) &&
         same(before[before.size() - 1 - suffix], after[after.size() - 1 - suffix])) {
    ++suffix;
  }
  const size_t beforeEnd = before.size() - suffix, afterEnd = after.size() - suffix;

  // The old polygons in between by look, and by place among those of the same look, so that the first of a look
  // after the last match is found by a search.
  std::vector<std::pair<uint64_t, int>> byLook;
  byLook.reserve(beforeEnd - prefix);
  for (size_t i = prefix; i < beforeEnd; ++i) byLook.emplace_back(before[i].look, static_cast<int>(i));
  std::ranges::sort(byLook);
  std::vector<bool> kept(beforeEnd);
  std::vector<SDL_Rect> areas;
  int lastMatched = static_cast<int>(prefix) - 1;
  for (size_t i = prefix; i < afterEnd; ++i) {
    const DrawnShape& shape = after[i];
    const auto found = std::ranges::lower_bound(byLook, std::pair(shape.look, lastMatched + 1));
    if (found != byLook.end() && found->first == shape.look && SDL_RectEquals(&before[found->second].box, &shape.box)) {
      lastMatched = found->second;
      kept[lastMatched] = true;
    } else if (!SDL_RectEmpty(&shape.box)) {
      areas.push_back(shape.box);
    }
  }
  for (size_t i = prefix; i < beforeEnd; ++i) {
    if (!kept[i] && !SDL_RectEmpty(&before[i].box)) areas.push_back(before[i].box);
  }

  const SDL_Rect whole{0, 0, window.x, window.y};
  std::vector<SDL_Rect> joined;
  int64_t damaged = 0;
  for (const SDL_Rect& area : Joined(std::move(areas))) {
    SDL_Rect inside;
    if (!SDL_IntersectRect(&area, &whole, &inside)) continue;
    joined.push_back(inside);
    damaged += AreaOf(inside);
  }
  if (static_cast<double>(damaged) > kMostDamagedShare * static_cast<double>(AreaOf(whole))) return {whole};
  return joined;
}

}  // namespace engine
