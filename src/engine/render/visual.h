#pragma once

#include "engine/render/image.h"
#include "engine/scene/layering.h"

namespace engine {

class Canvas;

/// Anything that is drawn.
class Visual : public Layered {
  COMPONENT(Visual, Layered)

  Color color;
  /// Adds its light to what lies behind instead of covering it.
  bool additive = false;
  bool grey = false;
  /// From 0 to 1: how far it is washed out towards white.
  float flash = 0;

  /// The canvas already carries its place, its clip and the four fields above.
  virtual void Draw(Canvas& canvas) const = 0;
  const Visual* AsVisual() const final { return this; }
};

/// A visual that fills a box.
class Widget : public Visual {
  COMPONENT(Widget, Visual)

  /// A side of 0 means its natural length.
  Vec2 size;
  /// The point of the box that lies on the object: (0, 0) is bottom left.
  Vec2 pivot{0.5f, 0.5f};

  /// `size` with the natural lengths filled in.
  virtual Vec2 ActualSize() const = 0;
  Rect LocalBounds() const override {
    const Vec2 actual = ActualSize();
    return {-actual * pivot, actual * (1.0f - pivot)};
  }
};

}  // namespace engine
