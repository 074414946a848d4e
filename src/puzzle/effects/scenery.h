#pragma once

#include <functional>
#include <vector>

#include "engine/animation/particles.h"
#include "engine/animation/skeleton.h"
#include "engine/render/sprite.h"
#include "foundation/prelude.h"

// The puzzle's backdrop, and a few small effects.
namespace Tumbleroo::Game {

/// A decoration that loops "animation", or plays "action" at random intervals.
class BGAnimationObject : public Component {
  COMPONENT(BGAnimationObject, Component)

  bool loop = false;
  float minTime = 3, maxTime = 8;

 protected:
  void OnBegin() override;
  void OnFrame() override;

 private:
  void Arm();

  Ref<Skeleton> skeletonAnimation;
  float _animationTime = 0, _currentAnimationTime = 0;
};

/// A chapter's background, with the places where the character and the animals stand.
class BGChapterBase : public Component {
  COMPONENT(BGChapterBase, Component)

  Ref<Object> characterRoot;
  std::vector<Ref<Object>> animalTopRoots, animalGroundRoots;
};

/// Drifts across the view, again and again. Its collider says how large it is.
class BGMoveObject : public Component {
  COMPONENT(BGMoveObject, Component)

  float xDirection = 1, speed = 10;
  bool isVisible = false;

 protected:
  void OnFrame() override;
};

class BGHouseObject : public Component {
  COMPONENT(BGHouseObject, Component)

  void EventCallBack() { smoke->SetActive(true); }

  Ref<Object> smoke;
};

/// The veil behind the character while a skill plays.
class BGMask : public Component {
  COMPONENT(BGMask, Component)

  void SetEnable(bool enable_);

  Ref<Sprite> spriteRenderer;
  bool enable = false;

 protected:
  void OnFrame() override;

 private:
  float _fadeValue = 2;
};

/// Fades the whole screen from or to black.
class UIFadeInOut : public Component {
  COMPONENT(UIFadeInOut, Component)
  NESTED_ENUM(State, WAIT, FADE_IN, FADE_OUT);

  void Fade(State state_, std::function<void()> fade_action);
  void SetState(State state_) { state = state_, _stepTime = 0; }

  Ref<Sprite> ui2DSprite;
  float fadeTime = 0.5f;
  State state = State::WAIT;

 protected:
  void OnFrame() override;

 private:
  static constexpr Color fadeColor = Color::Black();

  std::function<void()> _fadeAction;
  float _stepTime = 0;
};

/// A burst that frees itself when every emitter at and below its object has died out.
class ParticleEffectObject : public Component {
  COMPONENT(ParticleEffectObject, Component)

  void Play();

  bool destroy = false;

 protected:
  void OnCreate() override { particleSystems_ = object().GetAllInChildren<Particles>(); }
  void OnFrame() override;

  std::vector<Particles*> particleSystems_;
};

/// A burst in the colour of a block.
class ParticleColorBoxEffect : public ParticleEffectObject {
  COMPONENT(ParticleColorBoxEffect, ParticleEffectObject)

  using ParticleEffectObject::Play;
  void Play(int block_type);

  /// One tint for each of the seven colours.
  std::vector<Color> materialArray;
};

/// An icon that is put together from pieces.
class MaterialIcon : public Component {
  COMPONENT(MaterialIcon, Component)

  int pieceCount() const { return static_cast<int>(pieceObjects.size()); }
  void Complete() { Show(true); }

  std::vector<Ref<Object>> pieceObjects;
  Ref<Object> completeObject;

 protected:
  void OnBegin() override { Show(pieceObjects.empty()); }

 private:
  void Show(bool complete);
};

}  // namespace Tumbleroo::Game
