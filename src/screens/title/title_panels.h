#pragma once

#include "engine/input/collider.h"
#include "foundation/widgets/small_widgets.h"
#include "screens/title/title_popups.h"
#include "startup/platform_manager.h"

namespace Tumbleroo::OutGame {

/// A panel of the title that slides in, and runs an action once it has slid out again.
class muTitleSubAnimationBase : public muTitleUIBase {
  COMPONENT(muTitleSubAnimationBase, muTitleUIBase)

  void ChangeShowState(bool state) override;

 protected:
  void Show(Action end);
  virtual void EnableEnd() {}
  virtual void DisableEnd();

  Action endCallback;
};

/// Asks for the two consents, and leaves only when it has both.
class muTitlePolicyUI : public muTitleSubAnimationBase {
  COMPONENT(muTitlePolicyUI, muTitleSubAnimationBase)

  /// A check box.
  struct PolicyBtn {
    void SetBtnState(bool state);

    float duration = 0.2f;
    Color check;
    Ref<Object> bgSP, checkSP;
    bool IsCheck = false;
    RECORD(PolicyBtn, duration, check, bgSP, checkSP);
  };

  static bool CheckAlreadyRead();

  void ShowPolicy(Action end);
  /// For developers.
  void EditorShow() { ShowPolicy(nullptr); }
  void EditorLumioLogout();
  /// Notifications and advertising; the terms.
  void OnClickTopBtn();
  void OnClickBottomBtn() { Flip(bottomBtn); }
  void OnClickShowPolicy();
  void ONClickShowPrivacy();

 protected:
  void DisableEnd() override;

 private:
  bool HasBoth() const { return topBtn.IsCheck && bottomBtn.IsCheck; }
  void Flip(PolicyBtn& box);

  PolicyBtn topBtn, bottomBtn;
  Ref<muTitlePolicyAlert> alert;
};

/// Says what the game stores on the device.
class muTitlePermission : public muTitleSubAnimationBase {
  COMPONENT(muTitlePermission, muTitleSubAnimationBase)

  void ShowPermission(Action end);
  void OnClickConfirm();

 private:
  muTitlePolicyUI::PolicyBtn confirmBtn;
};

/// Offers every provider, and leaves after one attempt, whatever comes of it.
class muTitleLoginUI : public muTitleSubAnimationBase {
  COMPONENT(muTitleLoginUI, muTitleSubAnimationBase)

  using eLoginType = LumioPlatform::PlatformManager::eLoginType;

  void ShowLogin(Action end);
  void OnClickLoginLumio() { Login(eLoginType::Lumio); }
  void OnClickLoginFacebook() { Login(eLoginType::Facebook); }
  void OnClickLoginOS() { Login(eLoginType::Google); }
  void OnClickGuest() { Login(eLoginType::Guest); }
  void Login(eLoginType type);

 protected:
  void EnableEnd() override { clickBlock->SetEnabled(false); }

 private:
  Ref<Collider> clickBlock;
};

}  // namespace Tumbleroo::OutGame
