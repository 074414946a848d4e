/*
 * Joins the objects on one square of the board, layer by layer, and answers from these links what
 * a hit would reach and whether blocks can come from above. Most layers are linked through Link();
 * a boss has its own path because it covers a square of cells. Blocks enter by CreateBlock() and
 * trade places by ChangeLinkBlock(). OnFrame() runs the timers for the drop lock, the protection
 * and the highlight, and lets a CREATE cell make its blocks.
 */
#include "puzzle/board/cell.h"

#include "engine/animation/animator.h"
#include "engine/scene/register.h"
#include "foundation/corvane/scene_object_manager.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/objects/bosses/boss_base.h"

namespace Tumbleroo::Game {
namespace {

using DestroyKind = ObjectBase::DestroyKind;

// Together one second: half of it at full strength, half fading.
constexpr float kHighlightHoldSeconds = 0.5f, kHighlightFadeSeconds = 0.5f;

/// Shows the picture with that id, or nothing when the switch has none.
void Show(Corvane::MultipleSprite& sprite, int id) {
  const bool known = sprite.spriteList.contains(id);
  sprite.object().SetActive(known);
  if (known) sprite.SetSprite(id);
}

const char* TemplateOf(BlockInfo::Type type) {
  switch (type) {
    case BlockInfo::Type::RAINBOW: return "Block_Rainbow";
    case BlockInfo::Type::MATERIAL: return "Block_Material";
    case BlockInfo::Type::POISON_MUSHROOM: return "Block_PoisonMushroom";
    case BlockInfo::Type::CHARACTER_PIECE: return "Block_CharacterPiece";
    case BlockInfo::Type::SINGLE_NOTE: return "Block_SingleNote";
    case BlockInfo::Type::DOUBLE_NOTE: return "Block_DoubleNote";
    // The colours share one template and differ only in the data given to SetBlock(). Rocks do not
    // come this way: BlockMatch::ProcessRocks() spawns them from their own template.
    default: return "Block_Match";
  }
}

}  // namespace

REGISTER_COMPONENT(CreatePortal, FIELDS(objectSprite));

void CreatePortal::OnCreate() { animator = object().Get<Animator>(); }

void CreatePortal::Init(const CellInfo& cell_info) {
  // Without extra blocks nothing is touched, so the portal keeps whatever visibility it had.
  // Otherwise only the first entry of the list is shown.
  if (!cell_info.createExtraBlock || cell_info.createExtraBlockInfoList.empty()) return;
  object().SetActive(true);
  Show(*objectSprite, static_cast<int>(cell_info.createExtraBlockInfoList.front().type));
}

void CreatePortal::PlayAnimation() { animator->Play("CreatePortal"); }

REGISTER_COMPONENT(Cell, FIELDS(sprite, effect, bgSprites, createPortal, createObject, outObject, portalInObject,
                                portalOutObject));

void Cell::SetCell(const CellInfo& cell_info, Point coordinate_) {
  object().SetActive(true);
  cellInfo = cell_info;
  coord = coordinate_;
  position_ = object().WorldPosition();
  // The name is also the key under which BlockDoubleNote::DelayedMake() records awaited cells, so
  // it has to be unique on the board; the coordinates see to that.
  object().name = cellName = Format("Cell({0},{1})", coord.x, coord.y);

  // A checkerboard of pictures 1 and 2: (0,0) gives 1, (1,0) gives 2, (1,1) gives 1 again.
  // IsEmpty() depends on the cell's data, which is why cellInfo is assigned first.
  Show(*sprite, IsEmpty() ? 0 : (coord.x + coord.y) % 2 + 1);
  // The checked at() throws if the data has fewer entries than there are plates.
  for (size_t i = 0; i < bgSprites.size(); ++i) Show(*bgSprites[i], cellInfo.bgIndex.at(i));
  const bool creates = cellInfo.type == CellInfo::Type::CREATE;
  createObject->SetActive(creates && cellInfo.dropMaterialBlock && cellInfo.visibleCreateCell);
  if (creates) createPortal->Init(cellInfo);
  outObject->SetActive(cellInfo.type == CellInfo::Type::OUT);
  portalInObject->SetActive(cellInfo.portalInfoIn.type == CellInfo::PortalInfo::Type::TYPE_1);
  portalOutObject->SetActive(cellInfo.portalInfoOut.type == CellInfo::PortalInfo::Type::TYPE_1);
}

// Hides the plates only if the whole 3 by 3 square, this cell included, is there and not empty; a
// cell on the rim keeps them. It reads the neighbours' data, so they must have been set before.
void Cell::HideCoveredFrame() {
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) {
      const Cell* near = GetNearCell(x, y);
      if (!near || near->IsEmpty()) return;
    }
  }
  for (const Ref<Corvane::MultipleSprite>& plate : bgSprites) plate->object().SetActive(false);
}

