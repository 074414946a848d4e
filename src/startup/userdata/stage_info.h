#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "protocol/packets/pages.h"

namespace MyData::Data {
struct mst_village_restore;
}

namespace Tumbleroo::OutGame {

struct StageClearInfo {
  int stageID_ = 0;
  int clearGrade_ = 0;
};

/// The player's progress over the stages of the world map.
class UserStageInfo {
 public:
  /// Stands for "no record". No real record equals it, since stage ids start at 1.
  static constexpr stage_info NULL_StageInfo{};

  /// Files a chapter's records. A stage that the master data lacks is logged and skipped.
  void UpdateStageInfo(const std::vector<stage_info>& list, bool isRecievedByServer);
  /// Files the records of a stage result. Here even a first record can be a new gold medal.
  void UpdateStageResult(const std::vector<stage_info>& list);

  /// `NULL_StageInfo` for a stage without a record.
  const stage_info& GetStageInfo(int stageId) const;
  bool IsStageAlreadyCleared(int stageId) const;
  int GetStageClearGrade(int stageId) const { return GetStageInfo(stageId).grade; }
  int GetStageMaxScore(int stageId) const { return GetStageInfo(stageId).score; }

  /// Where the player's figure stands on the map, and where it stood before.
  int CharStandingStageID() const { return charStandingStageID_; }
  int PreCharStandingStageID() const { return preCharStandingStageID_; }
  void SetCharStandingStageID(int stageId);

  void OnStartStage();

  /// The furthest stage that may be played.
  int lastOpenedStageID_ = 0;
  /// Set by the first clear of chapter 1; the main menu clears it.
  bool shouldShowFirstChapterRewardPopup_ = false;
  std::map<int, stage_info> dicStageInfo_;
  /// The chapters whose records are held: empty ones made by the map, and those that came from the server.
  std::set<int> chapterIdList_MadeByClient;
  std::set<int> chapterIdList_RecievedByServer;
  int totalGoldMedalCount_ = 0;
  /// The stage just cleared, before the play (before the first play of a series) and after it.
  stage_info curClearedStageInfo_BeforeUpdate_;
  stage_info curClearedStageInfo_;
  /// Stages cleared in a row without returning to the map.
  int stageSucceedCount = 0;

 private:
  enum class Source { Client, ChapterReply, StageResult };
  void File(const stage_info& record, Source source);

  int preCharStandingStageID_ = 1;
  int charStandingStageID_ = 1;
};

/// The stages whose special character piece was taken in this run.
struct SpecialGetStage {
  void AddSpecialStage(int stageId);
  bool IsStageGetStage(int stageId) const;

  std::vector<int> SpecialGetStageIdList;
};

/// The friends' scores of each stage, fetched once a run.
class StageFriendScoreInfo {
 public:
  void InitInfo(const cs_stage_friend_score_c& reply) { dicFriendScoreInfo_[reply.stage_idx] = reply; }
  const cs_stage_friend_score_c* GetFriendScoreInfoList(int stageId) const;
  /// The cached scores; or null, and then `onReceived` gets them from the server.
  const cs_stage_friend_score_c* GetOrRequestFriendScoreInfoFromServer(
      int stageId, std::function<void(const cs_stage_friend_score_c&)> onReceived) const;

 private:
  std::map<int, cs_stage_friend_score_c> dicFriendScoreInfo_;
};

/// How far each village building is restored. A `tableId` is the id of a row of mst_village_restore; a building that
/// the table lacks has nothing earned and no reward.
class VillageRestoreInfo {
 public:
  /// What the player has earned on the stages that are listed for a building.
  struct Earned {
    int goldMedals = 0;
    int resources = 0;
  };

  explicit VillageRestoreInfo(const UserStageInfo& stages) : stages_(stages) {}

  void UpdateTotalVillageRestoreInfo(const std::vector<village_restore_info>& list);
  void UpdateTotalVillageRestoreInfo(const village_restore_info& info);
  /// A building that the server has not reported reads as in progress.
  village_restore_info GetTotalVillageRestoreInfo(int tableId) const;
  void OnGetVillageReward(const cs_village_reward_req_c& reply);

  Earned GetAlreadyGotGoldMedalAndResource(int tableId) const;
  bool IsEnableGetReward(int tableId) const;
  /// The building has its materials and waits only for gold medals.
  bool IsNeedGoldMedal(int tableId) const;

  bool IsGotNewGoldMedalFromCurClearedStage() const;
  bool IsGotNewResourceFromCurClearedStage() const;

  static bool IsResourceStage(int stageId, int tableId);
  /// The building that the stage gives a material for.
  static std::optional<MyData::Data::mst_village_restore> GetVillageRestoreTableInfo_ResourceStageId(int stageId);

  std::map<int, village_restore_info> dicTotalVillageRestoreInfo_;
  /// A stage has earned something that the map is yet to show; the main menu clears it.
  bool isShouldShowMapRestoreEFfect_ = false;

 private:
  const UserStageInfo& stages_;
};

}  // namespace Tumbleroo::OutGame
