/*
 * Shows the player's settings and sends changes to the server, the client or the login platform,
 * depending on the setting. The toggles edit the user data's own record in place, so there is no
 * separate copy to commit when the screen closes. Push, random friends and language go through
 * `Save`, which writes the new value first and restores the old one on an error. The message
 * toggle belongs to the platform and is never stored in the record. The account buttons are
 * dressed from the login state at opening, and the language list slides in `OnFrame`.
 */
#include "features/options/su_option.h"

#include "engine/scene/register.h"
#include "features/notice_popups.h"
#include "foundation/app_settings.h"
#include "foundation/storage/save_local_util.h"
#include "foundation/text/string_table.h"
#include "platform/local_platform.h"
#include "protocol/network_manager.h"
#include "protocol/www_request.h"
#include "protocol/www_util.h"
#include "screens/main_menu/mu_main_menu.h"
#include "screens/outgame_ui_manager.h"
#include "screens/widgets/tween_starter.h"
#include "startup/app_controller.h"
#include "startup/device_info_manager.h"
#include "startup/platform_manager.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

using LumioPlatform::PlatformManager;
using Login = PlatformManager::eLoginType;

constexpr int kKorean = 0;
constexpr float kSlideStrength = 8;
constexpr float kSlideEndDistance = 0.1f;
constexpr Vec2 kCaptionBesideEmblem{26, -2}, kCaptionCentred{0, -2};
constexpr Color kUnusableTint{0.5f, 0.5f, 0.5f, 1};

void Dress(Sprite& button, Label& caption, const char* sprite, const char* key, Color ink) {
  button.sprite = sprite;
  caption.text = StringLocalUtil::GetStrTable(key);
  caption.color = ink;
}

void SetUsable(Sprite& button, bool usable) {
  button.color = usable ? Color::White() : kUnusableTint;
  button.object().Require<Button>().isEnabled = usable;
}

// Updates the user data whatever screen is open. The map figures are refreshed only if the main
// menu is the current main screen, since the reply may come after the player has moved on.
void ShowRandomFriends(std::vector<friend_list> friends) {
  CurrentUser().GameFriendInfo.UpdateRandomFriendInfo(std::move(friends));
  if (auto* menu = dynamic_cast<muMainMenu*>(Screens().CurMainUI_.get())) menu->RefreshFriendMapCharacter();
}

void FetchRandomFriends() {
  WWWRequest::Requestrandom_friend(DelegateSet<cs_random_friend_c>::ErrorNDataDel(
      [](const cs_random_friend_c& reply) { ShowRandomFriends(reply.friend_list); }));
}

}  // namespace

REGISTER_COMPONENT(suOption,
                   FIELDS(tweenStarter_, languageSelectMark_, bgmToggle, soundToggle, pushToggle, lumioToggle,
                          randomfriendToggle, listitmes, leftSP, leftLB, rightSP, rightLB, googleIconSP, versionLB,
                          idpLB, languageScrollview, languagePanel),
                   OPERATIONS(OnClickBgmToggle, OnClickSoundToggle, OnClickPushToggle, OnClickLumioPushToggle,
                              OnClickRandomFriendToggle, OnClickLanguageLeft, OnClickLanguageRight, OnClickHelpButton,
                              OnClickHowToPlayButton, OnClickLeftBtn, OnClickRightBtn, OnClickUnregister));

// Returns a reference into the user data, so a write through it is visible to other readers at
// once, before any server reply.
cs_settings_info_c& suOption::userSettingInfo_() { return CurrentUser().settingInfo_.recievedInfo_; }

void suOption::ApplySettingToClient() { CurrentUser().settingInfo_.UpdateSettingInfo(userSettingInfo_()); }

void suOption::ApplySettingToServer() {
  NetworkManager::Instance()->RequestSaveSettingInfo(userSettingInfo_(), DelegateSet<cs_settings_set_c>::None());
}

void suOption::OnOpened(UIOption option) {
  Base::OnOpened(std::move(option));
  InitSetting();
}

