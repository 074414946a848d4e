#pragma once

#include <map>

#include "foundation/singleton.h"
#include "masterdata/records/records.h"

namespace Tumbleroo::OutGame {

/// Tells the platform of milestones: chapters cleared, buildings restored and characters owned.
class AchievementManager : public Singleton<AchievementManager> {
 public:
  void InitTableData();

  /// When `stageIndex`, the furthest open stage, begins a chapter, the one before is cleared.
  void ChapterAchievement(int stageIndex) const;
  /// Counts once the building's reward has been taken.
  void BuildingAchievement(const mst_village_restore& building) const;
  void CharacterAchievement() const;

 protected:
  void Init() override { InitTableData(); }

 private:
  using Table = std::map<int, achievement>;

  static void Report(const Table& table, int key);

  Table chapterDataTable, buildingDataTable, characterDataTable;
};

}  // namespace Tumbleroo::OutGame
