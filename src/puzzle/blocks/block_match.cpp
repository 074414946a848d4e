/*
 * Keeps the look of a colour block in step with its data and settles what its removal sets off.
 * SetBlock() passes new data on to the overlays for specials and rocks, and setting the state
 * again picks the clip from state, special and cover. Remove() first lets the collecting devices
 * count the block, then hits the surroundings, fires the special or shows a burst, and gives the
 * block up last. ProcessRocks() is another way out, which puts a rock into the same cell.
 */
#include "puzzle/blocks/block_match.h"

#include "engine/animation/animator.h"
#include "engine/scene/register.h"
#include "foundation/corvane/scene_object_manager.h"
#include "puzzle/blocks/block_kinds.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/effects/board/match_effects.h"
#include "puzzle/effects/board/mission_effects.h"
#include "puzzle/effects/board/special_effect_base.h"
#include "puzzle/objects/bosses/boss_base.h"
#include "puzzle/objects/devices/collectors.h"
#include "puzzle/pooled.h"

namespace Tumbleroo::Game {
namespace {

using Special = BlockInfo::Special;

// The hint lies one order above its block: 2 for a plain one, 12 for a special. A plain block's
// hint at 2 thus stays below a neighbouring special at 11.
constexpr int kPlainOrder = 1, kSpecialOrder = 11;

/// The colour's device, while it still collects.
template <class Device>
Device* CollectorFor(const std::map<BlockInfo::Type, Ref<Device>>& devices, BlockInfo::Type color) {
  // Uses find() because the map is const and a colour may have no device. A missing, null or
  // finished device gives null, and CheckMission() goes on to the next sort.
  const auto entry = devices.find(color);
  return entry != devices.end() && entry->second && entry->second->remainCount > 0 ? entry->second.get() : nullptr;
}

// Without a flight the count falls at once; with one it is left to the flight. An invisible flight
// is still spawned, so that its device gets its count too.
void Deliver(const BlockMatch& block, DeviceCollector& device, bool flies, bool visible) {
  if (!flies) return device.AddRemainCount(-1);
  auto& flight = SpawnEffect<CollectionMissionEffect>("CollectionMissionEffect", block.position());
  flight.Init(block.blockInfo.type, block.position(), device.position(), Vec2(1), visible);
  // Several televisions can collect the same colour, so the flight is told which one it belongs
  // to.
  if (const auto* television = dynamic_cast<DeviceTelevision*>(&device)) flight.nTelevisionIndex = television->nIndex;
}

bool IsShowing(const DeviceInfo& television, BlockInfo::Type color) {
  const int index = television.nTelevisionIndex;
  // An index outside the list shows nothing: with 3 entries, 3 and -1 both give false. The signed
  // size keeps the comparison with int sound.
  return index >= 0 && index < std::ssize(television.lBlockType) && television.lBlockType[index] == color;
}

}  // namespace

REGISTER_COMPONENT(BlockMatch, FIELDS(specialVertical, specialHorizontal, specialBig, specialButterfly, hintEffect,
                                      rocksSprite, rocksCursorText));

void BlockMatch::SetBlock(const BlockInfo& block_info) {
  // A clip that is changing the face would put the old colour's back when it ends.
  animator->ResetToDefaults();
  if (const int id = static_cast<int>(block_info.type); sprite->spriteList.contains(id)) sprite->SetSprite(id);
  // The setters below work on blockInfo, so the base must have taken the new data before they run.
  Base::SetBlock(block_info);
  SetSpecial(blockInfo.special);
  SetRocks(blockInfo.rocksFlag);
  SetRocksCursor(blockInfo.rocksCursor);
  strLastPlayedAniName.clear();
}

// At most one of the four overlays is on afterwards. The state is set again at the end so that the
// clip changes along with the special.
void BlockMatch::SetSpecial(Special special_) {
  blockInfo.special = special_;
  specialVertical->SetActive(special_ == Special::VERTICAL);
  specialHorizontal->SetActive(special_ == Special::HORIZONTAL);
  specialBig->SetActive(special_ == Special::BIG);
  specialButterfly->SetActive(special_ == Special::BUTTERFLY);
  SetOutline();
  SetState(state);
}

void BlockMatch::SetOutline() {
  const int order = blockInfo.special == Special::NONE ? kPlainOrder : kSpecialOrder;
  sprite->spriteRenderer->sortingOrder = order;
  hintEffect->sortingOrder = order + 1;
}

void BlockMatch::SetRocks(bool rocks_flag) {
  blockInfo.rocksFlag = rocks_flag;
  rocksSprite->object().SetActive(rocks_flag);
  // The picture is chosen by colour even while the rock is hidden, so blockInfo.type has to be
  // current before this is called.
  if (const int id = static_cast<int>(blockInfo.type); rocksSprite->spriteList.contains(id)) rocksSprite->SetSprite(id);
}

void BlockMatch::SetRocksCursor(int cursor_) {
  blockInfo.rocksCursor = cursor_;
  rocksCursorText->text = std::to_string(cursor_);
}

void BlockMatch::ProcessRocks() {
  if (!blockInfo.rocksFlag) return;
  // With a cursor of 3, two calls leave 2 and then 1, and the third reaches 0 and turns the block
  // to rock.
  SetRocksCursor(blockInfo.rocksCursor - 1);
  if (blockInfo.rocksCursor > 0) return;

  // Kept in a local because Destroy() gives the block back, after which its own link cannot be
  // relied on.
  Cell& cell = *linkCell;
  cell.SetProtection(false);  // Or the block would stay under its rock.
  Destroy();
  auto& rock = Corvane::SceneObjectManager::Spawn<BlockRocks>("Object", "Block_Rocks", GameStageManager::I()->blockRoot,
                                                              position());
  rock.object().scale = Vec2(1);
  rock.SetBlock(BlockInfo(BlockInfo::Type::ROCKS));
  rock.SetSprite(blockInfo.type);
  // The rock takes the place of a block already in view, so it must not start unseen and wait for
  // a fall to fade in.
  rock.SetAdvent(false);
  rock.SetCreateCell(&cell);
  cell.SetLinkBlock(&rock);
  PlayParticle("Particle_TurretFireEffect", position());
  PlayFx("turn-to-stone");
}

void BlockMatch::Remove(DestroyType destroy_type, bool remove_near_object, bool enable_effect,
                        bool enable_mission_effect, bool bIsItem) {
  if (IsCellProtected()) return;
  // Counting comes first, while the cover and the cell are as the hit found them. Its result also
  // decides about the burst below.
  const bool counted = CheckMission(enable_mission_effect);
  CreateAntidotesObject();
  RemoveBackObject(destroy_type);
  if (remove_near_object) RemoveNearObject(destroy_type, bIsItem);

  if (const eBlockKind special = BlockInfo::GetBlockKind(blockInfo.special); special != eBlockKind::None) {
    // The template's name is built from the name of the enumerator, so renaming one changes which
    // effect is looked up. A special fires even if the block was counted, and the burst is then
    // left out.
    SpawnEffect<BlockSpecialEffectBase>("BlockSpecialEffect-" + EnumName(special), position()).Init(linkCell, nullptr);
  } else if (enable_effect && !counted) {
    CreateDestroyEffect();
  }
  // Last, because the steps above still use the block's cell and position.
  Base::Remove();
}

// The first sort of device that wants the colour gets the block: box, then lock, then televisions.
// One block therefore never counts for both a box and a lock. A covered block counts for none.
bool BlockMatch::CheckMission(bool enable_effect) {
  if (IsCovered()) return false;
  const GameStageManager& board = *GameStageManager::I();
  if (DeviceAnimalBox* box = CollectorFor(board.animalBoxDic, blockInfo.type)) {
    Deliver(*this, *box, enable_effect, true);
    return true;
  }
  if (DeviceAnimalLock* lock = CollectorFor(board.animalLockDic, blockInfo.type)) {
    Deliver(*this, *lock, enable_effect, true);
    return true;
  }
  return CountForTelevisions(enable_effect);
}

bool BlockMatch::CountForTelevisions(bool enable_effect) {
  std::vector<DeviceTelevision*> showing;
  for (DeviceTelevision* television : GameStageManager::I()->lTelevision) {
    if (television && IsShowing(television->deviceInfo, blockInfo.type)) showing.push_back(television);
  }
  if (showing.empty()) return false;

  // All of them count the block, but it is seen to fly to only one.
  const DeviceTelevision* seen = Random::Pick(showing);
  for (DeviceTelevision* television : showing) {
    // With two unfinished televisions showing the colour, both counts fall by 1. One at 0 is
    // passed over, so its count cannot go below zero here.
    if (television->remainCount > 0) Deliver(*this, *television, enable_effect, television == seen);
  }
  return true;
}

// Places without a cell are null in nearCells() and are skipped, as is a boss of type NONE. A
// block without a cell has no boss near it.
bool BlockMatch::CheckNearBoss() const {
  return linkCell && std::ranges::any_of(linkCell->nearCells(), [](const Cell* near) {
           return near && !near->IsEmpty() && near->linkBoss && near->linkBoss->bossInfo.type != BossInfo::Type::NONE;
         });
}

void BlockMatch::CreateDestroyEffect() {
  SpawnEffect("BlockEffect-Remove", position());
  SpawnEffect<MatchBlockRemoveEffect>("MatchBlockRemoveEffect", position()).Init(blockInfo);
}

const char* BlockMatch::RestAnimation() const {
  // A special's own clip goes before any cover, so a covered special does not show "Ice" or
  // "Hypnosis".
  if (blockInfo.special == Special::VERTICAL) return "Vertical";
  if (blockInfo.special == Special::HORIZONTAL) return "Horizontal";
  if (blockInfo.special != Special::NONE) return "Wait_Special";
  if (!IsCovered()) return "Wait";

  // Relies on a covered block having a cell. The skin is looked at before the front: hypnosis
  // under an ice front gives "Hypnosis", another skin gives "Ice", and a front other than ice
  // gives "Drop".
  const auto skin = linkCell->linkSkin ? linkCell->linkSkin->skinInfo.type : SkinInfo::Type::NONE;
  const auto front = linkCell->linkFront ? linkCell->linkFront->frontInfo.type : FrontInfo::Type::NONE;
  if (skin == SkinInfo::Type::HYPNOSIS) return "Hypnosis";
  if (skin != SkinInfo::Type::NONE || front == FrontInfo::Type::ICE) return "Ice";
  return front != FrontInfo::Type::NONE ? "Drop" : "Wait";
}

void BlockMatch::UpdateAnimation() {
  const bool special = blockInfo.special != Special::NONE;
  switch (state) {
    case State::DROP: return PlayAnimation(special ? "Drop_Special" : "Drop");
    case State::DROP_END: return PlayAnimation(special ? "DropEnd_Special" : "DropEnd");
    case State::HINT: return PlayAnimation("Hint");
    case State::SHUFFLE:
    // These two leave the running clip alone. Setting the state again during a removal therefore
    // does not restart anything.
    case State::REMOVE: return;
    default: return PlayAnimation(RestAnimation());
  }
}

// A block's animator has the one layer.
void BlockMatch::PlayBlockAnimation(const std::string& strAniName, int /*nLayer*/, bool bIsForce, bool bIsReBind) {
  // A normalized time of 1 is one full run, so a looping clip at 2.3 may be replaced and one at
  // 0.4 may not.
  if (!bIsForce && animator->NormalizedTime() < 1) return;
  // Rebinding only takes effect together with force. It puts back what the old clip had changed
  // before the new one starts.
  if (bIsForce && bIsReBind) animator->ResetToDefaults();
  animator->Play(strAniName);
  strLastPlayedAniName = strAniName;
}

}  // namespace Tumbleroo::Game
