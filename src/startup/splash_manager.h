#pragma once

#include "engine/animation/animator.h"
#include "startup/outside_services.h"

namespace Tumbleroo {

/// The first scene: starts the outside services, shows the marks of publisher and studio, and loads "AppStart".
class SplashManager : public Component {
  COMPONENT(SplashManager, Component)

  void OnClicked_PermissionButton();
  void OnClickQuit();

  bool enableLumioSplash = false, enableGoogleSplash = false;

 protected:
  void OnCreate() override;
  void OnBegin() override { StartRoutine(Start()); }
  /// After the animations have moved, so that the logo's end is acted on in the frame that reaches it.
  void OnLateFrame() override;

 private:
  enum class Step { WaitForPlatform, StartLumio, Lumio, StartStore, Store, StartLogo, Logo, Done };

  Routine Start();
  void InitSplashManager();
  void InitLumio();
  void SetStep(Step step);
  void TakeStep();
  void ShowQuit();

  Ref<Object> googleSplash, lumioSplash, quitPopup, permissionPanel, objSplash;
  Ref<PushMsg> pushMsg;
  Ref<Animator> SplashAnimator;
  Step _step = Step::WaitForPlatform;
  float _stepTime = 0;
  bool PermissionCheckDone = false;
};

}  // namespace Tumbleroo
