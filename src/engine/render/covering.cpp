#include "engine/render/covering.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <optional>
#include <utility>

namespace engine {
namespace {

using Vertex = DrawList::Vertex;

/// Corners closer than this to a rectangle's sides, in pixels, are taken as on them.
constexpr float kOnSide = 1.0f / 1024;
/// A pixel is taken as covered only when its centre is this far inside.
constexpr float kInside = 1.0f / 64;
/// Only rectangles that hide at least this many pixels are looked at, and only this many of the largest: a handful
/// (a panel's inside, the map's pieces, the bars) hides nearly all that is hidden.
constexpr int64_t kFewestHidden = int64_t{48} * 48;
constexpr size_t kMostCovers = 8;
/// A picture partly under covers is drawn in at most this many parts, each a draw call.
constexpr size_t kMostClips = 8;

using Pixels = DrawList::Pixels;

/// A polygon of the list: a fan on vertices of its own.
struct Polygon {
  int batch, firstVertex, count;
};

/// The pixels that an opaque rectangle covers, from `low` up to but without `high`, and its place in the list.
struct Cover {
  glm::ivec2 low, high;
  size_t polygon;
  int64_t Area() const { return static_cast<int64_t>(high.x - low.x) * (high.y - low.y); }
};

std::vector<Polygon> PolygonsOf(const DrawList& list) {
  std::vector<Polygon> polygons;
  for (int b = 0; b < static_cast<int>(list.batches.size()); ++b) {
    const DrawList::Batch& batch = list.batches[b];
    const std::span<const int> indices(list.indices.data() + batch.firstIndex, batch.indexCount);
    for (size_t first = 0; first < indices.size();) {
      size_t end = first + 3;
      while (end < indices.size() && indices[end] == indices[first] && indices[end + 1] == indices[end - 1]) end += 3;
      polygons.push_back({b, batch.firstVertex + indices[first], indices[end - 1] - indices[first] + 1});
      first = end;
    }
  }
  return polygons;
}

struct Box {
  Vec2 low, high;
};

Box BoxOf(std::span<const Vertex> corners) {
  Box box{corners[0].position, corners[0].position};
  for (const Vertex& corner : corners) {
    box.low = glm::min(box.low, corner.position);
    box.high = glm::max(box.high, corner.position);
  }
  return box;
}

/// A polygon of four corners, each on a corner of its box, whose texture runs along its sides: a picture drawn upright.
bool IsUpright(std::span<const Vertex> corners) {
  if (corners.size() != 4) return false;
  const Box box = BoxOf(corners);
  const auto near = [](float a, float b) { return std::abs(a - b) <= kOnSide; };
  int seen = 0;
  for (const Vertex& corner : corners) {
    const bool right = near(corner.position.x, box.high.x), down = near(corner.position.y, box.high.y);
    if (!right && !near(corner.position.x, box.low.x)) return false;
    if (!down && !near(corner.position.y, box.low.y)) return false;
    seen |= 1 << (int{right} + 2 * int{down});
  }
  if (seen != 0xf) return false;
  // The texture's across follows the position's across, and its down the position's down.
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vertex &a = corners[i], &b = corners[(i + 1) % corners.size()];
    const bool across = !near(a.position.x, b.position.x);
    if (across ? a.uv.y != b.uv.y : a.uv.x != b.uv.x) return false;
  }
  return true;
}

bool AllOpaque(std::span<const Vertex> corners) {
  return std::ranges::all_of(corners, [](const Vertex& corner) { return corner.color[3] == 255; });
}

bool OneColour(std::span<const Vertex> corners) {
  return std::ranges::all_of(corners, [&](const Vertex& corner) { return corner.color == corners[0].color; });
}

/// The pixels whose centres lie certainly inside the box, from the first to the one after the last.
std::pair<glm::ivec2, glm::ivec2> PixelsWithin(const Box& box) {
  const Vec2 low = glm::ceil(box.low - 0.5f + kInside), high = glm::floor(box.high - 0.5f - kInside) + 1.0f;
  return {glm::ivec2(low), glm::ivec2(high)};
}

/// The opaque upright rectangles of the list, the largest first.
std::vector<Cover> CoversOf(const DrawList& list, std::span<const Polygon> polygons, const Samples& samples) {
  std::vector<Cover> covers;
  for (size_t p = 0; p < polygons.size(); ++p) {
    const Polygon& polygon = polygons[p];
    const std::span<const Vertex> corners(&list.vertices[polygon.firstVertex], polygon.count);
    if (!IsUpright(corners) || !AllOpaque(corners)) continue;
    // Within the corners as they are, should they be a little off the box.
    const Box box = BoxOf(corners);
    const Vec2 middle = (box.low + box.high) / 2.0f;
    Box inner = box;
    // The texture at the box's low and high sides, across and down.
    Vec2 uvAtLow{}, uvAtHigh{};
    for (const Vertex& corner : corners) {
      for (int axis = 0; axis < 2; ++axis) {
        if (corner.position[axis] < middle[axis]) {
          inner.low[axis] = std::max(inner.low[axis], corner.position[axis]);
          uvAtLow[axis] = corner.uv[axis];
        } else {
          inner.high[axis] = std::min(inner.high[axis], corner.position[axis]);
          uvAtHigh[axis] = corner.uv[axis];
        }
      }
    }
    const auto [low, high] = PixelsWithin(inner);
    const Cover cover{low, high, p};
    if (high.x <= low.x || high.y <= low.y || cover.Area() < kFewestHidden) continue;
    // Where the centres of the first and the last pixels covered sample it.
    const Vec2 uvPerPixel = (uvAtHigh - uvAtLow) / (box.high - box.low);
    const Vec2 first = uvAtLow + (Vec2(low) + 0.5f - box.low) * uvPerPixel,
               last = uvAtLow + (Vec2(high) - 0.5f - box.low) * uvPerPixel;
    if (!samples(list.batches[polygon.batch], glm::min(first, last), glm::max(first, last), glm::abs(uvPerPixel),
                 Sampled::kOpaque)) {
      continue;
    }
    covers.push_back(cover);
  }
  std::ranges::stable_sort(covers, [](const Cover& a, const Cover& b) { return a.Area() > b.Area(); });
  if (covers.size() > kMostCovers) covers.resize(kMostCovers);
  return covers;
}

/// A convex polygon of up to twelve corners, as many as the list's clipping makes.
struct Piece {
  std::array<Vertex, 12> corners;
  size_t count = 0;
  std::span<const Vertex> view() const { return {corners.data(), count}; }
};

/// The part where `side` * (position[axis] - `limit`) is not negative; its corners on the cut take the texture and
/// the colour along the side that they cut, which is where they are drawn.
Piece CutOff(const Piece& piece, int axis, float limit, float side) {
  Piece kept;
  for (size_t i = 0; i < piece.count; ++i) {
    const Vertex &a = piece.corners[i], &b = piece.corners[(i + 1) % piece.count];
    const float depthA = side * (a.position[axis] - limit), depthB = side * (b.position[axis] - limit);
    if (depthA >= 0 && kept.count < kept.corners.size()) kept.corners[kept.count++] = a;
    if ((depthA >= 0) == (depthB >= 0) || depthA == 0 || depthB == 0) continue;
    const float t = depthA / (depthA - depthB);
    Vertex cut = a;
    cut.position = a.position + (b.position - a.position) * t;
    cut.position[axis] = limit;
    cut.uv = a.uv + (b.uv - a.uv) * t;
    if (kept.count < kept.corners.size()) kept.corners[kept.count++] = cut;
  }
  return kept;
}

/// The parts of an upright piece outside the pixels of `cover`: above, below, and to the left and right between.
void CutAway(const Piece& piece, const Cover& cover, std::vector<Piece>& into) {
  const Vec2 low(cover.low), high(cover.high);
  const Piece above = CutOff(piece, 1, low.y, -1), below = CutOff(piece, 1, high.y, 1);
  const Piece between = CutOff(CutOff(piece, 1, low.y, 1), 1, high.y, -1);
  const Piece left = CutOff(between, 0, low.x, -1), right = CutOff(between, 0, high.x, 1);
  for (const Piece* part : {&above, &left, &right, &below}) {
    if (part->count < 3) continue;
    const Box box = BoxOf(part->view());
    if (box.high.x - box.low.x > kOnSide && box.high.y - box.low.y > kOnSide) into.push_back(*part);
  }
}

int64_t Overlap(const Pixels& pixels, const Cover& cover) {
  const glm::ivec2 size = glm::min(pixels.high, cover.high) - glm::max(pixels.low, cover.low);
  return size.x > 0 && size.y > 0 ? int64_t{size.x} * size.y : 0;
}

/// The pixels of a polygon's box that the covers after it leave, as rectangles apart from each other, for a picture
/// that cannot be cut: each is drawn with a scissor, which cuts pixels rather than the texture's coordinates, so that
/// those left are drawn exactly as the whole picture draws them. Only the covers that hide enough to be worth their
/// draw calls are taken; none when no cover is.
std::optional<std::vector<Pixels>> ClipsAround(const Box& box, std::span<const Cover> covers, size_t polygon) {
  std::vector<Pixels> clips{{glm::ivec2(glm::floor(box.low)), glm::ivec2(glm::ceil(box.high))}}, next;
  bool clipped = false;
  for (const Cover& cover : covers) {
    if (cover.polygon <= polygon) continue;
    int64_t hidden = 0;
    for (const Pixels& clip : clips) hidden += Overlap(clip, cover);
    if (hidden == 0) continue;
    next.clear();
    for (const Pixels& clip : clips) {
      if (Overlap(clip, cover) == 0) {
        next.push_back(clip);
        continue;
      }
      // Above, below, and to the left and right between.
      const int top = std::max(clip.low.y, cover.low.y), bottom = std::min(clip.high.y, cover.high.y);
      for (const Pixels& part : {Pixels{clip.low, {clip.high.x, top}}, Pixels{{clip.low.x, bottom}, clip.high},
                                 Pixels{{clip.low.x, top}, {std::min(clip.high.x, cover.low.x), bottom}},
                                 Pixels{{std::max(clip.low.x, cover.high.x), top}, {clip.high.x, bottom}}}) {
        if (part.high.x > part.low.x && part.high.y > part.low.y) next.push_back(part);
      }
    }
    // Each draw call that it adds must save as many pixels as a cover hides at the least.
    const auto added = static_cast<int64_t>(std::max<size_t>(next.size(), clips.size() + 1) - clips.size());
    if (next.size() > kMostClips || hidden < kFewestHidden * added) continue;
    std::swap(clips, next);
    clipped = true;
  }
  if (!clipped) return std::nullopt;
  return clips;
}

}  // namespace

