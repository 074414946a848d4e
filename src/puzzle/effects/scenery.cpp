/*
 * Animates the backdrop and a few small effects, mostly by adding up frame time in OnFrame.
 * Decorations play at random intervals or drift and wrap around, while the mask and the screen
 * fade move an alpha value towards its end. Several objects switch themselves off when done, so
 * their starting methods switch them on first.
 */
#include "puzzle/effects/scenery.h"

#include "engine/input/collider.h"
#include "engine/scene/register.h"
#include "engine/scene/screen.h"
#include "puzzle/stage/block_info.h"

namespace Tumbleroo::Game {
namespace {

constexpr int kDecorationTrack = 1;

}  // namespace

REGISTER_COMPONENT(BGAnimationObject, FIELDS(loop, minTime, maxTime));

void BGAnimationObject::OnBegin() {
  skeletonAnimation = &object().Require<Skeleton>();
  loop ? skeletonAnimation->SetAnimation(kDecorationTrack, "animation", true) : Arm();
}

void BGAnimationObject::Arm() {
  _currentAnimationTime = 0;
  // A fresh random wait for each round, between minTime and maxTime seconds.
  _animationTime = CosmeticChance().Range(minTime, maxTime);
}

void BGAnimationObject::OnFrame() {
  if (loop) return;
  _currentAnimationTime += Time::Delta();
  if (_currentAnimationTime < _animationTime) return;
  skeletonAnimation->SetAnimation(kDecorationTrack, "action", false);
  Arm();
}

REGISTER_COMPONENT(BGChapterBase, FIELDS(characterRoot, animalTopRoots, animalGroundRoots));

REGISTER_COMPONENT(BGMoveObject, FIELDS(xDirection, speed));

void BGMoveObject::OnFrame() {
  constexpr float kWayBack = 1280;
  object().position.x += xDirection * speed * Time::Delta();
  const bool inView =
      object().Require<Collider>().WorldBounds().Overlaps(Camera::ScreenToWorld().Apply(Screen::Bounds()));
  // Acts in the one frame in which the object goes from visible to hidden. It then jumps back 1280
  // against its direction, for example from x = 700 to -580, and drifts in again. Still being out
  // of view afterwards doesn't trigger another jump.
  if (std::exchange(isVisible, inView) && !inView) object().position.x -= xDirection * kWayBack;
}

REGISTER_COMPONENT(BGHouseObject, FIELDS(smoke), OPERATIONS(EventCallBack));

REGISTER_COMPONENT(BGMask, FIELDS(spriteRenderer));

void BGMask::SetEnable(bool enable_) {
  enable = enable_;
  if (enable) object().SetActive(true);
}

void BGMask::OnFrame() {
  constexpr float kDarkest = 0.5f;
  float& alpha = spriteRenderer->color.a;
  // At 2 per second the full 0.5 takes a quarter of a second. The clamp makes alpha reach exactly
  // 0, which the test below relies on.
  alpha = std::clamp(alpha + (enable ? _fadeValue : -_fadeValue) * Time::Delta(), 0.0f, kDarkest);
  if (!enable && alpha == 0) object().SetActive(false);
}

REGISTER_COMPONENT(UIFadeInOut, FIELDS(ui2DSprite, fadeTime));

void UIFadeInOut::Fade(State state_, std::function<void()> fade_action) {
  object().SetActive(true);
  SetState(state_);
  _fadeAction = std::move(fade_action);
  ui2DSprite->color = fadeColor.WithAlpha(state == State::FADE_OUT ? 0 : 1);
}

void UIFadeInOut::OnFrame() {
  if (state == State::WAIT) return;
  // A fadeTime of zero or less completes in the first frame and avoids the division.
  const float t = fadeTime > 0 ? Clamp01((_stepTime += Time::Delta()) / fadeTime) : 1;
  ui2DSprite->color = fadeColor.WithAlpha(state == State::FADE_OUT ? t : 1 - t);
  if (t < 1) return;
  if (state == State::FADE_IN) object().SetActive(false);
  // State and action are cleared before the call, so the action may start another fade without
  // having it overwritten.
  SetState(State::WAIT);
  if (const auto action = std::exchange(_fadeAction, nullptr)) action();
}

REGISTER_COMPONENT(ParticleEffectObject, FIELDS(destroy));

void ParticleEffectObject::Play() {
  object().SetActive(true);
  for (Particles* particles : particleSystems_) particles->Play();
}

void ParticleEffectObject::OnFrame() {
  if (std::ranges::none_of(particleSystems_, &Particles::IsAlive))
    destroy ? object().Destroy() : object().SetActive(false);
}

REGISTER_COMPONENT(ParticleColorBoxEffect, FIELDS(materialArray));

void ParticleColorBoxEffect::Play(int block_type) {
  // The first block colour maps to entry 0. A type outside the tints makes at() throw.
  particleSystems_.at(0)->color = materialArray.at(block_type - static_cast<int>(BlockInfo::kColors.front()));
  Play();
}

REGISTER_COMPONENT(MaterialIcon, FIELDS(pieceObjects, completeObject), OPERATIONS(Complete));

void MaterialIcon::Show(bool complete) {
  for (Object* piece : pieceObjects) piece->SetActive(false);
  completeObject->SetActive(complete);
}

}  // namespace Tumbleroo::Game
