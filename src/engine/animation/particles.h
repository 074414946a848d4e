#pragma once

#include <vector>

#include "engine/animation/curve.h"
#include "engine/base/random.h"
#include "engine/render/visual.h"

namespace engine {

/// Chance for what is only looked at, so that looks never disturb the game's own.
RandomGenerator& CosmeticChance();

/// Throws out short-lived pictures. A `Vec2` marked "range" is a least and a most; one number is both.
class Particles : public Visual {
  COMPONENT(Particles, Visual)

  /// Each particle takes one of each at random.
  std::vector<Image> sprites;
  std::vector<Color> colors;
  /// So many at once when it starts, and `rate` a second for `duration` seconds (0: until it is stopped).
  int burst = 0;
  float rate = 0, duration = 0;
  /// They start within a box of this size, and `radius` along their direction.
  Vec2 area;
  float radius = 0;
  /// Ranges: seconds, degrees from the x axis, units a second, times the picture's size, degrees, degrees a second.
  Vec2 life{0.6f, 0.6f}, direction{0, 360}, speed, size{1, 1}, angle, spin;
  /// Turns each picture to point along its way.
  bool alignToMotion = false;
  Vec2 gravity;
  /// The share of its speed that a particle loses in a second, as a rate.
  float drag = 0;
  /// Over a particle's life. By default it keeps its size and fades in its second half.
  std::optional<Curve> sizeOverLife, alphaOverLife;
  /// Leaves them behind when the object moves.
  bool worldSpace = false;
  bool playOnActivate = true;

  void Play();
  /// Those that are out live on.
  void Stop() { emitting_ = false; }
  bool IsAlive() const { return emitting_ || !particles_.empty(); }

  Rect LocalBounds() const override { return Rect::Around({}, area); }
  void Draw(Canvas& canvas) const override;

 protected:
  void OnActivate() override;
  void OnAnimate() override;
  void OnDeactivate() override;

 private:
  struct Particle {
    Vec2 position, velocity;
    float age, life, size, angle, spin;
    const Image* sprite;
    Color color;
  };

  void Emit(int count);

  std::vector<Particle> particles_;
  float clock_ = 0, owed_ = 0;
  bool emitting_ = false;
};

}  // namespace engine