double AreaOf(const DrawList& list) {
  double area = 0;
  for (const DrawList::Batch& batch : list.batches) {
    for (int i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; i += 3) {
      Piece triangle;
      for (int corner = 0; corner < 3; ++corner) {
        triangle.corners[triangle.count++] = list.vertices[batch.firstVertex + list.indices[i + corner]];
      }
      if (batch.clip) {
        const Vec2 low(batch.clip->low), high(batch.clip->high);
        triangle = CutOff(CutOff(CutOff(CutOff(triangle, 0, low.x, 1), 0, high.x, -1), 1, low.y, 1), 1, high.y, -1);
      }
      double twice = 0;
      for (size_t corner = 0; corner < triangle.count; ++corner) {
        const Vec2 a = triangle.corners[corner].position, b = triangle.corners[(corner + 1) % triangle.count].position;
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
      }
      area += std::abs(twice) / 2;
    }
  }
  return area;
}

TexelBits::TexelBits(int blocksAcross) : blocksAcross_(blocksAcross), words_((blocksAcross + 63) / 64) {}

void TexelBits::AddRow(std::span<const uint64_t> blocks) {
  firstKept_.push_back(static_cast<uint32_t>(kept_.size()));
  set_.resize(set_.size() + words_, 0);
  mixed_.resize(mixed_.size() + words_, 0);
  uint64_t* set = &set_[set_.size() - words_];
  uint64_t* mixed = &mixed_[mixed_.size() - words_];
  for (int block = 0; block < blocksAcross_; ++block) {
    const uint64_t bit = uint64_t{1} << (block % 64);
    if (blocks[block] == ~uint64_t{0}) {
      set[block / 64] |= bit;
    } else if (blocks[block] != 0) {
      mixed[block / 64] |= bit;
      kept_.push_back(blocks[block]);
    }
  }
}

