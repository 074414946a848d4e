/*
 * Turns hits on an amp into notes for the stage's goal. SubLevel picks a free cell and
 * CreateObstockBlock reserves it with a DummyNote, counts the note and starts its flight;
 * BecomeBlock later swaps the reservation for the real block. The amps share the director's note
 * counter and its table of awaited cells, which keep them from overshooting the goal or choosing
 * the same cell.
 */
#include "puzzle/objects/devices/amp.h"

#include "engine/scene/register.h"
#include "puzzle/blocks/block_match.h"
#include "puzzle/objects/enemy_effects/enemy_effects.h"
#include "puzzle/objects/object_support.h"

namespace Tumbleroo::Game {

REGISTER_COMPONENT(DummyAmp, FIELDS(muzzles, muzzle, objEffet), OPERATIONS(SetStateWait));

void DummyAmp::OnActivate() {
  if (!animator) animator = object().Get<Animator>();
  // Listed after the animator is found, because AllReSetAnimaiotn uses the animator of each listed
  // amp unchecked.
  ampList->push_back(this);
}

void DummyAmp::OnDeactivate() { Unlist(*ampList, this); }

void DummyAmp::AllReSetAnimaiotn() {
  for (DummyAmp* amp : *ampList) amp->animator->ResetToDefaults();
}

void DummyAmp::SetDummy(const DummyInfo& dummy_info) {
  Base::SetDummy(dummy_info);
  sprite->SetSprite(NoteValue());
  muzzle->sprite = muzzles.at(static_cast<size_t>(dummyInfo.noteType));
  bIsOff = false;
  SetStateWait();
}

int DummyAmp::NotesLeft() {
  const bool wanted = TheMission().missionBoardInfo.stageKind == eStageKind::Amp;
  // In a stage of another kind the goal counts as 0, which leaves no room for notes.
  return (wanted ? TheBoard().stageInfo.missionInfo.goalValue : 0) - TheDirector().nNoteCounter;
}

void DummyAmp::OnFrame() {
  UpdateShake();
  // Switching off waits for the state WAIT, so a shot in progress can finish, and bIsOff keeps the
  // animation from restarting every frame.
  if (state != State::WAIT || bIsOff || IsMakePossible()) return;
  bIsOff = true;
  animator->Play("Speeker_TurnOff");
}

bool DummyAmp::SubLevel(int /*sub_*/) {
  if (!Base::SubLevel(0)) return false;
  sprite->SetSprite(NoteValue());
  Log::Info("Hit Amp");
  if (!CheckMakeNoteSingle()) {
    animator->Play("Speeker_shake");
    return true;
  }

  StringMap<Ref<Cell>>& awaited = TheDirector().dAmpMake;
  const std::vector<Cell*> targets = TheBoard().FindCells(
      [&awaited](const Cell& cell) { return cell.HoldsFreePlainBlock() && !awaited.contains(cell.cellName); });
  if (targets.empty()) {
    LogNoTarget();
    return false;
  }
  _targetCell = Random::Pick(targets);
  awaited[_targetCell->cellName] = _targetCell;
  // A double amp falls back to a single note when just one is missing: with a goal of 10 and 9
  // counted, it sends 1.
  CreateObstockBlock(CheckMakeNote() ? NoteValue() : 1);
  return true;
}

void DummyAmp::Fire(Cell* target_cell) {
  _targetCell = target_cell;
  SetState(State::FIRE);
}

void DummyAmp::CreateObstockBlock(int nNoteType) {
  constexpr Vec2 kMuzzleOffset{-20, 20};
  if (auto* block = dynamic_cast<BlockMatch*>(_targetCell->linkBlock.get())) {
    block->PlayBlockAnimation("Block-disappear", 0, /*bIsForce=*/false, /*bIsReBind=*/true);
  }
  SetState(State::FIRE);
  Log::Info("Make Note");
  animator->Play("Speeker_02");

  const bool isDouble = nNoteType == 2;
  const DummyInfo note{.type = isDouble ? DummyInfo::Type::DOUBLE_NOTE : DummyInfo::Type::SINGLE_NOTE,
                       .noteType = isDouble ? DummyInfo::NoteType::DOUBLE : DummyInfo::NoteType::SINGLE};
  // Counted on sending, not on landing, so that another hit during the flight already sees the
  // smaller remainder.
  TheDirector().nNoteCounter += nNoteType;
  Log::Info("making process nNoteCounter = {0}", TheDirector().nNoteCounter);
  // The old block stays in the cell beneath this placeholder until BecomeBlock destroys it.
  TheBoard().PlaceDummy("Dummy_Note", *_targetCell, note);

  const Vec2 start = position() + kMuzzleOffset;
  SpawnEffect<NoteMakeEffect>("NoteMakeEffect", start).Init(note, _targetCell, start, _targetCell->position());
  PlayFx("amp-summons");
  Replay(*objEffet);
}

REGISTER_COMPONENT(DummyNote, OPERATIONS(BecomeBlock));

void DummyNote::BecomeBlock() {
  // The cell is fetched before Destroy, as the rest of the work is done on it once the placeholder
  // has gone.
  Cell& cell = *linkCell;
  Destroy();
  cell.SetProtection(false);
  if (cell.linkBlock) cell.linkBlock->Destroy();
  const bool isDouble = dummyInfo.noteType == DummyInfo::NoteType::DOUBLE;
  cell.CreateBlock(BlockInfo(isDouble ? BlockInfo::Type::DOUBLE_NOTE : BlockInfo::Type::SINGLE_NOTE))->SetAdvent(false);
}

}  // namespace Tumbleroo::Game