void suOption::InitSetting() {
  ShowToggles();
  InitLanguages();
  InitConnectButton();
  idpLB->text = PlatformManager::Instance().PlayerID();
  versionLB->text = Format("version : {0}{1}", StringLocalUtil::ViewVersion(), *StringLocalUtil::JenkinsVersion);
}

// Redraws all the toggles from their sources, which also undoes a flip that was refused or failed
// to save. Values are set silently so that the redraw does not count as a tap.
void suOption::ShowToggles() {
  const cs_settings_info_c& settings = userSettingInfo_();
  bgmToggle->SetValueSilently(ToBool(settings.music));
  soundToggle->SetValueSilently(ToBool(settings.sound));
  pushToggle->SetValueSilently(ToBool(settings.push));
  randomfriendToggle->SetValueSilently(ToBool(settings.random_friend));
  lumioToggle->SetValueSilently(PlatformManager::Instance().IsAllowedMessage());
}

void suOption::InitLanguages() {
  // The index is both the button's place in the list and its key into `languages` and
  // `kGameLanguages`. `languages` is read with `at`, so a seventh button would throw until a
  // seventh mark is added.
  for (int i = 0; i < std::ssize(listitmes); ++i) {
    listitmes[i]->SetInfo(GetLanguageTableName(i), i, [this](IListItem& item) { OnClickListiem(item); });
  }
  // Ends a slide left from an earlier opening, which would otherwise pull the list away from the
  // chosen language.
  scrollmoveEnd = true;
  const int lang = GameLanguageIndex(userSettingInfo_().lang);
  // A saved language without a button here hides the mark and leaves the list where it is.
  const bool hasButton = lang >= 0 && lang < std::ssize(listitmes);
  languageSelectMark_->SetActive(hasButton);
  if (!hasButton) return;

  const Vec2 chosen = listitmes[lang]->object().position;
  languageSelectMark_->position = chosen;
  // Brings the chosen button towards the start of the view: with the button at x 200 and the panel
  // at x -50, the shift is -150. The bounds then pull the list back if that went past an end.
  languageScrollview->MoveRelative({-chosen.x - languagePanel->object().position.x, 0});
  languageScrollview->RestrictWithinBounds(/*instant=*/true);
}

// Picks the look of both account buttons from the login type and the Facebook session. A login
// type without a branch keeps the left button as it was.
void suOption::InitConnectButton() {
  const PlatformManager& platform = PlatformManager::Instance();
  const auto left = [&](const char* sprite, const char* logoutKey, const char* loginKey, Color ink) {
    Dress(*leftSP, *leftLB, sprite, platform.IsIDPLogin ? logoutKey : loginKey, ink);
  };
  const auto showRight = [&](bool button, bool icon) {
    rightSP->object().SetActive(button);
    googleIconSP->object().SetActive(icon);
  };
  // Each call starts from the usual layout, because some branches disable the right button and one
  // centres its caption. Without the reset, that would outlast a change of account.
  googleIconSP->object().SetActive(true);
  rightLB->object().position = kCaptionBesideEmblem;
  SetUsable(*rightSP, true);

  // The Facebook session is tested before the plain guest case, so a guest who also has a session
  // gets the Facebook look.
  const bool guestOrFacebook = platform.LoginType == Login::Guest || platform.LoginType == Login::Facebook;
  if (guestOrFacebook && platform.IsFacebookLoggedIn()) {
    left("btn_256_facebook", "setting_17", "setting_08", Color::White());
    showRight(true, true);
    Dress(*rightSP, *rightLB, "btn_256_google", platform.IsGoogleLogin() ? "setting_09" : "setting_08", Color::White());
    SetUsable(*rightSP, false);
  } else if (guestOrFacebook) {
    left("btn_256_guest", "setting_17", "setting_08", Color::Black());
    showRight(true, false);
    if (DeviceInfoManager::Instance().cachedCountryCode == "kr") {
      Dress(*rightSP, *rightLB, "btn_256_lumio", "setting_17_login", Color::Black());
    } else {
      Dress(*rightSP, *rightLB, "btn_256_facebook", "setting_08", Color::White());
    }
  } else if (platform.LoginType == Login::Lumio) {
    left("btn_256_lumio", "setting_17", "setting_17_login", Color::Black());
    showRight(false, false);
    Dress(*rightSP, *rightLB, "btn_256_google", platform.IsGoogleLogin() ? "setting_20" : "title_12", Color::White());
    rightLB->object().position = kCaptionCentred;
    SetUsable(*rightSP, false);
  } else if (platform.LoginType == Login::SigninWithApple) {
    left("btn_256_appstore", "logout_apple", "login_apple ", Color::Black());
    showRight(false, false);
  }
}