void TexelBits::Shrink() {
  for (std::vector<uint64_t>* words : {&set_, &mixed_, &kept_}) words->shrink_to_fit();
  firstKept_.shrink_to_fit();
}

size_t TexelBits::bytes() const {
  return (set_.capacity() + mixed_.capacity() + kept_.capacity()) * sizeof(uint64_t) +
         firstKept_.capacity() * sizeof(uint32_t);
}

bool TexelBits::AllSet(glm::ivec2 from, glm::ivec2 to) const {
  const glm::ivec2 first = from / kBlock, last = to / kBlock;
  if (to.x < from.x || to.y < from.y) return true;
  if (from.x < 0 || from.y < 0 || last.x >= blocksAcross_ || std::cmp_greater_equal(last.y, firstKept_.size())) {
    return false;
  }
  const auto span = [](int low, int high) { return (0xffu >> (kBlock - 1 - high)) & (0xffu << low) & 0xffu; };
  for (int row = first.y; row <= last.y; ++row) {
    // The rows of texels asked for within this row of blocks, as bytes of a block's word.
    const int top = std::max(from.y - row * kBlock, 0), bottom = std::min(to.y - row * kBlock, kBlock - 1);
    const uint64_t rows = (~uint64_t{0} >> (kBlock * (kBlock - 1 - bottom))) & (~uint64_t{0} << (kBlock * top));
    const uint64_t* set = &set_[static_cast<size_t>(row) * words_];
    const uint64_t* mixed = &mixed_[static_cast<size_t>(row) * words_];
    // The first block kept as a word from here on.
    size_t kept = firstKept_[row];
    for (int word = 0; word < first.x / 64; ++word) kept += std::popcount(mixed[word]);
    kept += std::popcount(mixed[first.x / 64] & ((uint64_t{1} << (first.x % 64)) - 1));
    for (int block = first.x; block <= last.x; ++block) {
      const uint64_t bit = uint64_t{1} << (block % 64);
      if ((set[block / 64] & bit) != 0) continue;
      if ((mixed[block / 64] & bit) == 0) return false;
      const int left = std::max(from.x - block * kBlock, 0), right = std::min(to.x - block * kBlock, kBlock - 1);
      const uint64_t wanted = rows & (span(left, right) * uint64_t{0x0101010101010101});
      if ((kept_[kept++] & wanted) != wanted) return false;
    }
  }
  return true;
}

