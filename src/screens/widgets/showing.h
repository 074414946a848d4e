#pragma once

#include "engine/animation/animator.h"
#include "engine/render/visual.h"
#include "engine/scene/screen.h"
#include "foundation/prelude.h"
#include "screens/widgets/dialog_clips.h"

// Components that show, hide or fit a part of a screen.
namespace Tumbleroo::OutGame {

/// Shows and hides an object with the dialogs' clips.
class AnimatorUIControl : public Component {
  COMPONENT(AnimatorUIControl, Component)

  void ChangeShowState(bool state, bool immediately = false);

  /// Both are by default those of its own object.
  Ref<Animator> _anim;
  Ref<Object> CachedObj;
  /// The state whose end completes a hiding. Without one nothing is animated.
  std::string _endStateName = DialogClips::kPopOut;
  bool IsShow = false;
  std::function<void()> EndCallBack;

 protected:
  void OnCreate() override;
  virtual void OnCloseAnimEnd();

 private:
  Routine WaitForEndState();
};

/// Hides its object a while after it is shown.
class uAutoDisable : public Component {
  COMPONENT(uAutoDisable, Component)

  float TimeOut = 1;

 protected:
  void OnActivate() override;
  void OnFrame() override;

 private:
  double endtime = 0;
};

/// Zooms "Main Camera" and "UI Camera" out when the layout is narrower than the design.
class uResolutionScaler : public Component {
  COMPONENT(uResolutionScaler, Component)

  void Refresh();

  /// The layout's rectangle; by default the screen.
  Ref<Widget> root;
  float ratio = 1;
  Vec2 cachedResolution;
  float initOrthographicSize = Screen::kDesignSize.y / 2;

 protected:
  void OnBegin() override;

 private:
  void SetCameraSize(float size) const;

  Ref<Camera> cachedMainCamera, cachedUICamera;
};

/// Gives its object's picture the shape of the window, at the screen's height or width.
class uScreenSizeTexture : public Component {
  COMPONENT(uScreenSizeTexture, Component)

  NESTED_ENUM(FitDirection, Height, Width);

  void FitScreen();
  int ResultWidth_() const { return static_cast<int>(result_.x); }
  int ResultHeight_() const { return static_cast<int>(result_.y); }

  FitDirection fitDirection_ = FitDirection::Height;

 protected:
  void OnCreate() override;
  void OnFrame() override { FitScreen(); }

 private:
  Ref<Widget> widget_;
  Vec2 result_;
};

}  // namespace Tumbleroo::OutGame
