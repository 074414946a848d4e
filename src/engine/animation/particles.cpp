/*
 * Simulates and draws short-lived pictures thrown out in a burst, at a steady rate, or both. Play
 * sets up the emission; on each animation step OnAnimate moves and ages what is out, drops what
 * has expired and then has Emit add what owed_ has run up to. Emit and Draw must agree on
 * worldSpace, which decides the space that particles are stored in.
 */
#include "engine/animation/particles.h"

#include "engine/base/run_local.h"
#include "engine/base/time.h"
#include "engine/render/canvas.h"
#include "engine/scene/register.h"

namespace engine {

RandomGenerator& CosmeticChance() {
  static RunLocal<RandomGenerator> generator;
  return *generator;
}

REGISTER_COMPONENT(Particles,
                   FIELDS(sprites, colors, burst, rate, duration, area, radius, life, direction, speed, size, angle,
                          spin, alignToMotion, gravity, drag, sizeOverLife, alphaOverLife, worldSpace, playOnActivate),
                   OPERATIONS(Play, Stop));

void Particles::OnActivate() {
  if (playOnActivate) Play();
}

void Particles::OnDeactivate() {
  emitting_ = false;
  particles_.clear();
}

// The burst waits for the animation phase, by when the object has been put in its place.
void Particles::Play() {
  emitting_ = true;
  clock_ = 0;
  owed_ = static_cast<float>(burst);
}

void Particles::Emit(int count) {
  if (sprites.empty() || count == 0) return;
  RandomGenerator& chance = CosmeticChance();
  const auto within = [&](Vec2 range) { return chance.Range(range.x, range.y); };
  // World particles are placed and sent off through the object's transform as it is now, so its
  // later moves do not carry them along.
  const Affine space = worldSpace ? object().WorldTransform() : Affine();
  for (int i = 0; i < count; ++i) {
    const Vec2 heading = DirectionOf(within(direction));
    const Vec2 spot{chance.Unit() - 0.5f, chance.Unit() - 0.5f};
    // The particle points at the picked sprite and holds no copy, so `sprites` must stay as it is
    // while particles are out.
    particles_.push_back({space.Apply(spot * area + heading * radius), space.ApplyToVector(heading * within(speed)), 0,
                          within(life), within(size), within(angle), within(spin), &chance.Pick(sprites),
                          colors.empty() ? Color() : chance.Pick(colors)});
  }
}

void Particles::OnAnimate() {
  if (!IsAlive()) return;
  // Exponential decay does not depend on the frame length: at drag 1, two half-second frames keep
  // as much as one of a second.
  const float seconds = Time::Delta(), kept = std::exp(-drag * seconds);
  for (Particle& particle : particles_) {
    particle.velocity = (particle.velocity + gravity * seconds) * kept;
    particle.position += particle.velocity * seconds;
    particle.angle += particle.spin * seconds;
    particle.age += seconds;
  }
  std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.life; });
  if (!emitting_) return;
  // Fractions carry over: a rate of 25 over 0.05 seconds owes 1.25, so one goes out and 0.25
  // waits.
  owed_ += rate * seconds;
  Emit(static_cast<int>(owed_));
  owed_ -= std::floor(owed_);
  clock_ += seconds;
  // Without a rate, emission ends right after the burst, and IsAlive stays true until the last
  // particle has expired.
  emitting_ = rate > 0 && (duration <= 0 || clock_ < duration);
}

void Particles::Draw(Canvas& canvas) const {
  const Affine space = worldSpace ? object().WorldTransform().Inverse() : Affine();
  for (const Particle& particle : particles_) {
    const float t = particle.age / particle.life;
    // The default is full until half of the life, then falls: at t = 0.75 it is 0.5.
    const float alpha = alphaOverLife ? alphaOverLife->Evaluate(t) : Clamp01(2 - 2 * t);
    const float scale = particle.size * (sizeOverLife ? sizeOverLife->Evaluate(t) : 1);
    const float degrees = particle.angle + (alignToMotion ? AngleOf(particle.velocity) : 0);
    canvas.DrawImage(*particle.sprite, space * Affine::From(particle.position, degrees, Vec2(scale)),
                     Rect::Around({}, particle.sprite->size()), particle.color.WithAlpha(particle.color.a * alpha));
  }
}

}  // namespace engine
