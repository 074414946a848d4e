#pragma once

#include <span>

#include "puzzle/effects/board/special_effect_base.h"

// The effects that clear lines and areas, on the spot or at the end of a butterfly's flight.
namespace Tumbleroo::Game {

/// The two ways of striking: rays that sweep outward cell by cell, and the hammer.
class BlastEffect : public BlockSpecialEffectBase {
  COMPONENT(BlastEffect, BlockSpecialEffectBase)

  static constexpr float blockRemoveTime = 0.05f, pingPongValue = 80;

  /// How long the cells of a ray take no falling block.
  enum class Hold { Briefly, ByDistance, UntilReleased };
  /// At distance i it hits the cell `side` + `direction` * i from the centre.
  struct Ray {
    Point direction, side;
    Hold hold;
  };

 protected:
  /// Sets its points, counts it for the quests, and plays the clip that is named after its kind.
  void BeginBlast(eBlockKind kind, int points);
  void StartSweep(std::span<const Ray> rays, int firstDistance);
  /// Takes the step that is due. True once the last has been taken and the boss has had its damage.
  bool Sweep(const Cell& center);
  /// When the animation has ended, releases the column if it was held, and finishes.
  void EndSweep(const Cell& center);
  /// Hits the cells within `diamond` steps, in a square of five, and pushes those within `reach` away.
  void Hammer(const Cell& center, int diamond, int reach, float shake, float markScale);

  eBlockKind kind_ = eBlockKind::None;
  std::span<const Ray> rays_;
  std::vector<bool> enableRemove;
  int _blockRemoveIndex = 0;
};

/// Rays that start at once from the benchmark.
class LineEffect : public BlastEffect {
  COMPONENT(LineEffect, BlastEffect)

 protected:
  void BeginLines(eBlockKind kind, int points, std::span<const Ray> rays);
  void RunStep() override;

 private:
  enum Step { Center, Sweeping, Ending };
};

class BlockSpecialEffect_Horizontal : public LineEffect {
  COMPONENT(BlockSpecialEffect_Horizontal, LineEffect)
  using LineEffect::Init;
  void Init(Cell* benchmark_cell, Cell* partner_cell) override;
};

class BlockSpecialEffect_Vertical : public LineEffect {
  COMPONENT(BlockSpecialEffect_Vertical, LineEffect)
  using LineEffect::Init;
  void Init(Cell* benchmark_cell, Cell* partner_cell) override;
};

class BlockSpecialEffect_Cross : public LineEffect {
  COMPONENT(BlockSpecialEffect_Cross, LineEffect)
  using LineEffect::Init;
  void Init(Cell* benchmark_cell, Cell* partner_cell, const BlockInfo& match_block_info) override;
};

/// Three rows and three columns.
class BlockSpecialEffect_BigCross : public BlastEffect {
  COMPONENT(BlockSpecialEffect_BigCross, BlastEffect)
  using BlastEffect::Init;
  void Init(Cell* benchmark_cell, Cell* partner_cell, const BlockInfo& match_block_info) override;

 protected:
  void RunStep() override;

 private:
  enum Step { WindUp, Impact, Sweeping, Ending };
  void HitCenter();
};

class HammerBlowEffect : public BlastEffect {
  COMPONENT(HammerBlowEffect, BlastEffect)

 protected:
  void BeginBlow(eBlockKind kind, int points);
  virtual void Strike() = 0;
  void RunStep() override;

 private:
  enum Step { WindUp, Impact, Ending };
};

class BlockSpecialEffect_Big : public HammerBlowEffect {
  COMPONENT(BlockSpecialEffect_Big, HammerBlowEffect)
  using HammerBlowEffect::Init;
  void Init(Cell* benchmark_cell, Cell* partner_cell) override;

 protected:
  void Strike() override;
};

class BlockSpecialEffect_BigBig : public HammerBlowEffect {
  COMPONENT(BlockSpecialEffect_BigBig, HammerBlowEffect)
  using HammerBlowEffect::Init;
  void Init(Cell* benchmark_cell, Cell* partner_cell, const BlockInfo& match_block_info) override;

 protected:
  void Strike() override;
};

/// Flutters to the most useful cell and strikes there.
class FlyingEffect : public BlastEffect {
  COMPONENT(FlyingEffect, BlastEffect)

  static constexpr float moveRange = 30;

 protected:
  enum Step { TakeOff, Arrive, Strike, Sweeping, Ending };

  void RunStep() override;
  /// The steps from `Arrive` on.
  virtual void RunStrike() = 0;
  /// Once it has hovered for a moment, hits three cells in a line through the target.
  bool HitThreeWhenDue(Point along, float disable_drop_time);

  float moveTime = 1.5f;
};

class BlockSpecialEffect_Butterfly : public FlyingEffect {
  COMPONENT(BlockSpecialEffect_Butterfly, FlyingEffect)
  NESTED_ENUM(Type, VERTICAL, HORIZONTAL);
  using FlyingEffect::Init;
  void Init(Cell* benchmark_cell, Cell* partner_cell) override;

 protected:
  void RunStrike() override;

 private:
  Ref<Object> cross;
  Type type = Type::VERTICAL;
};

/// A butterfly that carries a line.
class LineFlyEffect : public FlyingEffect {
  COMPONENT(LineFlyEffect, FlyingEffect)

 protected:
  void RunStrike() override;
};

class BlockSpecialEffect_VerticalFly : public LineFlyEffect {
  COMPONENT(BlockSpecialEffect_VerticalFly, LineFlyEffect)
  using LineFlyEffect::Init;
  void Init(Cell* benchmark_cell, Cell* partner_cell, const BlockInfo& match_block_info) override;
};

class BlockSpecialEffect_HorizontalFly : public LineFlyEffect {
  COMPONENT(BlockSpecialEffect_HorizontalFly, LineFlyEffect)
  using LineFlyEffect::Init;
  void Init(Cell* benchmark_cell, Cell* partner_cell, const BlockInfo& match_block_info) override;
};

class BlockSpecialEffect_BigFly : public FlyingEffect {
  COMPONENT(BlockSpecialEffect_BigFly, FlyingEffect)
  using FlyingEffect::Init;
  void Init(Cell* benchmark_cell, Cell* partner_cell, const BlockInfo& match_block_info) override;

 protected:
  void RunStrike() override;
};

}  // namespace Tumbleroo::Game
