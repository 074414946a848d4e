#pragma once

#include <limits>
#include <vector>

#include "puzzle/effects/effect.h"

namespace Tumbleroo::Game {

/// What a special block, a rainbow or a pair of them sets off. Its points are paid, once, when it ends.
class BlockSpecialEffectBase : public LiveCounted<BlockSpecialEffectBase> {
  COMPONENT(BlockSpecialEffectBase, StepEffect)

  /// What a hit came to. A line stops at `Cutoff`.
  enum HitResult { Nothing = 0, Hit = 1, Cutoff = 2, HitBoss = 3 };
  /// As a time for which nothing falls into a cell: until the effect releases it.
  static constexpr float kUntilReleased = std::numeric_limits<float>::max();

  /// The partner is the other cell of a swapped pair, or null; `match_block_info` is its block.
  virtual void Init(Cell* benchmark_cell, Cell* partner_cell);
  virtual void Init(Cell* benchmark_cell, Cell* partner_cell, const BlockInfo& match_block_info);
  /// Makes a flying effect prefer the cells that serve the mission.
  void SetMissionPriorityFlag(bool flag) { missionPriorityFlag = flag; }

  virtual HitResult RemoveObject(Cell* cell, float disable_drop_time);
  /// At an offset from the benchmark.
  HitResult RemoveObject(int x, int y, float disable_drop_time);
  /// Pushes a resting block away and lets it spring back.
  static void PingPongBlock(Cell* cell, Vec2 dir, float ping_pong_value, float ping_pong_time);
  void PingPongBlock(int x, int y, Vec2 dir, float ping_pong_value, float ping_pong_time) const;
  void AddScore(Vec2 pos, int points) const;
  void SetTargetCell();
  static bool IsTargetCell(const Cell* cell);
  static void CreateLineBgEffect(float x, float y, bool horizontal);

  int score = 0;
  Ref<Cell> benchmarkCell, partnerCell, targetCell;
  BlockInfo blockInfo, matchBlockInfo;
  bool createAntidotesFlag = false, missionPriorityFlag = false;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

  /// Sets the base points, with the character's bonus for that kind, and plays the clip that is named after `state`.
  void Begin(eBlockKind kind, int points, const std::string& state);
  /// The start of every hit rule: lights the cell and holds its drop. False when there is nothing that may be hit.
  static bool Reach(Cell* cell, float disable_drop_time);
  void DealBossDamage() const;

  static inline RunLocal<std::vector<BlockSpecialEffectBase*>> _blockSpecialEffectBaseList;

  Vec2 _scorePos;
  int _bossDamage = 0;
};

}  // namespace Tumbleroo::Game