Cell* Cell::GetNearCell(int x, int y) const { return GameStageManager::I()->CellAt(coord + Point{x, y}); }

// The old object loses its link before the new one gets it, so linking the same object again still
// ends with both sides joined. The slot of a cell that the new object came from is not touched
// here.
template <class Layer>
void Cell::Link(Ref<Layer>& slot, Layer* object) {
  if (slot) slot->SetLinkCell(nullptr);
  slot = object;
  if (object) object->SetLinkCell(this);
}

// Setting a block's state again makes it show whether it is covered.
void Cell::SetLinkBlock(BlockBase* block_) {
  Link(linkBlock, block_);
  if (linkBlock) linkBlock->SetState(linkBlock->state);
}

void Cell::SetLinkSkin(SkinBase* skin_) {
  Link(linkSkin, skin_);
  if (linkBlock) linkBlock->SetState(linkBlock->state);
}

void Cell::SetLinkFront(FrontBase* front_) {
  Link(linkFront, front_);
  if (linkBlock) linkBlock->SetState(linkBlock->state);
}

void Cell::SetLinkDummy(DummyBase* dummy_) { Link(linkDummy, dummy_); }
void Cell::SetLinkDevice(DeviceBase* device_) { Link(linkDevice, device_); }
void Cell::SetLinkHiding(HidingBase* ground_) { Link(linkHiding, ground_); }
void Cell::SetLinkBack(BackBase* back_) { Link(linkBack, back_); }

void Cell::SetLinkDummy(DummyBase* dummy_, bool benchmark_, DummyInfo::Direction eDirection, int nLength) {
  if (!dummy_) return;
  // Every direction other than LEFT runs to the right.
  const int step = eDirection == DummyInfo::Direction::LEFT ? -1 : 1;
  for (int i = 1; benchmark_ && i < nLength; ++i) {
    if (Cell* covered = GetNearCell(i * step, 0)) covered->SetLinkDummy(dummy_);
  }
  // This cell comes last because each link also tells the dummy its cell, and the last one stands.
  // At x = 5 with length 3 to the left, the order is 4, 3, 5.
  SetLinkDummy(dummy_);
}

void Cell::SetLinkBoss(BossBase* boss_, bool benchmark_) {
  // Without benchmark_ only this one cell is linked; the branch below uses it for each cell of the
  // square.
  if (!benchmark_) {
    linkBoss = boss_;
    if (boss_) boss_->SetLinkCell(this);
    return;
  }
  const auto linkSquare = [this](int side, BossBase* boss) {
    for (const Point step : SquareOfCells(Point::Zero(), side)) {
      if (Cell* cell = GetNearCell(step.x, step.y)) cell->SetLinkBoss(boss, false);
    }
  };
  // Only the cell that the boss names as its own clears the square. Clearing sets just the cells'
  // side, so the boss's link is cut separately.
  if (BossBase* old = linkBoss; old && old->linkCell == this) {
    linkSquare(old->bossInfo.side(), nullptr);
    old->SetLinkCell(nullptr);
  }
  if (!boss_) return;
  // A boss that moves first frees its old square. Done after the new links, this would wipe the
  // cells that the two squares share.
  if (boss_->linkCell) boss_->linkCell->SetLinkBoss(nullptr, true);
  linkSquare(boss_->bossInfo.side(), boss_);
}

// Neither of the two walks looks at row 0.
bool Cell::IsCreateLine() const {
  // The row test comes first and ends the walk before topCell() is followed from row 0. The
  // starting cell is examined too.
  for (const Cell* cell = this; cell->coord.y > 0 && !cell->IsEmpty(); cell = cell->topCell()) {
    if (cell->cellInfo.type == CellInfo::Type::CREATE) return true;
  }
  return false;
}

bool Cell::IsDropLine() const {
  // A lock ends the search, so a source above it does not count. Below it, a creating cell, a
  // portal's exit or any waiting block is enough.
  for (const Cell* cell = this; cell->coord.y > 0 && !cell->IsLock(); cell = cell->topCell()) {
    const bool isSource = cell->cellInfo.type == CellInfo::Type::CREATE || cell->cellInfo.portalInfoOut.Exists();
    if (isSource || cell->linkBlock) return true;
  }
  return false;
}

int Cell::CheckNearEmptyCell() const {
  // A place beyond the board's edge counts as empty.
  return static_cast<int>(std::ranges::count_if(nearCells(), [](Cell* cell) { return !cell || cell->IsEmpty(); }));
}

