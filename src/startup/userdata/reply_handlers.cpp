// What each of the server's replies changes in the user data.

#include "foundation/storage/save_local_util.h"
#include "startup/platform_manager.h"
#include "startup/userdata/master_lookups.h"
#include "startup/userdata/screen_links.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

using LumioPlatform::PlatformManager;

/// Only reached when nothing is stored, and the title has stored a language by the time the server's options come.
constexpr int kLanguageWhenNoneIsStored = 2;

// Serves both login replies, whose field names match although their types differ. The values are
// totals and replace the held counts.
template <class LoginReply>
void SetCounts(Goods& goods, const LoginReply& reply) {
  goods.SetGoodsCount(eGoodsType::Gold, reply.gold);
  goods.SetGoodsCount(eGoodsType::Ruby, reply.ruby);
  goods.SetGoodsCount(eGoodsType::Heart, reply.heart);
  goods.SetGoodsCount(eGoodsType::CouponNormal, reply.ticket_normal);
  goods.SetGoodsCount(eGoodsType::CouponPremium, reply.ticket_premium);
  goods.SetGoodsCount(eGoodsType::CapsuleTicket, reply.ticket_capsule);
}

}  // namespace

// An id of 0 or less means a plain currency, so 500 Gold with id 0 sets the Gold count to 500. An
// Item with id 12 goes to the item table under 12. Other goods that carry an id, such as
// characters, are passed over here; replies bring characters in a field of their own.
void UserInfoManager::UpdateGoods(eGoodsType goodsType, int goodsID, int goodsCount) {
  if (goodsID <= 0) {
    userInfo_.goodsInfo.SetGoodsCount(goodsType, goodsCount);
  } else if (goodsType == eGoodsType::Item) {
    userInfo_.itemInfo.SetItemTable(goodsID, goodsCount);
  }
}

// Each entry is routed by its id, unlike Goods::UpdateGoods, which looks at the type alone and so
// has no place for items. When a currency occurs twice, the last total stands.
void UserInfoManager::UpdateGoods(const std::vector<final_goods_info>& totals) {
  for (const final_goods_info& total : totals) {
    UpdateGoods(GoodsData(total).goods_type, total.goods_price, total.goods_vol);
  }
}

void UserInfoManager::UpdateCharacterInfos(const std::vector<char_info>& characters) {
  userInfo_.characterInfo.AddOrUpdateCharacterInfo(characters);
}

// ---- The login and the account state
// ---------------------------------------------------------------------------------

void UserInfoManager::SetLumioLogin(const cs_lumio_login_c& reply) {
  uid = reply.uid;
  InitUKey(reply.ukey);
  InitNickName(reply.fb_name);
  InitSelectCharIndex(reply.char_idx);
  Lumioinvitecount = reply.lumio_invite_count;
  userInfo_.stageInfo_.totalGoldMedalCount_ = reply.total_gold;
  SetCounts(userInfo_.goodsInfo, reply);
  SetHeartRechargeTime(reply.heart_time);

  // Must come before the next two calls, which read lastOpenedStageID_ back and place the player
  // on that stage.
  InitLastOpenStageID(reply.stage_max);
  SetStandStageID(userInfo_.stageInfo_.lastOpenedStageID_);
  SetLastPlayStageID(userInfo_.stageInfo_.lastOpenedStageID_);

  SetTutorialClear(reply.tutorial_clear_flag != 0);
  SetUnlimitHeartTime(reply.unlimit_heart_time);
  SetFreeCapsuleRemainTime(reply.free_capsule_time);
  UpdateUserInfo_BeforeFirstLogin(reply.first_login != 0);
  SetReviewInfo(reply.review);
  SetSpecialPriceBuyInfo(reply.specialprice_buy_info);
}

void UserInfoManager::SetSpecialPriceBuyInfo(const std::vector<specialprice_buy_info>& offers) {
  userInfo_.noticeInfo_.SetSpecialPricePossibleToBuyInfo(offers);
}

