/*
 * Keeps the player's smaller records: items, options, tutorials, monthly passes, timed packages,
 * the review prompt and the advert wait. Setters take over server replies or player choices, and
 * queries work out their answers from what is held. Waiting times are turned into end times on
 * UserClock when they arrive, so they count down without further updates.
 */
#include "startup/userdata/small_records.h"

#include "foundation/sound/sound_manager.h"
#include "foundation/storage/save_local_util.h"
#include "masterdata/data_manager.h"
#include "protocol/packets/server_define.h"
#include "startup/device_info_manager.h"
#include "startup/userdata/user_clock.h"

namespace Tumbleroo::OutGame {
namespace {

// Ties a storage key to the field it fills, so that loading and saving walk the same table and
// cannot drift apart.
struct StoredOption {
  std::string_view key;
  int cs_settings_info_c::* field;
  int fallback;
};

const StoredOption kStoredOptions[] = {
    {SaveLocalUtil::UserSettingKeyPostfix_Lang_, &cs_settings_info_c::lang, DeviceInfoManager::DefaultLanguageID},
    {SaveLocalUtil::UserSettingKeyPostfix_Music_, &cs_settings_info_c::music, 1},
    {SaveLocalUtil::UserSettingKeyPostfix_Sound_, &cs_settings_info_c::sound, 1},
    {SaveLocalUtil::UserSettingKeyPostfix_Push_, &cs_settings_info_c::push, 1},
    {SaveLocalUtil::UserSettingKeyPostfix_Lumio_, &cs_settings_info_c::lumio_alert, 1},
    {SaveLocalUtil::UserSettingKeyPostfix_Random_, &cs_settings_info_c::random_friend, 1},
};

}  // namespace

void UserItemInfo::SetItemTable(const std::vector<item_info>& items) {
  userItemTable.clear();
  // Indexing creates a blank record for a first entry, so item 7 listed with 3 and then 2 ends at
  // 5.
  for (const item_info& item : items)
    SetItemTable(item.item_midx, AddSaturated(userItemTable[item.item_midx].vol, item.vol));
}

void UserItemInfo::AddItem(const std::vector<get_goods_info>& gains) {
  for (const get_goods_info& gain : gains) {
    // For an item entry, goods_price carries the item id and goods_vol the count.
    if (static_cast<eGoodsType>(gain.goods_type) == eGoodsType::Item) AddItem(gain.goods_price, gain.goods_vol);
  }
}

// A negative count lowers a held item. For an item without a record, a count of 0 or less is
// dropped, so no empty record appears.
void UserItemInfo::AddItem(int itemId, int count) {
  if (const item_info* held = GetItemInfo(itemId)) {
    SetItemTable(itemId, AddSaturated(held->vol, count));
  } else if (count > 0) {
    SetItemTable(itemId, count);
  }
}

// The pointer leads into the table: later additions show through it, but replacing the whole table
// makes it invalid.
const item_info* UserItemInfo::GetItemInfo(int itemId) const {
  const auto found = userItemTable.find(itemId);
  return found != userItemTable.end() ? &found->second : nullptr;
}

void UserItemInfo::SetReadySelectItemList(const std::vector<int>& itemIds) {
  readySelectItemList.clear();
  for (const int id : itemIds) readySelectItemList.push_back({id, 1});
}

void UserSettingInfo::LoadInfoFromLLocal() {
  for (const StoredOption& option : kStoredOptions) {
    SaveLocalUtil::GetValue(option.key, recievedInfo_.*option.field, option.fallback);
  }
  // Applied once after the loop, so that language and sound are set from the complete options.
  ApplySettingInfo(recievedInfo_);
}

void UserSettingInfo::UpdateSettingInfo(const cs_settings_info_c& info) {
  recievedInfo_ = info;
  SaveInfoToLocal(info);
  ApplySettingInfo(info);
}

void UserSettingInfo::SaveInfoToLocal(const cs_settings_info_c& info) {
  for (const StoredOption& option : kStoredOptions) SaveLocalUtil::SaveValue(option.key, info.*option.field);
}

// Only language, music and sound act here; the other options are just held. Without a sound
// manager the language code still changes.
void UserSettingInfo::ApplySettingInfo(const cs_settings_info_c& info) {
  languageCode_ = DeviceInfoManager::Instance().SearchLanguageIDToCode(info.lang);
  if (SoundManager* sound = SoundManager::Instance()) {
    sound->SetMuteBgm(info.music == 0);
    sound->SetMuteFx(info.sound == 0);
  }
}

// Merges by id: a tutorial missing from the list keeps its earlier state.
void TutorialInfo::UpdateTutorialInfo(const std::vector<tutorial_list>& list) {
  for (const tutorial_list& tutorial : list) dicTutorialInfo_[tutorial.tuto_id] = tutorial;
}

bool TutorialInfo::IsTutorialAlreadyComplete(int id) const {
  const auto found = dicTutorialInfo_.find(id);
  return found != dicTutorialInfo_.end() && found->second.clear != 0;
}

// Either pass is enough. The end times are compared with the "no time" mark and not with the
// clock, so the answer changes only with new data.
bool MonthlyInfo::IsAlreadyBuy() const {
  return cachedMonthlyData && (cachedMonthlyData->end_time != ServerDefine::kNoTime ||
                               cachedMonthlyData->end_time_2 != ServerDefine::kNoTime);
}

bool MonthlyInfo::IsMonthlyGet() const {
  return cachedMonthlyData && IsAlreadyBuy() && !cachedMonthlyData->mail_box_info.empty();
}

bool MonthlyInfo::IsMonthlyTimeout() const {
  return cachedMonthlyData && !IsAlreadyBuy() && cachedMonthlyData->guide_flag != 0 &&
         cachedMonthlyData->guide_flag_2 != 0;
}

void PackageRemainTime::SetServerData(const std::vector<package_remain_time>& list) {
  serverData = list;
  currentData.reset();
  PackageEndTImeTable.clear();
  // An empty list leaves EndTime at its last value, so check currentData first.
  if (list.empty()) return;

  currentData = list.front();
  EndTime = UserClock::EndTimeAfter(currentData->remain_time);
  for (const package_remain_time& package : list) {
    // If a package is listed twice, its first entry counts.
    PackageEndTImeTable.try_emplace(package.package_id, UserClock::EndTimeAfter(package.remain_time));
  }
}

// Needs a player who has not reviewed, a stage not yet asked after, and a row for it in the review
// table. Asking changes nothing; AddShowStage has to record the prompt.
bool ReviewInfo::ShouldShowReviewPopup(int clearedStageId) const {
  return !IsAlreadyReviewed() && std::ranges::count(showStageList, clearedStageId) == 0 &&
         !DataManager::Getreview_stage_stage(clearedStageId).empty();
}

void EtcInfo::SetNextRemainTimeSecond(int seconds) { adNextRemainTime = UserClock::EndTimeAfter(seconds); }

int EtcInfo::GetNextRemainTimeSecond() const { return UserClock::SecondsLeft(adNextRemainTime); }

}  // namespace Tumbleroo::OutGame
