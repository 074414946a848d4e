#pragma once

#include <vector>

#include "puzzle/effects/effect.h"
#include "puzzle/objects/object_base.h"

namespace Tumbleroo::Game {

/// A cover that the spiders renew between turns, up to the stage's limit.
class FrontSpiderWeb : public FrontBase {
  COMPONENT(FrontSpiderWeb, FrontBase)

  static inline RunLocal<int> totalCount;

  /// Between turns: sends a spider for each web that the stage is short of, while there are cells for them.
  static void CreateSpiderEffect();
  /// The next spider's choice from a list that is not empty. The spiders of one turn differ in what they prefer.
  static Cell* GetTargetCell(std::vector<Cell*>& target_cell_list);

  bool SubLevel(int sub_) override;
  void CreateDestroyEffect() override;

 protected:
  void OnActivate() override { ++*totalCount; }
  void OnDeactivate() override { --*totalCount; }

 private:
  /// The bucket in which the next spider looks first.
  static inline RunLocal<int> _getTargetFlag;
};

/// A spider that lets itself down, spins a web and climbs away.
class SpiderEffect : public LiveCounted<SpiderEffect> {
  COMPONENT(SpiderEffect, StepEffect)

  Ref<Cell> targetCell;

  void Init(Cell* target_cell, float delay_time);

 protected:
  void RunStep() override;

 private:
  enum Step { Delay, Cast, Descend, Bounce, Settle, Rest, Spin, Crouch, Climb };

  void Advance();
  /// Goes to that step, whose move runs from where the spider is to `target`.
  void HeadFor(Vec2 target, Step step);
  /// True on arrival.
  bool MoveOver(float seconds);

  Ref<Sprite> sprite, line;
  Vec2 _startPos, _targetPos, _adventPos;
  float _delayTime = 0;
};

}  // namespace Tumbleroo::Game
