/*
 * Checks how the client's user data takes in server replies and how it changes as time passes. The
 * tests feed replies, built from JSON or as plain structs, to the user manager or to one of the
 * stores it holds, and read the stores back. Nothing goes over the network; time is the engine's
 * virtual clock, moved by skipping, with a frame run where a repeating check has to notice. The
 * master data supplies the limits, such as the number of stages and the recharge time.
 */
#include "foundation/storage/save_local_util.h"
#include "masterdata/data_manager.h"
#include "masterdata/master_database.h"
#include "startup/userdata/master_lookups.h"
#include "startup/userdata/user_info_manager.h"
#include "support/network_test.h"

namespace Tumbleroo::OutGame {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum eGoodsType;

// The references are bound after the base constructor has started the managers. Their order
// matters: `data` is reached through `user`, and `stages` and `village` through `data`.
class UserData : public test_support::NetworkTest {
 protected:
  /// Moves the clock on and lets the repeating checks run once.
  void Wait(double seconds) {
    // The frame adds 1/60 of a second to the skip, so a wait for the exact moment something is due
    // ends just past it.
    Time::Skip(seconds);
    RunFrames();
  }

  void LogIn(int stageMax) {
    // Doubled braces come out as single ones, so stage 41 gives {"stage_max": 41}.
    user.SetLumioLogin(FromJson<cs_lumio_login_c>(Format(R"({{"stage_max": {0}}})", stageMax)));
  }

  // Plays one round in order: the start, then the success with the server's reply. `stageMax` is
  // the highest open stage that the reply claims, and a `grade` of 3 is a gold medal.
  void Clear(int stage, int grade, int stageMax = 0) {
    cs_game_end_c reply;
    reply.stage_max = stageMax;
    reply.stage_info = {{stage, 1000, grade}};
    user.OnStartStage();
    user.OnStageSuccess(stage, grade, reply);
  }

