/*
 * Spreads hypnosis over the board, by at most one cell for each call of
 * SkinHypnosis::CreateHypnosis. Existing hypnosis is tried first; if it has no free neighbour, a
 * hypnotic device is set to work instead. The spread marks its cell at once, while a device stores
 * the target and marks it when its animation fires the event. A hit clears the shared
 * infectionHypnosis flag, which makes the next call skip its spread.
 */
#include "puzzle/objects/obstacles/hypnosis.h"

#include "engine/scene/register.h"
#include "puzzle/objects/object_support.h"
#include "puzzle/objects/obstacles/plain_obstacles.h"

namespace Tumbleroo::Game {
namespace {

/// Null unless the cell shows a block that nothing covers.
const BlockInfo* BareBlockOf(const Cell* cell) {
  return cell && !cell->IsEmpty() && !cell->IsCovered() && cell->linkBlock ? &cell->linkBlock->blockInfo : nullptr;
}

void Hypnotise(Cell& cell) {
  // This is checked here and not just at the choice, since a device's target can gain a skin while
  // the animation plays.
  if (cell.linkSkin) return;  // A boss's thorn came first.
  TheBoard().PlaceSkin("Skin_Hypnosis", cell, {.type = SkinInfo::Type::HYPNOSIS});
  if (cell.linkBlock) cell.linkBlock->UpdateAnimation();
  MissionBoard::MissionBoardInfo& mission = TheMission().missionBoardInfo;
  // A new hypnosis is one more to remove, so the mission's remaining count has to grow with it.
  if (mission.stageKind == eStageKind::RemoveHypnosis) ++mission.remainCount;
  PlayFx("game-hypnosis_add");
}

}  // namespace

REGISTER_COMPONENT(SkinHypnosis);

void SkinHypnosis::OnDeactivate() { Unlist(*hypnosisList, this); }

bool SkinHypnosis::SubLevel(int sub_) {
  *infectionHypnosis = false;
  // The flag is already cleared at this point, so even a hit that Base turns down stops the next
  // spread.
  if (!Base::SubLevel(sub_)) return false;
  if (level <= 0) CountDestroyed(skinInfo.blockKind(), eStageKind::RemoveHypnosis);
  return true;
}

void SkinHypnosis::CreateDestroyEffect() {
  HitEffect{"Particle_HypnosisEffect", "game-hypnosis_break"}.Play(position());
}

void SkinHypnosis::CreateHypnosis() {
  // The exchange reads the flag and sets it again in one go: after a hit, this call returns and
  // the following one spreads. With no hypnosis left on the board the flag holds nothing back, and
  // the devices get their turn.
  if (!std::exchange(*infectionHypnosis, true) && !hypnosisList->empty()) return;

  std::vector<Cell*> plain, special;
  for (const SkinHypnosis* source : *hypnosisList) {
    // Hypnosis under a front cover does not spread.
    if (!source->linkCell || source->linkCell->linkFront) continue;
    for (Cell* near : source->linkCell->nearCells()) {
      const BlockInfo* block = BareBlockOf(near);
      // A block that touches two sources is listed twice, which doubles its chance.
      if (block && block->IsPlain()) plain.push_back(near);
      if (block && block->IsSpecial()) special.push_back(near);
    }
  }
  // Special blocks are taken just when no plain one is in reach.
  const std::vector<Cell*>& choice = plain.empty() ? special : plain;
  if (choice.empty()) return DeviceHypnotics::CreateHypnosis();
  Hypnotise(*Random::Pick(choice));
}

REGISTER_COMPONENT(DeviceHypnotics, OPERATIONS(OnCreateHypnosis));

void DeviceHypnotics::OnDeactivate() { Unlist(*hypnoticsList, this); }

void DeviceHypnotics::SetDevice(const DeviceInfo& device_info) {
  Base::SetDevice(device_info);
  object().Require<Animator>().Play("Device_Hypnotics-Idle");
}

void DeviceHypnotics::CreateHypnosis() {
  std::vector<HypnoticsInfo> plain, special;
  for (DeviceHypnotics* device : *hypnoticsList) {
    if (!device->linkCell) continue;
    for (Cell* near : device->linkCell->nearCells()) {
      const BlockInfo* block = BareBlockOf(near);
      if (block && block->IsMatchBlock()) (block->IsPlain() ? plain : special).push_back({device, near});
    }
  }
  const std::vector<HypnoticsInfo>& choice = plain.empty() ? special : plain;
  if (choice.empty()) return;
  // Device and cell are drawn as a pair, so the device that plays the animation is a neighbour of
  // its target.
  const auto [device, cell] = Random::Pick(choice);
  device->CreateHypnosis(cell);
}

void DeviceHypnotics::CreateHypnosis(Cell* target_cell) {
  // The target must be stored before the animation starts, because OnCreateHypnosis reads it.
  // createFlag stays true until that event.
  _targetCell = target_cell;
  *createFlag = true;
  object().Require<Animator>().Play("Device_Hypnotics-Create");
}

void DeviceHypnotics::OnCreateHypnosis() {
  Hypnotise(*_targetCell);
  *createFlag = false;
}

}  // namespace Tumbleroo::Game
