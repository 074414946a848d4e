/*
 * Plays the opening scene as a chain of callbacks followed by a step machine. Start waits a second
 * and then for the push service, after which InitSplashManager asks the platform to start. Until
 * that succeeds the step stays at WaitForPlatform; the success callback sets StartLumio, and from
 * then on OnLateFrame moves through the marks and the logo until "AppStart" is loaded. Each step
 * is entered through SetStep, which zeroes _stepTime, so a timed mark counts from its own start.
 */
#include "startup/splash_manager.h"

#include "engine/runtime.h"
#include "engine/scene/register.h"
#include "engine/scene/scenes.h"
#include "foundation/storage/save_local_util.h"
#include "platform/local_platform.h"
#include "protocol/packet.h"
#include "protocol/www_request.h"
#include "startup/device_info_manager.h"
#include "startup/platform_manager.h"

namespace Tumbleroo {

using LumioPlatform::PlatformManager;
using namespace OutGame;

namespace {

constexpr float kStartDelaySeconds = 1, kLumioSeconds = 2, kStoreSeconds = 0.8f;

/// Names neither device nor player: only the platform, which has yet to start, knows them.
void ReportFunnelStep(WWWRequest::FTEType step, const IUserInfo& reporter) {
  cs_check_e_packet(reporter, EnumName(step), /*uuid=*/"", static_cast<int>(step), /*playerid=*/"").GetWWW().Detach();
}

}  // namespace

REGISTER_COMPONENT(SplashManager,
                   FIELDS(googleSplash, lumioSplash, quitPopup, permissionPanel, objSplash, pushMsg, SplashAnimator),
                   OPERATIONS(OnClicked_PermissionButton, OnClickQuit));

void SplashManager::OnCreate() {
  Log::Info("SplashManager created");
  objSplash->SetActive(false);
}

Routine SplashManager::Start() {
  Log::Info("SplashManager Start");
  co_await Seconds(kStartDelaySeconds);
  pushMsg->PushMsgStart();
  co_await Until([this] { return pushMsg->bIsInit; });
  InitSplashManager();
}

void SplashManager::InitSplashManager() {
  Log::Info("SplashManager InitSplashManager");
  InitLumio();
  StartAttribution();
  PermissionCheckDone = true;
}

void SplashManager::InitLumio() {
  Log::Info("SplashManager InitLumio");
  const DummyUserinfo reporter(SaveLocalUtil::GetInt(SaveLocalUtil::UID), 0);
  ReportFunnelStep(WWWRequest::FTEType::Lumio_Start, reporter);
  PlatformManager::Instance().StartPlatform(Guarded([this, reporter](const LumioPlatform::PlatformResultBase& result) {
    ReportFunnelStep(WWWRequest::FTEType::Lumio_End, reporter);
    if (!result.isSuccess) {
      WWWRequest::Requestcheck_d("Lumio Init False : " + result.message, &reporter);
      // A failed start runs the whole method again after the pause, with no limit on the tries, so
      // the funnel gets a start and an end report for each try.
      CallAfter(PlatformManager::kRetrySeconds, [this] { InitLumio(); });
      return;
    }
    // Lowering the case makes "KR" and "kr" equal. The flag has to be set before the step changes,
    // since StartLumio reads it to choose between the timed mark and StartStore.
    enableLumioSplash = ToLower(DeviceInfoManager::Instance().cachedCountryCode) == "kr";
    SetStep(Step::StartLumio);
  }));
}

void SplashManager::OnClicked_PermissionButton() {
  Log::Info("SplashManager OnClicked_PermissionButton");
  if (permissionPanel) permissionPanel->SetActive(false);
  InitSplashManager();
}

void SplashManager::SetStep(Step step) {
  _step = step;
  _stepTime = 0;
}

void SplashManager::ShowQuit() {
  quitPopup->SetActive(true);
  SetEnabled(false);
}

void SplashManager::OnClickQuit() {
  Log::Info("OnClickQuit");
  Application::Quit();
}

// A step that has nothing to wait for hands on within the frame.
void SplashManager::OnLateFrame() {
  if (!PermissionCheckDone) return;
  // An unreachable platform ends the frame here, before time is added or a step taken, even if the
  // logo is already playing.
  if (!platform::LocalPlatform::Current().reachable) return ShowQuit();
  _stepTime += Time::Delta();
  Step before;
  // With both marks off, one frame goes through StartLumio, StartStore and StartLogo to Logo. The
  // loop ends when a call leaves the step as it was, which a timed mark does at first because its
  // time has just been set to zero.
  do {
    before = _step;
    TakeStep();
  } while (_step != before);
}

void SplashManager::TakeStep() {
  switch (_step) {
    case Step::StartLumio:
      lumioSplash->SetActive(enableLumioSplash);
      return SetStep(enableLumioSplash ? Step::Lumio : Step::StartStore);
    case Step::Lumio:
      if (_stepTime < kLumioSeconds) return;
      lumioSplash->SetActive(false);
      return SetStep(Step::StartStore);
    case Step::StartStore:
      googleSplash->SetActive(enableGoogleSplash);
      return SetStep(enableGoogleSplash ? Step::Store : Step::StartLogo);
    case Step::Store:
      if (_stepTime < kStoreSeconds) return;
      googleSplash->SetActive(false);
      return SetStep(Step::StartLogo);
    case Step::StartLogo:
      objSplash->SetActive(true);
      SplashAnimator->Play("Plaxen_logo_ani");
      return SetStep(Step::Logo);
    case Step::Logo:
      if (!SplashAnimator->HasEnded()) return;
      // Done follows the load at once, so later frames do not load the scene again.
      Scenes::Load("AppStart");
      return SetStep(Step::Done);
    case Step::WaitForPlatform:
    case Step::Done: return;
    default: break;
  }
}

}  // namespace Tumbleroo
