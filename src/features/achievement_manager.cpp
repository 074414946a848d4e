/*
 * Sorts the achievement master rows into one lookup table per kind, then answers each milestone
 * call by looking up its key and passing the row's google_ID to the platform. InitTableData has to
 * run before a report can find a row. A key without a row is passed over silently.
 */
#include "features/achievement_manager.h"

#include "masterdata/data_manager.h"
#include "protocol/www_request.h"
#include "startup/platform_manager.h"
#include "startup/userdata/master_lookups.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

enum Kind { Chapter = 1, Building = 2, CharacterCount = 3 };

constexpr int kRewardTaken = 2;

// Chapter 3, building 2 gives 32. Keys stay distinct only while the building number is below 10.
int BuildingKey(int chapter, int buildNumber) { return chapter * 10 + buildNumber; }

}  // namespace

void AchievementManager::InitTableData() {
  // emplace never overwrites, so without this a second call would keep the old rows.
  chapterDataTable = buildingDataTable = characterDataTable = {};
  for (const achievement& row : DataManager::Getachievements()) {
    if (row.google_ID == "0") continue;
    // The first row for a key stays; a later one is only logged.
    const auto add = [&](Table& table, int key) {
      if (!table.emplace(key, row).second) Log::Warning("Kind 1 Duplicate Table Info : {0}", row.goal_val1);
    };
    switch (row.kind) {
      case Chapter: add(chapterDataTable, row.goal_val1); break;
      case Building: add(buildingDataTable, BuildingKey(row.goal_val1, row.goal_val2)); break;
      case CharacterCount: add(characterDataTable, row.goal_val1); break;
      default: WWWRequest::Requestcheck_d(Format("Achievement Table Data Kind Not Define : {0}", row.kind));
    }
  }
}

void AchievementManager::Report(const Table& table, int key) {
  const auto row = table.find(key);
  if (row != table.end()) LumioPlatform::PlatformManager::Instance().CompleatAchevement(row->second.google_ID);
}

// If stage 20 lies in chapter 2 and stage 21 in chapter 3, then 21 reports chapter 2. A failed
// lookup of either stage reports nothing.
void AchievementManager::ChapterAchievement(int stageIndex) const {
  const auto reached = MasterLookups::ChapterOfStage(stageIndex);
  const auto before = MasterLookups::ChapterOfStage(stageIndex - 1);
  if (reached && before && reached != before) Report(chapterDataTable, *before);
}

void AchievementManager::BuildingAchievement(const mst_village_restore& building) const {
  if (CurrentUser().villageRestoreInfo_.GetTotalVillageRestoreInfo(building.id).reward_flag == kRewardTaken) {
    Report(buildingDataTable, BuildingKey(building.chapter, building.build_num));
  }
}

// The count must equal a row's goal exactly.
void AchievementManager::CharacterAchievement() const {
  Report(characterDataTable, static_cast<int>(CurrentUser().characterInfo.characterInfos.size()));
}

}  // namespace Tumbleroo::OutGame
