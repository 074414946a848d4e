/*
 * Turns the scene into clipped triangles on screen, gathered into batches that share a texture.
 * Build goes through the placed items in order and gives each visible one a Canvas, which writes
 * back into the same list. A polygon drawn on it is tinted, moved to the screen and cut to the
 * item's clip, then goes to Add; one just outside goes to AddSoon. Add extends the last batch or
 * starts a new one, so the order of calls is kept.
 */
#include "engine/render/draw_list.h"

#include "engine/base/diagnostics.h"
#include "engine/render/visual.h"

namespace engine {
namespace {

using Corner = Canvas::Corner;

// An alpha below this would pack to nothing: 255 / 512 is about 0.498, which Pack rounds down to
// 0.
constexpr float kInvisible = 1.0f / 512;

/// Each of the clip's four sides can add one corner.
struct Polygon {
  std::array<Corner, Canvas::kMostCorners + 4> corners;
  size_t count = 0;

  void Add(const Corner& corner) {
    if (count < corners.size()) corners[count++] = corner;
  }
};

/// The part where `side` * (position[axis] - `limit`) is not negative.
Polygon CutOff(const Polygon& polygon, int axis, float limit, float side) {
  // The last corner is paired with the first to close the outline. A corner exactly on the limit
  // is kept.
  Polygon kept;
  for (size_t i = 0; i < polygon.count; ++i) {
    const Corner &a = polygon.corners[i], &b = polygon.corners[(i + 1) % polygon.count];
    const float depthA = side * (a.position[axis] - limit), depthB = side * (b.position[axis] - limit);
    if (depthA >= 0) kept.Add(a);
    if ((depthA >= 0) == (depthB >= 0)) continue;
    // The ends lie on different sides here, so the divisor is not zero. With a limit of 10 and a
    // side of 1, an edge from 4 to 16 has depths -6 and 6, so t is 0.5 and the new corner lies at
    // 10.
    const float t = depthA / (depthA - depthB);
    kept.Add({Lerp(a.position, b.position, t), Lerp(a.unit, b.unit, t)});
  }
  return kept;
}

// Additive colour gets alpha 0, so premultiplied blending adds it without dimming what is behind.
// White at alpha 0.5 packs to 128 in all four bytes, or to 128, 128, 128, 0 when additive.
std::array<uint8_t, 4> Pack(Color color, bool additive) {
  const float alpha = Clamp01(color.a);
  // Adding a half rounds correctly here, since the clamped value is never negative.
  // NOLINTNEXTLINE(bugprone-incorrect-roundings)
  const auto byte = [](float channel) { return static_cast<uint8_t>(Clamp01(channel) * 255 + 0.5f); };
  return {byte(color.r * alpha), byte(color.g * alpha), byte(color.b * alpha), byte(additive ? 0 : alpha)};
}

/// How many times its natural size a picture is drawn, along the wider of its width and height, from the first three
/// corners of a polygon on screen. A small picture holds no detail, however far it is stretched: the plain white one
/// that fills a panel with colour, for one.
float EnlargementOf(const std::array<Corner, 3>& corners, Vec2 natural) {
  constexpr float kNoDetail = 16, kFlat = 1e-9f;
  if (std::max(natural.x, natural.y) < kNoDetail) return 0;
  const Vec2 position1 = corners[1].position - corners[0].position,
             position2 = corners[2].position - corners[0].position;
  const Vec2 unit1 = corners[1].unit - corners[0].unit, unit2 = corners[2].unit - corners[0].unit;
  // Solves for how far the picture's whole width and whole height reach on screen. For units
  // (0,0), (1,0), (1,1) at (0,0), (200,0), (200,100), the determinant is 1 and the reaches are
  // (200,0) and (0,100): a picture of 100 by 100 is enlarged 2 times.
  const float determinant = unit1.x * unit2.y - unit2.x * unit1.y;
  if (std::abs(determinant) < kFlat) return 0;
  const Vec2 alongWidth = (position1 * unit2.y - position2 * unit1.y) / determinant,
             alongHeight = (position2 * unit1.x - position1 * unit2.x) / determinant;
  return std::max(glm::length(alongWidth) / natural.x, glm::length(alongHeight) / natural.y);
}

}  // namespace

void DrawList::Build() {
  vertices.clear();
  indices.clear();
  batches.clear();
  soon.clear();
  lettersPending = 0;
  CollectPlaced(placed_);
  for (const Placed& placed : placed_) {
    const Visual* visual = placed.item->AsVisual();
    if (!visual || placed.alpha * visual->color.a < kInvisible || placed.clip.IsEmpty()) continue;
    // Add reads this flag rather than being told, so it has to be set before the visual draws.
    addingBackdrop_ = placed.backdrop;
    Canvas canvas(*this, *visual, placed);
    CatchAndReport([&] { visual->Draw(canvas); });
  }
}

void DrawList::Add(Texture& texture, bool grey, std::span<const Corner> corners, std::array<uint8_t, 4> color,
                   float enlargement) {
  // Only the last batch is compared: textures A, B, A make three batches, since joining the two of
  // A would change what covers what.
  if (batches.empty() || batches.back().texture != &texture || batches.back().grey != grey ||
      batches.back().backdrop != addingBackdrop_) {
    batches.push_back({&texture, grey, static_cast<int>(vertices.size()), 0, static_cast<int>(indices.size()), 0, 0,
                       addingBackdrop_});
  }
  Batch& batch = batches.back();
  batch.enlargement = std::max(batch.enlargement, enlargement);
  const int first = batch.vertexCount, count = static_cast<int>(corners.size());
  for (const Corner& corner : corners) vertices.push_back({corner.position, corner.unit, color});
  // A fan around the first corner, right for convex polygons of three corners or more. Five
  // corners give 0 1 2, 0 2 3 and 0 3 4: nine indices, 3 * (5 - 2).
  for (int i = 2; i < count; ++i) {
    for (const int corner : {0, i - 1, i}) indices.push_back(first + corner);
  }
  batch.vertexCount += count;
  batch.indexCount += 3 * (count - 2);
}

bool DrawList::HasBackdrop() const {
  return std::ranges::any_of(batches, [](const Batch& batch) { return batch.backdrop; });
}

void DrawList::AddSoon(Texture& texture, bool grey, float enlargement) {
  const auto same = [&](const Soon& other) { return other.texture == &texture && other.grey == grey; };
  if (const auto found = std::ranges::find_if(soon, same); found != soon.end()) {
    found->enlargement = std::max(found->enlargement, enlargement);
  } else {
    soon.push_back({&texture, grey, enlargement});
  }
}

Canvas::Canvas(DrawList& list, const Visual& visual, const Placed& placed)
    : tint(visual.color.WithAlpha(visual.color.a * placed.alpha)),
      additive(visual.additive),
      grey(visual.grey),
      flash(visual.flash),
      list_(list),
      transform_(placed.transform),
      clip_(placed.clip) {}

bool Canvas::LettersMayWait() const { return list_.lettersMayWait; }

void Canvas::LetterPending() { list_.AddPendingLetter(); }

void Canvas::DrawImage(const Image& image, const Affine& local, const Rect& box, Color color) {
  const Corner corners[] = {{local.Apply(box.min), {0, 0}},
                            {local.Apply(Vec2(box.max.x, box.min.y)), {1, 0}},
                            {local.Apply(box.max), {1, 1}},
                            {local.Apply(Vec2(box.min.x, box.max.y)), {0, 1}}};
  DrawPolygon(image, corners, color);
}

void Canvas::DrawPolygon(const Image& image, std::span<const Corner> corners, Color color) {
  if (!image) return;
  const Image::Data& data = image.data();
  // Units count upwards from the picture's bottom left, texture coordinates downwards, hence the
  // flip: unit (0,0) lands on uv.min.x, uv.max.y.
  Polygon mapped;
  for (const auto& [position, unit] : corners)
    mapped.Add({position, data.uv.min + data.uv.size() * Vec2(unit.x, 1 - unit.y)});
  float enlargement = 0;
  if (!stretched && corners.size() >= 3) {
    std::array<Corner, 3> onScreen{};
    for (size_t i = 0; i < onScreen.size(); ++i) onScreen[i] = {transform_.Apply(corners[i].position), corners[i].unit};
    enlargement = EnlargementOf(onScreen, data.size) / data.detail;
  }
  DrawPolygon(*data.texture, {mapped.corners.data(), mapped.count}, color, enlargement);
}

void Canvas::DrawPolygon(Texture& texture, std::span<const Corner> corners, Color color, float enlargement) {
  color = color * tint;
  if (color.a < kInvisible || corners.size() < 3) return;
  Polygon polygon;
  for (const auto& [position, unit] : corners) polygon.Add({transform_.Apply(position), unit});
  Rect box{polygon.corners[0].position, polygon.corners[0].position};
  for (size_t i = 1; i < polygon.count; ++i)
    box = box.Union({polygon.corners[i].position, polygon.corners[i].position});
  if (!box.Overlaps(clip_)) {
    // Within half a view's size of the view, it may come into it soon.
    constexpr float kNear = 2;
    if (box.Overlaps(Rect::Around(clip_.center(), clip_.size() * kNear))) list_.AddSoon(texture, grey, enlargement);
    return;
  }
  // A side is cut only when the box crosses it, so a polygon wholly in view passes through as it
  // is.
  for (int axis = 0; axis < 2; ++axis) {
    if (box.min[axis] < clip_.min[axis]) polygon = CutOff(polygon, axis, clip_.min[axis], 1);
    if (box.max[axis] > clip_.max[axis]) polygon = CutOff(polygon, axis, clip_.max[axis], -1);
  }
  // The box can overlap the clip while the polygon itself passes by a corner of it, and then
  // nothing is left.
  if (polygon.count < 3) return;

  const std::span visible(polygon.corners.data(), polygon.count);
  list_.Add(texture, grey, visible, Pack(color, additive), enlargement);
  // The picture's own light, added a few times over, burns it out without leaving the batch.
  constexpr int kFlashPasses = 3;
  // The same texture and greyness keep these passes in the batch just used. At full alpha, a flash
  // of 0.5 adds a quarter of the light each time, three quarters in all.
  for (int pass = 0; flash > 0 && pass < kFlashPasses; ++pass) {
    list_.Add(texture, grey, visible, Pack(Color::White().WithAlpha(color.a * flash * flash), true));
  }
}

}  // namespace engine
