#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/scene/component.h"
#include "startup/userdata/character_info.h"
#include "startup/userdata/friend_info.h"
#include "startup/userdata/goods.h"
#include "startup/userdata/mail_info.h"
#include "startup/userdata/notice_info.h"
#include "startup/userdata/quest_info.h"
#include "startup/userdata/small_records.h"
#include "startup/userdata/stage_info.h"
#include "startup/userdata/user_clock.h"

namespace Tumbleroo::OutGame {

// The handlers that take one page's whole reply, each as (handler, reply). The class declares them from these lists, so
// that a tool can hand any reply to every handler that takes it and none is left out.

// clang-format off
// The login and the account state.
#define LOGIN_REPLY_HANDLERS(X)                           \
  X(SetLumioLogin, cs_lumio_login_c)                      \
  X(SetSettingInfo, cs_settings_info_c)                   \
  X(UpdateInviteReward, cs_friend_invite_reward_info_c)   \
  X(SetCharacterInfo, cs_char_info_c)                     \
  X(SetCharacterPieceInfo, cs_char_piece_info_c)          \
  X(SetQuestInfo, cs_quest_info_c)                        \
  X(SetItemInfo, cs_item_info_c)                          \
  X(SetStageInfo, cs_stage_info_c)                        \
  X(SetMailInfo, cs_mailbox_info_c)                       \
  X(SetEtcInfo, cs_etc_info_c)                            \
  X(SetTutorialInfo, cs_tutorial_info_c)                  \
  X(UpdateNoticeInfo, cs_image_notice_info_c)             \
  X(SetCharacterPackageInfo, cs_package_character_info_c) \
  X(SetAttendanceEventInfo, cs_attendance_event_info_c)   \
  X(SetLoginRewardInfo, cs_daily_attendance_c)
// A stage play, in the order in which it happens (its success takes the stage too: `OnStageSuccess`).
#define STAGE_REPLY_HANDLERS(X)                       \
  X(SetGameStart, cs_game_start_c)                    \
  X(SetGameStartData, cs_game_start_c)                \
  X(UpdateGameUseItem, cs_game_use_item_c)            \
  X(UpdateGameConsecutively, cs_game_consecutively_c) \
  X(OnStageFail, cs_game_end_c)
// The screens.
#define SCREEN_REPLY_HANDLERS(X)                      \
  X(SetHeartInfo, cs_heart_info_c)                    \
  X(UpdateItemBuy, cs_item_buy_c)                     \
  X(SetRecieveMailItem, cs_mailbox_acquire_c)         \
  X(OnRecieveQuestReward, cs_quest_reward_c)          \
  X(SetLuckyCapsuleResultInfo, cs_lucky_capsule_c)    \
  X(UpdateCharRandom, cs_char_random_c)               \
  X(UpdateCharFree, cs_char_ticket_c)                 \
  X(UpdateCharacterSelect, cs_char_select_c)          \
  X(UpdateCharacterChange, cs_char_change_c)          \
  X(UpdateVillageRewardInfo, cs_village_reward_req_c) \
  X(SetStageFriendScoreInfo, cs_stage_friend_score_c)
// Replies that no flow of the game asks for at present.
#define IDLE_REPLY_HANDLERS(X)                   \
  X(SetGameRestart, cs_game_start_c)             \
  X(SetGameEndData, cs_game_end_c)               \
  X(SetAdRewardInfo, cs_ad_reward_c)             \
  X(UpdateAdReward, cs_ad_reward_c)              \
  X(UpdateInviteFriend, cs_friend_invite_list_c) \
  X(SetFacebookLoginInfo, cs_facebook_login_c)   \
  X(SetFacebookLogoutInfo, cs_facebook_logout_c) \
  X(UpdateGoods, cs_login_c)
#define USER_REPLY_HANDLERS(X) \
  LOGIN_REPLY_HANDLERS(X) STAGE_REPLY_HANDLERS(X) SCREEN_REPLY_HANDLERS(X) IDLE_REPLY_HANDLERS(X)
// clang-format on

/// All records of one player.
struct UserInfo {
  UserInfo() = default;
  UserInfo(const UserInfo&) = delete;
  UserInfo& operator=(const UserInfo&) = delete;

  UserStageInfo stageInfo_;
  UserQuestInfo questInfo_;
  CharacterInfo characterInfo;
  CharacterPuzzleInfo characterPuzzleInfo;
  UserMailInfo mailInfo;
  Goods goodsInfo;
  UserItemInfo itemInfo;
  EtcInfo etcInfo;
  UserSettingInfo settingInfo_;
  OutGame::GameFriendInfo GameFriendInfo;
  StageFriendScoreInfo stageFriendScoreInfo_;
  FriendCharacterInfo friendCharacterInfo_;
  VillageRestoreInfo villageRestoreInfo_{stageInfo_};
  TutorialInfo tutorialInfo_;
  NoticeInfo noticeInfo_;
  AttendanceEventInfo attendanceEventInfo_;
  LoginRewardInfo loginRewardInfo_;
  PackageRemainTime packageRemainTime;
  ReviewInfo reviewInfo_;
  SpecialGetStage specialGetStage;
  MonthlyInfo monthlyInfo;
  OnceInappItemInfo onceInappInfo;
};

/// The single holder of the logged-in player's data. It lives in memory only, is filled from the server's replies at
/// every login, and is discarded when the application restarts. Screens read it; replies change it, through the
/// handlers below.
class UserInfoManager : public Component, public IUserInfo {
  COMPONENT(UserInfoManager, Component)

