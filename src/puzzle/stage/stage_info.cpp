/*
 * Supplies the rules behind the stage records: which kind each layer or mission counts as, what a
 * reset keeps, and how the cells of a square are listed. The `KindOf` functions serve the
 * `LayerInfo` template, which derives kinds and ids from them. `None` is the answer for whatever
 * has no kind. `AllCoords` is built from `SquareOfCells`, whose order therefore also governs how
 * cells are laid out in a stage file.
 */
#include "puzzle/stage/stage_info.h"

namespace Tumbleroo::Game {
namespace {

// Both default to `None`, so a mission that counts no kind of block, such as `SCORE`, names only
// its stage kind.
struct MissionKinds {
  eStageKind stage = eStageKind::None;
  eBlockKind counted = eBlockKind::None;
};

// The counted kind does not identify the mission: `DROP` and `FIND_ICE` both count
// `BlockMaterial`.
MissionKinds KindsOf(MissionInfo::MissionType type) {
  switch (type) {
    using enum MissionInfo::MissionType;
    case SCORE: return {eStageKind::Score};
    case DROP: return {eStageKind::Drop, eBlockKind::BlockMaterial};
    case COLLECTION: return {eStageKind::Collection, eBlockKind::AnimalBox};
    case REMOVE_POISON: return {eStageKind::RemovePoison, eBlockKind::BackPioson};
    case FIND: return {eStageKind::Find, eBlockKind::HidingMaterial};
    case REMOVE_HYPNOSIS: return {eStageKind::RemoveHypnosis, eBlockKind::Hypnosis};
    case HIT_BOSS: return {eStageKind::HitBoss, eBlockKind::Boss};
    case FIND_ICE: return {eStageKind::FindIce, eBlockKind::BlockMaterial};
    case RESCUE_EGG_WORKER: return {eStageKind::RescueEggWorker, eBlockKind::EggWorker};
    case REMOVE_HAY: return {eStageKind::RemoveHay, eBlockKind::Hay};
    case REMOVE_ICE: return {eStageKind::RemoveIce, eBlockKind::Ice};
    case SPREAD_ANTIDOTES: return {eStageKind::SpreadAntidotes};
  }
  // Reached for a number that is no member of the enum.
  return {};
}

}  // namespace

// Leaves the portals alone, so that a square and its portals can be copied separately. The fields
// are listed by hand, and a new one is copied only once it is added here.
void CellInfo::CopyCellData(const CellInfo& from) {
  type = from.type;
  bgIndex = from.bgIndex;
  independent = from.independent;
  visibleCreateCell = from.visibleCreateCell;
  dropMaterialBlock = from.dropMaterialBlock;
  createMatchBlockInfo = from.createMatchBlockInfo;
  createExtraBlock = from.createExtraBlock;
  createExtraBlockInfoList = from.createExtraBlockInfoList;
  createExtraBlocklimitCount = from.createExtraBlocklimitCount;
}

// The links are copied unchanged, so they still lead to the same cells of the grid.
void CellInfo::CopyPortalData(const CellInfo& from) {
  portalInfoIn = from.portalInfoIn;
  portalInfoOut = from.portalInfoOut;
}

// Materials and character pieces give the same kinds here as in `BlockInfo`, so by kind a dummy
// and a block of that sort cannot be told apart.
eBlockKind DummyInfo::KindOf(Type type) {
  switch (type) {
    case Type::HAY: return eBlockKind::Hay;
    case Type::EGG_WORKER: return eBlockKind::EggWorker;
    case Type::ROCKS: return eBlockKind::Rocks;
    case Type::TURRET: return eBlockKind::Turret;
    case Type::AMP: return eBlockKind::Amp;
    case Type::RICECAKE: return eBlockKind::RiceCake;
    case Type::CHARACTER_PIECE: return eBlockKind::CharSpecialPiece;
    case Type::MATERIAL: return eBlockKind::BlockMaterial;
    default: return eBlockKind::None;
  }
}

eBlockKind DeviceInfo::KindOf(Type type) { return type == Type::ANIMAL_BOX ? eBlockKind::AnimalBox : eBlockKind::None; }

eBlockKind FrontInfo::KindOf(Type type) {
  switch (type) {
    case Type::ICE: return eBlockKind::Ice;
    case Type::LOCKED: return eBlockKind::Locked;
    case Type::SPIDER_WEB: return eBlockKind::SpiderWeb;
    default: return eBlockKind::None;
  }
}

eBlockKind HidingInfo::KindOf(Type type) {
  return type == Type::BLUEPRINT ? eBlockKind::HidingMaterial : eBlockKind::None;
}

eBlockKind BackInfo::KindOf(Type type) {
  switch (type) {
    case Type::POISON: return eBlockKind::BackPioson;
    case Type::ANTIDOTES: return eBlockKind::BackAntidotes;
    default: return eBlockKind::None;
  }
}

eBlockKind SkinInfo::KindOf(Type type) {
  switch (type) {
    case Type::HYPNOSIS: return eBlockKind::Hypnosis;
    case Type::SKUNK_STUN1: return eBlockKind::Stun_1;
    case Type::SKUNK_STUN2: return eBlockKind::Stun_2;
    default: return eBlockKind::None;
  }
}

std::string BossInfo::GetId(Type type) {
  static constexpr std::array kIds{"WildPigLine", "WildPigBounce", "HedgehogFront", "HedgehogDummy", "SkunkStun1",
                                   "SkunkStun2",  "KingSpider1",   "KingSpider2",   "Phoenix1",      "Phoenix2"};
  // The names follow the order of the enum without `NONE`, hence the 1 taken off: `KING_SPIDER1`
  // is 7 and finds entry 6. A new boss needs its name at the matching place. Numbers outside the
  // enum never reach the array.
  return type != Type::NONE && IsEnumMember(type) ? kIds[static_cast<int>(type) - 1] : EnumName(type);
}

void StageDisposeInfo::Init() {
  // Not the same as assigning a fresh record: the `Init` of the cell, dummy and device layers each
  // carries some fields over.
  ForEachField(*this, [](const char*, auto& layer) { layer.Init(); });
}

eStageKind MissionInfo::GetStageKind(MissionType type) { return KindsOf(type).stage; }
eBlockKind MissionInfo::GetBlockKind(MissionType type) { return KindsOf(type).counted; }

bool MissionInfo::IsMaterialMission(eStageKind kind) {
  using enum eStageKind;
  return kind == Drop || kind == Collection || kind == Find || kind == RescueEggWorker || kind == FindIce;
}

void StageInfo::Init() {
  // The mission resets itself first, so that what its own `Init` keeps survives the assignment
  // below, which sets fields not named there to their defaults.
  missionInfo.Init();
  *this = {.medalScores = {0, 1000, 2000}, .alignToCenter = alignToCenter, .missionInfo = missionInfo};
  // Has to follow the assignment, which would otherwise empty the table again.
  createMatchBlockInfo.Default();
}

// From (2, 3) with side 2 this gives (2, 3), (2, 4), (3, 3), (3, 4). Nothing is clipped to the
// grid, which lets `CheckCell` find a boss that reaches over the edge.
std::vector<Point> SquareOfCells(Point topLeft, int side) {
  std::vector<Point> cells;
  for (int x = 0; x < side; ++x) {
    for (int y = 0; y < side; ++y) cells.push_back(topLeft + Point{x, y});
  }
  return cells;
}

// Built once, on the first call. Stage files store cells in this order without coordinates, so
// changing it would scramble existing files.
const std::vector<Point>& AllCoords() {
  // The list is made as a square from one side length, so both counts must agree.
  static_assert(StageInfo::xCellCount == StageInfo::yCellCount);
  static const std::vector<Point> coords = SquareOfCells(Point::Zero(), StageInfo::xCellCount);
  return coords;
}

}  // namespace Tumbleroo::Game
