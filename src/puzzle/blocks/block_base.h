#pragma once

#include <array>
#include <string_view>

#include "engine/animation/curve.h"
#include "engine/scene/layering.h"
#include "puzzle/objects/object_base.h"
#include "puzzle/stage/stage_info.h"

namespace engine {
class Animator;
}

namespace Tumbleroo::Game {

/// A block on the board. It moves itself: it falls, slides in a swap, and flies in a shuffle; the director only waits
/// until it has stopped.
class BlockBase : public ObjectBase {
  COMPONENT(BlockBase, ObjectBase)
  NESTED_ENUM(State, WAIT, DROP, DROP_END, MOVE, SHUFFLE, SELECT, REMOVE, HINT);

  /// While it is off no block starts to fall, and every block counts as stopped.
  static inline RunLocal<bool> enableDrop{[] { return true; }};
  static constexpr float dropSpeed = 600, accelerationSpeed = 2200;
  static constexpr float moveTime = 0.15f, shuffleTime = 1;

  BlockInfo blockInfo;
  Ref<Animator> animator;
  State state = State::WAIT;
  /// The cell that made it.
  Ref<Cell> createCell;
  /// The speed gained since the fall began.
  float dropAcceleration = 0;
  /// It leaves an antidote tile when it is removed.
  bool createAntidotesFlag = false;
  /// When its state last changed to anything but `WAIT`.
  double lastStateTime = 0;

  Rect GetRect() const;
  Rect rect() const { return GetRect(); }

  virtual void SetBlock(const BlockInfo& block_info);
  void SetState(State state_);
  void SetCreateCell(Cell* cell_);
  void SetCreateAntidotesFlag(bool create_antidotes_flag) { createAntidotesFlag = create_antidotes_flag; }
  /// On: it is unseen, and fades in as it falls.
  virtual void SetAdvent(bool advent_);
  void SetSortingLayer(SortingLayer sorting_layer_name);
  /// Plays what fits its state and its cover.
  virtual void UpdateAnimation();
  /// Plays "<its kind>-<name>".
  void PlayAnimation(std::string_view animation_name);
  virtual void InitWaitAniTime();

  /// A short slide, unless it is covered. The selected block pulses; the effect is a trail.
  void Move(Vec2 position_, bool select_block, bool enable_effect);
  void Move(const Cell* move_cell, bool select_block, bool enable_effect);
  void Shuffle(Vec2 position_);
  /// A rainbow has picked it: it joins no match and waits to be removed.
  void Select();
  /// Where gravity takes it next, or null.
  Cell* CheckNextCell() const;
  bool IsStop() const override;

  // None of the removals does anything while the block's cell is protected.
  /// With its kind's effects.
  virtual void Remove();
  /// Counted for the quests, without effects.
  virtual void DirectRemove();
  /// Straight back to the pool.
  void Destroy() override;
  using ObjectBase::Destroy;
  /// Knocked away in that direction by a boss.
  virtual void Destroy(Vec2 dir_);
  /// Whether it counted for a mission or a device; with the effect the count falls when its flight lands.
  virtual bool CheckMission(bool /*enable_effect*/) { return false; }

  // What a removal does to the surroundings.
  void RemoveNearObject(DestroyType destroy_type, bool bIsItem);
  void RemoveBackObject(DestroyType destroy_type);
  void CreateAntidotesObject();

 protected:
  enum Step { Start = 0, Finish = 1, Waiting = 99 };

  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame() override;

  // Each runs once a frame while the block is in its state.
  virtual void Update_Advent();
  virtual void Update_WaitAni();
  virtual void Update_Wait();
  virtual void Update_Drop();
  virtual void Update_DropEnd();
  virtual void Update_Move();
  virtual void Update_Shuffle();
  virtual void Update_Select();
  virtual void Update_Remove();

  void SetStep(int step_);
  /// Draws the time until the next idle animation, in tenths of a second.
  void DrawWaitAniTime(int longestTenths);
  bool IsCovered() const;
  /// Sends its picture flying and returns to the pool.
  void KnockAway(Vec2 direction);

  int _step = Start;
  float _stepTime = 0;

 private:
  bool IsTweening() const;
  /// The next cell, if the block may go there now.
  Cell* FreeNextCell() const;
  /// Takes the links to `next`. True when that is through a portal, and so also moves the block.
  bool PassTo(Cell& next);
  void FallIfFree();
  void Land();
  void HitNeighbor(const Cell& cell, DestroyType destroy_type, bool bIsItem) const;
  /// The steps of a slide or flight to `_movePosition`.
  void Travel(float seconds, Ease ease);

  /// For each column, the real time at which a landing last sounded.
  static inline RunLocal<std::array<std::optional<double>, StageInfo::xCellCount>> _enableDropSoundPlayTime;

  /// Fades the picture together with its overlays.
  Ref<Panel> fade;
  Vec2 _moveStartPosition, _movePosition;
  bool _selectBlock = false, _adventFlag = false;
  float _waitAniTime = 0, _currentWaitAniTime = 0;
};

}  // namespace Tumbleroo::Game