// Any layer that can take the hit is enough, even one lying under another that cannot.
// CheckDirectRemoveLinkObject() is stricter and asks only the top one.
bool Cell::EnableLinkObjectDestroy(DestroyType destroy_type) const {
  const std::array<const ObjectBase*, 5> layers{linkBoss, linkFront, linkSkin, linkDummy, linkBlock};
  return !IsEmpty() && std::ranges::any_of(layers, [destroy_type](const ObjectBase* layer) {
    return layer && layer->GetDestroyKind(destroy_type) != DestroyKind::DISABLE;
  });
}

ObjectBase* Cell::TopCover() const {
  if (linkFront) return linkFront;
  if (linkSkin) return linkSkin;
  return linkDummy;
}

bool Cell::CheckDirectRemoveLinkObject(DestroyType destroy_type) const {
  // The block itself is asked only if nothing lies over it.
  const ObjectBase* top = TopCover() ? TopCover() : linkBlock.get();
  return top && top->GetDestroyKind(destroy_type) != DestroyKind::DISABLE;
}

// Takes one level off the cover and returns it. It never touches the block, so null can also mean
// that the block lies open, even where CheckDirectRemoveLinkObject() is true.
ObjectBase* Cell::DirectRemoveLinkObject(DestroyType destroy_type) {
  ObjectBase* cover = TopCover();
  if (!cover || cover->GetDestroyKind(destroy_type) == DestroyKind::DISABLE) return nullptr;
  cover->SubLevel(1);
  return cover;
}

void Cell::DisableDrop(float disable_drop_time) {
  disableDrop = true;
  // A new call replaces the time that is left and does not add to it: 0.5 during a remaining 0.2
  // gives 0.5.
  _disableDropTime = disable_drop_time;
}

void Cell::SetProtection(bool is_protection) {
  isProtection = is_protection;
  // Protecting a cell again starts its time afresh.
  _currentProtectionTime = 0;
}

void Cell::SetSpecialEffectRegion(bool special_effect_region) {
  specialEffectRegion = special_effect_region;
  _currentSpecialEffectRegionTime = 0;
  effect->object().SetActive(specialEffectRegion);
  effect->spriteRenderer->color = Color::White().WithAlpha(specialEffectRegion ? 1 : 0);
}

BlockBase* Cell::CreateBlock(const BlockInfo& block_info, Vec2 pos_) {
  auto& block = Corvane::SceneObjectManager::Spawn<BlockBase>("Object", TemplateOf(block_info.type),
                                                              GameStageManager::I()->blockRoot, pos_);
  // Spawned objects can be reused ones, so the scale is put back to 1.
  block.object().scale = Vec2(1);
  block.SetBlock(block_info);
  block.SetAdvent(true);
  block.SetCreateCell(this);
  // Linked after SetBlock(), because linking sets the block's state again and the clip for it
  // depends on the block's data.
  SetLinkBlock(&block);
  return &block;
}

void Cell::ChangeLinkBlock(Cell* cell_) {
  BlockBase* held = linkBlock;
  BlockBase* other = cell_->linkBlock;
  // The other cell is emptied first. If it still held its block, the last SetLinkBlock() would cut
  // that block's link although it already belongs to this cell.
  cell_->SetLinkBlock(nullptr);
  SetLinkBlock(other);
  cell_->SetLinkBlock(held);
  // Either cell may have been empty, so both blocks are tested. The slides start after the links
  // are settled.
  if (other) other->Move(this, /*select_block=*/false, /*enable_effect=*/true);
  if (held) held->Move(cell_, /*select_block=*/true, /*enable_effect=*/false);
}

void Cell::OnFrame() {
  if (disableDrop) Update_DisableDrop();
  if (isProtection) Update_Protection();
  if (specialEffectRegion) Update_SpecialEffectRegion();
  if (cellInfo.type == CellInfo::Type::CREATE) Update_CreateBlock();
}

void Cell::Update_DisableDrop() {
  _disableDropTime -= Time::Delta();
  // Ends only below zero, so a lock that reaches exactly 0 lasts until the next frame with time in
  // it.
  if (_disableDropTime >= 0) return;
  disableDrop = false;
  _disableDropTime = 0;
}

void Cell::Update_Protection() {
  _currentProtectionTime += Time::Delta();
  if (_currentProtectionTime >= protectionTime) SetProtection(false);
}

void Cell::Update_SpecialEffectRegion() {
  _currentSpecialEffectRegionTime += Time::Delta();
  // Clamped to 0 during the hold. After 0.75 seconds it is 0.5 and the highlight half faded; after
  // 1 second it is 1 and the highlight is switched off.
  const float faded = Clamp01((_currentSpecialEffectRegionTime - kHighlightHoldSeconds) / kHighlightFadeSeconds);
  effect->spriteRenderer->color.a = 1 - faded;
  if (faded >= 1) SetSpecialEffectRegion(false);
}

}  // namespace Tumbleroo::Game