// Language and sound belong to the device, and the message permission to the platform.
void UserInfoManager::SetSettingInfo(const cs_settings_info_c& reply) {
  // The reply is constant, so the device's values are written over a copy. The third argument of
  // each GetValue serves when nothing is stored: music and sound then count as 1.
  cs_settings_info_c options = reply;
  SaveLocalUtil::GetValue(SaveLocalUtil::UserSettingKeyPostfix_Lang_, options.lang, kLanguageWhenNoneIsStored);
  SaveLocalUtil::GetValue(SaveLocalUtil::UserSettingKeyPostfix_Music_, options.music, 1);
  SaveLocalUtil::GetValue(SaveLocalUtil::UserSettingKeyPostfix_Sound_, options.sound, 1);
  const PlatformManager& platform = PlatformManager::Instance();
  options.lumio_alert = platform.LoginType == PlatformManager::eLoginType::Lumio && platform.IsAllowedMessage();
  userInfo_.settingInfo_.UpdateSettingInfo(options);
}

void UserInfoManager::UpdateInviteReward(const cs_friend_invite_reward_info_c& reply) {
  GameFriend().inviterewardinfo = reply;
}

void UserInfoManager::SetCharacterInfo(const cs_char_info_c& reply) {
  if (reply.char_info.empty()) return;
  userInfo_.characterInfo.SetCharacterInfos(reply.char_info);
  // SelectCharIDX may come from the login reply and need not be in this list. The characters are
  // filed first so that the search runs over the new ones. The list is known to hold at least one
  // by now, which makes front() valid for the fallback.
  if (!SearchCharInfoFromIDX(SelectCharIDX)) {
    Log::Warning("The chosen character {0} is not owned; taking the first one", SelectCharIDX);
    InitSelectCharIndex(reply.char_info.front().char_idx);
  }
  SetChangeCharIndex(SelectCharIDX);
}

void UserInfoManager::SetCharacterPieceInfo(const cs_char_piece_info_c& reply) {
  userInfo_.characterPuzzleInfo.SetCharacterInfos(reply.char_piece);
}

void UserInfoManager::SetQuestInfo(const cs_quest_info_c& reply) {
  // This replaces the held quests, so a quest absent from the reply is gone afterwards. Stage and
  // reward replies use AddOrUpdateQuestInfo instead, which leaves absent quests in place.
  userInfo_.questInfo_.InitQuestInfo(reply.quest_info);
}

void UserInfoManager::SetItemInfo(const cs_item_info_c& reply) { userInfo_.itemInfo.SetItemTable(reply.item_info); }

void UserInfoManager::SetStageInfo(const cs_stage_info_c& reply) {
  InitLastOpenStageID(reply.stage_max);
  userInfo_.stageInfo_.UpdateStageInfo(reply.stage_info, true);
  userInfo_.villageRestoreInfo_.UpdateTotalVillageRestoreInfo(reply.village_restore_info);
}

// Empties both boxes before filing the list; the other replies that bring mail add to the boxes
// instead.
void UserInfoManager::SetMailInfo(const cs_mailbox_info_c& reply) { MailInfo().InitMailInfo(reply.mail_box_info); }

void UserInfoManager::SetEtcInfo(const cs_etc_info_c& reply) {
  EtcInfo().adCount = reply.ad_cnt;
  EtcInfo().adRemainTime = reply.ad_remain_time;
  EtcInfo().SetNextRemainTimeSecond(reply.ad_next_remain_time);
  PackageRemainTime().SetServerData(reply.package_remain_time);
}

void UserInfoManager::SetTutorialInfo(const cs_tutorial_info_c& reply) {
  userInfo_.tutorialInfo_.UpdateTutorialInfo(reply.tutorial_list);
}

void UserInfoManager::UpdateNoticeInfo(const cs_image_notice_info_c& reply) {
  userInfo_.noticeInfo_.UpdateNoticeInfo(reply.notice_list);
}

