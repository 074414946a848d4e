/*
 * Gives the layers of a cell their common life: set-up from a record, hits that lower the level, a
 * shake, and the return to the pool. SubLevel is the path of a hit; it either shakes the object or
 * ends in Destroy, which clears the cell's link for that layer and switches the object off. The
 * link is chosen by objectType, so each layer's OnCreate has to set it. Objects are used again, so
 * the set-up operations switch them back on.
 */
#include "puzzle/objects/object_base.h"

#include "engine/scene/register.h"
#include "foundation/corvane/util.h"
#include "puzzle/board/cell.h"
#include "puzzle/effects/board/flights.h"
#include "puzzle/effects/hud/game_ui_manager.h"
#include "puzzle/pooled.h"

namespace Tumbleroo::Game {
namespace {

constexpr float kShakeSeconds = 0.2f, kShakeJumpSeconds = 0.06f;
constexpr int kShakeReach = 5;

}  // namespace

REGISTER_COMPONENT(ObjectBase, FIELDS(sprite, normalDestroyKind, specialDestroyKind, enableProtection, disableSprite,
                                      conditionalIndirectBlockType));

void ObjectBase::OnCreate() {
  // Without a sprite, this flag keeps SetLevel and UpdateShake from using a null one.
  if (!sprite) disableSprite = true;
  _originalSpritePosition = (sprite ? sprite->object() : object()).position;
}

ObjectBase::DestroyKind ObjectBase::StoredKind(DestroyType destroy_type) const {
  return destroy_type == DestroyType::NORMAL ? normalDestroyKind : specialDestroyKind;
}

// A cover takes the kind of the first layer found beneath it: a front asks the skin, then the
// block, then the dummy, while a skin starts at the block. With no cell, or nothing beneath,
// INHERITANCE itself is returned.
ObjectBase::DestroyKind ObjectBase::GetDestroyKind(DestroyType destroy_type) const {
  const DestroyKind own = StoredKind(destroy_type);
  const bool isCover = objectType == ObjectType::FRONT || objectType == ObjectType::SKIN;
  if (own != DestroyKind::INHERITANCE || !isCover || !linkCell) return own;
  if (objectType == ObjectType::FRONT && linkCell->linkSkin) return linkCell->linkSkin->StoredKind(destroy_type);
  if (linkCell->linkBlock) return linkCell->linkBlock->StoredKind(destroy_type);
  return linkCell->linkDummy ? linkCell->linkDummy->StoredKind(destroy_type) : own;
}

void ObjectBase::SetLevel(int level_) {
  level = level_;
  // A level that has no picture keeps the one shown before.
  if (!disableSprite && sprite->spriteList.contains(level)) sprite->SetSprite(level);
}

bool ObjectBase::IsCellProtected() const { return linkCell && linkCell->isProtection; }

bool ObjectBase::SubLevel(int sub_) {
  if (level == 0 || IsCellProtected()) return false;
  if (enableProtection && linkCell) linkCell->SetProtection(true);
  CreateDestroyEffect();
  // From level 2, a sub_ of 1 leaves 1 and shakes the object; a sub_ of 3 gives -1, which becomes
  // 0 below before the object is destroyed.
  SetLevel(level - sub_);
  if (level > 0) {
    SetShakeEffect(true);
    return true;
  }

  // Destroy unlinks the object, so its cell is kept here for refreshing the block that may be left
  // on it.
  const Cell* cell = linkCell;
  level = 0;
  if (hideCharacterPiece) {
    // The flag is cleared afterwards, so that a reused object doesn't release a second piece.
    ReleaseCharacterPiece();
    HideCharacterPiece(false);
  }
  Destroy(true);
  if (cell && cell->linkBlock) cell->linkBlock->UpdateAnimation();
  return true;
}

void ObjectBase::ReleaseCharacterPiece() {
  const Vec2 icon = GameUIManager::I()->characterPieceInfo->characterPieceIcon->object().WorldPosition();
  SpawnEffect<CharacterPieceEffect>("CharacterPieceEffect", position()).Init(position(), icon, Vec2(1));
}

void ObjectBase::SetLinkCell(Cell* link_cell) {
  linkCell = link_cell;
  // Unlinking leaves the coordinates of the last cell in place.
  if (link_cell) _lastLinkCellCoord = link_cell->coord;
}

void ObjectBase::SetShakeEffect(bool shake_effect) {
  _shakeEffect = shake_effect;
  // A hit during a shake starts its time again from 0.
  _shakeEffectTime = _shakeEffectActiveTime = 0;
}

void ObjectBase::UpdateShake() {
  if (!_shakeEffect || disableSprite) return;
  Vec2& place = sprite->object().position;
  _shakeEffectActiveTime += Time::Delta();
  if (_shakeEffectActiveTime >= kShakeSeconds) {
    place = _originalSpritePosition;
    return SetShakeEffect(false);
  }
  _shakeEffectTime += Time::Delta();
  if (_shakeEffectTime < kShakeJumpSeconds) return;
  // Subtracting keeps the time left over, so the jolts stay about 0.06 seconds apart: three of
  // them fit into the 0.2 seconds.
  _shakeEffectTime -= kShakeJumpSeconds;
  const auto jolt = [] { return Corvane::Util::RandomMinMax(-kShakeReach, kShakeReach); };
  place = _originalSpritePosition + Vec2{jolt(), jolt()};
}

void ObjectBase::Destroy(bool effect_) {
  if (effect_) CreateDestroyEffect();
  Destroy();
}

void ObjectBase::Destroy() {
  // An object that has no cell is only switched off.
  if (Cell* cell = linkCell) {
    switch (objectType) {
      case ObjectType::BLOCK: cell->SetLinkBlock(nullptr); break;
      case ObjectType::DUMMY: cell->SetLinkDummy(nullptr); break;
      case ObjectType::FRONT: cell->SetLinkFront(nullptr); break;
      case ObjectType::HIDING: cell->SetLinkHiding(nullptr); break;
      case ObjectType::BACK: cell->SetLinkBack(nullptr); break;
      case ObjectType::SKIN: cell->SetLinkSkin(nullptr); break;
      case ObjectType::BOSS: cell->SetLinkBoss(nullptr, true); break;
      case ObjectType::DEVICE: cell->SetLinkDevice(nullptr); break;
      default: break;
    }
  }
  object().SetActive(false);
}

REGISTER_COMPONENT(DummyBase);

void DummyBase::OnCreate() {
  Base::OnCreate();
  objectType = ObjectType::DUMMY;
}

void DummyBase::SetDummy(const DummyInfo& dummy_info) {
  dummyInfo = dummy_info;
  object().SetActive(true);
  SetLevel(dummyInfo.level);
}

REGISTER_COMPONENT(DeviceBase);

void DeviceBase::OnCreate() {
  Base::OnCreate();
  objectType = ObjectType::DEVICE;
}

void DeviceBase::SetDevice(const DeviceInfo& device_info) {
  deviceInfo = device_info;
  object().SetActive(true);
}

REGISTER_COMPONENT(FrontBase);

void FrontBase::OnCreate() {
  Base::OnCreate();
  objectType = ObjectType::FRONT;
}

void FrontBase::SetFront(const FrontInfo& front_info) {
  frontInfo = front_info;
  object().SetActive(true);
  SetLevel(frontInfo.level);
}

REGISTER_COMPONENT(BackBase);

void BackBase::OnCreate() {
  Base::OnCreate();
  objectType = ObjectType::BACK;
}

void BackBase::SetBack(const BackInfo& back_info) {
  backInfo = back_info;
  object().SetActive(true);
  SetLevel(backInfo.level);
}

REGISTER_COMPONENT(HidingBase);

void HidingBase::OnCreate() {
  Base::OnCreate();
  objectType = ObjectType::HIDING;
}

void HidingBase::SetHiding(const HidingInfo& hiding_info) {
  hidingInfo = hiding_info;
  object().SetActive(true);
  if (!sprite) return;

  // The picture is drawn for the largest group.
  constexpr float kPictureSide = 3;
  const auto side = static_cast<float>(hidingInfo.side());
  Object& picture = sprite->object();
  picture.SetActive(hidingInfo.IsBenchmark());
  picture.scale = Vec2(side / kPictureSide);
  // Moves the picture from the benchmark's centre to the group's. A side of 2 gives a scale of 2/3
  // and a shift of half a cell each way; a side of 1 gives no shift.
  picture.position = Vec2(1, -1) * ((side - 1) * Define::VALUE::CELL_SIZE / 2);
}

REGISTER_COMPONENT(SkinBase);

void SkinBase::OnCreate() {
  Base::OnCreate();
  objectType = ObjectType::SKIN;
}

void SkinBase::SetSkin(const SkinInfo& skin_info) {
  skinInfo = skin_info;
  object().SetActive(true);
  SetLevel(skinInfo.level);
}

}  // namespace Tumbleroo::Game
