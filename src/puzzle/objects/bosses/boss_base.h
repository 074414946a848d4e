#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/skeleton.h"
#include "engine/audio/sound_ref.h"
#include "puzzle/objects/object_base.h"
#include "puzzle/stage/stage_info.h"

namespace Tumbleroo::Game {

class BossHpObject;

/// Draws a figure's pose a second time, in its own place and colour: the glow of a boss that is about to attack.
class BossGhost : public Visual {
  COMPONENT(BossGhost, Visual)

  Rect LocalBounds() const override { return figure->LocalBounds(); }
  void Draw(Canvas& canvas) const override { figure->Draw(canvas); }

 private:
  Ref<Skeleton> figure;
};

/// The stage's boss. It covers a square of cells, stands on the top left one, and leaves `WAIT` while it acts. A family
/// adds its entry, its way of moving and its attack.
class BossBase : public ObjectBase {
  COMPONENT(BossBase, ObjectBase)
  NESTED_ENUM(State, ADVENT, WAIT, MOVE, ACITON, HEAL, DEATH);

  /// The middle of its square, which carries the figure. Attacks start there and aim at it.
  Ref<Object> pivot;
  /// Shown during the turn before an attack.
  Ref<Object> readyEffect;
  /// The figure. While the boss moves, the flat `sprite` stands in for it.
  Ref<Skeleton> skeletonAnimation;
  Ref<BossHpObject> bossHp;

  BossInfo bossInfo;
  /// The cells that it covers, the anchor first.
  std::vector<Ref<Cell>> linkCellList;
  State state = State::WAIT;
  int maxhp = 0, hp = 0;
  bool angryFlag = false;
  BossAbility bossAbility = BossAbility::NONE;
  /// The player's moves from one attack to the next; one fewer while it is angry.
  int actionCursor = 0;
  int characterPieceCreateHp = 0;

  virtual void SetBoss(const BossInfo& boss_info, const MissionInfo& mission_info);
  /// Starts its entry.
  virtual void SetAdvent() { SetState(State::ADVENT); }
  /// Counts one of the player's moves.
  virtual void AddCursor();
  /// Between turns: attacks, or warns that it is about to.
  virtual void ProcessAction();
  /// Between turns, and at the end of a move. True when they started something that must be waited for.
  virtual bool ProcessStartAbility() { return false; }
  virtual bool ProcessEndAbility();
  /// The move left it in a state that only its end settles, so the end comes even when the move was the last.
  virtual bool IsEndOfMoveOwed() const { return false; }

  virtual void Damage(int damage_, bool special_);
  virtual void Heal(int heal);
  void SetHp(int hp_);
  virtual void Death();

  virtual void PlayAnimation(const std::string& name, bool loop);
  virtual void PlayWaitAnimation();

  /// Takes the square that starts at that cell, and sets off for it.
  virtual void SetMove(Cell* target_cell);
  /// By default a square further than two cells away, in another row and another column.
  virtual bool CheckEnableMove(const Cell* cell) const;
  /// Crushes the block, dummy, skin and front of a cell; with a direction the block flies off.
  virtual void DestroyObject(Cell* cell, Vec2 dir);
  virtual void DestroyObject(Cell* cell);

  void SetLinkCell(Cell* link_cell) override;
  bool IsStop() const override { return state == State::WAIT || state == State::DEATH; }
  void HideCharacterPiece(bool hide_) override;

 protected:
  enum Hit { NoHit, PlainHit, SpecialHit };
  /// Where a boss that comes from above waits.
  static constexpr float kAboveHeight = 1450;

  void OnCreate() override;
  void OnFrame() override;

  // Each runs once a frame while the boss is in its state.
  virtual void Update_Advent() {}
  virtual void Update_Move() {}
  /// By default the attack lasts as long as what it has thrown.
  virtual void Update_Action();
  virtual void Update_Heal();
  void Update_Damage();
  /// The attack.
  virtual void OnAction() {}

  void SetState(State state_);
  void SetStep(int step_) { _step = step_, _stepTime = 0; }
  void CheckAngry();
  void SetColor(Color color);
  /// The figure that animations play on.
  virtual Skeleton& CurrentFigure() const { return *skeletonAnimation; }
  /// Has the wait animation follow each of that figure's animations that does not loop.
  void WatchAnimations(Skeleton& figure);
  void PlayClip(const SoundRef& clip) const;
  /// At most once a turn.
  void PlayAngrySound();

  /// Enters `MOVE` from where it stands, with the flat sprite on show.
  void BeginMove(Vec2 destination);
  /// The figure and the gauge, or else the flat sprite.
  void ShowFigure(bool shown);
  /// One frame of a drop or a climb, which speeds up. True on arrival.
  bool Plunge();
  /// Crushes its square, shakes the screen and startles the onlookers.
  void Land();
  /// Whether the animation that follows `Land` is over.
  bool HasLanded() const;
  /// Lets blocks fall again and returns to `WAIT`.
  void EndMove();
  static void ShakeScreen();
  /// Until `EndMove`.
  static void HoldDrops(Cell& cell);

  /// The cells of the square that starts there; those beyond the grid are left out.
  std::vector<Cell*> SquareAt(const Cell& anchor) const;
  /// Whether that square lies wholly on playable cells.
  bool FitsAt(const Cell& anchor) const;
  /// The record's number of thorns; one more while it is angry.
  int ThornCount() const { return bossInfo.createObstockBlockCount + (angryFlag ? 1 : 0); }
  /// So many different free colour blocks, or as many as there are.
  static std::vector<Cell*> PickTargets(int count);

  Ref<Animator> animator;
  SoundRef moveAudioClip;

  int _step = 0;
  float _stepTime = 0;
  /// The player's moves since the last attack, and since the last reaction to the end of a move.
  int _currentActionCursor = 0, _currentEndAbilityCursor = 0;
  /// The last hit since that reaction.
  Hit _damageFlag = NoHit;
  /// The wait animation takes over when the current one ends.
  bool _returnsToWait = false;
  Vec2 _startPos, _endPos, _moveDir;
  float _moveDistance = 0, _currentMoveDistance = 0;

 private:
  void ShowHit(int damage);
  void ShowHpChange(int points, bool damage) const;
  /// Half the side of the area in which sparks and numbers appear.
  float Scatter() const;

  float bossScale = 1;
  SoundRef damageAudioClip, angryAudioClip, deathAudioClip;

  bool _angrySoundFlag = false, _damageColorEffectFlag = false;
  float _damageColorEffectTime = 0;
};

}  // namespace Tumbleroo::Game
