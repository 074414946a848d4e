#pragma once

#include <array>

#include "engine/animation/animator.h"
#include "engine/text/label.h"
#include "puzzle/objects/object_base.h"

namespace Tumbleroo::Game {

/// A device that takes removed blocks of a colour until its count is 0.
class DeviceCollector : public DeviceBase {
  COMPONENT(DeviceCollector, DeviceBase)

  Ref<Label> countText;
  Ref<Animator> animator;
  int remainCount = 0;

  void SetRemainCount(int count_);
  virtual void AddRemainCount(int add_) { SetRemainCount(remainCount + add_); }

 protected:
  void OnCreate() override;
  /// The count has reached 0.
  virtual void OnFull() = 0;
  void ShowColor(BlockInfo::Type color);
  /// Flies to the mission icon if the mission is of that kind, and leaves the board.
  void Deliver(eStageKind mission);
};

/// Collects what the mission asks for of its colour, and then counts for the mission.
class DeviceAnimalBox : public DeviceCollector {
  COMPONENT(DeviceAnimalBox, DeviceCollector)

  void SetDevice(const DeviceInfo& device_info) override;

 protected:
  void OnFull() override;
};

/// Blocks its cell until it has had enough of its colour.
class DeviceAnimalLock : public DeviceCollector {
  COMPONENT(DeviceAnimalLock, DeviceCollector)

  void SetDevice(const DeviceInfo& device_info) override;
  bool IsStop() const override { return remainCount != 0; }
  /// An event of the unlock animation.
  void Unlock() { Destroy(); }

 protected:
  void OnFull() override;
};

/// Collects the colour that it shows, which keeps changing.
class DeviceTelevision : public DeviceCollector {
  COMPONENT(DeviceTelevision, DeviceCollector)

  /// By which a flight finds it again.
  int nIndex = -1;
  bool bIsTVEnd = false;

  void SetDevice(const DeviceInfo& device_info) override;
  void AddRemainCount(int add_) override;

  // Events of its animations.
  void ChaneTelevisionIndex();
  void PlaySound();
  void DestroyTelevision();

 protected:
  void OnFull() override;
};

/// Rolls when it is hit, and sends as many items to the mission as it shows.
class DeviceRandomDice : public DeviceBase {
  COMPONENT(DeviceRandomDice, DeviceBase)

  /// As the argument of `SubLevel`: a roll that does not use the dice up.
  static constexpr int kFreeRoll = -1;

  bool bisTurnOff = false;
  /// The face, from 0 to 5.
  int nDiceResult = -1;

  void SetDevice(const DeviceInfo& device_info) override;
  bool SubLevel(int sub_) override;
  void HitDice();
  void SetNextAnimation_Idle() { animator->Play("Block_Dice_roll1"); }

  // Events of the roll animation.
  void ShowDiceResult();
  void EndHitDice();

 protected:
  void OnCreate() override;

 private:
  Ref<Animator> animator;
  std::array<Ref<Object>, 6> objDot;
};

}  // namespace Tumbleroo::Game
