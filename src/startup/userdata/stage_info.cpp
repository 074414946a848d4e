/*
 * Holds the player's progress on the map and derives from it what each village building has
 * earned. Stage records from replies and from the client all pass through File, which also keeps
 * the gold medal total. VillageRestoreInfo reads those records through a reference to
 * UserStageInfo, so its answers follow them at once, and that object must outlive it. Friends'
 * scores are looked up locally first and requested only when absent.
 */
#include "startup/userdata/stage_info.h"

#include "masterdata/data_manager.h"
#include "protocol/www_request.h"
#include "startup/userdata/master_lookups.h"
#include "startup/userdata/screen_links.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr int kRewarded = static_cast<int>(ServerDefine::VillageRestoreState::Rewarded);

bool IsGold(const stage_info& record) { return record.grade >= ServerDefine::GoldMedal; }

// Unused slots hold no positive stage, so a stageId of 0 must be refused or it could match one of
// them.
bool Lists(const mst_village_restore& building, int stageId) {
  return stageId > 0 && std::ranges::count(ResourceSlots(building), stageId, &ResourceSlot::stage) > 0;
}

}  // namespace

void UserStageInfo::UpdateStageInfo(const std::vector<stage_info>& list, bool isRecievedByServer) {
  for (const stage_info& record : list) File(record, isRecievedByServer ? Source::ChapterReply : Source::Client);
}

void UserStageInfo::UpdateStageResult(const std::vector<stage_info>& list) {
  for (const stage_info& record : list) File(record, Source::StageResult);
}

// The chapter is looked up first, so a stage that the table lacks touches neither the chapter
// sets, the medal total nor the records.
void UserStageInfo::File(const stage_info& record, Source source) {
  const std::optional<int> chapter = MasterLookups::ChapterOfStage(record.stage_idx);
  if (!chapter) return Log::Warning("Skipping the record of stage {0}, which the stage table lacks", record.stage_idx);
  (source == Source::Client ? chapterIdList_MadeByClient : chapterIdList_RecievedByServer).insert(*chapter);

  // The login's total already counts the medals of chapters that are loaded later.
  const bool mayBeNews = dicStageInfo_.contains(record.stage_idx) || source == Source::StageResult;
  // Must run before the record is replaced, as it compares old with new. With a total of 10, a
  // first gold from a stage result makes 11, and another gold on that stage leaves 11. A first
  // record from a chapter reply leaves the total alone.
  if (mayBeNews && IsGold(record) && !IsGold(GetStageInfo(record.stage_idx))) ++totalGoldMedalCount_;
  dicStageInfo_[record.stage_idx] = record;
}

// The reference leads to the held record, so it shows the new values once that stage is filed
// again. Copy it to keep the state before a play.
const stage_info& UserStageInfo::GetStageInfo(int stageId) const {
  const auto found = dicStageInfo_.find(stageId);
  return found != dicStageInfo_.end() ? found->second : NULL_StageInfo;
}

bool UserStageInfo::IsStageAlreadyCleared(int stageId) const {
  return GetStageClearGrade(stageId) > 0 && GetStageMaxScore(stageId) > 0;
}

void UserStageInfo::SetCharStandingStageID(int stageId) {
  // Runs before the current stage is overwritten. Leaving stage 1 counts the target as the
  // previous place too: from 1 to 5 gives previous 5, and then to 6 gives previous 5 again. From 6
  // to 8 gives 6.
  preCharStandingStageID_ = charStandingStageID_ == 1 ? stageId : charStandingStageID_;
  charStandingStageID_ = stageId;
  ScreenLinks::PlaceMapCharacter(stageId);
}

void UserStageInfo::OnStartStage() {
  // Within a series of clears these stay as they are, so the "before" record still dates from
  // ahead of the first play.
  if (stageSucceedCount == 0) {
    SetCharStandingStageID(lastOpenedStageID_);
    curClearedStageInfo_BeforeUpdate_ = curClearedStageInfo_ = NULL_StageInfo;
  }
  // Cleared at every start, also within a series, so an effect left from an earlier stage is not
  // carried over.
  CurrentUser().villageRestoreInfo_.isShouldShowMapRestoreEFfect_ = false;
}

void SpecialGetStage::AddSpecialStage(int stageId) {
  if (IsStageGetStage(stageId)) return Log::Info("Alerady Special Get : {0}", stageId);
  SpecialGetStageIdList.push_back(stageId);
}

bool SpecialGetStage::IsStageGetStage(int stageId) const {
  return std::ranges::count(SpecialGetStageIdList, stageId) > 0;
}

const cs_stage_friend_score_c* StageFriendScoreInfo::GetFriendScoreInfoList(int stageId) const {
  const auto found = dicFriendScoreInfo_.find(stageId);
  return found != dicFriendScoreInfo_.end() ? &found->second : nullptr;
}

