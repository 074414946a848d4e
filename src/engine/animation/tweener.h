#pragma once

#include "engine/animation/curve.h"
#include "engine/scene/action_list.h"

namespace engine {

/// A tween that is set up in a template and can be played both ways. It runs while it is enabled, and disables itself
/// at the end of a single play.
class Tweener : public Component {
  COMPONENT(Tweener, Component)
  NESTED_ENUM(Style, Once, Loop, PingPong);

  float duration = 1, delay = 0;
  Curve curve;
  Style style = Style::Once;
  bool realTime = true;
  ActionList onFinished;

  /// These go on from where it stands.
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  /// Goes to the start of the direction that it last played in.
  void ResetToBeginning();

 protected:
  /// 0 is `from` and 1 is `to`.
  virtual void Show(float t) = 0;

  void OnActivate() override { Show(curve.Evaluate(progress_)); }
  void OnAnimate() override;

 private:
  void Play(bool forward);

  float progress_ = 0, waited_ = 0;
  bool forward_ = true;
};

class TweenPosition : public Tweener {
  COMPONENT(TweenPosition, Tweener)
  Vec2 from, to;

 protected:
  void Show(float t) override { object().position = Lerp(from, to, t); }
};

class TweenScale : public Tweener {
  COMPONENT(TweenScale, Tweener)
  Vec2 from{1, 1}, to{1, 1};

 protected:
  void Show(float t) override { object().scale = Lerp(from, to, t); }
};

class TweenRotation : public Tweener {
  COMPONENT(TweenRotation, Tweener)
  float from = 0, to = 0;

 protected:
  void Show(float t) override { object().rotation = Lerp(from, to, t); }
};

/// Fades its object's panel, or else its picture.
class TweenAlpha : public Tweener {
  COMPONENT(TweenAlpha, Tweener)
  float from = 0, to = 1;

  void Validate(const ReadContext& context) const override;

 protected:
  void Show(float t) override;
};

class TweenColor : public Tweener {
  COMPONENT(TweenColor, Tweener)
  Color from, to;

 protected:
  void Show(float t) override;
};

}  // namespace engine
