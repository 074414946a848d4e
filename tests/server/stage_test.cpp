/*
 * Plays stages the way the game does, through HTTP requests to a running server, and checks what
 * the replies say about hearts, keys, scores, quests, pieces and rewards. A play has two halves: a
 * start hands out a key, and the result form must bring that key back. Where reaching a state by
 * play would be long, the tests change the account directly with Arrange or Set. The clock stands
 * unless a test skips it, so waiting times can be compared to the second.
 */
#include "server/server_test.h"

namespace Tumbleroo::Server {
namespace {

using enum eGoodsType;
using namespace testing;

class StageTest : public ServerTest {
 protected:
  // Spends what the player really has and hands back the refusal, if any; Start, by contrast,
  // supplies a heart first. Tests that count hearts or expect an error need this one.
  cs_game_start_c TryStart(int stage, std::vector<item_info> items = {}) {
    return Ask<cs_game_start_s>(stage, std::move(items));
  }
  // The hearts and the seconds until the next one, asked of the server so that the recharge up to
  // the present moment is included.
  std::pair<int, int> Hearts() {
    const cs_heart_info_c reply = Ask<cs_heart_info_s>();
    return {reply.heart, reply.heart_time};
  }
  void OpenUpTo(int stage, int grade = 1) {
    Arrange([=](Player& player) { player.OpenUpTo(stage, grade); });
  }
  // The first quest in the master data with that goal. A row with a goal_time above zero is a
  // timed one. Throwing ends the test at once if the data has no such row.
  MST_QUEST QuestWith(QuestGoal goal, bool timed = false) {
    for (const MST_QUEST& row : master.GetMST_QUESTs()) {
      if (row.quest_type == static_cast<int>(goal) && (row.goal_time > 0) == timed) return row;
    }
    throw std::logic_error("no such quest");
  }
};

// Leaves end_date out, so a timed quest's remaining time needs a check of its own.
auto IsQuest(int id, int progress, ServerDefine::QuestState state) {
  return AllOf(Field(&quest_info::quest_idx, id), Field(&quest_info::goal_vol, progress),
               Field(&quest_info::state, static_cast<int>(state)));
}

TEST_F(StageTest, HeartsRechargeUpToFive) {
  const int charge = config.heart_charge_time;
  // If this half period counted, the wait after the starts below would be half a charge instead of
  // a whole one.
  server->Skip(charge / 2);  // Time spent with full hearts earns nothing.
  for (int i = 0; i < 5; ++i) TryStart(1);
  EXPECT_EQ(TryStart(1).error, Code(Error::ERROR_GAME_HEART));
  EXPECT_EQ(Hearts(), std::pair(0, charge));
  // Two whole periods give two hearts, and the 10 seconds left over already count towards the
  // third.
  server->Skip(2 * charge + 10);
  EXPECT_EQ(Hearts(), std::pair(2, charge - 10));
  // Spending a heart while the recharge runs must not start the period again.
  TryStart(1);
  EXPECT_EQ(Hearts(), std::pair(1, charge - 10));
  // A clock set back a day keeps the hearts, and the wait is at most one full period, not a day
  // longer.
  server->Skip(-kDay);
  EXPECT_EQ(Hearts(), std::pair(1, charge));
  server->Skip(9 * kDay);
  EXPECT_EQ(Hearts(), std::pair(5, 0));

  const int rubies = Count(Ruby);
  // Bought hearts may go past the five that recharge gives: 5 + 10 = 15. From there even one more
  // is refused, and no recharge runs.
  EXPECT_THAT(Ask<cs_heart_buy_s>(10).final_goods_info, ElementsAre(IsGoods(Ruby, 0, rubies - config.heart_buy_ten)));
  EXPECT_EQ(Ask<cs_heart_buy_s>(1).error, Code(Error::ERROR_OVERFLOW));
  EXPECT_EQ(Hearts(), std::pair(15, 0));
}

TEST_F(StageTest, AStartSpendsTheHeartAndTheItemsOrNeither) {
  Set(Item, 1, kExtraMoves);
  EXPECT_THAT(TryStart(1, {{kExtraMoves, 1}}).final_goods_info,
              ElementsAre(IsGoods(Heart, 0, 4), IsGoods(Item, kExtraMoves, 0)));
  // The heart is there but the item is gone, so the refusal must come before anything is spent:
  // the count stays at 4.
  EXPECT_EQ(TryStart(1, {{kExtraMoves, 1}}).error, Code(Error::ERROR_GAME_ITEM));
  EXPECT_EQ(Count(Heart), 4);
}

TEST_F(StageTest, UnlimitedHeartsAndHotTimeAreFree) {
  // The mail's amount is in minutes, the reply's time in seconds.
  EXPECT_EQ(Ask<cs_mailbox_acquire_s>(MailOf({InfiniteHeart, 0, 30})).unlimit_heart_time, 30 * 60);
  // With no hearts left, only the unlimited time can let the next start through.
  Set(Heart, 0);
  EXPECT_EQ(TryStart(1).error, 0);

  server->SetNotices({{.msg_type = 1, .start_day = "2027-03-01 00:00:00", .end_day = "2027-04-01 00:00:00"},
                      {.msg_type = 10,
                       .start_day = "2027-03-10 07:00:00",
                       .start_time = 13,
                       .end_day = "2027-03-10 07:00:00",
                       .end_time = 14}});
  EXPECT_THAT(Send(cs_version_s()).notice_list, ElementsAre(Field(&notice_list::msg_type, 1)));
  EXPECT_THAT(Ask<cs_image_notice_info_s>().notice_list, IsEmpty());
  // The first hour outlasts the 30 unlimited minutes and refills the hearts, so a count still at 5
  // after a start is owed to the hot time. The second hour leaves the window, and the start costs
  // a heart again. The notice is listed only while the window is open.
  for (const int heartsAfterStart : {5, 4}) {
    server->Skip(kHour);
    EXPECT_EQ(TryStart(1).heart, heartsAfterStart);
    EXPECT_EQ(Ask<cs_image_notice_info_s>().notice_list.empty(), heartsAfterStart == 4);
  }
}

TEST_F(StageTest, AKeyIsGoodForOneResultEvenAfterANewLogin) {
  const std::string key = Start(1);
  Restart();
  Login(me);
  // A wrong key is refused without using up the right one.
  EXPECT_EQ(Send(ClearForm(1, "guess")).error, Code(Error::ERROR_GAME_KEY));
  const cs_game_end_c first = Send(ClearForm(1, key, 2, 900));
  EXPECT_EQ(first.stage_max, 2);
  EXPECT_THAT(first.char_info, ElementsAre(Field(&char_info::exp, config.silver_exp)));

  Login(me);
  const std::string before = Snapshot();
  // A used key gets the first reply again, whatever the new form claims: the better medal and
  // score here must change nothing.
  EXPECT_EQ(ToJson(Send(ClearForm(1, key, 3, 5000))), ToJson(first));
  EXPECT_EQ(Ask<cs_game_consecutively_s>(1, key, 0).error, Code(Error::ERROR_GAME_KEY));
  EXPECT_EQ(Ask<cs_game_use_item_s>(std::vector<item_info>{{kHammer, 1}}).error, Code(Error::ERROR_GAME_START));
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(StageTest, KeepsTheBestScoreAndMedalAndFillsTheChapterWithZeros) {
  Clear(1, 3, 1000);
  // Score and medal are kept separately: 2000 comes from the second play, the medal 3 from the
  // first.
  EXPECT_THAT(Clear(1, 1, 2000).stage_info, ElementsAre(stage_info{1, 2000, 3}));
  const cs_stage_info_c chapter = Ask<cs_stage_info_s>(1);
  EXPECT_EQ(chapter.stage_max, 2);
  ASSERT_THAT(chapter.stage_info, SizeIs(20));
  EXPECT_EQ(chapter.stage_info.back(), (stage_info{20, 0, 0}));
  EXPECT_THAT(chapter.village_restore_info, SizeIs(master.Getmst_village_restore_chapter(1).size()));
}

TEST_F(StageTest, ContinuesAreToldApartByTheirCount) {
  const std::vector<MST_ITEM_ADD_TURN> offers = master.GetMST_ITEM_ADD_TURNs();
  const std::string key = Start(1);
  int rubies = 500;
  Set(Ruby, rubies);
  // Runs one past the last offer, which then repeats: with three offers, counts 0 to 3 would use
  // offers 0, 1, 2 and 2.
  for (int count = 0; count <= std::ssize(offers); ++count) {
    const MST_ITEM_ADD_TURN& offer = offers[std::min<size_t>(count, offers.size() - 1)];
    // When item2_type is Item, item2_price holds the item's id, not a price.
    const int bonusBefore = Count(Item, offer.item2_price);
    const cs_game_consecutively_c reply = Ask<cs_game_consecutively_s>(1, key, count);
    EXPECT_EQ(reply.add_turn, count + 1);
    EXPECT_THAT(reply.final_goods_info, Contains(IsGoods(Ruby, 0, rubies -= offer.goods_vol)));
    if (offer.item2_type == Item)
      EXPECT_THAT(reply.final_goods_info, Contains(IsGoods(Item, offer.item2_price, bonusBefore + 1)));
    // The same count is a resend and must not charge twice; a second charge would show in the next
    // round's ruby balance.
    EXPECT_EQ(ToJson(Ask<cs_game_consecutively_s>(1, key, count)), ToJson(reply));
  }
}

TEST_F(StageTest, FailuresInARowBringHelp) {
  constexpr int kStage = 10;
  const mst_smart_balance help = master.Getmst_smart_balances().front();
  OpenUpTo(kStage);
  for (int failures = 1; failures <= 10; ++failures) {
    // Giving up does not count as a failure, so the number is still that of the round before.
    EXPECT_EQ(Fail(kStage, ServerDefine::Abandoned).stage_fail, failures - 1);
    const cs_game_end_c reply = Fail(kStage);
    EXPECT_EQ(reply.stage_fail, failures);
    // Each piece of help comes in a mail of its own.
    EXPECT_EQ(reply.mail_box_info.size(), reply.sb_info.size());
    if (failures == help.failure_count)
      EXPECT_THAT(reply.sb_info, ElementsAre(IsGoods(help.goods_type1, 0, help.goods_vol1)));
    EXPECT_EQ(TryStart(kStage).sb_drop_flag, failures == 10);
  }
  // Failures are counted for each stage by itself, and a clear starts the count again.
  EXPECT_EQ(TryStart(1).stage_fail, 0);
  Clear(kStage);
  EXPECT_EQ(Fail(kStage).stage_fail, 1);
  // After this many hours the count is forgotten, though the stage was not cleared.
  server->Skip(config.smart_balance_initial_hour * kHour);
  EXPECT_EQ(TryStart(kStage).stage_fail, 0);
}

TEST_F(StageTest, AWholeJourneyEarnsEveryRewardOnceAndEndsOnTheLastStage) {
  const int last = master.Getmst_stages().back().stage_index;
  size_t mails = 0;
  for (int stage = 1; stage <= last; ++stage) {
    const cs_game_end_c reply = Clear(stage);
    // Stops at the first wrong stage, since the later ones build on it. The last stage opens
    // nothing further, so the maximum stays there.
    ASSERT_EQ(reply.stage_max, std::min(stage + 1, last));
    mails += reply.mail_box_info.size();
  }
  EXPECT_EQ(mails, master.GetMST_CLEAR_REWARDs().size() + master.Getmst_chapter_clear_rewards().size());
  EXPECT_THAT(Clear(last).mail_box_info, IsEmpty());
  EXPECT_EQ(Ask<cs_stage_info_s>(3).max_open_flag, 0);
  const OwnedCharacter pip = server->Read(me.uid).characters.at(0);
  // At the top level no experience is left over.
  EXPECT_EQ(std::pair(pip.level, pip.exp), std::pair(master.Getmst_character(kPip)->lv_max, 0));

  for (const mst_village_restore& building : master.Getmst_village_restores()) {
    const cs_village_reward_req_c reply = Ask<cs_village_reward_req_s>(building.chapter, building.build_num);
    if (building.goods_type != eGoodsType::CharacterPiece) {
      EXPECT_THAT(reply.char_piece, IsEmpty());
      EXPECT_THAT(reply.get_goods_info, ElementsAre(IsGoods(building.goods_type, 0, building.goods_vol)));
      continue;
    }
    // Relies on a character's buildings coming in their order. With orders at 1, two pieces are
    // owned and the text is "1100"; the fourth piece brings the character itself.
    const int owned = building.orders + 1;
    EXPECT_THAT(reply.char_piece,
                ElementsAre(char_piece{building.goods_price, std::string(owned, '1') + std::string(4 - owned, '0')}));
    EXPECT_EQ(reply.char_info.size(), owned == 4);
    if (owned == 4) EXPECT_EQ(reply.char_piece_idx, reply.char_info.at(0).char_idx);
  }
}

TEST_F(StageTest, AChapterAddedLaterOpensForThoseWhoHadFinished) {
  OpenUpTo(21);
  // The state of a player who cleared stage 20 when it was the last: the stage is done, but the
  // maximum never moved on. Asking for the stage info opens 21 and reports it once.
  Arrange([](Player& player) { player.account().stageMax = 20; });
  const cs_stage_info_c reply = Ask<cs_stage_info_s>(1);
  EXPECT_EQ(std::pair(reply.stage_max, reply.max_open_flag), std::pair(21, 1));
  EXPECT_EQ(Ask<cs_stage_info_s>(2).max_open_flag, 0);
}

TEST_F(StageTest, ABuildingNeedsGoldMedalsAndRewardsOnce) {
  const mst_village_restore cottage = master.Getmst_village_restores().front();
  // Every stage has silver, so the building waits for gold on both of its stages. The flag goes
  // from 0, not finished, to 1, ready to claim, and 2, claimed.
  OpenUpTo(cottage.stage2 + 1, ServerDefine::SilverMedal);
  EXPECT_EQ(Clear(cottage.stage1).village_restore_info.at(0).reward_flag, 0);
  EXPECT_EQ(Ask<cs_village_reward_req_s>(1, 1).error, Code(Error::ERROR_VILLAGE_NOT_COMPLETE));
  EXPECT_EQ(Clear(cottage.stage2).village_restore_info.at(0).reward_flag, 1);
  EXPECT_EQ(Ask<cs_village_reward_req_s>(1, 1).error, 0);
  EXPECT_EQ(Ask<cs_village_reward_req_s>(1, 1).error, Code(Error::ERROR_VILLAGE_REWARD));
  EXPECT_EQ(Ask<cs_stage_info_s>(1).village_restore_info.at(0).reward_flag, 2);
}

TEST_F(StageTest, AHiddenPieceCountsOnlyWhenItWasOfferedAndOnlyOnce) {
  const std::vector<mst_stage> stages = master.Getmst_stages();
  const mst_stage stage = *std::ranges::find(stages, 1, &mst_stage::Special_check);
  OpenUpTo(stage.stage_index);
  int offers = 0;
  for (int play = 0; play < 25; ++play) {
    Set(Heart, 1);
    const cs_game_start_c start = TryStart(stage.stage_index);
    cs_game_end_s result = ClearForm(stage.stage_index, start.start_key);
    // Claims the piece after every play; only a start that offered one makes the claim count.
    result.special_char_drop = 1;
    EXPECT_THAT(Send(result).char_piece, SizeIs(start.special_char_drop));
    offers += start.special_char_drop;
  }
  // Once the piece is owned, it is not offered again.
  EXPECT_EQ(offers, 1);
  EXPECT_THAT(Ask<cs_char_piece_info_s>().char_piece,
              ElementsAre(Field(&char_piece::char_midx, stage.Special_character)));
}

TEST_F(StageTest, AQuestStartsAtItsStageAndItsRewardStartsTheNext) {
  using enum ServerDefine::QuestState;
  const MST_QUEST quest = QuestWith(QuestGoal::ClearStages);
  OpenUpTo(quest.location - 1);
  EXPECT_THAT(Ask<cs_quest_info_s>().quest_info, IsEmpty());
  // The clear that opens the quest's stage starts the quest but does not count towards it.
  EXPECT_THAT(Clear(quest.location - 1).quest_info, ElementsAre(IsQuest(quest.id, 0, Progress)));
  // A result lists only the quests it moved, and a failure moves none here.
  EXPECT_THAT(Fail(1).quest_info, IsEmpty());
  for (int clears = 1; clears <= quest.goal_vol; ++clears) {
    EXPECT_EQ(Ask<cs_quest_reward_s>(quest.id).error, Code(Error::ERROR_QUEST_REWARD_STATE));
    EXPECT_THAT(Clear(1).quest_info,
                ElementsAre(IsQuest(quest.id, clears, clears == quest.goal_vol ? Complete : Progress)));
  }
  const cs_quest_reward_c reward = Ask<cs_quest_reward_s>(quest.id);
  EXPECT_THAT(reward.get_goods_info, ElementsAre(IsGoods(quest.goods_type, quest.goods_price, quest.goods_vol)));
  EXPECT_THAT(reward.quest_info, ElementsAre(IsQuest(quest.next_id, 0, Progress)));
  EXPECT_EQ(Ask<cs_quest_reward_s>(quest.id).error, Code(Error::ERROR_QUEST_REWARD));
  EXPECT_THAT(Ask<cs_quest_info_s>().quest_info, ElementsAre(IsQuest(quest.next_id, 0, Progress)));
}

TEST_F(StageTest, QuestsCountBlocksItemsAndStagesClearedBefore) {
  using enum ServerDefine::QuestState;
  const MST_QUEST blocks = QuestWith(QuestGoal::CollectAnimals);
  const MST_QUEST items = QuestWith(QuestGoal::UseItems);
  const MST_QUEST boss = QuestWith(QuestGoal::ClearStage);
  OpenUpTo(20);
  // Stages cleared before the quest began count, so it is complete when first listed.
  EXPECT_THAT(Ask<cs_quest_info_s>().quest_info, Contains(IsQuest(boss.id, boss.goal_vol, Complete)));

  const cs_game_start_c start = TryStart(1, {{kExtraMoves, 1}});
  // One item taken along at the start and one used during play make 2.
  EXPECT_THAT(Ask<cs_game_use_item_s>(std::vector<item_info>{{kHammer, 1}}).quest_info,
              ElementsAre(IsQuest(items.id, 2, Progress)));
  cs_game_end_s result = ClearForm(1, start.start_key);
  const quest_block_info collected = {static_cast<int>(blocks.goal_block), 7};
  // The same block listed twice counts once, 7 and not 14, and the 50 of another kind add nothing.
  result.quest_block_info = {{collected, collected, {static_cast<int>(eBlockKind::Owl_Bobo), 50}}};
  EXPECT_THAT(Send(result).quest_info, Contains(IsQuest(blocks.id, 7, Progress)));
}

TEST_F(StageTest, ATimedQuestRunsOutButAnEarnedRewardIsMailed) {
  const MST_QUEST quest = QuestWith(QuestGoal::ClearStages, true);
  // Matches by id alone, as progress and state change during the test.
  const auto isIt = Field(&quest_info::quest_idx, quest.id);
  OpenUpTo(quest.location);
  EXPECT_THAT(Ask<cs_quest_info_s>().quest_info,
              Contains(AllOf(isIt, Field(&quest_info::end_date, quest.goal_time * kHour))));
  for (int i = 0; i < quest.goal_vol; ++i) Clear(1);
  // Exactly the quest's whole time, so it must be over at that very second, not one later.
  server->Skip(quest.goal_time * kHour);
  EXPECT_THAT(Ask<cs_quest_info_s>().quest_info, Not(Contains(isIt)));
  // The finished quest can no longer be claimed; its reward has gone to the mailbox instead.
  EXPECT_EQ(Ask<cs_quest_reward_s>(quest.id).error, Code(Error::ERROR_QUEST_NONE_EXIST));
  EXPECT_THAT(Ask<cs_mailbox_info_s>().mail_box_info, ElementsAre(IsGoods(quest.goods_type, 0, quest.goods_vol)));
}

}  // namespace
}  // namespace Tumbleroo::Server
