/*
 * Shows, hides and fits things on the screen with four independent components. One plays dialog
 * clips and reports when the closing clip is over, and one switches its object off after a time.
 * The other two adapt the cameras and a widget to the shape of the window.
 */
#include "screens/widgets/showing.h"

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/register.h"
#include "engine/scene/scenes.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr float kDesignAspect = Screen::kDesignSize.x / Screen::kDesignSize.y;
constexpr float kAspectTolerance = 0.001f;

}  // namespace

REGISTER_COMPONENT(AnimatorUIControl, FIELDS(_anim, CachedObj, _endStateName));

void AnimatorUIControl::OnCreate() {
  if (!CachedObj) CachedObj = &object();
  if (!_anim) _anim = object().Get<Animator>();
  if (!_anim) Log::Warning("Aimator Not Find");
}

void AnimatorUIControl::ChangeShowState(bool state, bool immediately) {
  IsShow = state;
  // Drops the wait of an earlier hide, which would otherwise go on and report a close after the
  // dialog was shown again.
  StopAllRoutines();
  // This way out does not call `EndCallBack`; only a closing clip that has played to its end does.
  if (immediately || !_anim || _endStateName.empty()) return CachedObj->SetActive(state);
  // When hiding, the object stays on until the clip has ended, or the clip would not be seen.
  if (state) CachedObj->SetActive(true);
  _anim->Play(state ? DialogClips::kPopIn : DialogClips::kPopOut);
  if (!state) StartRoutine(WaitForEndState());
}

Routine AnimatorUIControl::WaitForEndState() {
  // The name is checked too, so that the end of some other clip does not count as closed.
  co_await Until([this] { return _anim->CurrentState() == _endStateName && _anim->HasEnded(); });
  OnCloseAnimEnd();
}

void AnimatorUIControl::OnCloseAnimEnd() {
  object().SetActive(IsShow);
  if (EndCallBack) EndCallBack();
}

REGISTER_COMPONENT(uAutoDisable, FIELDS(TimeOut));

// The countdown starts anew at each activation.
void uAutoDisable::OnActivate() { endtime = Time::Now() + TimeOut; }

void uAutoDisable::OnFrame() {
  if (Time::Now() > endtime) object().SetActive(false);
}

REGISTER_COMPONENT(uResolutionScaler, FIELDS(root, initOrthographicSize));

void uResolutionScaler::OnBegin() {
  const Object* main = Scenes::FindObject("Main Camera");
  const Object* ui = Scenes::FindObject("UI Camera");
  if (main && ui) {
    cachedMainCamera = &main->Require<Camera>();
    cachedUICamera = &ui->Require<Camera>();
    // Taken before Refresh changes the cameras, since every later scaling starts from this size.
    initOrthographicSize = cachedMainCamera->orthographicSize;
  }
  Refresh();
}

void uResolutionScaler::Refresh() {
  cachedResolution = root ? root->ActualSize() : Screen::Size();
  if (std::abs(cachedResolution.x / cachedResolution.y - kDesignAspect) <= kAspectTolerance)
    return SetCameraSize(initOrthographicSize);
  // A view half as wide as the design gives 2, which doubles the camera size so that the full
  // design width still fits. A wider view gives 1 and never shrinks it.
  ratio = std::max(1.0f, Screen::kDesignSize.x / cachedResolution.x);
  SetCameraSize(ratio * initOrthographicSize);
}

void uResolutionScaler::SetCameraSize(float size) const {
  for (Camera* camera : {cachedMainCamera.get(), cachedUICamera.get()}) {
    if (camera) camera->orthographicSize = size;
  }
}

REGISTER_COMPONENT(uScreenSizeTexture, FIELDS(fitDirection_));

void uScreenSizeTexture::OnCreate() {
  widget_ = &object().Require<Widget>();
  FitScreen();
}

void uScreenSizeTexture::FitScreen() {
  const Vec2 window = Screen::WindowPixels();
  const int axis = fitDirection_ == FitDirection::Height ? 1 : 0;
  // Scales the window so that the chosen axis matches the screen. For Height, a window of 500 by
  // 1000 and a screen height of 800 give 400 by 800.
  const Vec2 fitted = window * Screen::Size()[axis] / window[axis];
  widget_->size = result_ = {std::trunc(fitted.x), std::trunc(fitted.y)};
}

}  // namespace Tumbleroo::OutGame
