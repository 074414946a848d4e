#pragma once

#include <functional>
#include <vector>

#include "engine/animation/particles.h"
#include "engine/animation/tween.h"
#include "screens/framework/open_options.h"
#include "screens/widgets/flip_books.h"
#include "worldmap/puzzles/puzzle_set.h"

namespace Tumbleroo::OutGame {

/// The gain of a puzzle piece: a blank piece rises, a ring of light turns it into the real one, the board slides in and
/// the piece flies to its place. The short form is the flight alone.
class fxPuzzleGet : public ufxBase {
  COMPONENT(fxPuzzleGet, ufxBase)

  using PuzzleFXType = OutGame::PuzzleFXType;

  /// Starts the effect. `index` counts from 0.
  void InitData(const char_piece& prevpiece, int index, PuzzleFXType fxtype, std::function<void()> completedel);
  void PlayFx() override { Start(PlayInFull()); }
  void PlayRestoreFX() { Start(PlayShort()); }
  void SkipFx();
  void EditorPlay() { PlayFx(); }
  RoutineHandle WaitForCompletion() const { return corutine; }

  bool isFxEnd = false;

 protected:
  void OnCreate() override;
  void OnDeactivate() override { Interrupt(); }

 private:
  /// Shapes the progress of a tween, from 0 to 1.
  using Shape = float (*)(float);

  void Start(Routine effect);
  void Interrupt();
  /// All of the effect's tweens belong to its own object, so that it can end them and no others.
  template <class T>
  Tween Animate(T& value, T to, float seconds, Shape shape);
  void Reset();
  Routine PlayInFull();
  Routine PlayShort();
  Routine Rise();
  Routine Change();
  Routine BoardIn();
  Routine Flight();
  void Burst();

  /// Carries the blank piece and the real one.
  Ref<Object> rootpos;
  Ref<Sprite> commonPuzzle, circle;
  Ref<uPuzzleItem> puzzle;
  /// The copies that burst out of the landing.
  std::vector<Ref<uPuzzleItem>> fxPuzzles;
  Ref<Panel> clipingPanel;
  Ref<Sprite> inputBlock;
  Ref<Particles> pull, rain, confetti;
  Ref<Object> puzzleInfFx, rootUI, puzzleHoleFx, skipButton;
  Vec2 endPos;
  std::function<void()> CompleteDel;
  RoutineHandle corutine;
  float showpuzzleduration = 2.5f;
  /// The clip that hides the piece below its hole.
  Vec2 riseClip_;
};

}  // namespace Tumbleroo::OutGame
