#pragma once

#include <vector>

#include "puzzle/objects/object_base.h"

namespace Tumbleroo::Game {

/// Lies across several cells of a row. Each point of damage shortens it by one from its far end.
class DummyRiceCake : public DummyBase {
  COMPONENT(DummyRiceCake, DummyBase)

  /// Its cells, from the benchmark to the far end.
  std::vector<Ref<Cell>> lLinckedCell;
  int nHP = 0;
  /// Damage that waits for the shrink under way.
  int nDemage = 0;
  /// The length of the middle part, in cells.
  int nScaleX = 0;
  /// It is shrinking; and a special hit has been counted since it began to.
  bool bIsDemage = false, bIsSpecial = false;

  /// Takes one from the pool and lays it from that cell on, in the place of the blocks there.
  static DummyRiceCake& Place(Cell& cell, const DummyInfo& dummy_info);

  void SetDummyRiceCake(const DummyInfo& dummy_info, Cell* cell);
  void GetDemage(int nSub, DestroyType destroy_type) override;
  bool SubLevel(int sub_) override;
  void CreateDestroyEffect() override;
  void ShowRiceCake() { objRiceCake->SetActive(true); }
  void SetSize();

 protected:
  void OnLateFrame() override;

 private:
  void DemageRiceCake();
  void OnShrunk();
  void RemoveRiceCakeLink();
  void DeleteRiceCake();

  /// The whole picture, its stretchable middle, and the far end, which follows the middle.
  Ref<Object> objRiceCake, block2, tail;
};

}  // namespace Tumbleroo::Game
