// The player's stages, buildings and quests.
#include "server/rules/player.h"

namespace Tumbleroo::Server {
namespace {

using QuestState = ServerDefine::QuestState;

// For each medal of a stage that was opened without being played. A record without a score does not count as cleared.
constexpr int kNominalScore = 5000;

bool IsHeld(const Quest& quest) { return quest.state == QuestState::Progress || quest.state == QuestState::Complete; }

}  // namespace

// Opening stage 4 with grade 3 gives stages 1 to 3 at least grade 3, and a score of 3 * 5000 =
// 15000 where there was none. Stage 4 itself opens without a record. Better grades, earlier scores
// and a higher top stage are kept.
void Player::OpenUpTo(int stage, int grade) {
  Require(world_.stages.Find(stage), Error::ERROR_STAGE);
  for (int earlier = 1; earlier < stage; ++earlier) {
    StageRecord& record = account_.stages[earlier];
    record.grade = std::max(record.grade, grade);
    if (record.score == 0) record.score = kNominalScore * grade;
  }
  account_.stageMax = std::max(account_.stageMax, stage);
}

void Player::FinishTutorials() {
  account_.clearedTutorials.clear();
  for (const mst_tutorial& row : world_.master.Getmst_tutorials()) account_.clearedTutorials.push_back(row.tuto_id);
}

bool Player::OpenNextStage() {
  const int next = account_.stageMax + 1;
  // The top stage needs a record before the next one opens, so repeated calls cannot run ahead of
  // play. After the last stage nothing is found, and the top stays.
  if (!account_.stages.contains(account_.stageMax) || world_.stages.Find(next).empty()) return false;
  account_.stageMax = next;
  return true;
}

StageRecord Player::RecordOf(int stage) const {
  // Looks up without operator[], which would add an empty record. Elsewhere the mere presence of a
  // record counts as a cleared stage.
  const auto found = account_.stages.find(stage);
  return found == account_.stages.end() ? StageRecord{} : found->second;
}

int Player::GoldMedals() const {
  return static_cast<int>(std::ranges::count_if(
      account_.stages, [](const auto& entry) { return entry.second.grade == ServerDefine::GoldMedal; }));
}

int Player::Failures(int stage) const {
  const LosingStreak& streak = account_.streak;
  // The streak belongs to one stage and lapses a set number of hours after its last loss. From
  // that second on, the answer is 0.
  const int64_t forgottenAt = streak.lastAt + world_.config.smart_balance_initial_hour * kSecondsPerHour;
  return streak.stage == stage && world_.now < forgottenAt ? streak.count : 0;
}

ServerDefine::VillageRestoreState Player::StateOf(const mst_village_restore& building) const {
  using enum ServerDefine::VillageRestoreState;
  if (std::ranges::count(account_.rewardedBuildings, building.id) > 0) return Rewarded;
  const auto goldMedals = std::ranges::count_if(ResourceSlots(building), [&](const ResourceSlot& slot) {
    // A gold medal on the top stage does not count until the next stage is open.
    return slot.stage < account_.stageMax && RecordOf(slot.stage).grade == ServerDefine::GoldMedal;
  });
  return goldMedals >= building.need_stage_num ? Complete : Progress;
}

void Player::StartDueQuests() {
  for (const MST_QUEST& row : world_.quests.All()) {
    // Calling this again does no harm to running quests, as StartQuest ignores a quest that the
    // account already has. Rows without a positive location are skipped here; they can still start
    // as the successor of a rewarded quest.
    if (row.location > 0 && row.location <= account_.stageMax) StartQuest(row);
  }
}

void Player::StartQuest(const MST_QUEST& row) {
  // The goal time is in hours, and an end of 0 means no time limit.
  const int64_t endsAt = row.goal_time > 0 ? world_.now + row.goal_time * kSecondsPerHour : 0;
  // An entry in any state blocks a new start, so a rewarded or expired quest does not begin again.
  if (!account_.quests.try_emplace(row.id, Quest{.endsAt = endsAt}).second) return;
  changes_.quests.insert(row.id);
  SetProgress(row, ProgressSoFar(row));
}

// Most goals count from the quest's start. These two cannot be repeated, so they look at what has been done.
int Player::ProgressSoFar(const MST_QUEST& row) const {
  switch (static_cast<QuestGoal>(row.quest_type)) {
    case QuestGoal::RestoreBuildings: return static_cast<int>(account_.rewardedBuildings.size());
    // A stage cleared earlier fills the whole goal, so such a quest is complete as soon as it
    // starts.
    case QuestGoal::ClearStage: return account_.stages.contains(row.goal_val) ? row.goal_vol : 0;
    default: return 0;
  }
}

void Player::SetProgress(const MST_QUEST& row, int progress) {
  Quest& quest = account_.quests.at(row.id);
  // Progress only rises. With a goal of 10, a step from 8 to 12 is stored as 10 and completes the
  // quest; a lower or equal value changes nothing and is not reported.
  if (progress <= quest.progress) return;
  quest.progress = std::min(progress, row.goal_vol);
  if (quest.progress == row.goal_vol) quest.state = QuestState::Complete;
  changes_.quests.insert(row.id);
}

void Player::AdvanceQuests(QuestGoal goal, int amount, eBlockKind block) {
  for (const auto& [id, quest] : account_.quests) {
    if (quest.state != QuestState::Progress) continue;
    for (const MST_QUEST& row : world_.quests.Find(id)) {
      if (row.quest_type != static_cast<int>(goal) || row.goal_block != block) continue;
      // The larger value wins. A building quest at 2 that advances by 1 jumps to 5 if 5 buildings
      // have already been rewarded.
      SetProgress(row, std::max(quest.progress + amount, ProgressSoFar(row)));
    }
  }
}

void Player::RewardQuest(int id) {
  const MST_QUEST row = Require(world_.quests.Find(id), Error::ERROR_QUEST_INDEX);
  const auto held = account_.quests.find(id);
  // An expired quest keeps its entry in state None and is answered as if it did not exist.
  // Rewarded is tested before Complete so that a second claim gets an error of its own.
  Require(held != account_.quests.end() && held->second.state != QuestState::None, Error::ERROR_QUEST_NONE_EXIST);
  Require(held->second.state != QuestState::Rewarded, Error::ERROR_QUEST_REWARD);
  Require(held->second.state == QuestState::Complete, Error::ERROR_QUEST_REWARD_STATE);
  held->second.state = QuestState::Rewarded;
  Give(GoodsOf(row));
  // The chain goes on here: an id without a row finds nothing, and no quest starts.
  for (const MST_QUEST& next : world_.quests.Find(row.next_id)) StartQuest(next);
}

// The game drops a quest when its time is up, so a reward that was earned in time comes by mail.
void Player::ExpireQuests() {
  for (auto& [id, quest] : account_.quests) {
    // Rewarded and already expired quests are passed over, so a reward is mailed once. A quest
    // whose end is exactly now expires.
    if (!IsHeld(quest) || quest.endsAt == 0 || quest.endsAt > world_.now) continue;
    if (quest.state == QuestState::Complete) {
      for (const MST_QUEST& row : world_.quests.Find(id)) Deliver({MailMessage::Overflow, GoodsOf(row)});
    }
    quest.state = QuestState::None;
  }
}

quest_info Player::Describe(int questId, const Quest& quest) const {
  const MST_QUEST row = Require(world_.quests.Find(questId), Error::ERROR_MST_INFO);
  return {.quest_idx = questId,
          .kind = row.kind,
          .group_kind = row.group_kind,
          .quest_type =
              static_cast<int>(quest.endsAt != 0 ? ServerDefine::QuestType::Event : ServerDefine::QuestType::Game),
          .state = static_cast<int>(quest.state),
          .goal_vol = quest.progress,
          .end_date = SecondsUntil(quest.endsAt)};
}

std::vector<quest_info> Player::DescribeQuests() const {
  std::vector<quest_info> held;
  for (const auto& [id, quest] : account_.quests) {
    // A quest may have left the master data since it began.
    if (IsHeld(quest) && !world_.quests.Find(id).empty()) held.push_back(Describe(id, quest));
  }
  return held;
}

std::vector<quest_info> Player::ChangedQuests() const {
  std::vector<quest_info> changed;
  changed.reserve(changes_.quests.size());
  // Unlike DescribeQuests, this does not filter by state, so a quest that changed and has since
  // been rewarded or expired is still reported.
  for (int id : changes_.quests) changed.push_back(Describe(id, account_.quests.at(id)));
  return changed;
}

}  // namespace Tumbleroo::Server
