// The title's buttons and popups. Its start-up chain is in mu_title_loading.cpp.
#include "screens/title/mu_title.h"

#include "engine/base/log.h"
#include "engine/runtime.h"
#include "engine/scene/register.h"
#include "foundation/storage/save_local_util.h"
#include "foundation/text/string_local_util.h"
#include "protocol/client_context.h"
#include "protocol/www_manager.h"
#include "screens/figures/story.h"
#include "screens/framework/notices.h"
#include "screens/outgame_ui_manager.h"
#include "screens/title/intro_progress.h"
#include "startup/device_info_manager.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

using LumioPlatform::PlatformManager;
using LumioPlatform::PlatformResultBase;
using PopupData = muTitlePopupAnimationBase::PopupData;

// Positions in _popups, so the list in the template must hold the one-button popup first.
enum PopupIndex { kOneButton, kTwoButtons };

std::string Text(std::string_view key) { return StringLocalUtil::GetStrTable(key); }

std::shared_ptr<PopupData> MakeData(std::string title, std::string message, muTitle::Action ok,
                                    muTitle::Action cancel = nullptr) {
  return std::make_shared<PopupData>(PopupData{std::move(title), std::move(message), std::move(ok), std::move(cancel)});
}

// Picks the entry of _titleImgs, which needs at least four. Languages 1 and 2 share logo 1, and
// language 3 gets logo 2; an id outside the table, such as -1 or 5, falls back to logo 1.
size_t LogoIndex(int languageId) {
  constexpr std::array<size_t, 5> kByLanguage{0, 1, 1, 2, 3};
  return languageId >= 0 && languageId < std::ssize(kByLanguage) ? kByLanguage[languageId] : 1;
}

}  // namespace

REGISTER_COMPONENT(muTitle,
                   FIELDS(_soundtarget, _titleObj, _gameLogoImage, _titleImgs, _versionLB, _progressObj,
                          _uiTitleAnimation, _lumioLogin, _facebookLogin, objLumioApple, objFaceApple, _popups,
                          _quitPopup, _login, _policy, _permission, escapeBlock),
                   OPERATIONS(OnClickLumioLogin, OnClickFacebookLogin, OnClickAppleLogin, OnClickGuestLogin));

void muTitle::OnOpened(UIOption option) {
  Base::OnOpened(std::move(option));
  _soundtarget->mute = SaveLocalUtil::GetInt(SaveLocalUtil::UserSettingKeyPostfix_Music_, 1) == 0;
  Screens().BlindTexture_()->SetAlpha(1);
  InitUI();
  // Installed before the loading starts, so that a request failing there already finds its popup.
  InitWWWCallback();
  StartRoutine(LoadingProcess());
}

// Unlike the screens that are kept for reuse, the title is destroyed when it closes. The list is
// emptied so that ShowPrevUI cannot bring back a screen hidden during the title.
void muTitle::OnClosed(UIOption option) {
  Base::OnClosed(std::move(option));
  Screens().ClearPrevUIList();
  object().Destroy();
}

void muTitle::StartGame() {
  // An index of 0 means that no character is selected yet, which leads to the first opening
  // instead of the menu.
  const bool hasCharacter = UserInfoManager::Instance()->SelectCharIDX != 0;
  Screens().OpenMainUI(hasCharacter ? eOutGameMainUIType::MU_MainMenu : eOutGameMainUIType::MU_FirstOpening);
}

void muTitle::InitUI() {
  int languageId = 0;
  // Without a saved language the device's own is looked up and saved, so a later change on the
  // device does not alter the choice.
  if (!SaveLocalUtil::GetValue(SaveLocalUtil::UserSettingKeyPostfix_Lang_, languageId, 0)) {
    const DeviceInfoManager& device = DeviceInfoManager::Instance();
    languageId = device.SearchLanguageCodeToID(device.cachedLanguageCode);
    SaveLocalUtil::SaveValue(SaveLocalUtil::UserSettingKeyPostfix_Lang_, languageId);
  }
  _gameLogoImage->sprite = _titleImgs[LogoIndex(languageId)];
  _gameLogoImage->MakePixelPerfect();
}

void muTitle::InitWWWCallback() {
  WWWManager& queue = *WWWManager::Instance();
  // Handlers left from an earlier title would otherwise run beside the new ones.
  queue.ClearCallback();
  queue.AddCallbackError(Guarded([this](const std::string& text) { WWWError(text); }));
  queue.AddCallbackFailed(Guarded([this] { WWWFailed(); }));
  queue.SetCallbackWait(Guarded([this](const CorutineWait& wait) { WWWWait(wait); }));
}

void muTitle::WWWFailed() { OpenPopup(Text("popup_title01"), Text("error01"), Application::Quit); }

void muTitle::WWWWait(const CorutineWait& wait) {
  // The request goes on when the player confirms. The wait is captured by value because the popup
  // outlasts this call.
  OpenPopup(Text("popup_title01"), Text("error02"), [wait] { wait.OnNext(); });
}

void muTitle::OnClickAppleLogin() {
  ClientContext::Trace("OnClickAppleLogin");
  Login(eLoginType::SigninWithApple);
}

void muTitle::OnClickGuestLogin() {
  if (DeviceInfoManager::Instance().cachedCountryCode != "kr") return Login(eLoginType::Guest);
  // The explicit nullptr selects the overload with two buttons, so the player can decline; without
  // it the popup would offer just the one.
  OpenPopup(Text("popup_title01"), Text("title_07"), [this] { Login(eLoginType::Guest); }, nullptr);
}

