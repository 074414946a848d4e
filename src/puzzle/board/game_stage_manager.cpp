// The board's set-up, and the questions about it as a whole.
#include "puzzle/board/game_stage_manager.h"

#include "engine/scene/register.h"
#include "foundation/corvane/scene_object_manager.h"
#include "puzzle/objects/bosses/boss_base.h"
#include "puzzle/objects/devices/collectors.h"
#include "puzzle/stage/stage_file.h"

namespace Tumbleroo::Game {
namespace {

using Corvane::SceneObjectManager;

constexpr float kCellSize = Define::VALUE::CELL_SIZE;
/// Where cell (0, 0) lies under `cellRoot`.
constexpr Vec2 kFirstCellPosition{-10, 856};
/// Some layouts have no fill with a move and without a match. They keep the last one, for the director to sort out.
constexpr int kMaxFills = 200, kMaxColorDraws = 100;

// The kinds that a stage file can put on the board. The others come during play, or never.
const std::map<DummyInfo::Type, const char*> kDummyTemplates{{DummyInfo::Type::HAY, "Dummy_Hay"},
                                                             {DummyInfo::Type::EGG_WORKER, "Dummy_EggWorker"},
                                                             {DummyInfo::Type::ROCKS, "Dummy_Rocks"},
                                                             {DummyInfo::Type::TURRET, "Dummy_Turret"},
                                                             {DummyInfo::Type::COLOR_BOX, "Dummy_ColorBox"}};
// These tables serve both PlaceLayers and CopyAhead, so a kind added here is placed on the board
// and also copied ahead. A kind that is missing is skipped by both without an error.
const std::map<DeviceInfo::Type, const char*> kDeviceTemplates{{DeviceInfo::Type::ANIMAL_BOX, "Device_AnimalBox"},
                                                               {DeviceInfo::Type::HYPNOTICS, "Device_Hypnotics"},
                                                               {DeviceInfo::Type::ANIMAL_LOCK, "Device_AnimalLock"}};
const std::map<BackInfo::Type, const char*> kBackTemplates{{BackInfo::Type::POISON, "Back_Poison"},
                                                           {BackInfo::Type::ANTIDOTES, "Back_Antidotes"}};
const std::map<FrontInfo::Type, const char*> kFrontTemplates{{FrontInfo::Type::ICE, "Front_Ice"},
                                                             {FrontInfo::Type::LOCKED, "Front_Locked"}};

/// Where the scene's pool of objects finds the templates of the board's cells and layers.
std::string ObjectTemplate(std::string_view name) { return Format("game/Object/{0}", name); }

// Depends on the order of the enum: the values after RANDOM name a definite block, while RANDOM
// and those before it leave the cell to FillBlocks.
bool IsFixed(const BlockInfo& record) { return record.type > BlockInfo::Type::RANDOM; }
// A boss covers several cells, and its benchmark record alone stands for it.
bool IsBossRecord(const BossInfo& record) { return record.type != BossInfo::Type::NONE && record.IsBenchmark(); }

bool HasIce(const Cell& cell) { return cell.linkFront && cell.linkFront->frontInfo.type == FrontInfo::Type::ICE; }
// HasIce comes first because it also proves that there is a front to read.
bool HasMaterialUnderIce(const Cell& cell) { return HasIce(cell) && cell.linkFront->frontInfo.material; }

}  // namespace

REGISTER_COMPONENT(GameStageManager, FIELDS(cellRoot, blockRoot, hidingRoot, backRoot, skinRoot, frontRoot, bossRoot));

// Drops the references without destroying the cells, unlike RemoveAllCell.
void GameStageManager::OnRemoved() {
  cellArray = {};
  cellList.Clear();
  _instance = nullptr;
}

// Loads the data alone; Init builds the board from it. The file is read into a local first, so if
// reading throws, the stage that was open keeps its data.
void GameStageManager::Open(int stage_index) {
  StageFile file = StageFile::Read(StageFile::Load(stage_index), Define::VALUE::SECRET_KEY());
  stageInfo = std::move(file.stageInfo);
  stageDisposeInfos = std::move(file.stageDisposeInfos);
}

// Counts how many copies of each template the stage will need, from its file and not from the
// members, which may still describe another stage. The index is captured by value, so the plan
// does not depend on this call's variables. A stage with 60 open cells, 4 holes and 3 hay records
// asks for 64 cells, 60 blocks and 3 hay dummies.
void GameStageManager::CopyAhead(int stage_index) {
  Templates::PlanCopies([stage_index] {
    std::map<std::string, size_t> wanted;
    try {
      const StageFile file = StageFile::Read(StageFile::Load(stage_index), Define::VALUE::SECRET_KEY());
      const auto want = [&](const auto& templates, auto type) {
        if (const auto found = templates.find(type); found != templates.end()) ++wanted[ObjectTemplate(found->second)];
      };
      for (const auto [x, y] : AllCoords()) {
        const StageDisposeInfo& record = file.stageDisposeInfos[x][y];
        ++wanted[ObjectTemplate("Cell")];
        // A hole still needs its Cell object, counted just above, but carries no layers.
        if (record.cellInfo.type == CellInfo::Type::EMPTY) continue;
        // Every open cell is filled with a block of some colour, most of them by chance.
        ++wanted[ObjectTemplate("Block_Match")];
        want(kDummyTemplates, record.dummyInfo.type);
        want(kDeviceTemplates, record.deviceInfo.type);
        want(kBackTemplates, record.backInfo.type);
        want(kFrontTemplates, record.frontInfo.type);
      }
    } catch (const std::exception&) {
      return std::vector<std::pair<std::string, size_t>>();  // The board says so when it opens.
    }
    return std::vector<std::pair<std::string, size_t>>(wanted.begin(), wanted.end());
  });
}

// Replaces the records and leaves the cells on the board as they are; they follow the new records
// when Init runs again.
void GameStageManager::ParsingStageDisposeInfos(std::string_view undo_data) {
  stageDisposeInfos = StageFile::ReadCells(undo_data);
}

// Gives the bounds of the open cells in grid coordinates, both corners included. It reads the
// records and not the cells, because Init needs the answer before it has spawned them. A stage of
// holes alone gives an empty Rect.
Rect GameStageManager::GetCellRect() const {
  std::optional<Rect> used;
  for (const auto [x, y] : AllCoords()) {
    if (stageDisposeInfos[x][y].cellInfo.type == CellInfo::Type::EMPTY) continue;
    const Rect cell{{x, y}, {x, y}};
    used = used ? used->Union(cell) : cell;
  }
  return used.value_or(Rect());
}

Vec2 GameStageManager::FirstCellPosition() const {
  if (!stageInfo.alignToCenter) return kFirstCellPosition;
  const Vec2 gridCenter = Vec2(StageInfo::xCellCount - 1, StageInfo::yCellCount - 1) / 2.0f;
  // Moves the grid by the distance between its centre and that of the used cells. Used cells
  // centred one column left of the middle give +1 in x and shift everything one cell right. Rows
  // count downwards while the world's y grows upwards, hence the minus.
  return kFirstCellPosition + (gridCenter - GetCellRect().center()) * Vec2(kCellSize, -kCellSize);
}

void GameStageManager::RemoveAllCell() {
  for (Cell* cell : cellList.list) cell->object().Destroy();
  cellArray = {};
  cellList.Clear();
}

// Builds the board in passes, and their order matters: the cells, then their frames, then the
// layers, and last what the mission hides, which is chosen by the layers already placed.
// CreateBlock and CreateBoss need the cells made here.
void GameStageManager::Init() {
  const Vec2 first = FirstCellPosition();
  RemoveAllCell();
  for (const Point at : AllCoords()) {
    const Vec2 place = cellRoot->WorldTransform().Apply(first + Vec2(at.x, -at.y) * kCellSize);
    Cell& cell = SceneObjectManager::Spawn<Cell>("Object", "Cell", cellRoot, place);
    // SetCell wants the cell at its final place, so it is spawned there first.
    cell.SetCell(stageDisposeInfos[at.x][at.y].cellInfo, at);
    cellArray[at.x][at.y] = &cell;
    cellList.Add(cell.cellName, &cell);
  }
  // Needs the whole grid, since a cell looks at its eight neighbours; inside the loop above, the
  // later ones would not exist yet.
  for (Cell* cell : cellList.list) cell->HideCoveredFrame();
  for (Cell* cell : cellList.list) PlaceLayers(*cell, stageDisposeInfos[cell->coord.x][cell->coord.y]);

  if (stageInfo.missionInfo.missioinType == MissionInfo::MissionType::FIND_ICE) HideMaterialsUnderIce();
  if (stageInfo.missionInfo.missioinType == MissionInfo::MissionType::FIND) HideBlueprints();
}

// Puts on one cell what its record names. Random blocks are left to FillBlocks, which skips cells
// with a dummy or a device and so has to run after this.
void GameStageManager::PlaceLayers(Cell& cell, const StageDisposeInfo& record) {
  if (IsFixed(record.blockInfo)) cell.CreateBlock(record.blockInfo)->SetAdvent(false);
  if (const DummyInfo& info = record.dummyInfo; kDummyTemplates.contains(info.type)) {
    PlaceDummy(kDummyTemplates.at(info.type), cell, info);
  }
  if (const DeviceInfo& info = record.deviceInfo; kDeviceTemplates.contains(info.type)) {
    DeviceBase& device = PlaceDevice(kDeviceTemplates.at(info.type), cell, info);
    // Asks the cell and not `device`: a box that is done at once was never linked, and so it stays
    // out of the dictionary. A lock is entered whether it was linked or not.
    if (auto* box = dynamic_cast<DeviceAnimalBox*>(cell.linkDevice.get())) animalBoxDic.emplace(info.blockType, box);
    if (auto* lock = dynamic_cast<DeviceAnimalLock*>(&device)) animalLockDic.emplace(info.blockType, lock);
  }
  if (record.hidingInfo.type == HidingInfo::Type::BLUEPRINT) PlaceHiding("Hiding_Material", cell, record.hidingInfo);
  if (const BackInfo& info = record.backInfo; kBackTemplates.contains(info.type)) {
    PlaceBack(kBackTemplates.at(info.type), cell, info);
  }
  if (record.skinInfo.type == SkinInfo::Type::HYPNOSIS) PlaceSkin("Skin_Hypnosis", cell, record.skinInfo);
  if (const FrontInfo& info = record.frontInfo; kFrontTemplates.contains(info.type)) {
    PlaceFront(kFrontTemplates.at(info.type), cell, info);
  }
  // Comes last because it needs the ice in place and clears away the block and dummy set above.
  if (HasMaterialUnderIce(cell)) PutMaterialUnderIce(cell);
}

DummyBase& GameStageManager::PlaceDummy(std::string_view name, Cell& cell, const DummyInfo& info) {
  auto& dummy = SceneObjectManager::Spawn<DummyBase>("Object", name, blockRoot, cell.position());
  // The Place methods share this order: spawn at the cell, give the object its info, then link it,
  // so that the cell receives an object already set up.
  dummy.SetDummy(info);
  cell.SetLinkDummy(&dummy);
  return dummy;
}

DeviceBase& GameStageManager::PlaceDevice(std::string_view name, Cell& cell, const DeviceInfo& info) {
  auto& device = SceneObjectManager::Spawn<DeviceBase>("Object", name, blockRoot, cell.position());
  // SetDevice may switch the object off, so the active test has to follow it. The caller gets the
  // device back even when the cell does not link it.
  device.SetDevice(info);
  // A box with nothing to collect is done at once, and must not lock the cell.
  if (device.object().IsActiveSelf()) cell.SetLinkDevice(&device);
  return device;
}

HidingBase& GameStageManager::PlaceHiding(std::string_view name, Cell& cell, const HidingInfo& info) {
  auto& hiding = SceneObjectManager::Spawn<HidingBase>("Object", name, hidingRoot, cell.position());
  hiding.SetHiding(info);
  cell.SetLinkHiding(&hiding);
  return hiding;
}

BackBase& GameStageManager::PlaceBack(std::string_view name, Cell& cell, const BackInfo& info) {
  auto& back = SceneObjectManager::Spawn<BackBase>("Object", name, backRoot, cell.position());
  back.SetBack(info);
  cell.SetLinkBack(&back);
  return back;
}

SkinBase& GameStageManager::PlaceSkin(std::string_view name, Cell& cell, const SkinInfo& info) {
  auto& skin = SceneObjectManager::Spawn<SkinBase>("Object", name, skinRoot, cell.position());
  skin.SetSkin(info);
  cell.SetLinkSkin(&skin);
  return skin;
}

FrontBase& GameStageManager::PlaceFront(std::string_view name, Cell& cell, const FrontInfo& info) {
  auto& front = SceneObjectManager::Spawn<FrontBase>("Object", name, frontRoot, cell.position());
  front.SetFront(info);
  cell.SetLinkFront(&front);
  return front;
}

void GameStageManager::ReplaceWithDummy(std::string_view name, Cell& cell, DummyInfo::Type type) {
  // The old block and dummy go first, so that the new dummy does not share the cell with them. The
  // front stays, which lets a material lie under its ice.
  if (cell.linkBlock) cell.linkBlock->Destroy();
  if (cell.linkDummy) cell.linkDummy->Destroy();
  PlaceDummy(name, cell, {.type = type});
}

void GameStageManager::PutMaterialUnderIce(Cell& cell) {
  // The cell must have a front. The flag is what HasMaterialUnderIce reads, so it keeps the cell
  // from being chosen again and counts it towards the goal.
  cell.linkFront->frontInfo.material = true;
  ReplaceWithDummy("Dummy_Material", cell, DummyInfo::Type::MATERIAL);
}

// Tops up what the file has placed until the goal is met. With a goal of 5, 2 already under ice
// and 10 candidates, it adds 3. When the candidates run out first, the board holds fewer than the
// goal.
void GameStageManager::HideMaterialsUnderIce() {
  std::vector<Cell*> candidates = FindCells([](const Cell& cell) {
    const bool holdsMaterial = cell.linkBlock && cell.linkBlock->blockInfo.type == BlockInfo::Type::MATERIAL;
    return HasIce(cell) && !HasMaterialUnderIce(cell) && !holdsMaterial;
  });
  auto placed = std::ranges::count_if(cellList.list, [](const Cell* cell) { return HasMaterialUnderIce(*cell); });
  for (; placed < stageInfo.missionInfo.goalValue && !candidates.empty(); ++placed) {
    Cell* cell = Random::Pick(candidates);
    PutMaterialUnderIce(*cell);
    // A cell can take one material, so it leaves the candidates once chosen.
    std::erase(candidates, cell);
  }
}

void GameStageManager::HideBlueprints() {
  const std::vector<int>& wanted = stageInfo.missionInfo.addMaterialCount;
  // The index into the list is the size itself. Sizes go from the last to the first, and each
  // blueprint uses up poison cells that later ones can no longer take.
  for (auto index = std::ssize(wanted) - 1; index >= 0; --index) {
    const auto size = static_cast<HidingInfo::Size>(index);
    // What the file has placed counts cell by cell, not blueprint by blueprint.
    auto placed = std::ranges::count_if(AllCoords(), [&](Point at) {
      const HidingInfo& record = stageDisposeInfos[at.x][at.y].hidingInfo;
      return record.type == HidingInfo::Type::BLUEPRINT && record.size == size;
    });
    while (placed++ < wanted[index] && HideBlueprint(size)) continue;
  }
}

// Looks for squares that lie wholly on poison with nothing hidden there yet, and picks one at
// random. False means that no such square is left, which also ends the caller's loop for this
// size.
bool GameStageManager::HideBlueprint(HidingInfo::Size size) {
  HidingInfo record{.type = HidingInfo::Type::BLUEPRINT, .size = size};
  const auto isBarePoison = [this](Point at) {
    const Cell* cell = CellAt(at);
    // The null test rejects squares that reach beyond the grid, and the linkHiding test keeps
    // blueprints from overlapping.
    return cell && !cell->IsEmpty() && !cell->linkHiding && cell->linkBack &&
           cell->linkBack->backInfo.type == BackInfo::Type::POISON;
  };
  const std::vector<Cell*> corners = FindCells(
      [&](const Cell& cell) { return std::ranges::all_of(SquareOfCells(cell.coord, record.side()), isBarePoison); });
  if (corners.empty()) return false;

  record.benchmarkCoord = Random::Pick(corners)->coord;
  const std::vector<Point> square = SquareOfCells(record.benchmarkCoord, record.side());
  for (const Point at : square) {
    // Every cell gets its own object, but the benchmark's alone carries the list of the square.
    // `record` is reused, so the list has to be emptied again for the others.
    record.groupCoordList = at == record.benchmarkCoord ? square : std::vector<Point>();
    PlaceHiding("Hiding_Material", *CellAt(at), record);
  }
  return true;
}

// Fills the board again and again until it offers a move and holds no match, at most 200 times.
// Blocks fixed by the file and hearts survive between fills. Without startFillBlock a single fill
// is enough.
void GameStageManager::CreateBlock() {
  if (cellList.list.empty()) return;
  int fills = 0;
  do {
    for (Cell* cell : cellList.list) {
      if (!cell->linkBlock || cell->linkBlock->blockInfo.type == BlockInfo::Type::HEART) continue;
      // FillBlocks passes over cells that hold a block, so the random ones must go before it can
      // draw anew.
      if (!IsFixed(stageDisposeInfos[cell->coord.x][cell->coord.y].blockInfo)) cell->linkBlock->Destroy();
    }
    FillBlocks();
  } while (CheckCreatComplete() && ++fills < kMaxFills);
}

void GameStageManager::FillBlocks() {
  for (int y = 0; y < StageInfo::yCellCount; ++y) {
    for (int x = 0; x < StageInfo::xCellCount; ++x) {
      Cell& cell = *cellArray[x][y];
      BlockInfo block = stageDisposeInfos[x][y].blockInfo;
      const bool isRandom = block.type == BlockInfo::Type::RANDOM;
      // Blocks from the file are already linked, so they are kept here.
      if (cell.IsEmpty() || cell.linkBlock || cell.linkDummy || cell.linkDevice) continue;
      if (!stageInfo.startFillBlock && !isRandom) continue;

      // A RANDOM record keeps its special and gets just a colour by chance; other cells filled
      // here become plain.
      if (!isRandom) block.special = BlockInfo::Special::NONE;
      int draws = 0;
      do {
        // Draws until the colour lines up with nothing, at most 100 times, and then keeps the last
        // one. A match that remains is caught by CheckCreatComplete.
        block.type = stageInfo.createMatchBlockInfo.GetBlockType();
      } while (CheckBlockMatch(block.type, {x, y}) && ++draws < kMaxColorDraws);
      cell.CreateBlock(block)->SetAdvent(false);
    }
  }
}

// True when the fill has to be made again.
bool GameStageManager::CheckCreatComplete() {
  return stageInfo.startFillBlock && (CheckMatch() || !CheckEnableMatch());
}

// Looks two cells out in each of the four directions. At (3, 3) going left it needs the colour at
// both (2, 3) and (1, 3). The colour on both sides, at (2, 3) and (4, 3), is not seen here, nor is
// a square; the test of the whole board covers what this quick one leaves.
bool GameStageManager::CheckBlockMatch(BlockInfo::Type color, Point at) const {
  constexpr std::array<Point, 4> kSteps{{{0, -1}, {0, 1}, {-1, 0}, {1, 0}}};
  return std::ranges::any_of(
      kSteps, [&](Point step) { return CheckBlockType(color, at + step) && CheckBlockType(color, at + step + step); });
}

bool GameStageManager::CheckBlockType(BlockInfo::Type color, Point at) const {
  const Cell* cell = CellAt(at);
  if (!cell || cell->IsEmpty() || !cell->linkBlock) return false;
  return cell->linkBlock->blockInfo.IsMatchBlock() && cell->linkBlock->blockInfo.type == color;
}

namespace {

// A block falls through these; the others hold what they have.
bool IsOpen(const Cell* cell) { return cell && !cell->IsLock(); }

}  // namespace

// Predicts the colour at a place once the blocks have fallen straight down, without moving them.
// In an open run from y = 0 to 3 with red at 0 and blue at 2, two of four cells are held, so the
// first held place is 4 - 2 = 2: y = 2 gives red, y = 3 blue, and y = 1 NONE.
BlockInfo::Type GameStageManager::SettledColorAt(Point at) const {
  const Cell* cell = CellAt(at);
  if (!cell || cell->IsEmpty()) return BlockInfo::Type::NONE;
  const auto colorOf = [](const Cell* holder) {
    return holder->linkBlock && holder->linkBlock->blockInfo.IsMatchBlock() ? holder->linkBlock->blockInfo.type
                                                                            : BlockInfo::Type::NONE;
  };
  // A locked cell takes part in no run; its block stays where it is.
  if (!IsOpen(cell)) return colorOf(cell);

  // The blocks of a run of open cells settle at its bottom, in the order they are in now.
  const Cell* top = cell;
  while (IsOpen(top->topCell())) top = top->topCell();
  std::vector<const Cell*> run, holders;
  for (const Cell* below = top; IsOpen(below); below = below->bottomCell()) {
    run.push_back(below);
    if (below->linkBlock) holders.push_back(below);
  }
  const auto place = std::ranges::find(run, cell) - run.begin();
  const auto firstHeld = std::ssize(run) - std::ssize(holders);
  return place < firstHeld ? BlockInfo::Type::NONE : colorOf(holders[place - firstHeld]);
}

// Asks whether a block of the colour resting at `at` would complete a three or a square. What `at`
// holds now plays no part. The colour must not be NONE, since empty places answer NONE as well and
// would seem to line up.
bool GameStageManager::MatchesWhenSettled(BlockInfo::Type color, Point at) const {
  const auto lines = [&](const MatchPattern::Table& table) {
    return std::ranges::any_of(table, [&](const MatchPattern::Pattern& pattern) {
      return std::ranges::all_of(pattern, [&](Point step) { return SettledColorAt(at + step) == color; });
    });
  };
  return lines(MatchPattern::three) || lines(MatchPattern::square);
}

// Changes plain blocks that would form a match where they settle. Each change is seen by the tests
// that follow, through SettledColorAt.
void GameStageManager::RecolorMatchesWhenSettled() {
  constexpr int kMostDraws = 50;
  const auto landingOf = [](const Cell& cell) {
    const Cell* below = cell.bottomCell();
    // Asks where a new block made in the cell below would rest. From y = 1, with y = 2 to 4 open
    // and a block at 4, that is y = 3. When the run below is full the answer is null and the block
    // stays.
    const Cell* landing = below && !below->IsLock() ? below->SettlingCell() : nullptr;
    return landing ? landing : &cell;
  };
  const auto recolor = [&](Cell& cell) {
    BlockBase& block = *cell.linkBlock;
    const Point at = landingOf(cell)->coord;
    if (!MatchesWhenSettled(block.blockInfo.type, at)) return;
    // A copy, so that everything but the colour is kept. If 50 draws find no fitting colour, the
    // block remains as it was.
    BlockInfo other = block.blockInfo;
    for (int draws = 0; draws < kMostDraws; ++draws) {
      other.type = stageInfo.createMatchBlockInfo.GetBlockType();
      if (other.IsPlain() && !MatchesWhenSettled(other.type, at)) return block.SetBlock(other);
    }
  };
  // The blocks that will move change first, so that those the player has already seen keep their colour where
  // they can.
  const auto plain = [](const Cell& cell) {
    return !cell.IsLock() && cell.linkBlock && cell.linkBlock->blockInfo.IsPlain();
  };
  for (Cell* cell : cellList.list) {
    if (plain(*cell) && landingOf(*cell) != cell) recolor(*cell);
  }
  for (Cell* cell : cellList.list) {
    if (plain(*cell) && landingOf(*cell) == cell) recolor(*cell);
  }
}

// Null when the stage has no boss. The pointer leads into the records, so do not hold it while
// Open or ParsingStageDisposeInfos replaces them.
const BossInfo* GameStageManager::GetBossInfo() const {
  for (const auto [x, y] : AllCoords()) {
    if (IsBossRecord(stageDisposeInfos[x][y].bossInfo)) return &stageDisposeInfos[x][y].bossInfo;
  }
  return nullptr;
}

// Needs the cells from Init. The first benchmark record found makes the boss and ends the search,
// so a stage gets one at most; without such a record `boss` is left alone.
void GameStageManager::CreateBoss() {
  for (const auto [x, y] : AllCoords()) {
    const BossInfo& record = stageDisposeInfos[x][y].bossInfo;
    if (!IsBossRecord(record)) continue;
    boss = &Templates::Instantiate("WQD/Boss/Boss_" + record.id(), bossRoot).Require<BossBase>();
    boss->object().SetWorldPosition(cellArray[x][y]->position());
    boss->bossInfo = record;  // Its size decides which cells it covers.
    cellArray[x][y]->SetLinkBoss(boss, true);
    // Runs after the boss has its place, its info and its cells.
    return boss->SetBoss(record, stageInfo.missionInfo);
  }
}

Cell* GameStageManager::GetCell(Vec2 pos_) const {
  if (!cellArray[0][0]) return nullptr;
  // Adding a half before the floor gives the nearest cell centre: 1.4 cells right becomes
  // floor(1.9) = 1. A point 0.6 cells left of the first column becomes floor(-0.1) = -1 and lies
  // outside; a bare cast to int would have made it 0.
  const Vec2 at = glm::floor((pos_ - cellArray[0][0]->position()) / Vec2(kCellSize, -kCellSize) + 0.5f);
  return CellAt({static_cast<int>(at.x), static_cast<int>(at.y)});
}

// Holes are passed over, so the test need not check for them. The pointers hold until
// RemoveAllCell.
std::vector<Cell*> GameStageManager::FindCells(const std::function<bool(const Cell&)>& test) const {
  std::vector<Cell*> found;
  for (Cell* cell : cellList.list) {
    if (!cell->IsEmpty() && test(*cell)) found.push_back(cell);
  }
  return found;
}

int GameStageManager::GetSpecialBlockCount() const {
  const auto holdsSpecial = [](const Cell& cell) { return cell.linkBlock && cell.linkBlock->blockInfo.IsSpecial(); };
  return static_cast<int>(FindCells(holdsSpecial).size());
}

bool GameStageManager::IsAllObjectStop() const {
  return std::ranges::all_of(cellList.list, [](const Cell* cell) {
    if (cell->IsEmpty()) return true;
    // A new kind of layer has to be added here too, or the board would count as still while it
    // moves.
    const std::array<const ObjectBase*, 8> layers{cell->linkBlock, cell->linkDummy, cell->linkFront, cell->linkHiding,
                                                  cell->linkBack,  cell->linkSkin,  cell->linkBoss,  cell->linkDevice};
    return std::ranges::all_of(layers, [](const ObjectBase* layer) { return !layer || layer->IsStop(); });
  });
}

// True while some open, empty cell can still be filled from above. A cell in its disableDrop time
// counts as well, since that wait ends and the block comes then.
bool GameStageManager::IsCreateBlock() const {
  return *Cell::enableCreateBlock && std::ranges::any_of(cellList.list, [](const Cell* cell) {
    return !cell->linkBlock && !cell->IsLock() && cell->IsCreateLine() && cell->IsDropLine();
  });
}

void GameStageManager::ForEachColorTable(void (CreateMatchBlockInfo::*change)()) {
  (stageInfo.createMatchBlockInfo.*change)();
  // Independent creation cells draw from their own table, so changing the stage's alone would miss
  // them. The records in stageDisposeInfos are not changed.
  for (Cell* cell : cellList.list) {
    if (cell->cellInfo.type == CellInfo::Type::CREATE) (cell->cellInfo.createMatchBlockInfo.*change)();
  }
}

void GameStageManager::AddBlockNotUsedAll() { ForEachColorTable(&CreateMatchBlockInfo::AddBlockNotUsedAll); }
void GameStageManager::AddBlockNotUsed() { ForEachColorTable(&CreateMatchBlockInfo::AddBlockNotUsed); }

}  // namespace Tumbleroo::Game
