#include "screens/title/intro_progress.h"

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/register.h"
#include "foundation/resources/asset_bundle_manager.h"
#include "foundation/text/string_local_util.h"
#include "protocol/network_manager.h"
#include "startup/login/sequence.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr float kPollSeconds = 0.2f, kRestSeconds = 0.5f;
/// The bar only ever approaches its target; this near counts as there.
constexpr float kNearEnough = 0.03f;

bool IsDownloading() { return AssetBundleManager::IsPatching() && !AssetBundleManager::IsLoading(); }

/// The login's own figure falls back to 0 at its end, and its last step may pass between two looks.
float LoginProgress() {
  const SequenceWrapper& login = NetworkManager::SequenceWrapper();
  return login.IsEnd() ? 1 : login.GetProgress();
}

}  // namespace

REGISTER_COMPONENT(IntroProgress, FIELDS(_progressLB, _thumbLB, _progress));

void IntroProgress::OnCreate() {
  _progress->fillAmount = 0;
  _progressLB->text = _thumbLB->text = "";
}

void IntroProgress::OnFrame() {
  if (!std::exchange(IsPatchIng, true)) WaitForEnd = StartRoutine(Follow());
}

void IntroProgress::OnLateFrame() {
  if (_currentValue != _targetValue) Show(Lerp(_currentValue, _targetValue, Clamp01(Time::Delta())));
}

void IntroProgress::Show(float value) {
  _progress->fillAmount = _currentValue = value;
  _progressLB->text = Format("{0}%", static_cast<int>(value * 100));
}

Routine IntroProgress::Follow() {
  do {
    if (IsDownloading()) co_await FollowDownload();
    _thumbLB->text = StringLocalUtil::GetStrTable("title_loading");
    if (_targetValue < 1) _targetValue = LoginProgress();
    if (_targetValue < _currentValue) Show(_targetValue);
    co_await Seconds(kPollSeconds);
  } while (_targetValue < 1 || _currentValue + kNearEnough < 1);
  Show(1);
  // The benchmark of the start-up reads this line.
  Log::Info("The progress bar is full");
  co_await Seconds(kRestSeconds);
  IsPatchIng = false;
}

Routine IntroProgress::FollowDownload() {
  while (IsDownloading()) {
    _thumbLB->text = StringLocalUtil::GetStrTable("title_update");
    _targetValue = AssetBundleManager::Progress();
    co_await Seconds(kPollSeconds);
  }
  Show(_targetValue = LoginProgress());
  co_await Seconds(kRestSeconds);
}

}  // namespace Tumbleroo::OutGame
