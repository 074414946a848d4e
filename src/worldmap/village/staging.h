#pragma once

#include <functional>

#include "foundation/sound/sound_manager.h"
#include "foundation/widgets/sprite_switch.h"
#include "protocol/packets/server_define.h"
#include "startup/userdata/user_info_manager.h"
#include "worldmap/stage_effects.h"

// Small steps that the village's building, popup and effects share.
namespace Tumbleroo::OutGame {

using RewardState = ServerDefine::VillageRestoreState;

inline RewardState RewardStateOf(int tableId) {
  return static_cast<RewardState>(CurrentUser().villageRestoreInfo_.GetTotalVillageRestoreInfo(tableId).reward_flag);
}

inline void PlayVillageSound(std::string_view name) {
  if (SoundManager::Instance()) SoundManager::Instance()->PlayFx(name);
}

/// Puts `child` on the origin of `parent`, at its own size.
inline void Adopt(Object& parent, Object& child) {
  child.SetParent(&parent);
  child.position = {};
  child.scale = Vec2(1);
}

inline void ShowFromStart(WidgetSpriteAnimation& animation) {
  animation.object().SetActive(true);
  animation.Play();
}

}  // namespace Tumbleroo::OutGame
