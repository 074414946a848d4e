#pragma once

#include <string>

#include "engine/text/label.h"
#include "puzzle/blocks/block_base.h"

namespace Tumbleroo::Game {

/// The ordinary block: one of seven animals, which can carry a special or be on its way to turning to rock.
class BlockMatch : public BlockBase {
  COMPONENT(BlockMatch, BlockBase)

  std::string strLastPlayedAniName;

  void SetBlock(const BlockInfo& block_info) override;
  void SetSpecial(BlockInfo::Special special_);
  /// Lifts a special block over its neighbours.
  void SetOutline();
  void SetRocks(bool rocks_flag);
  void SetRocksCursor(int cursor_);
  /// Counts one turn down, and at 0 turns to rock.
  void ProcessRocks();

  /// Counts for devices and hits the tile under it; a special fires. `enable_effect` is its own burst.
  void Remove(DestroyType destroy_type, bool remove_near_object, bool enable_effect, bool enable_mission_effect,
              bool bIsItem);
  void Remove() override { Remove(DestroyType::NORMAL, false, false, true, false); }
  using BlockBase::Destroy;
  void Destroy(Vec2 dir_) override { KnockAway(dir_); }
  bool CheckMission(bool enable_effect) override;
  bool CheckNearBoss() const;
  void CreateDestroyEffect() override;

  void UpdateAnimation() override;
  /// Plays a clip by its full name. Unless it is forced, the one that is playing must have run through once.
  void PlayBlockAnimation(const std::string& strAniName, int nLayer, bool bIsForce, bool bIsReBind);

 private:
  const char* RestAnimation() const;
  bool CountForTelevisions(bool enable_effect);

  Ref<Object> specialVertical, specialHorizontal, specialBig, specialButterfly;
  /// The glow of the hint, one order above the block's own picture.
  Ref<Sprite> hintEffect;
  Ref<Corvane::MultipleSprite> rocksSprite;
  Ref<Label> rocksCursorText;
};

}  // namespace Tumbleroo::Game