  static Ref<UserInfoManager> Instance() { return instance_; }

  /// Loads the stored options and starts the checks that expire quests and mail and recharge hearts.
  void InitUserinfo();

  OutGame::UserInfo& UserInfo() { return userInfo_; }
  GameFriendInfo& GameFriend() { return userInfo_.GameFriendInfo; }
  UserMailInfo& MailInfo() { return userInfo_.mailInfo; }
  OutGame::MonthlyInfo& MonthlyInfo() { return userInfo_.monthlyInfo; }
  OutGame::PackageRemainTime& PackageRemainTime() { return userInfo_.packageRemainTime; }
  OutGame::EtcInfo& EtcInfo() { return userInfo_.etcInfo; }
  OnceInappItemInfo& OnceInappInfo() { return userInfo_.onceInappInfo; }
  const std::string& languageCode() const { return userInfo_.settingInfo_.languageCode_; }

  /// Takes and stores the account id, and counts this run.
  void InitUId(int id);
  void UpdateAppExcutionCount();
  void InitUKey(int key) { ukey = key; }
  void InitNickName(std::string name) { NickName = std::move(name); }
  void InitSelectCharIndex(int idx) { SelectCharIDX = idx; }
  void SetStageStartKey(std::string key) { StageStartKey = std::move(key); }
  void SetLastPlayStageID(int id) { LastPlayStageId = id; }

  /// An index that names no owned character is logged, and the choice stays.
  void SetChangeCharIndex(int idx);
  const char_info* SearchCharInfoFromIDX(int idx) const { return userInfo_.characterInfo.SearchCharInfoFromIdx(idx); }
  /// 0 when no such character is owned.
  int SearchIDXToMIDX(int idx) const;
  bool IsHaveMIDX(int midx) const { return userInfo_.characterInfo.ContainMIDX(midx); }
  const item_info* GetItemInfo(int itemId) const { return userInfo_.itemInfo.GetItemInfo(itemId); }

  void AddSpecialGetStage(int stageId) { userInfo_.specialGetStage.AddSpecialStage(stageId); }
  bool IsSpecialGetStage(int stageId) const { return userInfo_.specialGetStage.IsStageGetStage(stageId); }
  const std::vector<int>& AllSpecialGetStageIdList() const { return userInfo_.specialGetStage.SpecialGetStageIdList; }

  /// The picture of a player who has none.
  static Image GetFakePicture();

  /// The invitation popup comes on the first few days and then every so many days, never twice on one day.
  static bool ShouldShowInvitePopup();
  static void SetAlreadyDisplayedInvitePopup();

  /// Sets the last opened stage, held within the stage table; the second form only ever raises it.
  void InitLastOpenStageID(int id);
  void UpdateUserInfo_LastOpenedStageID(int id);
  void UpdateUserInfo_BeforeFirstLogin(bool flag) { isBeforeFirstLogin_ = flag; }
  void SetStandStageID(int id) { userInfo_.stageInfo_.SetCharStandingStageID(id); }
  void SetHeartRechargeTime(int seconds) { userInfo_.goodsInfo.SetHeartRechargeTime(seconds); }
  void SetUnlimitHeartTime(int seconds) { userInfo_.goodsInfo.SetUnlimitHeartTime(seconds); }
  void SetFreeCapsuleRemainTime(int seconds) { userInfo_.goodsInfo.SetNextFreeLuckyCapsuleGetTime(seconds); }
  void SetTutorialClear(bool flag) { userInfo_.tutorialInfo_.isTotalTutorialCleared_ = flag; }
  void SetReviewInfo(int value) { userInfo_.reviewInfo_.SetInfo(value); }

  /// Sets the total of a currency (`goodsID` 0 or less) or of an item.
  void UpdateGoods(eGoodsType goodsType, int goodsID, int goodsCount);
  void UpdateGoods(const std::vector<final_goods_info>& totals);
  void UpdateCharacterInfos(const std::vector<char_info>& characters);

  void SetSpecialPriceBuyInfo(const std::vector<specialprice_buy_info>& offers);
  void OnStartStage();
  void OnStageSuccess(int stageID, int clearGrade, const cs_game_end_c& reply);
  /// Asks the map for the restoration effect when the stage just cleared earned a material or a gold medal.
  void CheckShouldShowMapRestoreEffect();
  /// The empty records that the map makes for a chapter that the player has not reached.
  void SetStageInfo_MadeByClient(const std::vector<stage_info>& stages,
                                 const std::vector<village_restore_info>& buildings);
  void SetFriendCharacterInfo(int friendId, const cs_friend_char_c& reply);

#define DECLARE_REPLY_HANDLER(name, Reply) void name(const Reply& reply);
  USER_REPLY_HANDLERS(DECLARE_REPLY_HANDLER)
#undef DECLARE_REPLY_HANDLER

  /// The platform invitations that the player has made.
  int Lumioinvitecount = 0;
  /// The first-login reward is still to come.
  bool isBeforeFirstLogin_ = true;
  cs_game_start_c cachingLastStageStartData;
  cs_game_end_c cachingLastStageEndData;

 protected:
  void OnCreate() override { instance_ = this; }

 private:
  Routine RepeatCheck(std::function<void()> check);

  static inline Ref<UserInfoManager> instance_;

  OutGame::UserInfo userInfo_;
  bool isAlreadyUpdatedAppExcutionCount_ = false;
};

/// The records of the logged-in player. Throws when there is no `UserInfoManager`.
inline UserInfo& CurrentUser() { return UserInfoManager::Instance()->UserInfo(); }

}  // namespace Tumbleroo::OutGame