void UserInfoManager::SetCharacterPackageInfo(const cs_package_character_info_c& reply) {
  OnceInappInfo().SetBoughtPackages(reply.package_id_list);
}

void UserInfoManager::SetAttendanceEventInfo(const cs_attendance_event_info_c& reply) {
  userInfo_.attendanceEventInfo_.SetInfo(reply);
  MailInfo().AddOrUpdateMailInfo(reply.mail_box_info);
}

void UserInfoManager::SetLoginRewardInfo(const cs_daily_attendance_c& reply) {
  userInfo_.loginRewardInfo_.SetInfo(reply);
  MailInfo().AddOrUpdateMailInfo(reply.mail_box_info);
}

// ---- A stage play
// ----------------------------------------------------------------------------------------------------

void UserInfoManager::SetGameStart(const cs_game_start_c& reply) {
  UpdateGoods(reply.final_goods_info);
  // Has to happen before SetGameRestart, which files this reply's quests as new; the other way
  // round they would be wiped at once. The held quests are not touched.
  userInfo_.questInfo_.dicNewQuestInfo_.clear();
  SetGameRestart(reply);
}

// The part that a first start and a restart share. It leaves the goods alone and does not empty
// the table of new quests, so arrivals from before the restart still count as new.
void UserInfoManager::SetGameRestart(const cs_game_start_c& reply) {
  SetStageStartKey(reply.start_key);
  SetLastPlayStageID(reply.stage_idx);
  userInfo_.questInfo_.AddOrUpdateQuestInfo(reply.quest_info);
}

void UserInfoManager::SetGameStartData(const cs_game_start_c& reply) { cachingLastStageStartData = reply; }

void UserInfoManager::UpdateGameUseItem(const cs_game_use_item_c& reply) { UpdateGoods(reply.final_goods_info); }

void UserInfoManager::UpdateGameConsecutively(const cs_game_consecutively_c& reply) {
  UpdateGoods(reply.final_goods_info);
}

void UserInfoManager::OnStartStage() {
  ScreenLinks::EndMapInitEffects();
  userInfo_.stageInfo_.OnStartStage();
}

void UserInfoManager::OnStageSuccess(int stageID, int /*clearGrade*/, const cs_game_end_c& reply) {
  UserStageInfo& stages = userInfo_.stageInfo_;
  // A stage_max of 0 or less leaves the last opened stage as it is.
  if (reply.stage_max > 0) UpdateUserInfo_LastOpenedStageID(reply.stage_max);

  // Asked before UpdateStageResult files the new result, since filing it could make the stage
  // count as cleared already.
  const bool firstClear = !stages.IsStageAlreadyCleared(stageID);
  // A copy, so the old result survives the update below. A first clear has no old result and takes
  // NULL_StageInfo.
  const stage_info before = firstClear ? UserStageInfo::NULL_StageInfo : stages.GetStageInfo(stageID);
  // After a series of stages, the map compares with how things stood before the first of them.
  if (stages.stageSucceedCount == 0) stages.curClearedStageInfo_BeforeUpdate_ = before;
  stages.UpdateStageResult(reply.stage_info);
  userInfo_.villageRestoreInfo_.UpdateTotalVillageRestoreInfo(reply.village_restore_info);
  // The first entry of the reply becomes the current result only if its stage is in the table
  // after the update. With an empty list, or a stage that is not there, the state from before is
  // kept; the emptiness test also guards front().
  const bool filed = !reply.stage_info.empty() && stages.dicStageInfo_.contains(reply.stage_info.front().stage_idx);
  stages.curClearedStageInfo_ = filed ? reply.stage_info.front() : before;

  UpdateGoods(reply.final_goods_info);
  SetHeartRechargeTime(reply.heart_time);
  userInfo_.questInfo_.AddOrUpdateQuestInfo(reply.quest_info);
  UpdateCharacterInfos(reply.char_info);
  userInfo_.characterPuzzleInfo.UpdatePuzzleInfos(reply.char_piece, reply.char_piece_idx, false);
  MailInfo().AddOrUpdateMailInfo(reply.mail_box_info);

  // LastStageOfChapter gives no value when chapter 1 has no stages, and an empty optional equals
  // no stage id, so nothing is flagged. If that chapter ends at stage 10, the first clear of 10
  // raises the flag and a replay does not.
  if (firstClear && stageID == MasterLookups::LastStageOfChapter(1)) stages.shouldShowFirstChapterRewardPopup_ = true;
  CheckShouldShowMapRestoreEffect();
}

