#pragma once

#include "engine/scene/component.h"
#include "foundation/widgets/sprite_switch.h"
#include "puzzle/stage/layer_infos.h"

namespace Tumbleroo::Game {

class Cell;

/// The layer of a cell that an object occupies.
ENUM(ObjectType, NONE, BLOCK, DUMMY, CELL, FRONT, HIDING, BACK, SKIN, BOSS, DEVICE);

/// Anything that is linked to a layer of a cell. It has a level for hit points, and returns to the pool by switching
/// itself off. content/templates/game/rules/hit_rules.yaml says how hits reach each kind.
class ObjectBase : public Component {
  COMPONENT(ObjectBase, Component)
  /// A hit by a plain match, or by a special effect.
  NESTED_ENUM(DestroyType, NORMAL, SPECIAL);
  /// How a hit reaches the object: never; only in its own cell; also from a removal next to it; like what it covers;
  /// in its own cell, stopping a line effect; from a removal of `conditionalIndirectBlockType` next to it.
  NESTED_ENUM(DestroyKind, DISABLE, DIRECT, INDIRECT, INHERITANCE, CUTOFF, CONDITIONAL_INDIRECT);

  /// The level selects the picture. May be empty.
  Ref<Corvane::MultipleSprite> sprite;
  DestroyKind normalDestroyKind = DestroyKind::DISABLE, specialDestroyKind = DestroyKind::DISABLE;
  /// A hit protects the cell for a moment, so that one match takes one level.
  bool enableProtection = false;
  /// No picture for the level, and no shake.
  bool disableSprite = false;
  BlockInfo::Type conditionalIndirectBlockType = BlockInfo::Type::NONE;

  ObjectType objectType = ObjectType::NONE;
  Ref<Cell> linkCell, PreLinkCell;
  int level = 0;
  /// The stage's character piece comes out when this object is destroyed.
  bool hideCharacterPiece = false;

  Vec2 position() const { return object().WorldPosition(); }
  /// With `INHERITANCE` resolved.
  DestroyKind GetDestroyKind(DestroyType destroy_type) const;
  DestroyKind GetNormalDestroyKind() const { return GetDestroyKind(DestroyType::NORMAL); }
  DestroyKind GetSpecialDestroyKind() const { return GetDestroyKind(DestroyType::SPECIAL); }

  virtual void SetLevel(int level_);
  /// A hit for the kinds that need to know its type.
  virtual void GetDemage(int /*nSub*/, DestroyType /*destroy_type*/) {}
  /// One hit. False when it is refused: the object is spent, or its cell is protected.
  virtual bool SubLevel(int sub_);
  /// Only for the cell's link operations.
  virtual void SetLinkCell(Cell* link_cell);
  /// Plays on every hit, and a second time on the one that destroys.
  virtual void CreateDestroyEffect() {}
  /// The turn goes on only when every object has stopped.
  virtual bool IsStop() const { return true; }
  virtual void SetShakeEffect(bool shake_effect);
  virtual void Destroy(bool effect_);
  /// Leaves its cell and returns to the pool, without an effect.
  virtual void Destroy();
  virtual void HideCharacterPiece(bool hide_) { hideCharacterPiece = hide_; }

 protected:
  void OnCreate() override;
  void OnFrame() override { UpdateShake(); }

  void UpdateShake();
  bool IsCellProtected() const;
  /// Starts the character piece's flight from here to its icon.
  void ReleaseCharacterPiece();

  Vec2 _originalSpritePosition;
  bool _shakeEffect = false;
  float _shakeEffectTime = 0, _shakeEffectActiveTime = 0;
  Point _lastLinkCellCoord;

 private:
  DestroyKind StoredKind(DestroyType destroy_type) const;
};

// The bases of the layers. Each keeps a copy of its record; the set-up operation also activates the object.

/// An obstacle that stands in the place of a block.
class DummyBase : public ObjectBase {
  COMPONENT(DummyBase, ObjectBase)
  DummyInfo dummyInfo;
  virtual void SetDummy(const DummyInfo& dummy_info);

 protected:
  void OnCreate() override;
};

/// A machine that stands on a cell.
class DeviceBase : public ObjectBase {
  COMPONENT(DeviceBase, ObjectBase)
  DeviceInfo deviceInfo;
  virtual void SetDevice(const DeviceInfo& device_info);

 protected:
  void OnCreate() override;
};

/// A cover over a cell.
class FrontBase : public ObjectBase {
  COMPONENT(FrontBase, ObjectBase)
  FrontInfo frontInfo;
  void SetFront(const FrontInfo& front_info);

 protected:
  void OnCreate() override;
};

/// A tile under a block.
class BackBase : public ObjectBase {
  COMPONENT(BackBase, ObjectBase)
  BackInfo backInfo;
  virtual void SetBack(const BackInfo& back_info);

 protected:
  void OnCreate() override;
};

/// Something hidden under the tiles. The one on its group's benchmark shows the picture for the whole group.
class HidingBase : public ObjectBase {
  COMPONENT(HidingBase, ObjectBase)
  HidingInfo hidingInfo;
  virtual void SetHiding(const HidingInfo& hiding_info);

 protected:
  void OnCreate() override;
};

/// An overlay on a block.
class SkinBase : public ObjectBase {
  COMPONENT(SkinBase, ObjectBase)
  SkinInfo skinInfo;
  void SetSkin(const SkinInfo& skin_info);

 protected:
  void OnCreate() override;
};

}  // namespace Tumbleroo::Game