// Takes the setting as a member pointer, so one method serves every integer field. The record
// changes before the request because the request sends the whole record. If push goes from 1 to 0
// and the server reports an error, `before` puts back 1 and the toggles are redrawn; other fields
// keep their values.
void suOption::Save(int cs_settings_info_c::* setting, int value, std::function<void()> onSaved) {
  const int before = std::exchange(userSettingInfo_().*setting, value);
  auto callbacks = DelegateSet<cs_settings_set_c>::DefaultErrorParsing();
  callbacks.SetCompleteDel(Guarded(std::move(onSaved)));
  callbacks.SetErrorDel(Guarded([this, setting, before] {
    userSettingInfo_().*setting = before;
    ShowToggles();
  }));
  NetworkManager::Instance()->RequestSaveSettingInfo(userSettingInfo_(), callbacks);
}

// Takes effect on the client at once, without waiting for a reply as the toggles that use `Save`
// do.
void suOption::OnClickBgmToggle() {
  userSettingInfo_().music = bgmToggle->IsOn();
  ApplySettingToClient();
}

void suOption::OnClickSoundToggle() {
  userSettingInfo_().sound = soundToggle->IsOn();
  ApplySettingToClient();
}

void suOption::OnClickPushToggle() {
  // The state is copied at the tap, so the text matches the value that was sent even if the toggle
  // has moved by the time of the reply.
  Save(&cs_settings_info_c::push, pushToggle->IsOn(), [on = pushToggle->IsOn()] {
    if (userSettingInfo_().lang != kKorean) return;
    const DateTime::Fields today = Time::LocalNow().fields();
    NoticePopups::ShowText(
        StringLocalUtil::FormatText(on ? "access_terms_01" : "access_terms_02", today.year, today.month, today.day));
    ApplySettingToClient();
  });
}

void suOption::OnClickLumioPushToggle() {
  // The tap has not changed the platform's own state, so this puts the toggle back for every
  // player. It moves only when the platform answers and the toggles are redrawn.
  ShowToggles();
  PlatformManager& platform = PlatformManager::Instance();
  if (platform.LoginType != Login::Lumio) return NoticePopups::Show("setting_16_on");
  platform.ChangeAllowMessageState(Guarded([this](const LumioPlatform::PlatformResultBase&) { ShowToggles(); }));
}

void suOption::OnClickRandomFriendToggle() {
  if (!PlatformManager::Instance().IsSocialAccountType()) {
    ShowToggles();
    return NoticePopups::Show("setting_15_on");
  }
  Save(&cs_settings_info_c::random_friend, randomfriendToggle->IsOn(), [this] { OnRandomFriendsSaved(); });
}

void suOption::OnRandomFriendsSaved() {
  const PlatformManager& platform = PlatformManager::Instance();
  // The account is checked again because it may have changed while the save was under way.
  if (!platform.IsSocialAccountType()) return;
  const bool on = randomfriendToggle->IsOn();
  std::string text;
  if (platform.LoginType == Login::Lumio) {
    text = StringLocalUtil::GetStrTable(on ? "setting_15_lumio_on" : "setting_15_lumio_off");
  } else if (platform.LoginType == Login::Facebook) {
    text = StringLocalUtil::GetStrTable(on ? "setting_15_fb_on" : "setting_15_fb_off");
  }
  // The friends change only once the player closes the popup. Switching on fetches a new list;
  // switching off hands over an empty one, which takes the same path through the user data and the
  // menu.
  NoticePopups::ShowText(text)->onClosed_ = Guarded([on] { on ? FetchRandomFriends() : ShowRandomFriends({}); });
}