void UserInfoManager::OnStageFail(const cs_game_end_c& reply) {
  userInfo_.goodsInfo.SetGoodsCount(eGoodsType::Heart, reply.heart);
  SetHeartRechargeTime(reply.heart_time);
  MailInfo().AddOrUpdateMailInfo(reply.mail_box_info);
  // A failure can end a series in which earlier stages were cleared, and what those gained may
  // still be due on the map. With no success before it, there is nothing to check.
  if (userInfo_.stageInfo_.stageSucceedCount > 0) CheckShouldShowMapRestoreEffect();
}

void UserInfoManager::CheckShouldShowMapRestoreEffect() {
  VillageRestoreInfo& village = userInfo_.villageRestoreInfo_;
  // The flag is only raised here, not cleared, so a later result without gains does not cancel an
  // effect that still waits to be shown.
  if (village.IsGotNewGoldMedalFromCurClearedStage() || village.IsGotNewResourceFromCurClearedStage()) {
    village.isShouldShowMapRestoreEFfect_ = true;
  }
}

// ---- The screens
// -----------------------------------------------------------------------------------------------------

void UserInfoManager::SetHeartInfo(const cs_heart_info_c& reply) {
  userInfo_.goodsInfo.SetGoodsCount(eGoodsType::Heart, reply.heart);
  SetHeartRechargeTime(reply.heart_time);
}

void UserInfoManager::UpdateItemBuy(const cs_item_buy_c& reply) { UpdateGoods(reply.final_goods_info); }

void UserInfoManager::SetRecieveMailItem(const cs_mailbox_acquire_c& reply) {
  // A del_seq of 0 means that no mail leaves.
  if (reply.del_seq != 0) MailInfo().RemoveMailInfo(reply.del_seq);
  // Skipped at 0, because an unlimited-heart timer set to 0 seconds counts as ended, which would
  // cut short one that is running. The login passes 0 on.
  if (reply.unlimit_heart_time > 0) SetUnlimitHeartTime(reply.unlimit_heart_time);
  UpdateGoods(reply.final_goods_info);
  UpdateCharacterInfos(reply.char_info);
  userInfo_.characterPuzzleInfo.UpdatePuzzleInfos(reply.char_piece, reply.char_piece_idx, false);
}

void UserInfoManager::OnRecieveQuestReward(const cs_quest_reward_c& reply) {
  userInfo_.questInfo_.AddOrUpdateQuestInfo(reply.quest_info);
  UpdateGoods(reply.final_goods_info);
}

void UserInfoManager::SetLuckyCapsuleResultInfo(const cs_lucky_capsule_c& reply) {
  // Goods::UpdateGoods goes by type alone and cannot set items, so currencies take their totals
  // from here and items are added from get_goods_info on the next line.
  userInfo_.goodsInfo.UpdateGoods(reply.final_goods_info);
  userInfo_.itemInfo.AddItem(reply.get_goods_info);
  UpdateCharacterInfos(reply.char_info);
  MailInfo().AddOrUpdateMailInfo(reply.mail_box_info);
  if (reply.piece.empty()) return;
  // A piece that completes its puzzle comes with the character.
  const auto granted = std::ranges::find(reply.char_info, reply.fix_char_midx, &char_info::char_midx);
  // The one puzzle entry pairs the drawn character with its pieces. If that character is among
  // those granted, its char_idx goes along; otherwise 0 does.
  userInfo_.characterPuzzleInfo.UpdatePuzzleInfos({{reply.fix_char_midx, reply.piece}},
                                                  granted == reply.char_info.end() ? 0 : granted->char_idx, false);
}

