/*
 * Manages the player's data held in memory and keeps a few values, such as the account id and the
 * popup count, in local storage. After InitUserinfo, three endless routines look at the quest,
 * mail and heart timers about ten times a second. A new choice of character is looked up among the
 * owned ones first, and the last opened stage is clamped before it is kept.
 */
#include "startup/userdata/user_info_manager.h"

#include "engine/base/diagnostics.h"
#include "engine/scene/register.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/storage/save_local_util.h"
#include "startup/userdata/master_lookups.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr double kCheckSeconds = 0.1;

int RaiseStoredCount(std::string_view key) {
  const int count = SaveLocalUtil::GetInt(key) + 1;
  SaveLocalUtil::SaveValue(key, count);
  return count;
}

}  // namespace

REGISTER_COMPONENT(UserInfoManager);

void UserInfoManager::InitUserinfo() {
  userInfo_.settingInfo_.LoadInfoFromLLocal();
  // Without this a second call would leave the earlier checks running beside the new ones.
  StopAllRoutines();
  StartRoutine(RepeatCheck([this] { userInfo_.questInfo_.CheckTimeEnd(); }));
  StartRoutine(RepeatCheck([this] { userInfo_.mailInfo.CheckTimeEnd(); }));
  StartRoutine(RepeatCheck([this] { userInfo_.goodsInfo.UpdateHeartRechargeTimeEnd(); }));
}

Routine UserInfoManager::RepeatCheck(std::function<void()> check) {
  while (true) {
    // An exception from one pass is caught here, so the routine goes on and checks again 0.1
    // seconds later.
    CatchAndReport(check);
    co_await RealSeconds(kCheckSeconds);
  }
}

void UserInfoManager::InitUId(int id) {
  uid = id;
  SaveLocalUtil::SaveValue(SaveLocalUtil::UID, id);
  UpdateAppExcutionCount();
}

void UserInfoManager::UpdateAppExcutionCount() {
  // The mark lives in memory, so logging in again within one run does not count it twice.
  if (std::exchange(isAlreadyUpdatedAppExcutionCount_, true)) return;
  const int count = RaiseStoredCount(SaveLocalUtil::AppExecutionCountSaveKey);
  Log::Info("UpdateAppExcutionCount : <color=green>{0}</color>", count);
}

void UserInfoManager::SetChangeCharIndex(int idx) {
  const char_info* character = SearchCharInfoFromIDX(idx);
  if (!character) return Log::Warning("Character {0} cannot be chosen: it is not owned", idx);
  SelectCharIDX = idx;
  SelectCharMIDX = character->char_midx;
}

int UserInfoManager::SearchIDXToMIDX(int idx) const {
  const char_info* character = SearchCharInfoFromIDX(idx);
  return character ? character->char_midx : 0;
}

Image UserInfoManager::GetFakePicture() { return ResourceManager::Instance->LoadDefaultPicture(); }

bool UserInfoManager::ShouldShowInvitePopup() {
  const std::string lastShown = SaveLocalUtil::GetString(SaveLocalUtil::LastInvitePopupDislplayDateTimeKey);
  int64_t days = 0;
  if (!lastShown.empty()) {
    const DateTime then = DateTime::Parse(lastShown).value_or(DateTime());
    if (then.Date() == Time::UtcNow().Date()) return false;
    // Whole days only: three dates after a popup at 20:00, the value is 2 at 19:00 and 3 from
    // 20:00 on, which is when a cycle of 3 lets it through. If none was ever shown, it stays 0.
    days = (Time::UtcNow() - then) / DateTime::kSecondsPerDay;
  }
  const MST_CONFIG config = MasterLookups::Config();
  return SaveLocalUtil::GetInt(SaveLocalUtil::InvitePopupDisplayedCountKey) < config.invite_popup ||
         days >= config.invite_popup_cycle;
}

void UserInfoManager::SetAlreadyDisplayedInvitePopup() {
  RaiseStoredCount(SaveLocalUtil::InvitePopupDisplayedCountKey);
  SaveLocalUtil::SaveValue(SaveLocalUtil::LastInvitePopupDislplayDateTimeKey,
                           Format("{0:yyyy-MM-dd HH:mm:ss}", Time::UtcNow()));
}

void UserInfoManager::InitLastOpenStageID(int id) {
  userInfo_.stageInfo_.lastOpenedStageID_ = MasterLookups::ClampStage(id);
}

void UserInfoManager::UpdateUserInfo_LastOpenedStageID(int id) {
  if (id >= userInfo_.stageInfo_.lastOpenedStageID_) InitLastOpenStageID(id);
}

}  // namespace Tumbleroo::OutGame
