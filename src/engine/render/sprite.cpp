/*
 * Turns a sprite into textured polygons on a canvas. Its box is first fitted to the picture's
 * proportions when asked, then drawn in one of four ways: radial, rounded, tiled or sliced, the
 * first that applies. Each pairs positions in the box with places in the picture from 0 to 1, and
 * mirrors only the positions, as the last step, so that cutting and filling work on the unflipped
 * box.
 */
#include "engine/render/sprite.h"

#include "engine/render/canvas.h"
#include "engine/scene/register.h"

namespace engine {
namespace {

using Corner = Canvas::Corner;

/// Where along one axis the picture is cut: positions in the box, each with its place in the picture.
struct Stops {
  std::array<float, 4> position, unit;
  int count;
};

// Borders too long for the box shrink together until they just fit, while their places in the
// picture stay. With borders 20 and 40 of a picture 100 long, a box from 0 to 30 gives positions
// 0, 10, 10, 30 and places 0, 0.2, 0.6, 1; the empty middle is then skipped by `Patch`.
Stops SliceStops(float from, float to, float natural, float before, float after) {
  if (before + after <= 0) return {{from, to}, {0, 1}, 2};
  const float squeeze = std::min(1.0f, (to - from) / (before + after));
  return {{from, from + before * squeeze, to - after * squeeze, to}, {0, before / natural, 1 - after / natural, 1}, 4};
}

/// Draws parts of one sprite's picture, flipped and cut to its filled part.
class Painter {
 public:
  Painter(const Sprite& sprite, Canvas& canvas, const Rect& box) : sprite_(sprite), canvas_(canvas), box_(box) {}

  void Sliced() const {
    const Borders& borders = sprite_.sprite.borders();
    const Vec2 natural = sprite_.sprite.size();
    const Stops x = SliceStops(box_.min.x, box_.max.x, natural.x, borders.left, borders.right);
    const Stops y = SliceStops(box_.min.y, box_.max.y, natural.y, borders.bottom, borders.top);
    for (int row = 1; row < y.count; ++row) {
      for (int column = 1; column < x.count; ++column) {
        // Only the corners keep their size, and only when the picture has borders.
        canvas_.stretched = (x.count > 2 || y.count > 2) && (column == 2 || row == 2);
        Patch({{x.position[column - 1], y.position[row - 1]}, {x.position[column], y.position[row]}},
              {{x.unit[column - 1], y.unit[row - 1]}, {x.unit[column], y.unit[row]}});
      }
    }
    canvas_.stretched = false;
  }

  void Tiled() const {
    const Vec2 tile = sprite_.sprite.size();
    // Rounded up, so that a part of a tile still gets its patch: a box 25 wide with tiles of 10
    // has three columns, the last showing half of the picture.
    const glm::ivec2 count = glm::ceil(box_.size() / tile);
    for (int i = 0; i < count.x * count.y; ++i) {
      const Vec2 corner = box_.min + tile * Vec2(i % count.x, i / count.x);
      const Rect patch = Rect{corner, corner + tile}.Intersection(box_);
      Patch(patch, {{}, patch.size() / tile});
    }
  }

  void Rounded() const {
    constexpr int kStepsPerCorner = 8;
    const float radius = std::min({sprite_.cornerRadius, box_.width() / 2, box_.height() / 2});
    // One polygon fanned round the middle to each step of the rim and back to its first: the same triangles as a wedge
    // drawn for each step, in one.
    std::vector<Corner> corners{At(box_.center())};
    for (int quarter = 0; quarter < 4; ++quarter) {
      const float start = 90.0f * static_cast<float>(quarter);
      // The sign of the diagonal picks the quadrant. In a box of 100 by 40 with radius 10, each
      // arc's centre lies 40 and 10 from the middle.
      const Vec2 center = box_.center() + glm::sign(DirectionOf(start + 45)) * (box_.size() / 2.0f - radius);
      // Both ends are included, since the straight sides run from one arc's last point to the next
      // one's first.
      for (int step = 0; step <= kStepsPerCorner; ++step) {
        corners.push_back(
            At(center + DirectionOf(start + 90.0f * static_cast<float>(step) / kStepsPerCorner) * radius));
      }
    }
    corners.push_back(corners[1]);
    canvas_.DrawPolygon(sprite_.sprite, corners);
  }

