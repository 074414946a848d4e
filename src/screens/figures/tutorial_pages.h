#pragma once

#include "engine/animation/animator.h"
#include "engine/animation/skeleton.h"
#include "engine/text/label.h"
#include "foundation/widgets/sprite_switch.h"

// What the puzzle's tutorial dialog shows.
namespace Tumbleroo {

/// A page. `endTutorial` is set once it has played out; the dialog takes OK before that too.
class UITutorialBase : public Component {
  COMPONENT(UITutorialBase, Component)

  NESTED_ENUM(Type, NONE, ANIMATION, IMAGE);

  /// Starts the page over. It runs when the page is made.
  virtual void Init();

  /// Its hundreds digit is the type, and its last three digits are the text.
  int tutorialId = 0;
  Type type = Type::NONE;
  int textId = 0;
  bool endTutorial = false;

 protected:
  void OnCreate() override { Init(); }
};

/// Plays the clip that is named by its id, a second after it appears. The clip's last event is `EndAnimation`.
class UITutorialAnimation : public UITutorialBase {
  COMPONENT(UITutorialAnimation, UITutorialBase)

  void Init() override;
  void PlayAnimation() { animator->Play(std::to_string(tutorialId)); }
  void EndAnimation() { endTutorial = true; }

  Ref<Animator> animator;
};

/// The page about bosses; its operations are events of its clip.
class UITutorialAnimation_1000106 : public UITutorialAnimation {
  COMPONENT(UITutorialAnimation_1000106, UITutorialAnimation)

  void PlayBossStandAnimation();
  void PlayBossDamageAnimation(int hp);
  void SetBossHp(int hp);

  Ref<Skeleton> bossSkeletonAnimation;
  Ref<Sprite> bossHpGauge;
  Ref<Label> bossHpText;
};

/// A strip of pictures, side by side, that slides on one page at a time.
class UITutorialImage : public UITutorialBase {
  COMPONENT(UITutorialImage, UITutorialBase)

  static constexpr float kPageWidth = 460;
  static constexpr float scrollSpeed = 1000;
  /// How long each page must be looked at.
  static constexpr float tutotialTime = 2;

  void Init() override;
  void NextPage();

  /// The strip.
  Ref<Object> sprite;
  int maxPage = 1, currentPage = 1;

 protected:
  void OnFrame() override;

 private:
  bool _pageScroll = false;
  float _pageTime = 0;
};

/// The guide, who bobs up and down.
class UITutorialNpc : public Component {
  COMPONENT(UITutorialNpc, Component)

  NESTED_ENUM(Type, FRONT, SIDE);

  void SetType(Type newType);

  Ref<MultipleWidget2DSprite> sprite;
  Type type = Type::FRONT;
  bool ignoreTimeScale = false;

 protected:
  void OnBegin() override { SetType(type); }
  void OnFrame() override;

 private:
  float _stepTime = 0;
};

}  // namespace Tumbleroo
