#pragma once

#include "engine/audio/audio_source.h"
#include "screens/title/title_panels.h"
#include "screens/title/title_popups.h"

namespace Tumbleroo {
class UITitleAnimation;
}

namespace Tumbleroo::OutGame {

class CorutineWait;
class IntroProgress;
class SequenceBase;
struct notice_list;

/// The first screen. It carries the player through the start-up: version and texts, consent, the platform's login and
/// the server's, and then opens the map, or the opening story for a new player. Until then its own popups show every
/// error and notice.
class muTitle : public uOutGameMainUIBase {
  COMPONENT(muTitle, uOutGameMainUIBase)

  using Action = std::function<void()>;
  using eLoginType = LumioPlatform::PlatformManager::eLoginType;

  eOutGameMainUIType GetUIType() const override { return eOutGameMainUIType::MU_Intro; }
  void OnOpened(UIOption option) override;
  void OnClosed(UIOption option) override;
  void StartGame();

  /// With one button, and with two. Neither opens over a server notice that must be dealt with.
  void OpenPopup(const std::string& title, const std::string& message, Action ok);
  void OpenPopup(const std::string& title, const std::string& message, Action ok, Action cancel);
  /// `ok` runs only when the notice lets the login go on.
  void OpenPopup(const notice_list& notice, Action ok);
  /// Whether a popup may open; when it may, the one before is hidden.
  bool IsOpenPopup();
  void OnEscapeMuTitle();

  void OnClickLumioLogin() { Login(eLoginType::Lumio); }
  void OnClickFacebookLogin() { Login(eLoginType::Facebook); }
  void OnClickAppleLogin();
  void OnClickGuestLogin();
  void Login(eLoginType type);
  void ShowLoginUI(Action end) { _login->ShowLogin(std::move(end)); }

  // What the request queue reports until the login installs the usual handlers.
  void WWWError(const std::string& /*text*/) { WWWFailed(); }
  void WWWFailed();
  void WWWWait(const CorutineWait& wait);

 private:
  void InitUI();
  void InitWWWCallback();
  Routine LoadingProcess();
  Routine InitVersion();
  Routine InitStringTable();
  Routine FirstLoading();
  /// Tells the player of the saved files that were found damaged at the start, once the title is up.
  Routine TellOfRepairs();
  Routine SecondLoading();
  Routine ProgressLoading();
  Routine AskForConsent();
  Routine OfferLogin();
  Routine _coInitFacebook();
  Routine RetryOrQuit(std::string message);
  void OnStepEnd(const SequenceBase& step);
  void OpenMasterData();
  void HideLoginButtons() const;
  void ShowPopup(int index, std::shared_ptr<muTitlePopupAnimationBase::PopupData> data);

  Ref<AudioSource> _soundtarget;
  Ref<Object> _titleObj;
  Ref<Sprite> _gameLogoImage;
  /// Korean, international, traditional Chinese, Japanese.
  std::array<Image, 4> _titleImgs;
  Ref<Label> _versionLB;
  Ref<IntroProgress> _progressObj;
  Ref<UITitleAnimation> _uiTitleAnimation;
  Ref<Object> _lumioLogin, _facebookLogin, objLumioApple, objFaceApple;
  /// With one button, with two.
  std::array<Ref<muTitlePopupAnimationBase>, 2> _popups;
  Ref<muTitlePopupAnimationBase> _quitPopup, _curPopup;
  Ref<muTitleLoginUI> _login;
  Ref<muTitlePolicyUI> _policy;
  Ref<muTitlePermission> _permission;
  /// Makes the back key do nothing.
  bool escapeBlock = false;
};

}  // namespace Tumbleroo::OutGame