  UserInfoManager& user = *UserInfoManager::Instance();
  UserInfo& data = user.UserInfo();
  UserStageInfo& stages = data.stageInfo_;
  VillageRestoreInfo& village = data.villageRestoreInfo_;
};

// The map asks for the last chapter over and over, and what it is told must follow the master data.
TEST_F(UserData, TheLastChapterFollowsTheMasterDataAsItChangesAndWhenAnotherIsOpened) {
  const int shipped = MasterLookups::LastChapter();
  // Some chapter must remain below the last one, because the final step deletes the last one's
  // stages.
  ASSERT_GT(shipped, 1);
  MyData::SqliteDatabase longer = MyData::SqliteDatabase::FromImage(DataManager::OpenDb()->connection().Image());
  // Renumbering leaves no stage under the old number. If 10 chapters shipped, the last becomes 11
  // and none is left at 10, so deleting 11 makes 9 the last. The first change arrives with a newly
  // opened database and the second is made inside the open one, so an answer remembered across
  // either would fail.
  longer.Run("UPDATE mst_stage SET chapter_index = ? WHERE chapter_index = ?", shipped + 1, shipped);
  DataManager::ClearDB();
  ASSERT_TRUE(DataManager::OpenDB(longer.Image()));
  EXPECT_EQ(MasterLookups::LastChapter(), shipped + 1);
  DataManager::OpenDb()->connection().Run("DELETE FROM mst_stage WHERE chapter_index = ?", shipped + 1);
  EXPECT_EQ(MasterLookups::LastChapter(), shipped - 1);
}

TEST_F(UserData, HeartsRechargeByTheTimeThatHasPassed) {
  const int charge = MasterLookups::Config().heart_charge_time;
  struct Case {
    int hearts, overdue, heartsAfter, nextWait;
  };
  // The first heart is due after 100 seconds and the next ones `charge` apart. With 1 heart and a
  // wait that is `charge` + 5 overdue, two have come due, which makes 3. Recharging stops at 5 and
  // then leaves a wait of 0, while a count already above that, such as 14, is neither raised nor
  // cut. Five seconds early, both the count and the received 100 are unchanged.
  for (const Case c :
       {Case{3, -5, 3, 100}, Case{3, 1, 4, charge}, Case{2, 2 * charge + 5, 5, 0}, Case{1, charge + 5, 3, 2 * charge},
        Case{4, 30 * charge, 5, 0}, Case{14, 2 * charge + 5, 14, 0}, Case{5, 1, 5, 0}}) {
    data.goodsInfo.SetGoodsCount(Heart, c.hearts);
    user.SetHeartRechargeTime(100);
    Wait(100 + c.overdue);
    EXPECT_EQ(data.goodsInfo.GetGoodsCount(Heart), c.heartsAfter) << c.overdue;
    EXPECT_EQ(data.goodsInfo.RecievedHeartRechargeRemainSecond(), c.nextWait) << c.overdue;
  }
}

// A gain or a loss at the ends of the range stops there, hearts at their most, and a kind that is no count is left.
TEST_F(UserData, AddingToACountSaturates) {
  constexpr int kMost = std::numeric_limits<int>::max(), kLeast = std::numeric_limits<int>::min();
  struct Case {
    eGoodsType type;
    int held, added, after;
  };
  // In the first four rows, and for 3 + `kMost` hearts, a plain int addition would overflow, which
  // is undefined for signed numbers. The limit on hearts holds at the top only: 2 + `kLeast` fits
  // the type and is stored as it is.
  for (const Case c : {Case{Gold, kMost - 1, 5, kMost},
                       {Ruby, kLeast + 1, -5, kLeast},
                       {Gold, kMost, kMost, kMost},
                       {Ruby, kLeast, kLeast, kLeast},
                       {Gold, 10, -3, 7},
                       {Heart, 3, kMost, Goods::kMaxHearts},
                       {Heart, Goods::kMaxHearts - 1, 1, Goods::kMaxHearts},
                       {Heart, 2, kLeast, kLeast + 2},
                       {Item, 0, 5, 0}}) {
    data.goodsInfo.SetGoodsCount(c.type, c.held);
    data.goodsInfo.AddGoodsCount(c.type, c.added);
    EXPECT_EQ(data.goodsInfo.GetGoodsCount(c.type), c.after) << EnumName(c.type) << " " << c.held << " + " << c.added;
  }
}

TEST_F(UserData, GoodsEntriesSetCurrenciesAndItemsOnly) {
  // An entry holds a kind, an item's id and a volume. The item entry with id 0 must leave no item
  // behind.
  user.UpdateGoods({{2, 0, 1000001}, {6, -1, 989}, {11, 110010, 5}, {11, 0, 9}, {3, 77, 9}});
  EXPECT_EQ(data.goodsInfo.GetGoodsCount(Ruby), 1000001);
  EXPECT_EQ(data.goodsInfo.GetGoodsCount(Gold), 0);
  EXPECT_EQ(user.GetItemInfo(110010)->vol, 5);
  EXPECT_FALSE(user.GetItemInfo(0));
  // With 989 tickets held, 10 more reach 999 and still fit, while 11 do not.
  EXPECT_TRUE(data.goodsInfo.IsCanGetMore(CapsuleTicket, 10));
  EXPECT_FALSE(data.goodsInfo.IsCanGetMore(CapsuleTicket, 11));
  EXPECT_TRUE(data.goodsInfo.IsCanGetMore(Item, 1000));

  // A capsule's items come as gains, not as totals.
  user.SetLuckyCapsuleResultInfo(FromJson<cs_lucky_capsule_c>(R"({
      "final_goods_info": [{"goods_type": 11, "goods_price": 110010, "goods_vol": 7}],
      "get_goods_info": [{"goods_type": 11, "goods_price": 110010, "goods_vol": 2}]})"));
  // The 5 held and the gain of 2 make 7. Adding the final amount as if it were a gain would give
  // 12.
  EXPECT_EQ(user.GetItemInfo(110010)->vol, 7);

  // A new table replaces the old one, so item 110010 is gone, and two entries for one item add up:
  // 2 + 3 = 5.
  data.itemInfo.SetItemTable({{110020, 2}, {110020, 3}});
  EXPECT_EQ(user.GetItemInfo(110020)->vol, 5);
  EXPECT_FALSE(user.GetItemInfo(110010));
}

TEST_F(UserData, TheOpenStageStaysWithinTheStageTable) {
  const int last = static_cast<int>(DataManager::Getmst_stages().size());
  // A stage of 0 is raised to 1 and one past the table is lowered to `last`. The standing and last
  // played stages must follow the same corrected number.
  for (const auto& [sent, held] : {std::pair(41, 41), std::pair(0, 1), std::pair(last + 1, last)}) {
    LogIn(sent);
    EXPECT_EQ(stages.lastOpenedStageID_, held);
    EXPECT_EQ(stages.CharStandingStageID(), held);
    EXPECT_EQ(user.LastPlayStageId, held);
  }
  user.SetStageInfo_MadeByClient({{last + 1, 5, 1}, {2, 0, 0}}, {{99, 1, 0}});
  EXPECT_EQ(stages.dicStageInfo_.size(), 1u);
  EXPECT_THAT(village.dicTotalVillageRestoreInfo_, IsEmpty());
}

TEST_F(UserData, GoldMedalsAreCountedOnce) {
  // Stage 1 is already gold and stage 2 is not. Clearing 1 in gold again therefore adds nothing,
  // while raising 2 from grade 2 to 3 and clearing 3 in gold for the first time add one each.
  stages.UpdateStageInfo({{1, 10, 3}, {2, 10, 2}}, true);
  EXPECT_EQ(stages.totalGoldMedalCount_, 0) << "the login's total has those";
  Clear(1, 3);
  EXPECT_EQ(stages.totalGoldMedalCount_, 0);
  Clear(2, 3);
  Clear(3, 3);
  EXPECT_EQ(stages.totalGoldMedalCount_, 2);
}

TEST_F(UserData, AClearAsksForTheMapsEffectsOnlyWhenItEarnsSomething) {
  LogIn(20);
  Clear(20, 2, 21);
  EXPECT_EQ(stages.lastOpenedStageID_, 21);
  // Reading the flag also lowers it, so that the check after the next clear sees only what that
  // clear raised.
  EXPECT_TRUE(std::exchange(stages.shouldShowFirstChapterRewardPopup_, false));
  EXPECT_TRUE(village.IsGotNewResourceFromCurClearedStage());

  // The same grade again earns nothing, and a reply that claims stage 5 must not take back stage
  // 21, which is already open.
  Clear(20, 2, 5);
  EXPECT_EQ(stages.lastOpenedStageID_, 21);
  EXPECT_FALSE(stages.shouldShowFirstChapterRewardPopup_);
  EXPECT_FALSE(village.isShouldShowMapRestoreEFfect_);

  // A better grade is worth the map's effect, but the stage's resource came with its first clear
  // and is not new again.
  Clear(20, 3);
  EXPECT_TRUE(village.isShouldShowMapRestoreEFfect_);
  EXPECT_FALSE(village.IsGotNewResourceFromCurClearedStage());

  // In a series, the record from before its first stage is kept.
  stages.stageSucceedCount = 1;
  // With the count at 1, this clear continues the series. The earlier record stays the one of
  // stage 20 at grade 2, from before the last clear raised it to 3, while the current record moves
  // on to stage 21.
  Clear(21, 1, 22);
  EXPECT_EQ(stages.curClearedStageInfo_BeforeUpdate_, (stage_info{20, 1000, 2}));
  EXPECT_EQ(stages.curClearedStageInfo_.stage_idx, 21);
}

TEST_F(UserData, ABuildingNeedsItsStagesInGoldAndRewardsOnce) {
  const mst_village_restore building = DataManager::Getmst_village_restores().front();
  std::vector<int> listed;
  for (const ResourceSlot& slot : ResourceSlots(building)) {
    if (slot.stage > 0) listed.push_back(slot.stage);
  }
  EXPECT_EQ(VillageRestoreInfo::GetVillageRestoreTableInfo_ResourceStageId(listed[0]), building);

  // Having a stage open is not having cleared it, so its resource is not yet counted. Opening the
  // stage after the last listed one puts them all behind the player, and then only the gold medals
  // are lacking.
  LogIn(listed[0]);
  EXPECT_EQ(village.GetAlreadyGotGoldMedalAndResource(building.id).resources, 0);
  LogIn(listed.back() + 1);
  EXPECT_TRUE(village.IsNeedGoldMedal(building.id));
  EXPECT_FALSE(village.IsEnableGetReward(building.id));
  for (const int stage : listed) Clear(stage, 3);
  EXPECT_TRUE(village.IsEnableGetReward(building.id));

  cs_village_reward_req_c reward;
  // The reward reply names the building by chapter and number, whereas the queries use its id;
  // both must lead to the same building.
  reward.chapter = building.chapter;
  reward.build_num = building.build_num;
  user.UpdateVillageRewardInfo(reward);
  EXPECT_FALSE(village.IsEnableGetReward(building.id));
}

TEST_F(UserData, ACharacterThatIsNotOwnedIsNeverChosen) {
  // Character 9 is chosen before any is known, 8 is not in the list, and the empty reply names
  // none. The choice must end on 1, the only one owned, with its matching `SelectCharMIDX`.
  user.InitSelectCharIndex(9);
  user.SetCharacterInfo(FromJson<cs_char_info_c>(R"({"char_info": [{"char_idx": 1, "char_midx": 201101}]})"));
  user.UpdateCharacterChange(FromJson<cs_char_change_c>(R"({"char_idx": 8})"));
  user.UpdateCharacterSelect({});
  EXPECT_EQ(user.SelectCharIDX, 1);
  EXPECT_EQ(user.SelectCharMIDX, 201101);
}

TEST_F(UserData, OnlyANewCharacterGetsTheMark) {
  CharacterInfo& owned = data.characterInfo;
  owned.SetCharacterInfos({{.char_idx = 1}});
  Time::Skip(10.5);
  // Character 1 is known, so its update sets no mark, and its time of -1 yields no end time. For
  // character 2, 60 seconds from 10.5 give 70.5, which is held as the whole second 70.
  owned.AddOrUpdateCharacterInfo({{.char_idx = 1, .lv = 2, .skill1_time = -1}, {.char_idx = 2, .skill1_time = 60}});
  EXPECT_EQ(*owned.SearchCharInfoFromIdx(1), (char_info{.char_idx = 1, .lv = 2, .skill1_time = -1}));
  EXPECT_EQ(owned.SearchCharInfoFromIdx(2)->skill1_endtime, 70);
  EXPECT_FALSE(owned.CheckNewCharInfo(1));
  EXPECT_TRUE(owned.CheckNewCharInfo(2));
  owned.ConfirmNewCharInfo(2);
  EXPECT_FALSE(owned.IsNewCharInfo());
}

TEST_F(UserData, PuzzlePiecesQueueTheirEffects) {
  CharacterPuzzleInfo& puzzles = data.characterPuzzleInfo;
  // An effect is queued when a piece is gained. "0110" gains against "0000"; "0100" only loses
  // one; "011" has the wrong length and is ignored; the second "0110" gains against "0100". The
  // last update, "1110", is stored but queues nothing because of its `true`.
  for (const char* text : {"0110", "0100", "011", "0110"}) puzzles.UpdatePuzzleInfos({{5, text}}, 0, false);
  puzzles.UpdatePuzzleInfos({{5, "1110"}}, 0, true);
  EXPECT_EQ(puzzles.SearchCharInfoFromIdx(5)->piece, "1110");
  // Reading the first entry also takes it off the queue, so the same call gives the second one
  // next and leaves nothing to show.
  EXPECT_EQ(puzzles.GetFirstNewPuzzleInfo()->prevPieceInfo.piece, "0000");
  EXPECT_EQ(puzzles.GetFirstNewPuzzleInfo()->prevPieceInfo.piece, "0100");
  EXPECT_FALSE(puzzles.HasFX());
}

TEST_F(UserData, MailIsOrderedAndExpires) {
  UserMailInfo& mail = data.mailInfo;
  std::vector<int> expired;
  for (int i = 0; i < 2; ++i) {
    // The second registration under the same owner replaces the first. Were both kept, `expired`
    // would list each mail twice.
    mail.RegisterListener_MailTimeEnd(&user, [&](const MailInfo& gone) { expired.push_back(gone.recievedInfo_.seq); });
  }
  mail.InitMailInfo({{.seq = 5}, {.seq = 9, .end_date = 30}, {.tab = 1, .seq = 6}, {.seq = 7}});
  // Mail 9 is already known, so its later end date of 999 does not postpone its expiry.
  mail.AddOrUpdateMailInfo({{.seq = 8, .end_date = 30}, {.seq = 9, .end_date = 999}});
  EXPECT_THAT(mail.giftMailKeyList(), ElementsAre(9, 8, 7, 5));
  EXPECT_THAT(mail.friendMailKeyList(), ElementsAre(6));

  Wait(28.8);
  EXPECT_THAT(expired, IsEmpty());
  // Mails 9 and 8 share an end date, but one check lets only one of them go; the other follows at
  // the next wait.
  Wait(0.3);
  EXPECT_THAT(expired, ElementsAre(9));
  Wait(0.1);
  EXPECT_THAT(expired, ElementsAre(9, 8));
  EXPECT_THAT(mail.giftMailKeyList(), ElementsAre(7, 5));
}

TEST_F(UserData, QuestsAreNewUntilTheNextStartAndExpireUnlessRewarded) {
  UserQuestInfo& quests = data.questInfo_;
  // Quests from the first list are not new, nor is an update to one of them, so only 103 gets the
  // mark. The next game start drops that mark and brings 104 as the new one.
  quests.InitQuestInfo({{.quest_idx = 101, .end_date = 10}, {.quest_idx = 102, .state = 2, .end_date = 10}});
  quests.AddOrUpdateQuestInfo({{.quest_idx = 101, .goal_vol = 4, .end_date = 10}, {.quest_idx = 103}});
  EXPECT_THAT(quests.dicNewQuestInfo_, ElementsAre(testing::Key(103)));
  user.SetGameStart(FromJson<cs_game_start_c>(R"({"quest_info": [{"quest_idx": 104}]})"));
  EXPECT_THAT(quests.dicNewQuestInfo_, ElementsAre(testing::Key(104)));

  int progress = 0;
  quests.RegisterListener_QuestTimeEnd(&user,
                                       [&](const QuestInfo& quest) { progress += quest.receivedQuestInfo_.goal_vol; });
  // Quest 101 runs out and reports its updated goal of 4. Quest 102 has the same end date but is
  // in state 2, already rewarded, and stays, as do those without an end date.
  Wait(10);
  EXPECT_EQ(progress, 4);
  EXPECT_THAT(quests.dicUserQuestInfo_, ElementsAre(testing::Key(102), testing::Key(103), testing::Key(104)));
}

TEST_F(UserData, FriendsAreMergedByProgressAndKeepTheirCoolDowns) {
  GameFriendInfo& friends = user.GameFriend();
  const auto person = [](int uid, int stage, int heartTime, int character = 201101) {
    return friend_list{.f_uidx = uid, .heart_time = heartTime, .stage_max = stage, .char_midx = character};
  };
  const auto order = [&] {
    std::vector<int> ids;
    for (const auto& info : friends.GetFriends()) ids.push_back(info->f_uidx);
    return ids;
  };
  // Person 1 is in both lists, and the first entry wins, with stage 30 rather than 2. Person 4 has
  // no character and is left out. The rest are ordered by stage, highest first: 50, 40, 30.
  friends.SetTotalFriendList({person(1, 30, 100), person(2, 50, -1), person(4, 9, -1, 0)},
                             {person(3, 40, -1), person(1, 2, -1)});
  EXPECT_THAT(order(), ElementsAre(2, 3, 1));
  EXPECT_FALSE(friends.IsPossibleToSendHeart(1));

  Wait(100);
  friends.SetFriendNextHeartSendTime(2, 3600);
  // The new random friends replace the old ones, so 3 disappears while 1 and 2 stay. The smallest
  // character number accepted is 200000, which keeps 5 and drops 6. The wait for a heart to 1 has
  // run out by now; the one to 2 blocks sending but not requesting.
  friends.UpdateRandomFriendInfo({person(5, 60, -1, 200000), person(6, 60, -1, 199999)});
  EXPECT_THAT(order(), ElementsAre(5, 2, 1));
  EXPECT_TRUE(friends.IsPossibleToSendHeart(1));
  EXPECT_FALSE(friends.IsPossibleToSendHeart(2));
  EXPECT_TRUE(friends.IsPossibleToRequestHeart(2));
}

TEST_F(UserData, TheDeviceKeepsItsLanguageAndSound) {
  SaveLocalUtil::SaveValue("setting:lang", 1);
  SaveLocalUtil::SaveValue("setting:music", 0);
  user.SetSettingInfo(
      FromJson<cs_settings_info_c>(R"({"music": 1, "sound": 0, "lang": 4, "lumio_alert": 1, "random_friend": 1})"));
  // A fresh object reads the settings back from storage, not from memory. Music and language keep
  // the device's 0 and 1 against the reply's 1 and 4, and sound, which the device had not saved,
  // is 1 although the reply said 0.
  UserSettingInfo stored;
  stored.LoadInfoFromLLocal();
  EXPECT_EQ(ToJson(stored.recievedInfo_),
            R"({"error":0,"music":0,"sound":1,"lang":1,"push":0,"lumio_alert":0,"random_friend":1})");
}

TEST_F(UserData, TheInvitationPopupComesDailyAtFirstAndThenInCycles) {
  const MST_CONFIG config = MasterLookups::Config();
  // With a cycle of 1 the popup would be due again on the very next day, and the check after the
  // loop could not hold.
  ASSERT_GT(config.invite_popup_cycle, 1);
  for (int day = 0; day < config.invite_popup; ++day) {
    EXPECT_TRUE(user.ShouldShowInvitePopup());
    user.SetAlreadyDisplayedInvitePopup();
    EXPECT_FALSE(user.ShouldShowInvitePopup());
    Time::Skip(DateTime::kSecondsPerDay);
  }
  EXPECT_FALSE(user.ShouldShowInvitePopup());
  // The loop already skipped one day after the last showing, so the rest of the cycle is one day
  // shorter. With a cycle of 3, the popup is not due on day 1 but is on day 3.
  Time::Skip((config.invite_popup_cycle - 1) * DateTime::kSecondsPerDay);
  EXPECT_TRUE(user.ShouldShowInvitePopup());
}

TEST_F(UserData, NoticesKnowWhenTheyAreDue) {
  NoticeInfo& notices = data.noticeInfo_;
  EXPECT_TRUE(notices.IsHotTimeEventEnd());
  const std::string tomorrow = "2030-06-02 00:00:00";
  // The clock starts at noon on 2030-06-01. For notice 10 the hours 9 and 14 replace the times of
  // day in its dates, so it runs from 9:00 to 14:00 and has 120 minutes left. Notice 22 begins at
  // 13:00 and is not due yet.
  notices.UpdateNoticeInfo({{10, "2030-06-01 23:59:00", 9, "2030-06-01 01:00:00", 14},
                            {22, "2030-06-01 13:00:00", 0, tomorrow},
                            {20, "2030-01-01", 0, tomorrow}});
  EXPECT_TRUE(notices.isTimeToShow(10));
  EXPECT_EQ(notices.GetHotTimeEventEndTimeSpan().TotalMinutes(), 120);
  EXPECT_FALSE(notices.isTimeToShow(22));

  const notice_list* offer = notices.SeasonSpecialPriceNoticeInfo_();
  EXPECT_EQ(offer->msg_type, 22);
  EXPECT_FALSE(notices.IsPossibleToBuySpecialPrice(offer));
  // The clock has not moved, so the purchase record in the login alone makes the offer available.
  user.SetLumioLogin(FromJson<cs_lumio_login_c>(R"({"specialprice_buy_info": [{"buy_check": 2, "buy": 1}]})"));
  EXPECT_TRUE(notices.IsPossibleToBuySpecialPrice(offer));

  notices.SetNotShowAgainToday(22);
  EXPECT_TRUE(notices.IsNotShowAgainToday(22));
  // The next noon lies past the end of the offer at midnight, and the wish not to see the notice
  // held for one day only.
  Time::Skip(DateTime::kSecondsPerDay);
  EXPECT_FALSE(notices.IsNotShowAgainToday(22));
  EXPECT_FALSE(notices.IsPossibleToBuySpecialPrice(offer));
  EXPECT_TRUE(notices.IsHotTimeEventEnd());
}

}  // namespace
}  // namespace Tumbleroo::OutGame