TexelMap::TexelMap(const SDL_Surface& pixels) : width_(pixels.w), height_(pixels.h) {
  constexpr int kBlock = TexelBits::kBlock;
  const int across = (width_ + kBlock - 1) / kBlock;
  opaque_ = TexelBits(across);
  alike_ = TexelBits(across);
  const uint32_t mask = pixels.format->Amask;
  const auto rowAt = [&](int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels.pixels) +
                                             static_cast<ptrdiff_t>(y) * pixels.pitch);
  };
  std::vector<uint64_t> opaque(across), alike(across);
  for (int top = 0; top < height_; top += kBlock) {
    std::ranges::fill(opaque, 0);
    std::ranges::fill(alike, 0);
    for (int y = 0; y < kBlock; ++y) {
      // Beyond its edges the page repeats them, so that a block across an edge is of one kind when the page is there.
      const int at = std::min(top + y, height_ - 1);
      const uint32_t* row = rowAt(at);
      const uint32_t* below = rowAt(std::min(at + 1, height_ - 1));
      for (int x = 0; x < across * kBlock; ++x) {
        const int column = std::min(x, width_ - 1), right = std::min(x + 1, width_ - 1);
        const uint32_t texel = row[column];
        const uint64_t bit = uint64_t{1} << (kBlock * y + x % kBlock);
        if ((texel & mask) == mask) opaque[x / kBlock] |= bit;
        if (texel == row[right] && texel == below[column] && texel == below[right]) alike[x / kBlock] |= bit;
      }
    }
    opaque_.AddRow(opaque);
    alike_.AddRow(alike);
  }
  opaque_.Shrink();
  alike_.Shrink();
}

bool TexelMap::Opaque(glm::ivec2 from, glm::ivec2 to) const {
  if (width_ <= 0 || height_ <= 0) return false;
  // Beyond its edges the page repeats them.
  const glm::ivec2 last(width_ - 1, height_ - 1);
  return opaque_.AllSet(glm::clamp(from, glm::ivec2(0), last), glm::clamp(to, glm::ivec2(0), last));
}

bool TexelMap::OneColour(glm::ivec2 from, glm::ivec2 to) const {
  if (width_ <= 0 || height_ <= 0) return false;
  const glm::ivec2 last(width_ - 1, height_ - 1);
  from = glm::clamp(from, glm::ivec2(0), last);
  to = glm::clamp(to, from, last);
  // Each texel but those of the last row and column is as its neighbours on the right and below. A single row or
  // column is asked with the one after it, unless it is the page's last, which the page repeats.
  return alike_.AllSet(from, glm::max(from, to - 1));
}

