#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/scene/event.h"
#include "protocol/packets/elements.h"
#include "protocol/packets/server_define.h"

namespace Tumbleroo::OutGame {

/// One quest that the player holds, with its expiry on the `UserClock`.
struct QuestInfo {
  QuestInfo() = default;
  explicit QuestInfo(const quest_info& quest) { UpdateInfo(quest); }

  void UpdateInfo(const quest_info& quest);

  int questID_ = 0;
  quest_info receivedQuestInfo_;
  ServerDefine::QuestState questState_ = ServerDefine::QuestState::None;
  ServerDefine::QuestType questType_ = ServerDefine::QuestType::None;
  double endTime_ = 0;
};

/// The quests that the player holds. They are shared, so a screen that keeps one sees its updates.
class UserQuestInfo {
 public:
  using QuestTable = std::map<int, std::shared_ptr<QuestInfo>>;
  using Listener = std::function<void(const QuestInfo&)>;

  /// Replaces the held quests; none of them counts as new.
  void InitQuestInfo(const std::vector<quest_info>& list);
  void AddOrUpdateQuestInfo(const std::vector<quest_info>& list);
  void AddQuestInfo(const quest_info& quest);
  /// Does nothing for a quest that is not held.
  void UpdateQuestInfo(const quest_info& quest);
  void RemoveQuestInfo(int id);
  bool IsUserQuest(int id) const { return dicUserQuestInfo_.contains(id); }

  /// Removes expired quests and tells the listeners, of which each owner has one at most.
  void CheckTimeEnd();
  void RegisterListener_QuestTimeEnd(const Entity* owner, Listener listener);
  void RemoveListener_QuestTimeEnd(const Entity* owner) { onQuestTimeEnd_.Remove(owner); }

  /// By quest id: all held quests, and those that have arrived since the last stage start.
  QuestTable dicUserQuestInfo_;
  QuestTable dicNewQuestInfo_;
  /// Fired by `RemoveQuestInfo` with the id.
  Event<int> onRemoveQuestInfo_;

 private:
  Event<const QuestInfo&> onQuestTimeEnd_;
};

}  // namespace Tumbleroo::OutGame
