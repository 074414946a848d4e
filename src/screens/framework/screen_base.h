#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "foundation/prelude.h"
#include "screens/framework/screen_kinds.h"

namespace engine {
class Animator;
}

namespace Tumbleroo::OutGame {

class uTweenStarter;

/// The base of what a screen is told when it opens or closes; see open_options.h.
struct OutGameUIOptionBase {
  virtual ~OutGameUIOptionBase() = default;
};
using UIOption = std::shared_ptr<OutGameUIOptionBase>;

/// Null when there is no option, or one of another class.
template <class T>
std::shared_ptr<T> OptionAs(const UIOption& option) {
  return std::dynamic_pointer_cast<T>(option);
}

/// What runs, once, when a screen is next closed or covered. Assigning replaces it; `Add` joins another to it.
struct CloseAction : Event<> {
  CloseAction& operator=(std::function<void()> action) {
    Set(nullptr, std::move(action));
    return *this;
  }
};

/// The root of every screen outside the puzzle. docs/screens.md shows how to add one.
class uOutGameUIBase : public Component {
  COMPONENT(uOutGameUIBase, Component)

  /// For the close button and the back key.
  virtual void OnClickClose() {}
  virtual void OnOpened(UIOption option) { openOption_ = std::move(option); }
  virtual void OnClosed(UIOption option) { closeOption_ = std::move(option); }

  const UIOption& OpenOption() const { return openOption_; }
  const UIOption& CloseOption() const { return closeOption_; }

 protected:
  UIOption openOption_, closeOption_;
};

/// A screen that fills the window.
class uOutGameMainUIBase : public uOutGameUIBase {
  COMPONENT(uOutGameMainUIBase, uOutGameUIBase)

  virtual eOutGameMainUIType GetUIType() const { return eOutGameMainUIType::None; }
  void OnClickClose() override;
  /// Just before it is shown, and once the blind has lifted from it.
  virtual void OnBeforeOpened(UIOption option) { openOption_ = std::move(option); }
  virtual void OnFadeIn(UIOption option) { openOption_ = std::move(option); }
  virtual void OnBeforeClosed(UIOption option) { closeOption_ = std::move(option); }
};

/// A screen over the main one.
class uOutGameSubUIBase : public uOutGameUIBase {
  COMPONENT(uOutGameSubUIBase, uOutGameUIBase)

  virtual eOutGameSubUIType GetUIType() const { return eOutGameSubUIType::None; }
  void OnClosed(UIOption option) override;

  /// For whoever opened it, to set after the open call.
  CloseAction onClosed_;

 protected:
  /// Plays the starter's first tween backwards and then closes this screen.
  void CloseAfterTween(uTweenStarter& starter);
};

/// A screen over all others.
class uOutGamePopUpUIBase : public uOutGameUIBase {
  COMPONENT(uOutGamePopUpUIBase, uOutGameUIBase)

  virtual eOutGamePopUpUIType GetUIType() const { return eOutGamePopUpUIType::None; }
  void OnClosed(UIOption option) override;
  /// When it is on its way out, ends that now. The manager asks before it opens another popup.
  virtual void FinishClosing() {}

  /// For whoever opened it, to set after the open call.
  CloseAction onClosed_;
  static constexpr bool IsQuit = false;

 protected:
  void CloseAfterTween(uTweenStarter& starter);
};

/// Adds an open and a close clip, and a call at the end of each, to a screen base.
template <class Screen>
class AnimatedScreen : public Screen {
 public:
  /// Takes the object's animator when none is set.
  virtual void InitAnimatorCallBack();
  /// A clip that is played takes the place of the one before, whose end is then never reported.
  virtual void PlayAnimation(const std::string& name);

  Ref<Animator> _anim;
  std::string _openAnimationName, _closeAnimationName;

 protected:
  void OnCreate() override { InitAnimatorCallBack(); }
  virtual void AnimationEndCallback(const std::string& name);
  virtual void OnOpenAnimationEnd() {}
  virtual void OnCloseAnimationEnd() {}

 private:
  Routine CheckCurrentState(std::string name);

  RoutineHandle endWait_;
};
extern template class AnimatedScreen<uOutGameSubUIBase>;
extern template class AnimatedScreen<uOutGamePopUpUIBase>;

class uOutGameSubUIAnimationBase : public AnimatedScreen<uOutGameSubUIBase> {
  COMPONENT(uOutGameSubUIAnimationBase, uOutGameSubUIBase)
};

/// A popup that pops open, and that `OnClickClose` closes at the end of its close clip.
class uOutGamePopUpUIAnimationBase : public AnimatedScreen<uOutGamePopUpUIBase> {
  COMPONENT(uOutGamePopUpUIAnimationBase, uOutGamePopUpUIBase)

  uOutGamePopUpUIAnimationBase();

  void OnOpened(UIOption option) override;
  void OnClickClose() override;
  void PlayAnimation(const std::string& name) override;
  void FinishClosing() override;
  /// The close clip is playing. The first press decides, so buttons do nothing then.
  bool IsClosing() const { return closing_ && object().IsActive(); }

 protected:
  void AnimationEndCallback(const std::string& name) override;
  void OnCloseAnimationEnd() override;

 private:
  bool closing_ = false;
};

}  // namespace Tumbleroo::OutGame
