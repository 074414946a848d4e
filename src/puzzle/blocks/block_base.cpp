/*
 * Drives one block on the board through waiting, falling, landing, swapping, shuffling and
 * removal. OnFrame calls the handler of the current state, and SetState restarts the step, the
 * step's clock and the animation. In a fall the cell links are handed over before the block moves,
 * so linkCell is the cell it is heading for and PreLinkCell the one it left. Destroy unlinks the
 * block, resets it and deactivates it, and SetBlock prepares it to be used again.
 */
#include "puzzle/blocks/block_base.h"

#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "engine/scene/register.h"
#include "foundation/corvane/util.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/objects/enemy_effects/enemy_effects.h"
#include "puzzle/pooled.h"

namespace Tumbleroo::Game {
namespace {

constexpr const char* kLayer = "Block";
constexpr const char* kLiftedLayer = "Block-Effect";
constexpr float kLandingRestSeconds = 0.2f;
/// In real seconds, for each column.
constexpr double kLandingSoundGap = 0.1;
/// The share of a cell over which a new block fades in.
constexpr float kAdventCells = 0.8f;
constexpr float kSwapPulseScale = 1.4f;
constexpr float kLastFeverSpeedUp = 2;
/// Nearer than this, a block is in its place.
constexpr float kPlaceTolerance = 0.01f;
constexpr int kShortestIdleTenths = 10, kLongestIdleTenths = 200;

/// Beyond the grid counts as locked.
bool IsVacant(const Cell* cell) { return cell && !cell->linkBlock && !cell->IsLock(); }

/// The cell diagonally below, if it is vacant and nothing will come down its own column.
Cell* SlideTarget(const Cell& from, int side) {
  // The cell above this one is the direct neighbour of `from`. If blocks can come down through it,
  // the vacancy is left to them.
  Cell* below = from.GetNearCell(side, 1);
  return IsVacant(below) && !below->topCell()->IsDropLine() ? below : nullptr;
}

}  // namespace

REGISTER_COMPONENT(BlockBase);

void BlockBase::OnCreate() {
  Base::OnCreate();
  objectType = ObjectType::BLOCK;
  animator = object().Get<Animator>();
  fade = object().Get<Panel>();
}

void BlockBase::OnActivate() {
  animator->SetEnabled(true);
  // A block that was put away while lifted would otherwise come back on the lifted layer.
  SetSortingLayer(kLayer);
}

void BlockBase::OnDeactivate() {
  GameManager* game = GameManager::I();
  if (!game) return;
  // The fever list must not keep a block that has been put away. The projection compares the raw
  // pointers behind its references.
  const auto entry = std::ranges::find(game->lastFeverBlockList, this, &Ref<BlockBase>::get);
  if (entry != game->lastFeverBlockList.end()) game->lastFeverBlockList.erase(entry);
}

Rect BlockBase::GetRect() const { return Rect::Around(position(), Vec2(Define::VALUE::CELL_SIZE)); }
void BlockBase::SetCreateCell(Cell* cell_) { createCell = cell_; }
bool BlockBase::IsCovered() const { return linkCell && linkCell->IsCovered(); }
bool BlockBase::IsTweening() const { return Tween::IsRunning(object()); }

void BlockBase::SetBlock(const BlockInfo& block_info) {
  // This must come before SetState, which builds the animation's name from blockInfo.
  blockInfo = block_info;
  sprite->spriteRenderer->color = Color::White();
  fade->alpha = 1;
  InitWaitAniTime();
  SetState(State::WAIT);
}

void BlockBase::SetState(State state_) {
  state = state_;
  SetStep(Start);
  UpdateAnimation();
  // WAIT leaves the time alone, so lastStateTime tells when the block last began to do something.
  if (state != State::WAIT) lastStateTime = Time::Now();
}

void BlockBase::SetStep(int step_) {
  _step = step_;
  _stepTime = 0;
}

void BlockBase::SetSortingLayer(SortingLayer sorting_layer_name) {
  SetSortingLayerRecursively(object(), sorting_layer_name);
}

void BlockBase::UpdateAnimation() {
  switch (state) {
    case State::DROP: return PlayAnimation("Drop");
    case State::DROP_END: return PlayAnimation("DropEnd");
    case State::REMOVE: return PlayAnimation("Remove");
    case State::HINT: return PlayAnimation("Hint");
    // A shuffled block keeps whatever animation is playing. MOVE and SELECT have none of their own
    // and fall to "Wait".
    case State::SHUFFLE: return;
    default: return PlayAnimation("Wait");
  }
}

void BlockBase::PlayAnimation(std::string_view animation_name) {
  animator->Play(blockInfo.id().append("-").append(animation_name));
}

// A state that one handler enters is served by a later one in the same frame.
void BlockBase::OnFrame() {
  if (_adventFlag) Update_Advent();
  if (state == State::WAIT) Update_WaitAni();
  if (state == State::WAIT) Update_Wait();
  if (state == State::DROP) Update_Drop();
  // The order of these lines matters: a block that starts to fall in Update_Wait takes its first
  // step in the same frame, but one that falls again from DROP_END is served by Update_Drop only
  // in the next.
  if (state == State::DROP_END) Update_DropEnd();
  if (state == State::MOVE) Update_Move();
  if (state == State::SHUFFLE) Update_Shuffle();
  if (state == State::SELECT) Update_Select();
  if (state == State::REMOVE) Update_Remove();
}

void BlockBase::SetAdvent(bool advent_) {
  _adventFlag = advent_;
  fade->alpha = advent_ ? 0 : 1;
}

void BlockBase::Update_Advent() {
  if (!linkCell) return;
  const float cells = Distance(position(), linkCell->positionAbove()) / Define::VALUE::CELL_SIZE;
  // Opacity grows with the distance from the starting point above the cell: half a cell gives 0.5
  // / 0.8 = 0.625, and from 0.8 of a cell on the block is opaque.
  fade->alpha = Clamp01(cells / kAdventCells);
}

void BlockBase::InitWaitAniTime() { DrawWaitAniTime(kLongestIdleTenths); }

void BlockBase::DrawWaitAniTime(int longestTenths) {
  _waitAniTime = static_cast<float>(Corvane::Util::RandomMinMax(kShortestIdleTenths, longestTenths)) / 10;
  _currentWaitAniTime = 0;
}

void BlockBase::Update_WaitAni() {
  // Special and covered blocks do not idle, and their timer stands still meanwhile.
  if (blockInfo.special != BlockInfo::Special::NONE || IsCovered()) return;
  _currentWaitAniTime += Time::Delta();
  if (_currentWaitAniTime < _waitAniTime) return;
  PlayAnimation("WaitAni");
  InitWaitAniTime();
}

// Finds where the block would go next, or null if it has to stay. The order of the tests is the
// order of preference: its own cell, straight down, through a portal, then a diagonal slide.
Cell* BlockBase::CheckNextCell() const {
  Cell* cell = linkCell;
  if (!cell || cell->IsLock()) return nullptr;
  // A waiting block that is out of place, for example after a move that left its links alone, is
  // sent back to its own cell as if it were falling there.
  if (state == State::WAIT && Distance(object().position, cell->position()) > kPlaceTolerance) return cell;
  if (Cell* below = cell->bottomCell(); IsVacant(below)) return below;
  if (const CellInfo::PortalInfo& portal = cell->cellInfo.portalInfoIn; portal.Exists()) {
    if (Cell* exit = GameStageManager::I()->CellAt(portal.linkCoord); IsVacant(exit)) return exit;
  }
  Cell* left = SlideTarget(*cell, -1);
  Cell* right = SlideTarget(*cell, 1);
  // With both diagonals open the side is drawn at random, so that piles do not lean one way.
  if (left && right) return Random::Range(0, 2) == 0 ? left : right;
  return left ? left : right;
}

// Adds the obstacles that pass, a cell closed to drops and a running tween, to what CheckNextCell
// finds.
Cell* BlockBase::FreeNextCell() const {
  Cell* next = CheckNextCell();
  return next && !next->disableDrop && !IsTweening() ? next : nullptr;
}

bool BlockBase::IsStop() const {
  if (!*enableDrop || IsCovered()) return true;
  // This asks CheckNextCell rather than FreeNextCell, so a block held up only by disableDrop does
  // not count as stopped; it still has somewhere to go.
  return (state == State::WAIT || state == State::DROP_END) && !IsTweening() && !CheckNextCell();
}

// Hands the block over to `next` and returns whether it was moved to a portal's exit. The old cell
// is released first, and PreLinkCell remembers it for Update_Drop.
bool BlockBase::PassTo(Cell& next) {
  PreLinkCell = linkCell;
  PreLinkCell->SetLinkBlock(nullptr);
  next.SetLinkBlock(this);
  // Settling into its own cell is no passage through a portal, so the block is not lifted above
  // the cell and faded in again.
  if (!next.cellInfo.portalInfoOut.Exists() || &next == PreLinkCell) return false;
  SetAdvent(true);
  object().SetWorldPosition(next.positionAbove());
  return true;
}

void BlockBase::FallIfFree() {
  Cell* next = FreeNextCell();
  if (!next) return;
  PassTo(*next);
  SetState(State::DROP);
}

void BlockBase::Update_Wait() {
  if (!*enableDrop) return;
  // While drops are enabled, a waiting block without a cell has no place on the board and is put
  // away.
  if (!linkCell) return Destroy();
  if (!PreLinkCell) PreLinkCell = linkCell;
  FallIfFree();
}

void BlockBase::Update_Drop() {
  if (!linkCell) {
    // A fall that has lost its cell goes back to the one it came from and carries on in the next
    // frame.
    linkCell = PreLinkCell;
    return;
  }
  _stepTime += Time::Delta();
  const Vec2 target = linkCell->position();
  const Vec2 direction = Normalized(target - position());
  const bool fever = GameManager::I()->state == GameManager::State::SUCCESS;
  // Despite its name, dropAcceleration holds the speed gained so far. With a gain of 3 and
  // dropSpeed 4 the block falls at 7, or at 3 + 4 * 2 = 11 once the game is won.
  const float speed = dropAcceleration + dropSpeed * (fever ? kLastFeverSpeedUp : 1);
  const Vec2 reached = position() + direction * (speed * Time::Delta());
  dropAcceleration += accelerationSpeed * Time::Delta();
  object().SetWorldPosition(reached);
  // A positive product means that the target is still ahead. With 0.1 left and a step of 0.3 it is
  // -0.2, so the block has arrived.
  if (glm::dot(target - reached, direction) > 0) return;

  if (_adventFlag) SetAdvent(false);
  Cell* next = FreeNextCell();
  if (!next) return Land();
  // The block stays in DROP and keeps its speed from cell to cell, which makes a long fall smooth.
  // Only a portal starts it again from rest.
  if (PassTo(*next)) dropAcceleration = 0;
}

void BlockBase::Land() {
  // Takes back the overshoot of the last step; otherwise CheckNextCell could find the resting
  // block out of place.
  object().SetWorldPosition(linkCell->position());
  dropAcceleration = 0;
  SetState(State::DROP_END);

  std::optional<double>& lastSound = (*_enableDropSoundPlayTime)[linkCell->coord.x];
  // A landing that stays silent does not renew the time. Landings at 0, 0.06 and 0.12 seconds in
  // one column sound at 0 and 0.12.
  if (lastSound && Time::RealNow() - *lastSound < kLandingSoundGap) return;
  lastSound = Time::RealNow();
  PlayFx("gem-drop");
}

void BlockBase::Update_DropEnd() {
  // The cell below may open during the rest, so the block can fall again before its time is up.
  FallIfFree();
  // FallIfFree may have entered DROP, whose clock must not be advanced here.
  if (state != State::DROP_END) return;
  _stepTime += Time::Delta();
  if (_stepTime >= kLandingRestSeconds) SetState(State::WAIT);
}

void BlockBase::Move(const Cell* move_cell, bool select_block, bool enable_effect) {
  Move(move_cell->position(), select_block, enable_effect);
}

void BlockBase::Move(Vec2 position_, bool select_block, bool enable_effect) {
  // A covered block stays where it is and only loses the lift that Select may have given it.
  if (IsCovered()) return SetSortingLayer(kLayer);
  _moveStartPosition = position();
  _movePosition = position_;
  _selectBlock = select_block;
  if (_selectBlock) {
    SetSortingLayer(kLiftedLayer);
    // Grows for the first half of the move and shrinks for the second, so the pulse ends as the
    // block arrives.
    Tween::Scale(object(), Vec2(kSwapPulseScale), moveTime / 2).Then(Tween::Scale(object(), Vec2(1), moveTime / 2));
  }
  if (enable_effect) Tween::Move(PlayParticle("Particle_BlockMove", _moveStartPosition), _movePosition, moveTime);
  // Only the position will change. Whoever calls this must relink the cells, or the block goes
  // back to its linked cell once it waits with drops enabled.
  SetState(State::MOVE);
}

void BlockBase::Shuffle(Vec2 position_) {
  _movePosition = position_;
  SetState(State::SHUFFLE);
}

void BlockBase::Update_Move() { Travel(moveTime, Ease::Linear); }
void BlockBase::Update_Shuffle() { Travel(shuffleTime, Ease::OutCubic); }

// Shared by moves and shuffles: Start launches the tween, Waiting does nothing, and Finish returns
// the block to WAIT. The tween's callback only sets the step, so the change of state happens
// inside OnFrame.
void BlockBase::Travel(float seconds, Ease ease) {
  if (_step == Start) {
    SetStep(Waiting);
    Tween::Move(object(), _movePosition, seconds).SetEase(ease).OnComplete([this, during = state] {
      // A block that was hit on the way is in the steps of its removal by now.
      if (state == during) SetStep(Finish);
    });
  } else if (_step == Finish) {
    SetSortingLayer(kLayer);
    SetState(State::WAIT);
  }
}

void BlockBase::Select() {
  SetSortingLayer(kLiftedLayer);
  SetState(State::SELECT);
}

void BlockBase::Update_Select() {
  if (_step != Start) return;
  Tween::PunchScale(object(), Vec2(0.5f), /*seconds=*/1, /*vibrato=*/10, /*elasticity=*/0.5f).SetEase(Ease::OutCubic);
  // Leaving Start keeps the punch from being launched again in each frame. The block then stays
  // selected until something else changes its state.
  SetStep(Waiting);
}

void BlockBase::Update_Remove() {
  if (_step != Start) return;
  // Set before Remove, because Destroy enters WAIT and resets the step; the other way round, this
  // would overwrite the step of the new state.
  SetStep(Waiting);
  Remove();
}

// The qualified name calls this class's version even where a derived class has its own
// DirectRemove.
void BlockBase::Remove() { BlockBase::DirectRemove(); }

void BlockBase::DirectRemove() {
  // Tested before the quest count, so a protected block that stays on the board is not counted.
  if (IsCellProtected()) return;
  GameManager::I()->AddQuestBlock(blockInfo.blockKind());
  Destroy();
}

void BlockBase::Destroy() {
  // An inactive block has already been put away, so a second call does nothing.
  if (!object().IsActiveSelf() || IsCellProtected()) return;
  if (linkCell) linkCell->SetLinkBlock(nullptr);
  // A tween left running would go on moving or scaling the object after it is put away.
  Tween::Kill(object());
  SetState(State::WAIT);
  dropAcceleration = 0;
  _selectBlock = _adventFlag = createAntidotesFlag = false;
  // The cell that created this block lists it, and must not keep a pointer to a block that is no
  // longer in play.
  if (createCell) std::erase(createCell->createExtraBlockList, this);
  createCell = nullptr;
  object().SetActive(false);

  // After the animator has put back what it had changed.
  sprite->object().position = {};
  sprite->object().scale = Vec2(1);
  sprite->spriteRenderer->sortingOrder = 1;
}

void BlockBase::Destroy(Vec2 /*dir_*/) { Destroy(true); }

void BlockBase::KnockAway(Vec2 direction) {
  // The effect takes over the block's place and look before Destroy puts the block away.
  SpawnEffect<BlockDestroyByBossEffect>("BlockDestroyByBossEffect", position()).Init(blockInfo, direction);
  Destroy();
}

void BlockBase::RemoveBackObject(DestroyType destroy_type) {
  BackBase* back = linkCell ? linkCell->linkBack.get() : nullptr;
  if (back && back->GetDestroyKind(destroy_type) != DestroyKind::DISABLE) back->SubLevel(1);
}

void BlockBase::RemoveNearObject(DestroyType destroy_type, bool bIsItem) {
  if (!linkCell) return;
  for (const Cell* near : linkCell->nearCells()) {
    if (near && !near->IsEmpty()) HitNeighbor(*near, destroy_type, bIsItem);
  }
}

void BlockBase::HitNeighbor(const Cell& cell, DestroyType destroy_type, bool bIsItem) const {
  // Ordered from the top layer down. Only the first object present is considered, so a cover
  // shields the block beneath it.
  const std::array<ObjectBase*, 6> layers{cell.linkFront, cell.linkSkin, cell.linkBlock,
                                          cell.linkDummy, cell.linkBack, cell.linkDevice};
  const auto top = std::ranges::find_if(layers, std::identity());
  if (top == layers.end()) return;

  ObjectBase& target = **top;
  const bool plain = destroy_type == DestroyType::NORMAL;
  const DestroyKind kind = target.GetDestroyKind(destroy_type);
  // Such an object reacts only to a plain removal of a block of its own type, not to other kinds
  // of destruction.
  const bool byColor =
      plain && kind == DestroyKind::CONDITIONAL_INDIRECT && target.conditionalIndirectBlockType == blockInfo.type;
  if (kind != DestroyKind::INDIRECT && !byColor) return;

  // The special cases count only when the dummy is itself on top; under a cover it is the cover
  // that is hit.
  const DummyInfo* dummy = &target == cell.linkDummy ? &cell.linkDummy->dummyInfo : nullptr;
  if (dummy && dummy->blockType == BlockInfo::Type::HEART) {
    // A heart loses a level only to a plain removal that no item caused.
    if (plain && !bIsItem) target.SubLevel(1);
  } else if (dummy && dummy->type == DummyInfo::Type::RICECAKE) {
    target.GetDemage(1, destroy_type);
  } else {
    target.SubLevel(1);
  }
}

void BlockBase::CreateAntidotesObject() {
  // The flag is cleared as it is read, even when there is no cell, so one request places at most
  // one tile.
  if (!std::exchange(createAntidotesFlag, false) || !linkCell) return;
  if (linkCell->linkBack && linkCell->linkBack->backInfo.type == BackInfo::Type::ANTIDOTES) return;
  // A tile that only lost its link would stay on show for good.
  if (linkCell->linkBack) linkCell->linkBack->Destroy();
  GameStageManager::I()->PlaceBack("Back_Antidotes", *linkCell, {.type = BackInfo::Type::ANTIDOTES});
  PlayParticle("Particle_AntidotesEffect", linkCell->position());
  PlayFx("sweet-fluid");
}

}  // namespace Tumbleroo::Game
