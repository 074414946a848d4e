/*
 * Runs the title's sliding panels: two consents, a permission notice and a choice of login. A
 * panel is opened with an action, which is kept in endCallback and runs only after the slide-out
 * clip has ended and the object is hidden. IsShow turns false as soon as the closing starts, so
 * the handlers that check it ignore taps during the slide-out. The consent panel also saves its
 * result just before the action runs.
 */
#include "screens/title/title_panels.h"

#include "engine/animation/tween.h"
#include "engine/base/time.h"
#include "engine/scene/register.h"
#include "foundation/app_settings.h"
#include "foundation/storage/save_local_util.h"
#include "foundation/text/string_local_util.h"
#include "platform/lumio.h"
#include "screens/outgame_ui_manager.h"
#include "screens/widgets/dialog_clips.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr Color kUnchecked{0.5f, 0.5f, 0.5f, 1};

/// The dated receipt for the consent to notifications. A player who reads Korean gets its fixed Korean wording.
std::string ConsentReceipt(bool given) {
  if (UserInfoManager::Instance()->languageCode() != "ko")
    return StringLocalUtil::FormatText(given ? "policy_push_allowed" : "policy_push_refused", Time::LocalNow());
  return Format(given ? "{0:yyyy}년 {0:MM}월 {0:dd}일 푸쉬 알림, 광고성 정보 수신이 허용 되었습니다."
                      : "{0:yyyy}년 {0:MM}월 {0:dd}일 푸쉬 알림, 광고성 정보 수신이 거부 되었습니다.",
                Time::LocalNow());
}

}  // namespace

REGISTER_COMPONENT(muTitleSubAnimationBase);

void muTitleSubAnimationBase::ChangeShowState(bool state) {
  IsShow = state;
  if (!state) return Play(DialogClips::kSlideOut, [this] { DisableEnd(); });
  // The object must be active before Play(), which does nothing on a hidden one.
  object().SetActive(true);
  Play(DialogClips::kSlideIn, [this] { EnableEnd(); });
}

void muTitleSubAnimationBase::Show(Action end) {
  endCallback = std::move(end);
  ChangeShowState(true);
}

void muTitleSubAnimationBase::DisableEnd() {
  object().SetActive(false);
  // Calls a copy, because the action may show this panel again and so replace endCallback while it
  // is still running.
  if (const Action end = endCallback) end();
}

REGISTER_COMPONENT(muTitlePolicyUI, FIELDS(topBtn, bottomBtn, alert),
                   OPERATIONS(OnClickTopBtn, OnClickBottomBtn, OnClickShowPolicy, ONClickShowPrivacy, EditorShow,
                              EditorLumioLogout));

void muTitlePolicyUI::EditorLumioLogout() {
  if (platform::QZSession::IsLoggedIn()) platform::QZSessionForCustomUI::Logout([](const platform::QZResult&) {});
}

void muTitlePolicyUI::PolicyBtn::SetBtnState(bool state) {
  IsCheck = state;
  // Ends the fades of an earlier tap, which would otherwise pull the same colours the other way.
  Tween::Kill(*bgSP);
  Tween::Kill(*checkSP);
  Tween::To(*bgSP, bgSP->Require<Visual>().color, state ? check : kUnchecked, duration);
  Tween::Fade(*checkSP, state ? 1 : 0, duration);
}

bool muTitlePolicyUI::CheckAlreadyRead() { return SaveLocalUtil::GetInt(SaveLocalUtil::AppPolicyState) == 1; }

// Clears both boxes on every showing. If a tick were left from the last time, HasBoth() could turn
// true after a single tap.
void muTitlePolicyUI::ShowPolicy(Action end) {
  alert->object().SetActive(false);
  topBtn.SetBtnState(false);
  bottomBtn.SetBtnState(false);
  Show(std::move(end));
}

void muTitlePolicyUI::Flip(PolicyBtn& box) {
  // Once both are given the panel is leaving, and a stray tap must not take one back.
  if (!IsShow) return;
  box.SetBtnState(!box.IsCheck);
  // With the top box ticked, a tap on the bottom one makes both true and starts the slide-out.
  // Unticking a box never closes the panel.
  if (HasBoth()) ChangeShowState(false);
}

void muTitlePolicyUI::OnClickTopBtn() {
  Flip(topBtn);
  // Read after Flip(), so the receipt states the new choice: the first tap reports the consent as
  // given, the next one as refused.
  alert->ShowAlert(ConsentReceipt(topBtn.IsCheck));
}

void muTitlePolicyUI::OnClickShowPolicy() {
  // With both boxes ticked the panel is on its way out, and no page opens over what follows.
  if (!HasBoth()) Screens().OpenWebPage(AppSettings::Current().termsUrl);
}

void muTitlePolicyUI::ONClickShowPrivacy() {
  if (!HasBoth()) Screens().OpenWebPage(AppSettings::Current().privacyUrl);
}

void muTitlePolicyUI::DisableEnd() {
  // EditorShow() passes no action, so closing the panel after it saves no consent. Saving comes
  // before the base call, since that runs the action that lets the start-up go on.
  if (endCallback) SaveLocalUtil::SaveValue(SaveLocalUtil::AppPolicyState, 1);
  Base::DisableEnd();
}

REGISTER_COMPONENT(muTitlePermission, FIELDS(confirmBtn), OPERATIONS(OnClickConfirm));

void muTitlePermission::ShowPermission(Action end) {
  confirmBtn.SetBtnState(false);
  Show(std::move(end));
}

void muTitlePermission::OnClickConfirm() {
  if (!IsShow) return;
  confirmBtn.SetBtnState(true);
  ChangeShowState(false);
}

REGISTER_COMPONENT(muTitleLoginUI, FIELDS(clickBlock),
                   OPERATIONS(OnClickLoginLumio, OnClickLoginFacebook, OnClickLoginOS, OnClickGuest));

void muTitleLoginUI::ShowLogin(Action end) {
  // Blocks clicks during the slide-in; EnableEnd() lifts the block when the clip has ended.
  clickBlock->SetEnabled(true);
  Show(std::move(end));
}

void muTitleLoginUI::Login(eLoginType type) {
  // The result is not examined: the panel slides out after success and failure alike, and whoever
  // opened it must check the login state.
  LumioPlatform::PlatformManager::Instance().Login(type, Guarded([this](const auto&) { ChangeShowState(false); }));
}

}  // namespace Tumbleroo::OutGame
