/*
 * Covers the screens during waits with a fading picture, a busy sign that can take the back key,
 * and two loading screens. Fades run as routines that write to one shared sprite, so a direct
 * change of alpha has to stop them. Both loading screens stop the sound before they open, and call
 * the option's onOpened_ from OnFadeIn once the base class has done its part.
 */
#include "screens/framework/covers.h"

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/register.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/text/string_local_util.h"
#include "screens/framework/open_options.h"

namespace Tumbleroo::OutGame {
namespace {

void Silence() {
  SoundManager::Instance()->StopBgm();
  SoundManager::Instance()->StopFXAll();
}

// An option of another type, or one with an empty onOpened_, is passed over without a report.
template <class LoadingOption>
void ReportOpened(const UIOption& option) {
  if (const auto loading = OptionAs<LoadingOption>(option); loading && loading->onOpened_) loading->onOpened_();
}

}  // namespace

REGISTER_COMPONENT(uFadeInOutTexture, FIELDS(blindObj_));

void uFadeInOutTexture::SetActive(bool isActive) {
  blindObj_->color = Color::Black();
  blindObj_->object().SetActive(isActive);
}

void uFadeInOutTexture::SetAlpha(float alpha) {
  if (!blindObj_) return;
  Log::Debug("BLNEID SET ALPHA : {0}", alpha);
  blindObj_->color.a = Clamp01(alpha);
  // A fade still running would overwrite this alpha on its next frame. The endCallback of a fade
  // stopped here does not run.
  StopAllRoutines();
}

void uFadeInOutTexture::StartApear(Action endCallback, float duration) {
  // Without a callback there is no shortcut: the fade starts again from 0 even over an opaque
  // picture.
  if (endCallback && blindObj_->color.a == 1) return endCallback();
  StartRoutine(Co_StartApear(std::move(endCallback), duration));
}

void uFadeInOutTexture::StartDisapear(Action endCallback, float duration) {
  Log::Debug("BLINDTEXT: uFadeInOutTexture.StartDisapear 1");
  StartRoutine(Co_StartDisapear(std::move(endCallback), duration));
}

Routine uFadeInOutTexture::Fade(float from, float to, Action endCallback, float duration) {
  FADE_DURATION = duration;
  blindObj_->object().SetActive(true);
  // Progress follows the clock, not the frame count: 0.1 s into a 0.4 s fade from 0 to 1 gives
  // 0.25. A duration of 0 skips the loop, so nothing is divided by zero and the callback comes
  // without waiting for a frame.
  for (const double start = Time::RealNow(); Time::RealNow() - start <= duration && duration > 0;) {
    blindObj_->color.a = Lerp(from, to, static_cast<float>((Time::RealNow() - start) / duration));
    co_await NextFrame();
  }
  // Frames seldom land exactly on the duration, so the end value is set outright. StartApear
  // compares with exactly 1 and relies on it.
  blindObj_->color.a = to;
  if (endCallback) endCallback();
}

REGISTER_COMPONENT(uIndicator, FIELDS(_indicatorDescLB, _indicatorBG));

void uIndicator::ShowIndicator(bool enable, bool isLoading) {
  IsShowIndicator = enable;
  object().SetActive(enable);
  _indicatorBG->SetEnabled(isLoading);
  if (!enable) EndIndicator();
}

void uIndicator::SetLabel(const std::string& strId) {
  _indicatorDescLB->text = strId.empty() ? "" : StringLocalUtil::GetStrTable(strId);
  // Overrides the isLoading of an earlier ShowIndicator, so the label has to be set after that
  // call.
  if (strId.empty()) _indicatorBG->SetEnabled(false);
}

void uIndicator::OnEscapeIndicator() {
  // Emptied before the call, so one action answers at most one press of the back key.
  const auto action = std::exchange(_onEscape, nullptr);
  if (!action) return;
  action();
  object().SetActive(false);
}

REGISTER_COMPONENT(muIngameLoading);

void muIngameLoading::OnBeforeOpened(UIOption option) {
  Base::OnBeforeOpened(std::move(option));
  Silence();
}

void muIngameLoading::OnFadeIn(UIOption option) {
  Base::OnFadeIn(option);
  ReportOpened<IngameLoadingOpenOption>(option);
}

REGISTER_COMPONENT(muOutgameLoading);

void muOutgameLoading::OnBeforeOpened(UIOption option) {
  Log::Debug("muOutgameLoading-OnBeforeOpened()");
  Base::OnBeforeOpened(std::move(option));
  Silence();
}

void muOutgameLoading::OnFadeIn(UIOption option) {
  Log::Debug("muOutgameLoading-OnFadeIn()");
  Base::OnFadeIn(option);
  ReportOpened<OutgameLoadingOpenOption>(option);
}

}  // namespace Tumbleroo::OutGame
