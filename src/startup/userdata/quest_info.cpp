/*
 * Keeps the quests the player holds in one table by id, and newly arrived ones in a second table
 * that shares the same objects. The methods that file quests skip one that the master data lacks,
 * and a refresh changes the held object in place. Expired quests leave when CheckTimeEnd is
 * called, which then tells the listeners.
 */
#include "startup/userdata/quest_info.h"

#include "startup/userdata/master_lookups.h"
#include "startup/userdata/user_clock.h"

namespace Tumbleroo::OutGame {

void QuestInfo::UpdateInfo(const quest_info& quest) {
  receivedQuestInfo_ = quest;
  questID_ = quest.quest_idx;
  questState_ = static_cast<ServerDefine::QuestState>(quest.state);
  questType_ = static_cast<ServerDefine::QuestType>(quest.quest_type);
  // end_date is a duration counted from now, so each update sets a fresh expiry.
  endTime_ = UserClock::EndTimeAfter(quest.end_date);
}

void UserQuestInfo::InitQuestInfo(const std::vector<quest_info>& list) {
  dicUserQuestInfo_.clear();
  for (const quest_info& quest : list) {
    if (MasterLookups::Quest(quest.quest_idx)) dicUserQuestInfo_[quest.quest_idx] = std::make_shared<QuestInfo>(quest);
  }
}

void UserQuestInfo::AddOrUpdateQuestInfo(const std::vector<quest_info>& list) {
  for (const quest_info& quest : list) IsUserQuest(quest.quest_idx) ? UpdateQuestInfo(quest) : AddQuestInfo(quest);
}

void UserQuestInfo::AddQuestInfo(const quest_info& quest) {
  if (!MasterLookups::Quest(quest.quest_idx)) return;
  // Both tables get the same pointer, so a later UpdateQuestInfo shows in each.
  dicNewQuestInfo_[quest.quest_idx] = dicUserQuestInfo_[quest.quest_idx] = std::make_shared<QuestInfo>(quest);
}

void UserQuestInfo::UpdateQuestInfo(const quest_info& quest) {
  if (IsUserQuest(quest.quest_idx)) dicUserQuestInfo_[quest.quest_idx]->UpdateInfo(quest);
}

void UserQuestInfo::RemoveQuestInfo(int id) {
  dicUserQuestInfo_.erase(id);
  dicNewQuestInfo_.erase(id);
  onRemoveQuestInfo_(id);
}

void UserQuestInfo::CheckTimeEnd() {
  // Over a copy, since the listeners may change the table too.
  for (const auto& [id, quest] : QuestTable(dicUserQuestInfo_)) {
    const bool timed = quest->receivedQuestInfo_.end_date != 0;
    // A quest whose reward was taken stays in the table even after its time, as does one with an
    // end_date of 0.
    if (!timed || quest->questState_ == ServerDefine::QuestState::Rewarded) continue;
    if (!UserClock::IsReached(quest->endTime_)) continue;
    // The pointer in the copied table keeps the quest alive for the listeners after this erase.
    dicUserQuestInfo_.erase(id);
    onQuestTimeEnd_(*quest);
  }
}

void UserQuestInfo::RegisterListener_QuestTimeEnd(const Entity* owner, Listener listener) {
  onQuestTimeEnd_.Remove(owner);
  onQuestTimeEnd_.Add(owner, std::move(listener));
}

}  // namespace Tumbleroo::OutGame
