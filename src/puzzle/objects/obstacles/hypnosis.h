#pragma once

#include <vector>

#include "puzzle/objects/object_base.h"

namespace Tumbleroo::Game {

/// Spreads to a neighbour in every turn in which none was hit.
class SkinHypnosis : public SkinBase {
  COMPONENT(SkinHypnosis, SkinBase)

  static inline RunLocal<std::vector<Ref<SkinHypnosis>>> hypnosisList;
  /// False when one was hit since the last spread.
  static inline RunLocal<bool> infectionHypnosis{[] { return true; }};

  /// Between turns: makes at most one new hypnosis.
  static void CreateHypnosis();

  bool SubLevel(int sub_) override;
  void CreateDestroyEffect() override;

 protected:
  void OnActivate() override { hypnosisList->push_back(this); }
  void OnDeactivate() override;
};

/// Makes new hypnosis when none can spread. No hit harms it.
class DeviceHypnotics : public DeviceBase {
  COMPONENT(DeviceHypnotics, DeviceBase)

  /// A device, and a neighbour that it could hypnotise.
  struct HypnoticsInfo {
    DeviceHypnotics* hypnotics;
    Cell* cell;
  };

  static inline RunLocal<std::vector<Ref<DeviceHypnotics>>> hypnoticsList;
  /// One of them is at work.
  static inline RunLocal<bool> createFlag;

  /// Sets one of them to work, if any has a block next to it.
  static void CreateHypnosis();
  void CreateHypnosis(Cell* target_cell);
  /// An event of the create animation.
  void OnCreateHypnosis();
  void SetDevice(const DeviceInfo& device_info) override;

 protected:
  void OnActivate() override { hypnoticsList->push_back(this); }
  void OnDeactivate() override;

 private:
  Ref<Cell> _targetCell;
};

}  // namespace Tumbleroo::Game
