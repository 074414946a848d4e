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

  static void CreateHypnosis();
};

/// Makes new hypnosis when none can spread.
class DeviceHypnotics : public DeviceBase {
  COMPONENT(DeviceHypnotics, DeviceBase)

  static inline RunLocal<std::vector<Ref<DeviceHypnotics>>> hypnoticsList;
  /// One of them is at work.
  static inline RunLocal<bool> createFlag;
};

}  // namespace Tumbleroo::Game
