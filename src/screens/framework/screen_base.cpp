/*
 * Gives the screen bases their ways of closing and tells an animated screen when its clip has
 * ended. PlayAnimation starts a clip and, for the open and close clips, a routine that watches the
 * animator; at the end AnimationEndCallback picks the matching hook. For an animated popup that
 * hook asks the manager to close it, so a press on close only starts the clip. Sub screens and
 * popups run onClosed_ once the option is stored, so a listener can already read CloseOption.
 */
#include "screens/framework/screen_base.h"

#include "engine/animation/animator.h"
#include "engine/scene/register.h"
#include "screens/outgame_ui_manager.h"
#include "screens/widgets/dialog_clips.h"
#include "screens/widgets/tween_starter.h"

namespace Tumbleroo::OutGame {
namespace {

/// How long a clip that does not come is waited for.
constexpr int kPatienceFrames = 6;

}  // namespace

REGISTER_COMPONENT(uOutGameUIBase, OPERATIONS(OnClickClose));
REGISTER_COMPONENT(uOutGameMainUIBase);
REGISTER_COMPONENT(uOutGameSubUIBase);
REGISTER_COMPONENT(uOutGamePopUpUIBase);
REGISTER_COMPONENT(uOutGameSubUIAnimationBase, FIELDS(_anim, _openAnimationName, _closeAnimationName));
REGISTER_COMPONENT(uOutGamePopUpUIAnimationBase, FIELDS(_anim, _openAnimationName, _closeAnimationName));

void uOutGameMainUIBase::OnClickClose() {
  if (Screens().CurMainUI_ == this) Screens().CloseMainUI();
}

void uOutGameSubUIBase::OnClosed(UIOption option) {
  Base::OnClosed(std::move(option));
  onClosed_.FireOnce();
}

void uOutGameSubUIBase::CloseAfterTween(uTweenStarter& starter) {
  // A press while the tween is already running backwards is ignored, so the close is asked for
  // once.
  if (!starter.IsReversing()) starter.PlayReverse(0, [this] { Screens().CloseSubUI(this); });
}

void uOutGamePopUpUIBase::OnClosed(UIOption option) {
  Base::OnClosed(std::move(option));
  onClosed_.FireOnce();
}

void uOutGamePopUpUIBase::CloseAfterTween(uTweenStarter& starter) {
  if (!starter.IsReversing()) starter.PlayReverse(0, [] { Screens().ClosePopUpUI(); });
}

template <class Screen>
void AnimatedScreen<Screen>::InitAnimatorCallBack() {
  if (!_anim) _anim = this->object().template Get<Animator>();
}

template <class Screen>
void AnimatedScreen<Screen>::PlayAnimation(const std::string& name) {
  endWait_.Stop();
  if (_anim) _anim->Play(name);
  if (name == _openAnimationName || name == _closeAnimationName) endWait_ = this->StartRoutine(CheckCurrentState(name));
}

// The name is taken by value because the routine outlives the call that started it.
template <class Screen>
Routine AnimatedScreen<Screen>::CheckCurrentState(std::string name) {
  const auto isCurrent = [&] { return _anim && _anim->CurrentState() == name; };
  // The animator may need some frames to enter the new state. If it never does, the wait below
  // ends at once and the end is still reported, so a missing clip cannot keep a popup open.
  for (int frame = 0; frame < kPatienceFrames && !isCurrent(); ++frame) co_await EndOfFrame();
  co_await Until([&] { return !isCurrent() || _anim->HasEnded(); });
  AnimationEndCallback(name);
}

template <class Screen>
void AnimatedScreen<Screen>::AnimationEndCallback(const std::string& name) {
  if (name == _openAnimationName) {
    OnOpenAnimationEnd();
  } else if (name == _closeAnimationName) {
    OnCloseAnimationEnd();
  }
}

template class AnimatedScreen<uOutGameSubUIBase>;
template class AnimatedScreen<uOutGamePopUpUIBase>;

uOutGamePopUpUIAnimationBase::uOutGamePopUpUIAnimationBase() {
  _openAnimationName = DialogClips::kPopIn;
  _closeAnimationName = DialogClips::kPopOut;
}

void uOutGamePopUpUIAnimationBase::OnOpened(UIOption option) {
  Base::OnOpened(std::move(option));
  PlayAnimation(_openAnimationName);
}

void uOutGamePopUpUIAnimationBase::OnClickClose() {
  if (!IsClosing()) PlayAnimation(_closeAnimationName);
}

void uOutGamePopUpUIAnimationBase::PlayAnimation(const std::string& name) {
  closing_ = name == _closeAnimationName;
  AnimatedScreen::PlayAnimation(name);
}

void uOutGamePopUpUIAnimationBase::FinishClosing() {
  if (IsClosing()) AnimationEndCallback(_closeAnimationName);
}

void uOutGamePopUpUIAnimationBase::AnimationEndCallback(const std::string& name) {
  // Cleared before the hook runs, so a FinishClosing call that comes out of it does not report the
  // end again.
  closing_ = false;
  AnimatedScreen::AnimationEndCallback(name);
}

void uOutGamePopUpUIAnimationBase::OnCloseAnimationEnd() { Screens().ClosePopUpUI(); }

}  // namespace Tumbleroo::OutGame
