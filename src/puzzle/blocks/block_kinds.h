#pragma once

#include "puzzle/blocks/block_base.h"

// The blocks that have no colour. They fall like any other.
namespace Tumbleroo::Game {

/// Clears every block of one colour. Once its effect has started it stands still until that removes it.
class BlockRainbow : public BlockBase {
  COMPONENT(BlockRainbow, BlockBase)

  virtual void Remove(BlockInfo::Type match_block_type, Cell* partner_cell);
  /// Fires on a colour of the board that no other rainbow has taken.
  void Remove() override;
  /// The end of its effect. On a protected cell it is put off until the protection ends.
  void DirectRemove() override;
  using BlockBase::Destroy;
  void Destroy(Vec2 dir_) override { KnockAway(dir_); }

 protected:
  void OnActivate() override;
  void OnFrame() override;

 private:
  bool _removeFlag = false, _directRemovePending = false;
};

/// A block that is carried down to an `OUT` cell and leaves the board there. No boss knocks it away.
class BlockCargo : public BlockBase {
  COMPONENT(BlockCargo, BlockBase)

  bool IsStop() const override;
  using BlockBase::Destroy;
  void Destroy(Vec2 /*dir_*/) override {}

 protected:
  void Update_Wait() override;
  virtual bool MayLeave() const { return true; }
  /// Just before it is removed.
  virtual void Leave() = 0;

 private:
  bool IsOnExit() const;
};

/// What a drop mission collects. It does not leave during the player's turn.
class BlockMaterial : public BlockCargo {
  COMPONENT(BlockMaterial, BlockCargo)

  /// The materials on the board.
  static inline RunLocal<int> totalCount;
  MaterialType materialType = MaterialType::NONE;

  void SetBlock(const BlockInfo& block_info) override;
  bool CheckMission(bool enable_effect) override;
  void InitWaitAniTime() override;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  bool MayLeave() const override;
  void Leave() override;
};

class BlockCharacterPiece : public BlockCargo {
  COMPONENT(BlockCharacterPiece, BlockCargo)

 protected:
  void Leave() override { ReleaseCharacterPiece(); }
};

/// An obstacle among the blocks, which goes on the first hit that it takes.
class BlockOneHit : public BlockBase {
  COMPONENT(BlockOneHit, BlockBase)

  bool SubLevel(int sub_) override;
  void Remove() override { SubLevel(level); }
  using BlockBase::Destroy;
  /// Starts its "Remove" animation.
  void Destroy(bool effect_) override;

 protected:
  void OnActivate() override;
  void Update_Remove() override;

  /// Reacts to the hit, and starts the removal.
  virtual void OnHit();
  /// Null for none.
  virtual const char* BreakSound() const { return "game-mushroom_break"; }
  virtual bool HasRemoveAnimationEnded() const;
  virtual void OnBroken() {}

 private:
  bool _removeFlag = false;
};

class BlockPoisonMushroom : public BlockOneHit {
  COMPONENT(BlockPoisonMushroom, BlockOneHit)
};

/// What a colour block becomes when its countdown ends.
class BlockRocks : public BlockOneHit {
  COMPONENT(BlockRocks, BlockOneHit)

  void SetSprite(BlockInfo::Type block_type);

 protected:
  const char* BreakSound() const override { return "game-rock_break_pre"; }
  void OnBroken() override;
};

class BlockSingleNote : public BlockOneHit {
  COMPONENT(BlockSingleNote, BlockOneHit)

 protected:
  void OnHit() override;
  const char* BreakSound() const override { return nullptr; }
  bool HasRemoveAnimationEnded() const override { return true; }
};

/// Scatters two single notes when it is hit.
class BlockDoubleNote : public BlockOneHit {
  COMPONENT(BlockDoubleNote, BlockOneHit)

  void DelayedMake();

 protected:
  void OnHit() override;
  bool HasRemoveAnimationEnded() const override { return true; }
};

}  // namespace Tumbleroo::Game
