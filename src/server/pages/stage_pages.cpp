// A stage from its start to its result, and the records of stages and buildings.
#include "server/pages/page_table.h"

namespace Tumbleroo::Server {
namespace {

// A result that never arrived is sent again at the next login, before many more stages can start.
constexpr size_t kPlaysKept = 4;
// From this many failures on, the game starts the stage with free boosters.
constexpr int kFailuresForHelp = 10;
// Multiplied by the grade, so a grade of 3 pays 150 gold.
constexpr int kGoldPerMedal = 50;
constexpr int kHighestScore = 99'999'999;
constexpr int kMostBlocksInAPlay = 100'000;
// StartStage matches this id against the stage's Lion_Item flag, and the next one against
// Bomb_Item.
constexpr int kRainbowItem = 110020;
constexpr int kMysteryItem = 110030;

mst_stage StageRow(Request& request, int stage) { return Require(request.stages.Find(stage), Error::ERROR_GAME_STAGE); }

// Each record names a different item of that kind, with a count of 1.
void SpendItems(Request& request, const std::vector<item_info>& items, eItemKind kind) {
  for (const item_info& item : items) {
    Require(item.vol == 1 && std::ranges::count(items, item.item_midx, &item_info::item_midx) == 1,
            Error::ERROR_NUMBER);
    Require(request.master.GetMST_ITEM(item.item_midx, kind), Error::ERROR_ITEM);
    request.player().Spend({eGoodsType::Item, item.item_midx, 1});
  }
  request.player().AdvanceQuests(QuestGoal::UseItems, static_cast<int>(items.size()));
}

void SpendHeart(Request& request) {
  Player& player = request.player();
  // Asked for before the early return, so that the total is also reported when the stage costs no
  // heart.
  player.ReportTotal(eGoodsType::Heart);
  if (player.account().unlimitedHeartsUntil > request.now || IsHotTime(request)) return;
  // Gives the game the error meant for missing hearts before Spend is tried.
  Require(player.Count(eGoodsType::Heart) > 0, Error::ERROR_GAME_HEART);
  player.Spend({eGoodsType::Heart, 0, 1});
}

// Tests the stage, the character and the banned items before anything is spent, then takes the
// heart and the items, and last records a play whose key the later requests must name.
cs_game_start_c StartStage(Request& request, const cs_game_start_s& form) {
  Player& player = request.player();
  Account& account = player.account();
  const mst_stage stage = StageRow(request, form.stage_idx);
  Require(stage.stage_index <= account.stageMax, Error::ERROR_GAME_STAGE);
  Require(account.activeCharacter != 0, Error::ERROR_CHAR);
  for (const item_info& item : form.item_info) {
    const bool isBanned =
        (item.item_midx == kRainbowItem && stage.Lion_Item) || (item.item_midx == kMysteryItem && stage.Bomb_Item);
    Require(!isBanned, Error::ERROR_ITEM);
  }
  // Comes before the spending, so that items used for this start can count for quests that begin
  // now.
  player.StartDueQuests();
  SpendHeart(request);
  SpendItems(request, form.item_info, eItemKind::Ready);

  const bool mayHidePiece =
      stage.Special_check && stage.Special_character > 0 && !player.RecordOf(stage.stage_index).pieceFound;
  // Whether the piece is hidden is decided once and kept in the play, where RecordClear checks the
  // game's claim against it. The chance is only drawn when the stage has a piece that the player
  // hasn't found.
  const Play play{.key = Format("{0}-{1}", NewSecretNumber(), NewSecretNumber()),
                  .stage = stage.stage_index,
                  .hidesPiece = mayHidePiece && request.Chance(stage.Special_Probability)};
  account.plays.push_back(play);
  // The oldest play goes first: a fifth start drops the first one, and a result for it then fails
  // in FindPlay with ERROR_GAME_KEY.
  if (account.plays.size() > kPlaysKept) account.plays.erase(account.plays.begin());
  account.currentStage = play.stage;

  auto reply = player.Report<cs_game_start_c>();
  reply.stage_idx = play.stage;
  reply.start_key = play.key;
  reply.special_char_drop = play.hidesPiece;
  reply.stage_fail = player.Failures(play.stage);
  reply.sb_drop_flag = stage.smart_balance && reply.stage_fail >= kFailuresForHelp;
  return reply;
}

// The reference points into the account's vector, so it holds only as long as no play is added or
// removed. A known key with the wrong stage gets an error of its own.
Play& FindPlay(Request& request, const std::string& key, int stage) {
  std::vector<Play>& plays = request.player().account().plays;
  const auto play = std::ranges::find(plays, key, &Play::key);
  Require(play != plays.end(), Error::ERROR_GAME_KEY);
  Require(play->stage == stage, Error::ERROR_GAME_STAGE);
  return *play;
}

cs_game_use_item_c UseItem(Request& request, const cs_game_use_item_s& form) {
  const std::vector<Play>& plays = request.player().account().plays;
  // The form's key isn't looked up here: the items go to the latest play, which must not have a
  // result yet.
  Require(!plays.empty() && !plays.back().result, Error::ERROR_GAME_START);
  Require(!form.item_info.empty(), Error::ERROR_NUMBER);
  SpendItems(request, form.item_info, eItemKind::Ingame);
  return request.player().Report<cs_game_use_item_c>();
}

// add_turn is the number of continues before this one. With play.continues at 2, a 2 buys the
// third continue, a 0 or 1 confirms one already paid for, and a 3 is refused.
cs_game_consecutively_c Continue(Request& request, const cs_game_consecutively_s& form) {
  Player& player = request.player();
  Play& play = FindPlay(request, form.start_key, form.stage_idx);
  Require(!play.result, Error::ERROR_GAME_KEY);
  Require(form.add_turn >= 0 && form.add_turn <= play.continues, Error::ERROR_GAME_ADD_TURN);
  Require(form.add_turn < request.config.max_add_turn, Error::ERROR_GAME_CNT);

  const std::vector<MST_ITEM_ADD_TURN> offers = request.master.GetMST_ITEM_ADD_TURNs();
  Require(!offers.empty(), Error::ERROR_MST_INFO);
  // Continues beyond the table cost the same as its last row: with 3 offers, an add_turn of 5 uses
  // index 2.
  const MST_ITEM_ADD_TURN& offer = offers[std::min<size_t>(form.add_turn, offers.size() - 1)];
  const Amount price = GoodsOf(offer);
  const Amount bonuses[] = {{offer.item2_type, offer.item2_price, offer.item2_vol},
                            {offer.item3_type, offer.item3_price, offer.item3_vol}};
  // A continue that was paid for before is confirmed again, with the same totals.
  const bool isNew = form.add_turn == play.continues;
  if (isNew) {
    player.Spend(price);
    // Counted after the payment, so that a Spend that throws leaves the number of continues as it
    // was.
    ++play.continues;
  }
  player.ReportTotal(price.type);
  for (const Amount& bonus : bonuses) {
    if (isNew) player.Give(bonus);
    if (bonus.type != eGoodsType::None) player.ReportTotal(bonus.type, bonus.id);
  }

  auto reply = player.Report<cs_game_consecutively_c>();
  reply.add_turn = form.add_turn + 1;
  return reply;
}

std::vector<village_restore_info> Buildings(Request& request, int chapter) {
  std::vector<village_restore_info> buildings;
  for (const mst_village_restore& row : request.buildings.Find(chapter)) {
    buildings.push_back({chapter, row.build_num, static_cast<int>(request.player().StateOf(row))});
  }
  return buildings;
}

stage_info DescribeStage(const Player& player, int stage) {
  const StageRecord record = player.RecordOf(stage);
  return {stage, record.score, record.grade};
}

// Runs before the play is looked up or anything is stored, because the later steps rely on these
// ranges. A missing block list is treated as an empty one.
void CheckResult(const cs_game_end_s& form) {
  const auto expectWithin = [](int value, int low, int high) {
    Require(value >= low && value <= high, Error::ERROR_NUMBER);
  };
  expectWithin(form.clear_flag, ServerDefine::OutOfTurns, ServerDefine::Abandoned);
  // A clear needs at least a bronze medal, as RecordClear subtracts BronzeMedal from the grade to
  // index its experience table. Other endings may have a grade of 0.
  expectWithin(form.grade, form.clear_flag == ServerDefine::Cleared ? ServerDefine::BronzeMedal : 0,
               ServerDefine::GoldMedal);
  expectWithin(form.score, 0, kHighestScore);
  expectWithin(form.special_char_drop, 0, 1);
  Require(form.remain_turn >= 0, Error::ERROR_NUMBER);
  for (const quest_block_info& blocks : form.quest_block_info.value_or(std::vector<quest_block_info>())) {
    expectWithin(blocks.vol, 0, kMostBlocksInAPlay);
    Require(IsEnumMember(static_cast<eBlockKind>(blocks.block_midx)), Error::ERROR_NUMBER);
  }
}

void MailFirstClearRewards(Request& request, const mst_stage& stage) {
  Player& player = request.player();
  for (const MST_CLEAR_REWARD& reward : request.master.GetMST_CLEAR_REWARDs()) {
    if (reward.stage != stage.stage_index) continue;
    player.Deliver({MailMessage::StageClear, GoodsOf(reward), std::to_string(stage.stage_index)});
  }
  // The chapter's rewards go out with the first clear of its last stage, which is the last row of
  // the chapter's list.
  if (request.master.Getmst_stage_chapter_index(stage.chapter_index).back().stage_index != stage.stage_index) return;
  for (const mst_chapter_clear_reward& reward : request.master.Getmst_chapter_clear_rewards()) {
    if (reward.chapter_index != stage.chapter_index) continue;
    player.Deliver({MailMessage::ChapterClear, GoodsOf(reward), std::to_string(stage.chapter_index)});
  }
}

void CountClearForQuests(Player& player, const cs_game_end_s& form) {
  player.AdvanceQuests(QuestGoal::ClearStages, 1);
  player.AdvanceQuests(QuestGoal::WinGoldMedals, form.grade == ServerDefine::GoldMedal);
  player.AdvanceQuests(QuestGoal::ClearStage, 0);
  // The game lists a kind once for each quest that counts it.
  std::set<int> counted;
  for (const quest_block_info& blocks : form.quest_block_info.value_or(std::vector<quest_block_info>())) {
    // Only the first record of a kind counts: a kind listed twice with 30 blocks adds 30, not 60.
    if (!counted.insert(blocks.block_midx).second) continue;
    // The form doesn't say whether a kind is an animal or an object, so both goals are tried with
    // it.
    for (QuestGoal goal : {QuestGoal::CollectAnimals, QuestGoal::CollectObjects}) {
      player.AdvanceQuests(goal, blocks.vol, static_cast<eBlockKind>(blocks.block_midx));
    }
  }
}

cs_game_end_c RecordClear(Request& request, const mst_stage& stage, const Play& play, const cs_game_end_s& form) {
  Player& player = request.player();
  Account& account = player.account();
  // Must come before the next line, which creates the record: after it, each clear would look like
  // a repeat and no first-clear reward would be mailed.
  if (!account.stages.contains(play.stage)) MailFirstClearRewards(request, stage);
  StageRecord& record = account.stages[play.stage];
  // Score and grade are kept apart, so the best of each may come from different plays.
  record.score = std::max(record.score, form.score);
  record.grade = std::max(record.grade, form.grade);
  // A losing streak on another stage goes on.
  if (account.streak.stage == play.stage) account.streak = {};

  const int experience[] = {request.config.bronze_exp, request.config.silver_exp, request.config.gold_exp};
  player.GiveExperience(experience[form.grade - ServerDefine::BronzeMedal]);
  const Amount gold = {eGoodsType::Gold, 0, kGoldPerMedal * form.grade};
  // Gold that doesn't fit is left out instead of refusing the result, so the clear still counts.
  // The reply then names no gold either.
  const bool hasRoomForGold = player.CanHold(gold);
  if (hasRoomForGold) player.Give(gold);
  // The exchange comes last, so the piece is marked as found only when the game claims it and the
  // play hid it. If two open plays of a stage both hide the piece, only the first claim gives it.
  if (form.special_char_drop && play.hidesPiece && !std::exchange(record.pieceFound, true)) {
    player.GivePiece(stage.Special_character);
  }
  CountClearForQuests(player, form);
  // Comes after the clear is recorded and counted, and before EndStage reads stageMax for the
  // reply.
  player.OpenNextStage();
  player.StartDueQuests();

  auto reply = player.Report<cs_game_end_c>();
  reply.stage_info = {DescribeStage(player, play.stage)};
  reply.village_restore_info = Buildings(request, stage.chapter_index);
  if (hasRoomForGold) reply.clear_goods_info = {ToElement<clear_goods_info>(gold)};
  return reply;
}

std::vector<sb_info> MailCheerUpGifts(Request& request, int failures) {
  std::vector<sb_info> gifts;
  for (const mst_smart_balance& row : request.master.Getmst_smart_balances()) {
    // The count must match exactly: a row for 5 failures is tried at the fifth in a row, not at
    // the sixth. Each matching row draws its own chance, so several can give gifts at once.
    if (row.failure_count != failures || !request.Chance(row.item_rate)) continue;
    for (const Amount& gift : {Amount{row.goods_type1, row.goods_price1, row.goods_vol1},
                               Amount{row.goods_type2, row.goods_price2, row.goods_vol2},
                               Amount{row.goods_type3, row.goods_price3, row.goods_vol3},
                               Amount{row.goods_type4, row.goods_price4, row.goods_vol4}}) {
      if (gift.type == eGoodsType::None) continue;
      request.player().Deliver({MailMessage::CheerUp, gift});
      // The gifts are mailed, and listed here as well so that the reply can show them.
      gifts.push_back(ToElement<sb_info>(gift));
    }
  }
  return gifts;
}

// Walking out of a stage neither counts as a failure nor ends a losing streak.
cs_game_end_c RecordFailure(Request& request, const mst_stage& stage, bool wasAbandoned) {
  Player& player = request.player();
  std::vector<sb_info> gifts;
  if (!wasAbandoned) {
    const int failures = player.Failures(stage.stage_index) + 1;
    // The account keeps a single streak, so failing this stage replaces a streak on another one.
    player.account().streak = {stage.stage_index, failures, request.now};
    if (stage.smart_balance) gifts = MailCheerUpGifts(request, failures);
  }
  auto reply = player.Report<cs_game_end_c>();
  reply.stage_fail = player.Failures(stage.stage_index);
  reply.sb_info = std::move(gifts);
  return reply;
}

// Settles a play once. The reply is stored in the play, and a result sent again gets that same
// reply, without a second reward or a second failure.
cs_game_end_c EndStage(Request& request, const cs_game_end_s& form) {
  CheckResult(form);
  Play& play = FindPlay(request, form.start_key, form.stage_idx);
  if (play.result) return *play.result;

  const mst_stage stage = StageRow(request, play.stage);
  request.player().ReportTotal(eGoodsType::Heart);
  play.result = form.clear_flag == ServerDefine::Cleared
                    ? RecordClear(request, stage, play, form)
                    : RecordFailure(request, stage, form.clear_flag == ServerDefine::Abandoned);
  // Read after the result is recorded, since a clear may have opened the next stage.
  play.result->stage_max = request.player().account().stageMax;
  return *play.result;
}

cs_stage_info_c ChapterRecords(Request& request, const cs_stage_info_s& form) {
  Player& player = request.player();
  const std::vector<mst_stage> stages = request.master.Getmst_stage_chapter_index(form.chapter_index);
  Require(!stages.empty(), Error::ERROR_STAGE_CHAPTER);

  cs_stage_info_c reply;
  // A player who had cleared everything moves on here when an update has added a chapter.
  reply.max_open_flag = stages.back().stage_index == player.account().stageMax && player.OpenNextStage();
  // Read after the line above, which may have raised it.
  reply.stage_max = player.account().stageMax;
  reply.stage_cur = player.account().currentStage;
  for (const mst_stage& stage : stages) reply.stage_info.push_back(DescribeStage(player, stage.stage_index));
  reply.village_restore_info = Buildings(request, form.chapter_index);
  return reply;
}

cs_village_reward_req_c RewardBuilding(Request& request, const cs_village_reward_req_s& form) {
  using enum ServerDefine::VillageRestoreState;
  Player& player = request.player();
  const mst_village_restore building =
      Require(request.master.Getmst_village_restore_chapter_build_num(form.chapter, form.build_num),
              Error::ERROR_VILLAGE_NOT_EXIST);
  // Tested apart from the next line, so that the game can tell a reward already taken from a
  // building not yet finished.
  Require(player.StateOf(building) != Rewarded, Error::ERROR_VILLAGE_REWARD);
  Require(player.StateOf(building) == Complete, Error::ERROR_VILLAGE_NOT_COMPLETE);

  player.account().rewardedBuildings.push_back(building.id);
  if (building.goods_type == eGoodsType::CharacterPiece) {
    // For a piece, goods_price stands where RecordClear passes the stage's character, so it is no
    // price here.
    player.GivePiece(building.goods_price, building.orders);
  } else {
    player.Give(GoodsOf(building));
  }
  // Follows the recording of the building, so that the quests are advanced with it already in the
  // account.
  player.AdvanceQuests(QuestGoal::RestoreBuildings, 0);

  auto reply = player.Report<cs_village_reward_req_c>();
  reply.chapter = building.chapter;
  reply.build_num = building.build_num;
  return reply;
}

}  // namespace

void AddStagePages(PageTable& table) {
  table.AddAll(StartStage, UseItem, Continue, EndStage, ChapterRecords, RewardBuilding);
}

}  // namespace Tumbleroo::Server
