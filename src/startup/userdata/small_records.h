#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "protocol/packets/pages.h"

namespace Tumbleroo::OutGame {

/// The booster items that the player owns, and those chosen for the next stage.
class UserItemInfo {
 public:
  /// Replaces all counts; an item that is listed twice adds up.
  void SetItemTable(const std::vector<item_info>& items);
  void SetItemTable(int itemId, int count) { userItemTable[itemId] = {itemId, count}; }
  /// Adds the entries that are items and skips the rest.
  void AddItem(const std::vector<get_goods_info>& gains);
  void AddItem(int itemId, int count);
  /// Null for an item that was never held, which counts as 0.
  const item_info* GetItemInfo(int itemId) const;

  void SetReadySelectItemList(const std::vector<int>& itemIds);
  /// One record of count 1 for each chosen item.
  const std::vector<item_info>& GetReadySelectItemList() const { return readySelectItemList; }

 private:
  std::vector<item_info> readySelectItemList;
  std::map<int, item_info> userItemTable;
};

/// The options in force, mirrored in the stored settings.
struct UserSettingInfo {
  void LoadInfoFromLLocal();
  /// Holds, stores and applies them.
  void UpdateSettingInfo(const cs_settings_info_c& info);
  static void SaveInfoToLocal(const cs_settings_info_c& info);
  /// Switches the language code, the music and the effects.
  void ApplySettingInfo(const cs_settings_info_c& info);

  cs_settings_info_c recievedInfo_;
  std::string languageCode_ = "en";
};

/// Which of the map's tutorials are done.
struct TutorialInfo {
  void UpdateTutorialInfo(const std::vector<tutorial_list>& list);
  bool IsTutorialAlreadyComplete(int id) const;

  /// No tutorial starts any more.
  bool isTotalTutorialCleared_ = false;
  std::map<int, tutorial_list> dicTutorialInfo_;
};

/// The two monthly passes.
struct MonthlyInfo {
  void SetMonthlyData(const cs_monthly_info_c& reply) { cachedMonthlyData = reply; }
  /// A pass is running.
  bool IsAlreadyBuy() const;
  /// A pass is running and has a reward for today.
  bool IsMonthlyGet() const;
  /// The passes have ended and the player has not been told.
  bool IsMonthlyTimeout() const;

  std::optional<cs_monthly_info_c> cachedMonthlyData;
};

/// When the sales of the timed packages end, on the `UserClock`.
struct PackageRemainTime {
  void SetServerData(const std::vector<package_remain_time>& list);

  std::vector<package_remain_time> serverData;
  /// The first of the list, and its end (0: there has been none).
  std::optional<package_remain_time> currentData;
  double EndTime = 0;
  std::map<int, double> PackageEndTImeTable;
};

/// The packages that can be bought once and have been.
class OnceInappItemInfo {
 public:
  void SetBoughtPackages(const std::vector<int>& ids) { bought_ = {ids.begin(), ids.end()}; }
  bool IsBuyOnceInapp(int id) const { return bought_.contains(id); }

 private:
  std::set<int> bought_;
};

/// A reply that is to be shown once. One of `type` 0 has nothing to show.
template <class Reply>
struct DailyRewardInfo {
  void SetInfo(const Reply& reply) {
    recievedInfo_ = reply;
    isAlreadyDisplayed_ = reply.type == 0;
  }
  void SetAlreadyDisplayed() { isAlreadyDisplayed_ = true; }
  bool IsAlreadyDisplayed() const { return isAlreadyDisplayed_; }

  std::optional<Reply> recievedInfo_;
  bool isAlreadyDisplayed_ = false;
};

using AttendanceEventInfo = DailyRewardInfo<cs_attendance_event_info_c>;
using LoginRewardInfo = DailyRewardInfo<cs_daily_attendance_c>;

/// When to ask for a store review.
struct ReviewInfo {
  void SetInfo(int value) { isReviewed_ = value; }
  bool IsAlreadyReviewed() const { return isReviewed_ != 0; }
  /// The prompt was shown after that stage.
  void AddShowStage(int stageId) { showStageList.push_back(stageId); }
  bool ShouldShowReviewPopup(int clearedStageId) const;

  int isReviewed_ = 0;
  std::vector<int> showStageList;
};

/// The advert counters.
struct EtcInfo {
  void SetNextRemainTimeSecond(int seconds);
  int GetNextRemainTimeSecond() const;

  int adCount = 0;
  int adRemainTime = 0;
  /// When the next advert reward is possible, on the `UserClock`.
  double adNextRemainTime = 0;
};

}  // namespace Tumbleroo::OutGame
