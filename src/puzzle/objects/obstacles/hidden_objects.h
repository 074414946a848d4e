#pragma once

#include "puzzle/objects/object_base.h"
#include "puzzle/stage/stage_info.h"

// Things that lie under something else. No hit removes them: each watches its cover, and goes when that has gone.
namespace Tumbleroo::Game {

/// Under a group of poison tiles. The object on the benchmark acts for the whole group.
class HidingUnderPoison : public HidingBase {
  COMPONENT(HidingUnderPoison, HidingBase)

 protected:
  void OnFrame() override;
  /// Starts the flight of what was found.
  virtual void Collect() = 0;
  virtual void RemoveCover(ObjectBase& cover) = 0;
};

/// A blueprint.
class HidingMaterial : public HidingUnderPoison {
  COMPONENT(HidingMaterial, HidingUnderPoison)

 protected:
  void Collect() override;
  void RemoveCover(ObjectBase& cover) override { cover.SubLevel(cover.level); }
};

class HidingCharacterPiece : public HidingUnderPoison {
  COMPONENT(HidingCharacterPiece, HidingUnderPoison)

  void SetHiding(const HidingInfo& hiding_info) override;

 protected:
  void Collect() override { ReleaseCharacterPiece(); }
  void RemoveCover(ObjectBase& cover) override { cover.Destroy(true); }
};

/// A material frozen in ice.
class DummyMaterial : public DummyBase {
  COMPONENT(DummyMaterial, DummyBase)

  MaterialType materialType = MaterialType::NONE;

  void SetDummy(const DummyInfo& dummy_info) override;
  /// The picture shows the material, not the level.
  void SetLevel(int level_) override { level = level_; }
  using DummyBase::Destroy;
  void Destroy(bool /*effect_*/) override {}

 protected:
  void OnFrame() override;
};

/// The picture of a character piece frozen in ice. It is the ice that releases the piece.
class DummyCharacterPiece : public DummyBase {
  COMPONENT(DummyCharacterPiece, DummyBase)

  using DummyBase::Destroy;
  void Destroy(bool /*effect_*/) override {}

 protected:
  void OnFrame() override;
};

}  // namespace Tumbleroo::Game
