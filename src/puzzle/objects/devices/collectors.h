#pragma once

#include "puzzle/objects/object_base.h"

namespace Tumbleroo::Game {

/// A device that takes removed blocks of a colour until its count is 0.
class DeviceCollector : public DeviceBase {
  COMPONENT(DeviceCollector, DeviceBase)

  int remainCount = 0;
  virtual void AddRemainCount(int add) = 0;
};

class DeviceAnimalBox : public DeviceCollector {
  COMPONENT(DeviceAnimalBox, DeviceCollector)
  void AddRemainCount(int add) override;
};

class DeviceAnimalLock : public DeviceCollector {
  COMPONENT(DeviceAnimalLock, DeviceCollector)
  void AddRemainCount(int add) override;
};

class DeviceTelevision : public DeviceCollector {
  COMPONENT(DeviceTelevision, DeviceCollector)
  int nIndex = 0;
  bool bIsTVEnd = false;
  void AddRemainCount(int add) override;
};

}  // namespace Tumbleroo::Game