// Ends a Facebook session first, then logs out of an existing platform login, and logs in when
// that logout has succeeded. The busy sign stays up across these steps and is taken down by the
// login's answer or by a failed logout.
void muTitle::Login(eLoginType type) {
  PlatformManager& accounts = PlatformManager::Instance();
  ClientContext::Trace(Format("Title login {0}", type));
  Screens().ShowIndicator(true);
  if (accounts.IsFacebookLoggedIn()) {
    accounts.FBLogOut();
    SaveLocalUtil::SaveValue(SaveLocalUtil::FacebookLoginState, 0);
  }
  // Captures by value, since after a logout it runs when this method has long returned.
  const auto logIn = [this, type] {
    PlatformManager::Instance().Login(type, Guarded([this](const PlatformResultBase&) {
                                        Screens().ShowIndicator(false);
                                        // After a failed login the buttons stay, so the player can
                                        // try again.
                                        if (PlatformManager::Instance().IsIDPLogin) HideLoginButtons();
                                      }));
  };
  if (!accounts.IsIDPLogin) return logIn();
  accounts.Logout(Guarded(
      [logIn](const PlatformResultBase& result) { result.isSuccess ? logIn() : Screens().ShowIndicator(false); }));
}

void muTitle::HideLoginButtons() const {
  _lumioLogin->SetActive(false);
  _facebookLogin->SetActive(false);
}

// Answers whether a new popup may be shown, not whether one is open. An ordinary message gives way
// and is hidden here; a notice of a type above kNoticeMessage stays, and the answer is false.
bool muTitle::IsOpenPopup() {
  if (!_curPopup || !_curPopup->IsShow) return true;
  if (_curPopup->CachedPopupData->MsgType > kNoticeMessage) return false;
  _curPopup->ChangeShowState(false);
  return true;
}

// Replaces the current popup whatever its type. Callers that must respect a standing notice ask
// IsOpenPopup first.
void muTitle::ShowPopup(int index, std::shared_ptr<PopupData> data) {
  if (_curPopup && _curPopup->IsShow) _curPopup->ChangeShowState(false);
  _curPopup = _popups[index];
  _curPopup->SetData(std::move(data));
}

void muTitle::OpenPopup(const std::string& title, const std::string& message, Action ok) {
  // While a notice holds the screen the request is dropped, and ok does not run.
  if (IsOpenPopup()) ShowPopup(kOneButton, MakeData(title, message, std::move(ok)));
}

void muTitle::OpenPopup(const std::string& title, const std::string& message, Action ok, Action cancel) {
  if (IsOpenPopup()) ShowPopup(kTwoButtons, MakeData(title, message, std::move(ok), std::move(cancel)));
}

void muTitle::OpenPopup(const notice_list& notice, Action ok) {
  const auto data = MakeData(notice.msg_title, NoticeMessage(notice), nullptr);
  // IsOpenPopup reads this type later to decide whether the notice may be pushed aside.
  data->MsgType = notice.msg_type;
  data->Repeat = notice.msg_type != kNoticeMessage;
  // The link is copied because the notice may be gone by the time the button is pressed.
  const auto openLink = [url = notice.link_url] {
    if (url.empty()) return;
    Log::Info("link : {0}", url);
    Screens().OpenWebPage(url);
  };
  switch (notice.msg_type) {
    case kNoticeMessage:
      data->OnConfirm = std::move(ok);
      if (IsOpenPopup()) ShowPopup(kOneButton, data);
      return;
    case kNoticeMaintenance:
    case kNoticeShutDown:
      if (!data->Message.empty()) data->Message += "\n";
      // Turns the remaining time into a fixed moment: 600 seconds left at clock 1000 gives 1600.
      // Without a positive remainder the field keeps its default.
      if (notice.remain_sec > 0) data->EndTime = Time::RealNow() + notice.remain_sec;
      // The button quits and ok is left unused, so the start-up does not continue past this
      // notice.
      data->OnConfirm = [] {
        Log::Info("Quit");
        Application::Quit();
      };
      return ShowPopup(kOneButton, data);
    case kNoticeOptionalUpdate:
      data->OnConfirm = openLink;
      // Declining the update is what lets the start-up go on.
      data->OnCancel = std::move(ok);
      return ShowPopup(kTwoButtons, data);
    // Here ok is not stored, so the button can do nothing but open the link.
    case kNoticeRequiredUpdate: data->OnConfirm = openLink; return ShowPopup(kOneButton, data);
    // An unknown type is shown as an ordinary message naming its number, for example 99, and ok
    // still runs on confirmation.
    default: return OpenPopup(notice.msg_title, Format("Not Define Msg_Type : {0}", notice.msg_type), std::move(ok));
  }
}

// The quit question has a popup of its own, so asking it does not replace a message or notice. It
// is served first, then the current popup; with neither showing, the key asks whether to quit.
void muTitle::OnEscapeMuTitle() {
  if (escapeBlock) return;
  if (_quitPopup->IsShow) return _quitPopup->OnEscape();
  if (_curPopup && _curPopup->IsShow) return _curPopup->OnEscape();
  _quitPopup->SetData(MakeData(Text("popup_title01"), Text("ask_game_exit"), Application::Quit));
}

}  // namespace Tumbleroo::OutGame