bool HideCovered(DrawList& list, const Samples& samples) {
  const std::vector<Polygon> polygons = PolygonsOf(list);
  const std::vector<Cover> covers = CoversOf(list, polygons, samples);
  if (covers.empty()) return false;

  std::vector<Vertex> vertices;
  std::vector<int> indices;
  std::vector<DrawList::Batch> batches;
  vertices.reserve(list.vertices.size());
  indices.reserve(list.indices.size());
  std::vector<Piece> pieces, next;
  bool changed = false;
  int from = -1;  // the batch of the list that the last batch made comes from
  for (size_t p = 0; p < polygons.size(); ++p) {
    const Polygon& polygon = polygons[p];
    const std::span<const Vertex> corners(&list.vertices[polygon.firstVertex], polygon.count);
    // Asked only when it is to be cut.
    std::optional<bool> cuttable;
    const auto cuttableNow = [&] {
      if (!cuttable) {
        cuttable = IsUpright(corners) && OneColour(corners);
        if (*cuttable) {
          const Box box = BoxOf(corners);
          Vec2 uvLow = corners[0].uv, uvHigh = uvLow;
          for (const Vertex& corner : corners) uvLow = glm::min(uvLow, corner.uv), uvHigh = glm::max(uvHigh, corner.uv);
          cuttable = samples(list.batches[polygon.batch], uvLow, uvHigh, (uvHigh - uvLow) / (box.high - box.low),
                             Sampled::kOneColour);
        }
      }
      return *cuttable;
    };
    pieces.clear();
    bool whole = true;
    // Most polygons meet no cover drawn after them, and are drawn whole without being taken apart.
    const Box outline = BoxOf(corners);
    const bool meetsACover = std::ranges::any_of(covers, [&](const Cover& cover) {
      return cover.polygon > p && outline.high.x > static_cast<float>(cover.low.x) &&
             outline.low.x < static_cast<float>(cover.high.x) && outline.high.y > static_cast<float>(cover.low.y) &&
             outline.low.y < static_cast<float>(cover.high.y);
    });
    if (meetsACover && corners.size() <= Piece{}.corners.size()) {
      Piece first;
      std::ranges::copy(corners, first.corners.begin());
      first.count = corners.size();
      pieces.push_back(first);
      for (const Cover& cover : covers) {
        if (cover.polygon <= p) continue;
        const Vec2 low(cover.low), high(cover.high);
        next.clear();
        for (const Piece& piece : pieces) {
          const Box box = BoxOf(piece.view());
          const bool apart = box.high.x <= low.x || box.low.x >= high.x || box.high.y <= low.y || box.low.y >= high.y;
          const bool inside = box.low.x >= low.x && box.high.x <= high.x && box.low.y >= low.y && box.high.y <= high.y;
          if (apart || (!inside && !cuttableNow())) {
            next.push_back(piece);
            continue;
          }
          if (!inside) CutAway(piece, cover, next);
          whole = false;
        }
        std::swap(pieces, next);
      }
    }
    std::optional<std::vector<Pixels>> clips;
    if (whole && meetsACover) clips = ClipsAround(outline, covers, p);
    changed |= !whole || clips.has_value();
    const auto add = [&](std::span<const Vertex> drawn, const std::optional<Pixels>& clip = std::nullopt) {
      if (from != polygon.batch || batches.back().clip != clip) {
        DrawList::Batch batch = list.batches[polygon.batch];
        batch.firstVertex = static_cast<int>(vertices.size());
        batch.firstIndex = static_cast<int>(indices.size());
        batch.vertexCount = batch.indexCount = 0;
        batch.clip = clip;
        batches.push_back(batch);
        from = polygon.batch;
      }
      DrawList::Batch& batch = batches.back();
      vertices.insert(vertices.end(), drawn.begin(), drawn.end());
      for (int i = 2; i < static_cast<int>(drawn.size()); ++i) {
        for (const int corner : {0, i - 1, i}) indices.push_back(batch.vertexCount + corner);
      }
      batch.vertexCount += static_cast<int>(drawn.size());
      batch.indexCount += 3 * (static_cast<int>(drawn.size()) - 2);
    };
    if (clips) {
      for (const Pixels& clip : *clips) add(corners, clip);
    } else if (whole) {
      add(corners);
    } else {
      for (const Piece& piece : pieces) add(piece.view());
    }
  }
  if (!changed) return false;
  list.vertices = std::move(vertices);
  list.indices = std::move(indices);
  list.batches = std::move(batches);
  return true;
}

}  // namespace engine
