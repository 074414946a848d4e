#pragma once

#include <functional>

#include "foundation/sound/sound_manager.h"
#include "foundation/widgets/sprite_switch.h"
#include "protocol/packets/server_define.h"
#include "startup/userdata/user_info_manager.h"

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

/// Calls `show` every frame with the elapsed share of `seconds`; the last call has 1.
inline Routine Over(float seconds, std::function<void(float)> show) {
  for (float elapsed = 0; elapsed < seconds; elapsed += Time::Delta()) {
    show(elapsed / seconds);
    co_await NextFrame();
  }
  show(1);
}

}  // namespace Tumbleroo::OutGame
