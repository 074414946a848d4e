#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "puzzle/objects/object_base.h"

namespace Tumbleroo::Game {

/// Never breaks: each hit sends a note onto the board, until the stage has all its notes.
class DummyAmp : public DummyBase {
  COMPONENT(DummyAmp, DummyBase)
  NESTED_ENUM(State, WAIT, READY, FIRE);

  static inline RunLocal<std::vector<Ref<DummyAmp>>> ampList;

  State state = State::WAIT;
  bool bIsOff = false;

  static void AllReSetAnimaiotn();

  void SetDummy(const DummyInfo& dummy_info) override;
  bool SubLevel(int sub_) override;

  /// Whether the stage's goal leaves room for any note, for one of its own kind, and for a single one.
  static bool IsMakePossible() { return NotesLeft() > 0; }
  bool CheckMakeNote() const { return NotesLeft() >= NoteValue(); }
  static bool CheckMakeNoteSingle() { return IsMakePossible(); }
  /// Sends a single (1) or a double note (2) to the target.
  void CreateObstockBlock(int nNoteType);

  void SetState(State state_) { state = state_; }
  void Ready() { SetState(State::READY); }
  void Fire(Cell* target_cell);
  /// An event of the fire animation.
  void SetStateWait() { SetState(State::WAIT); }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame() override;

 private:
  static int NotesLeft();
  /// What one of its notes counts, which is also the id of its picture.
  int NoteValue() const { return static_cast<int>(dummyInfo.noteType) + 1; }

  /// By note type.
  std::vector<Image> muzzles;
  Ref<Sprite> muzzle;
  Ref<Object> objEffet;
  Ref<Animator> animator;
  Ref<Cell> _targetCell;
};

/// Keeps a cell for a note that is on its way there, and then makes way for the note's block.
class DummyNote : public DummyBase {
  COMPONENT(DummyNote, DummyBase)

  bool IsStop() const override { return false; }
  /// An event of its animation, which lasts as long as the note's flight.
  void BecomeBlock();
};

}  // namespace Tumbleroo::Game