void UserInfoManager::UpdateCharRandom(const cs_char_random_c& reply) {
  UpdateGoods(reply.final_goods_info);
  UpdateCharacterInfos(reply.char_info);
}

void UserInfoManager::UpdateCharFree(const cs_char_ticket_c& reply) {
  UpdateGoods(reply.final_goods_info);
  UpdateCharacterInfos(reply.char_info);
}

void UserInfoManager::UpdateCharacterSelect(const cs_char_select_c& reply) {
  // With an empty list there is no front() to choose, so the current character stays.
  if (reply.char_info.empty()) return Log::Warning("The starter pick was answered without a character");
  UpdateCharacterInfos(reply.char_info);
  SetChangeCharIndex(reply.char_info.front().char_idx);
}

void UserInfoManager::UpdateCharacterChange(const cs_char_change_c& reply) { SetChangeCharIndex(reply.char_idx); }

void UserInfoManager::UpdateVillageRewardInfo(const cs_village_reward_req_c& reply) {
  userInfo_.villageRestoreInfo_.OnGetVillageReward(reply);
  userInfo_.characterPuzzleInfo.UpdatePuzzleInfos(reply.char_piece, reply.char_piece_idx, false);
  UpdateCharacterInfos(reply.char_info);
  userInfo_.questInfo_.AddOrUpdateQuestInfo(reply.quest_info);
  UpdateGoods(reply.final_goods_info);
}

void UserInfoManager::SetStageInfo_MadeByClient(const std::vector<stage_info>& stages,
                                                const std::vector<village_restore_info>& buildings) {
  // Takes the same two steps as SetStageInfo but with false as the flag, and leaves the last
  // opened stage alone.
  userInfo_.stageInfo_.UpdateStageInfo(stages, false);
  userInfo_.villageRestoreInfo_.UpdateTotalVillageRestoreInfo(buildings);
}

void UserInfoManager::SetStageFriendScoreInfo(const cs_stage_friend_score_c& reply) {
  userInfo_.stageFriendScoreInfo_.InitInfo(reply);
}

void UserInfoManager::SetFriendCharacterInfo(int friendId, const cs_friend_char_c& reply) {
  userInfo_.friendCharacterInfo_.InitInfo(friendId, reply);
}

// ---- Pages that no flow sends at present
// -----------------------------------------------------------------------------

void UserInfoManager::SetGameEndData(const cs_game_end_c& reply) { cachingLastStageEndData = reply; }

void UserInfoManager::UpdateAdReward(const cs_ad_reward_c&) {}

void UserInfoManager::UpdateInviteFriend(const cs_friend_invite_list_c&) {}

void UserInfoManager::SetAdRewardInfo(const cs_ad_reward_c& reply) {
  userInfo_.goodsInfo.UpdateGoods(reply.final_goods_info);
  userInfo_.itemInfo.AddItem(reply.get_goods_info);
}

void UserInfoManager::SetFacebookLoginInfo(const cs_facebook_login_c& reply) {
  MailInfo().AddOrUpdateMailInfo(reply.mail_box_info);
  UpdateUserInfo_BeforeFirstLogin(reply.first != 0);
}

void UserInfoManager::SetFacebookLogoutInfo(const cs_facebook_logout_c&) { isBeforeFirstLogin_ = false; }

// Sets the six counts of the login reply and nothing else; the heart wait, for one, is not
// touched.
void UserInfoManager::UpdateGoods(const cs_login_c& reply) { SetCounts(userInfo_.goodsInfo, reply); }

}  // namespace Tumbleroo::OutGame
