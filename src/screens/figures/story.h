#pragma once

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/render/visual.h"
#include "foundation/prelude.h"

// The title's entrance and the opening story.
namespace Tumbleroo {

/// Plays the title's clip "Start" with its music, and reports the clip's end.
class UITitleAnimation : public Component {
  COMPONENT(UITitleAnimation, Component)

  void StartAnimation(std::function<void()> action);
  void StartLogoAnimation() { animator->SetBool("Logo", true); }

  bool isAnimation = false;

 private:
  Routine ReportEnd(std::function<void()> action);

  Ref<Animator> animator;
  Ref<AudioSource> audioSource;
};

/// One page of the story. Its cuts appear in turn, each when the clip of the one before has ended, and stay.
class UIIntroScene : public Component {
  COMPONENT(UIIntroScene, Component)

  void StartScene();
  /// Stops, and hides itself and its cuts.
  void Init();

  int currentScene = 0;
  bool playScene = false;

 private:
  Routine ShowCuts();

  std::vector<Ref<Object>> scenes;
};

/// Turns the story's pages at the player's pace.
class UIIntroAnimation : public Component {
  COMPONENT(UIIntroAnimation, Component)

  void Init();
  void IntroStart(std::function<void()> end_action);
  void OnNextButtonDown() { nextButton->SetActive(false); }
  void OnSkipButtonDown() { End(); }

  bool playIntro = false;

 private:
  Routine Tell();
  Routine FadeCover(float from, float to);
  void End();

  std::vector<Ref<UIIntroScene>> introScenes;
  Ref<Object> nextButton, skipButton;
  /// Covers the change of page.
  Ref<Visual> frontRectAnimatedAlpha;
  Ref<AudioSource> audioSource;
  /// One for each page.
  std::vector<SoundRef> audioClips;
  std::function<void()> _endAction;
};

}  // namespace Tumbleroo