// With cached scores, onReceived is not called and the caller must use the returned pointer.
// Otherwise the result is null and the callback goes along with the request.
const cs_stage_friend_score_c* StageFriendScoreInfo::GetOrRequestFriendScoreInfoFromServer(
    int stageId, std::function<void(const cs_stage_friend_score_c&)> onReceived) const {
  if (const cs_stage_friend_score_c* cached = GetFriendScoreInfoList(stageId)) return cached;
  auto callbacks = DelegateSet<cs_stage_friend_score_c>::ErrorNDataDel(&UserInfoManager::SetStageFriendScoreInfo);
  callbacks.AddCompleteDataDel(std::move(onReceived));
  WWWRequest::Requeststage_friend_score(callbacks, stageId);
  return nullptr;
}

void VillageRestoreInfo::UpdateTotalVillageRestoreInfo(const std::vector<village_restore_info>& list) {
  for (const village_restore_info& info : list) UpdateTotalVillageRestoreInfo(info);
}

// The server names a building by chapter and number, but the records are keyed by table row id,
// the key that the queries use.
void VillageRestoreInfo::UpdateTotalVillageRestoreInfo(const village_restore_info& info) {
  if (const auto building = MasterLookups::Building(info.chapter, info.build_num)) {
    dicTotalVillageRestoreInfo_[building->id] = info;
  } else {
    Log::Warning("Skipping building {0} of chapter {1}, which the building table lacks", info.build_num, info.chapter);
  }
}

// Returned by value because an unreported building gets a record made on the spot, with chapter
// and number from its row and the reward flag left blank. It is not stored.
village_restore_info VillageRestoreInfo::GetTotalVillageRestoreInfo(int tableId) const {
  const auto found = dicTotalVillageRestoreInfo_.find(tableId);
  if (found != dicTotalVillageRestoreInfo_.end()) return found->second;
  const mst_village_restore building = MasterLookups::Building(tableId).value_or(mst_village_restore());
  return {.chapter = building.chapter, .build_num = building.build_num};
}

// Marks the building as rewarded straight away, so IsEnableGetReward turns false without a fresh
// list.
void VillageRestoreInfo::OnGetVillageReward(const cs_village_reward_req_c& reply) {
  UpdateTotalVillageRestoreInfo(village_restore_info{reply.chapter, reply.build_num, kRewarded});
}

VillageRestoreInfo::Earned VillageRestoreInfo::GetAlreadyGotGoldMedalAndResource(int tableId) const {
  Earned earned;
  const auto building = MasterLookups::Building(tableId);
  if (!building) return earned;
  for (const ResourceSlot& slot : ResourceSlots(*building)) {
    // Only stages below the furthest open one count. With stage 12 open and slots for 10, 11 and
    // 12, there are 2 resources; a gold on 10 adds 1 medal, while a gold on 12 does not count yet.
    // Medals therefore never exceed resources.
    if (slot.stage <= 0 || slot.stage >= stages_.lastOpenedStageID_) continue;
    ++earned.resources;
    if (IsGold(stages_.GetStageInfo(slot.stage))) ++earned.goldMedals;
  }
  return earned;
}

// The same number is required of medals and of resources. If 3 are needed, 3 resources with 2
// medals give false here and true in IsNeedGoldMedal.
bool VillageRestoreInfo::IsEnableGetReward(int tableId) const {
  const auto building = MasterLookups::Building(tableId);
  if (!building || GetTotalVillageRestoreInfo(tableId).reward_flag == kRewarded) return false;
  const Earned earned = GetAlreadyGotGoldMedalAndResource(tableId);
  return earned.goldMedals >= building->need_stage_num && earned.resources >= building->need_stage_num;
}

bool VillageRestoreInfo::IsNeedGoldMedal(int tableId) const {
  const auto building = MasterLookups::Building(tableId);
  const Earned earned = GetAlreadyGotGoldMedalAndResource(tableId);
  // The building is tested first because an unknown id has no row to read the needed number from.
  return building && earned.resources >= building->need_stage_num && earned.goldMedals < building->need_stage_num;
}

// Compares the records around the play, so repeating a gold is not new. In a series, the earlier
// one predates the first play.
bool VillageRestoreInfo::IsGotNewGoldMedalFromCurClearedStage() const {
  return IsGold(stages_.curClearedStageInfo_) && !IsGold(stages_.curClearedStageInfo_BeforeUpdate_);
}

// True only for a stage that had no record before. After OnStartStage has blanked both records it
// stays false until a result is set.
bool VillageRestoreInfo::IsGotNewResourceFromCurClearedStage() const {
  return stages_.curClearedStageInfo_BeforeUpdate_ == UserStageInfo::NULL_StageInfo &&
         stages_.curClearedStageInfo_ != UserStageInfo::NULL_StageInfo;
}

bool VillageRestoreInfo::IsResourceStage(int stageId, int tableId) {
  const auto building = MasterLookups::Building(tableId);
  return building && Lists(*building, stageId);
}

std::optional<mst_village_restore> VillageRestoreInfo::GetVillageRestoreTableInfo_ResourceStageId(int stageId) {
  const std::optional<int> chapter = MasterLookups::ChapterOfStage(stageId);
  if (!chapter) return std::nullopt;
  // Only buildings of the stage's own chapter are searched, and the first that lists the stage
  // wins.
  for (const mst_village_restore& building : DataManager::Getmst_village_restore_chapter(*chapter)) {
    if (Lists(building, stageId)) return building;
  }
  return std::nullopt;
}

}  // namespace Tumbleroo::OutGame