void suOption::OnClickListiem(IListItem& item) {
  const auto& button = dynamic_cast<const uLanguageSelectButton&>(item);
  // Tapping the current language does nothing, which avoids a needless save and restart.
  if (button.scrollIndex == GameLanguageIndex(userSettingInfo_().lang)) return;
  NoticePopups::Ask("setting_21_language", Guarded([this, &button] { ChangeLanguage(button); }));
}

void suOption::ChangeLanguage(const uLanguageSelectButton& button) {
  // The record stores the language's id, not its place in the list, so the index is translated
  // here. An index outside `kGameLanguages` throws.
  const int lang = kGameLanguages.at(button.scrollIndex).id;
  Save(&cs_settings_info_c::lang, lang, [this, &button, lang] {
    // Nothing here happens until the server has accepted the language. The local copy is written
    // before the reset, so that it is already in place when the app starts again.
    languageSelectMark_->position = button.object().position;
    SaveLocalUtil::SaveValue(SaveLocalUtil::UserSettingKeyPostfix_Lang_, lang);
    AppController::ResetApp();
  });
}

void suOption::SlideLanguages(float distance) {
  // The target is measured from where the list is now, not from the last target. A second tap at x
  // 30 during a slide from 0 to 90 therefore aims at 120.
  scrollTarget = languageScrollview->object().position + Vec2(distance, 0);
  scrollmoveEnd = false;
}

void suOption::OnFrame() {
  if (scrollmoveEnd) return;
  const Vec2& position = languageScrollview->object().position;
  const float left = scrollTarget.x - position.x;
  // Covers a share of the remaining way that depends on the time passed, so the slide looks alike
  // at any frame rate. With 90 left and a frame of 0.05 seconds the share is 1 - exp(-0.4), about
  // 0.33, and the step is about 30.
  const float step = left * (1 - std::exp(-kSlideStrength * Time::RealDelta()));
  // Such a step alone would never quite arrive. Once less than `kSlideEndDistance` would remain,
  // the whole rest is moved at once and the slide ends.
  scrollmoveEnd = std::abs(left - step) < kSlideEndDistance;
  languageScrollview->MoveRelative({scrollmoveEnd ? left : step, 0});
  if (scrollmoveEnd) return;

  // `position` is a reference that follows the list, so x must be copied before the bounds are
  // applied. A difference afterwards means that the list has hit an end, and the slide stops
  // instead of pushing against it every frame.
  const float unrestricted = position.x;
  languageScrollview->RestrictWithinBounds(/*instant=*/true);
  scrollmoveEnd = position.x != unrestricted;
}

void suOption::OnClickHelpButton() {
  const AppSettings& app = AppSettings::Current();
  // The configured page is a format pattern, filled with the player's ID and the version and then
  // appended to the server's address.
  const std::string& page = userSettingInfo_().lang == kKorean ? app.koreanHelpPage : app.helpPage;
  Screens().OpenWebPage(*WWWUtil::ServerDNS +
                        Format(page, PlatformManager::Instance().PlayerID(), StringLocalUtil::Version()));
}

void suOption::OnClickHowToPlayButton() { Screens().OpenWebPage(AppSettings::Current().fanPageUrl); }

void suOption::OnClickLeftBtn() {
  if (!PlatformManager::Instance().IsIDPLogin) return;
  NoticePopups::Ask("setting_17_logout", [] {
    // A Facebook session is ended and its stored state cleared before the account logout, so that
    // neither outlives it.
    if (PlatformManager& platform = PlatformManager::Instance(); platform.IsFacebookLoggedIn()) {
      platform.FBLogOut();
      SaveLocalUtil::SaveValue(SaveLocalUtil::FacebookLoginState, 0);
    }
    NetworkManager::Instance()->LogoutIDP();
  });
}

void suOption::OnClickRightBtn() {
  // For any login type but a guest's, a tap does nothing, even where the button is shown.
  if (PlatformManager::Instance().LoginType == Login::Guest) NetworkManager::Instance()->ConnectPlatform();
}

void suOption::OnClickUnregister() {
  NoticePopups::Ask("setting_19_delete", [] { NetworkManager::Instance()->Unregister(); });
}

}  // namespace Tumbleroo::OutGame
