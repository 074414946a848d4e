/*
 * Implements devices that count down collected blocks, and a dice that pays out items. For the
 * collectors, SetRemainCount is the centre: it stores and shows the count and calls the subclass's
 * OnFull at 0. The box then delivers at once, while the lock and the television play an animation
 * whose event finishes the job. The dice works in a similar chain: HitDice draws the face, and
 * events of the roll show it and send the items.
 */
#include "puzzle/objects/devices/collectors.h"

#include "engine/scene/register.h"
#include "puzzle/effects/hud/displays.h"
#include "puzzle/objects/object_support.h"

namespace Tumbleroo::Game {

REGISTER_COMPONENT(DeviceCollector, FIELDS(countText));

void DeviceCollector::OnCreate() {
  Base::OnCreate();
  animator = object().Get<Animator>();
}

void DeviceCollector::SetRemainCount(int count_) {
  // Surplus blocks are dropped: 2 left and 3 taken gives 0, not -1.
  remainCount = std::max(count_, 0);
  countText->text = std::to_string(remainCount);
  // This runs on every call that ends at 0, not just the first, so each OnFull has to cope with
  // being called again.
  if (remainCount == 0) OnFull();
}

void DeviceCollector::ShowColor(BlockInfo::Type color) {
  // A colour without a picture leaves the present one showing.
  if (sprite->spriteList.contains(static_cast<int>(color))) sprite->SetSprite(static_cast<int>(color));
}

void DeviceCollector::Deliver(eStageKind mission) {
  if (!object().IsActiveSelf()) return;  // A late flight finds it gone.
  // The flight reads the position and scale of this device, so it starts before Destroy.
  if (TheMission().Wants(mission)) {
    FlyToMission(static_cast<int>(deviceInfo.blockType), position(), sprite->object().scale);
  }
  Destroy();
}

REGISTER_COMPONENT(DeviceAnimalBox);

void DeviceAnimalBox::SetDevice(const DeviceInfo& device_info) {
  Base::SetDevice(device_info);
  ShowColor(deviceInfo.blockType);
  animator->Play("Device_AnimalBox-Idle");
  // Set directly, because SetRemainCount(0) would call OnFull and deliver the box at once. If the
  // mission does not ask for its colour, the box keeps an empty label.
  remainCount = 0;
  countText->text = "";
  for (const MissionInfo::BlockData& wanted : TheBoard().stageInfo.missionInfo.blockDataList) {
    if (wanted.type == deviceInfo.blockType) SetRemainCount(wanted.count);
  }
}

void DeviceAnimalBox::OnFull() { Deliver(eStageKind::Collection); }

REGISTER_COMPONENT(DeviceAnimalLock, OPERATIONS(Unlock));

void DeviceAnimalLock::SetDevice(const DeviceInfo& device_info) {
  Base::SetDevice(device_info);
  ShowColor(deviceInfo.blockType);
  SetRemainCount(deviceInfo.blockCount);
}

void DeviceAnimalLock::OnFull() {
  constexpr const char* kUnlock = "Device_AnimalLock-Unlock";
  // Blocks that arrive during the unlocking must not start it over. The cell is already open by
  // then, since IsStop looks at the count alone.
  if (!object().IsActiveSelf() || animator->CurrentState() == kUnlock) return;
  animator->Play(kUnlock);
  PlayFx("animal-box-unlock");
}

REGISTER_COMPONENT(DeviceTelevision, OPERATIONS(ChaneTelevisionIndex, PlaySound, DestroyTelevision));

void DeviceTelevision::SetDevice(const DeviceInfo& device_info) {
  constexpr float kPictureScale = 0.6f;
  Base::SetDevice(device_info);
  auto& televisions = TheBoard().lTelevision;
  // One above the last in the list, not the list's size: after 1 and 2 comes 3, where the size
  // would give 2 again.
  nIndex = televisions.empty() ? 0 : televisions.back()->nIndex + 1;
  televisions.push_back(this);

  // The first change adds 1 and so shows colour 0; until then the picture is hidden.
  deviceInfo.nTelevisionIndex = -1;
  bIsTVEnd = false;
  sprite->object().SetActive(false);
  sprite->object().scale = Vec2(kPictureScale);
  countText->object().SetActive(true);
  // Comes last, since a count of 0 calls OnFull immediately, and that relies on bIsTVEnd being
  // reset and hides what was just shown.
  SetRemainCount(deviceInfo.blockCount);
}

void DeviceTelevision::ChaneTelevisionIndex() {
  const auto& colors = deviceInfo.lBlockType;
  if (colors.empty()) return;
  deviceInfo.nTelevisionIndex = (deviceInfo.nTelevisionIndex + 1) % static_cast<int>(colors.size());
  sprite->object().SetActive(true);
  ShowColor(colors[deviceInfo.nTelevisionIndex]);
}

void DeviceTelevision::PlaySound() { PlayFx("tv-change"); }

void DeviceTelevision::AddRemainCount(int add_) {
  PlayFx("tv-blockget");
  Base::AddRemainCount(add_);
}

void DeviceTelevision::OnFull() {
  // The end animation starts once, however many late blocks still arrive.
  if (std::exchange(bIsTVEnd, true)) return;
  sprite->object().SetActive(false);
  countText->object().SetActive(false);
  animator->Play("TV_End_ani");
}

void DeviceTelevision::DestroyTelevision() {
  Unlist(TheBoard().lTelevision, this);
  PlayFx("tv-get");
  Deliver(eStageKind::Television);
}

REGISTER_COMPONENT(DeviceRandomDice, FIELDS(objDot), OPERATIONS(ShowDiceResult, EndHitDice));

void DeviceRandomDice::OnCreate() {
  Base::OnCreate();
  animator = object().Get<Animator>();
}

void DeviceRandomDice::SetDevice(const DeviceInfo& device_info) {
  Base::SetDevice(device_info);
  TheBoard().lDice.push_back(this);
  bisTurnOff = false;
  SetNextAnimation_Idle();
}

bool DeviceRandomDice::SubLevel(int sub_) {
  Log::Info("DevieRandomDice SubLevel = {0}", sub_);
  // A free roll is tested first, so it neither needs nor spends the single roll that an ordinary
  // hit gets.
  if (sub_ == kFreeRoll || !std::exchange(bisTurnOff, true)) HitDice();
  return false;
}

void DeviceRandomDice::HitDice() {
  // In percent, summed up face by face: the high faces are rarer.
  static constexpr std::array kFaceBelow{20, 40, 60, 75, 88, 100};
  animator->ResetToDefaults();
  PlayFx("dice_hit");
  const int draw = Random::Range(0, kFaceBelow.back());
  // Takes the first limit above the draw: 19 gives face 0, 20 gives face 1, 75 gives face 4. The
  // draw has to stay below 100 to find a face.
  nDiceResult = static_cast<int>(std::ranges::upper_bound(kFaceBelow, draw) - kFaceBelow.begin());
  for (Object* dots : objDot) dots->SetActive(false);
  animator->Play("Block_Dice_roll1_hit");
}

void DeviceRandomDice::ShowDiceResult() { objDot.at(nDiceResult)->SetActive(true); }

void DeviceRandomDice::EndHitDice() {
  constexpr int kItemPicture = 912;
  SetNextAnimation_Idle();
  PlayFx("dice_get");
  if (TheMission().missionBoardInfo.stageKind != eStageKind::Random_Dice) return;
  const Vec2 scale = TheMission().missionIcon->iconSprite->object().scale;
  // Faces count from 0, so the bound is inclusive: face 0 sends one item and face 5 sends six.
  for (int item = 0; item <= nDiceResult; ++item) FlyToMission(kItemPicture, position(), scale);
}

}  // namespace Tumbleroo::Game