  void Radial() const {
    const auto onEdge = [&](float degrees) {
      const Vec2 direction = DirectionOf(90 + (sprite_.fillInvert ? degrees : -degrees));
      // Dividing by the larger part puts the direction on the edge of a square, which is then
      // scaled to the box.
      return box_.center() + direction / std::max(std::abs(direction.x), std::abs(direction.y)) * box_.size() / 2.0f;
    };
    const float sweep = 360 * Clamp01(sprite_.fillAmount);
    // Wedges end at every 45 degrees so that the box's corners fall between two of them and are
    // not cut off. A fill of 0.3 sweeps 108 degrees: 0 to 45, 45 to 90, 90 to 108.
    for (int from = 0; static_cast<float>(from) < sweep; from += 45) {
      Wedge(onEdge(static_cast<float>(from)), onEdge(std::min(static_cast<float>(from + 45), sweep)));
    }
  }

 private:
  Rect FilledPart() const {
    if (sprite_.fill == Sprite::Fill::None) return box_;
    // A radial fill never gets here, as `Draw` sends it to `Radial` first.
    const int axis = sprite_.fill == Sprite::Fill::Horizontal ? 0 : 1;
    const float empty = box_.size()[axis] * (1 - Clamp01(sprite_.fillAmount));
    Rect part = box_;
    sprite_.fillInvert ? part.min[axis] += empty : part.max[axis] -= empty;
    return part;
  }

  Vec2 Flipped(Vec2 point) const {
    const Vec2 mirrored = box_.min + box_.max - point;
    return {sprite_.flipX ? mirrored.x : point.x, sprite_.flipY ? mirrored.y : point.y};
  }

  // What the fill cuts away takes its share of the picture with it, rather than squeezing the
  // picture into what is left.
  void Patch(const Rect& place, const Rect& unit) const {
    const Rect shown = place.Intersection(FilledPart());
    if (shown.IsEmpty()) return;
    const Vec2 unitsPerLength = unit.size() / place.size();
    const auto at = [&](Vec2 point) { return Corner{Flipped(point), unit.min + (point - place.min) * unitsPerLength}; };
    const Corner corners[] = {at(shown.min), at({shown.max.x, shown.min.y}), at(shown.max),
                              at({shown.min.x, shown.max.y})};
    canvas_.DrawPolygon(sprite_.sprite, corners);
  }

  Corner At(Vec2 point) const { return {Flipped(point), (point - box_.min) / box_.size()}; }

  void Wedge(Vec2 a, Vec2 b) const {
    const Corner corners[] = {At(box_.center()), At(a), At(b)};
    canvas_.DrawPolygon(sprite_.sprite, corners);
  }

  const Sprite& sprite_;
  Canvas& canvas_;
  Rect box_;
};

}  // namespace

REGISTER_COMPONENT(Sprite, FIELDS(sprite, keepAspect, flipX, flipY, tiled, cornerRadius, fill, fillAmount, fillInvert),
                   OPERATIONS(SetSprite));

// A zero in `size` means the picture's own size, for each axis apart.
Vec2 Sprite::ActualSize() const {
  const Vec2 natural = sprite.size();
  return {size.x != 0 ? size.x : natural.x, size.y != 0 ? size.y : natural.y};
}

void Sprite::Draw(Canvas& canvas) const {
  Rect box = LocalBounds();
  if (!sprite || box.IsEmpty()) return;
  if (keepAspect) {
    const Vec2 fit = box.size() / sprite.size();
    box = Rect::Around(box.center(), sprite.size() * std::min(fit.x, fit.y));
  }
  const Painter painter(*this, canvas, box);
  if (fill == Fill::Radial) return painter.Radial();
  if (cornerRadius > 0) return painter.Rounded();
  tiled ? painter.Tiled() : painter.Sliced();
}

}  // namespace engine
