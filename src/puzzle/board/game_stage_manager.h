#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "foundation/corvane/containers.h"
#include "puzzle/board/cell.h"
#include "puzzle/stage/stage_info.h"

namespace Tumbleroo::Game {

class DeviceAnimalBox;
class DeviceAnimalLock;
class DeviceRandomDice;
class DeviceTelevision;
class DummyHeart;
class DummyRiceCake;

/// The board: the stage's records, the grid of cells built from them, and the searches over it.
class GameStageManager : public Component {
  COMPONENT(GameStageManager, Component)

  /// Empty outside scene "Game".
  static Ref<GameStageManager> I() { return _instance; }

  /// The origin of `cellRoot` is the bottom left corner of the design screen. The other roots lie on the world's
  /// origin, so the place of what is under them is its place in the world. Dummies and devices go under `blockRoot`.
  Ref<Object> cellRoot, blockRoot, hidingRoot, backRoot, skinRoot, frontRoot, bossRoot;

  StageInfo stageInfo;
  CellGrid<StageDisposeInfo> stageDisposeInfos;
  /// All 121 cells, holes included; empty before `Init`. The searches sort `cellList.list` in place.
  CellGrid<Ref<Cell>> cellArray;
  Corvane::ListEx<std::string, Ref<Cell>> cellList;

  /// The first device of each colour.
  std::map<BlockInfo::Type, Ref<DeviceAnimalBox>> animalBoxDic;
  std::map<BlockInfo::Type, Ref<DeviceAnimalLock>> animalLockDic;
  // The objects of these kinds enter themselves.
  std::vector<Ref<DeviceTelevision>> lTelevision;
  std::vector<Ref<DummyHeart>> lHeart;
  std::vector<Ref<DummyRiceCake>> lRiceCakes;
  std::vector<Ref<Cell>> lHeartNextMove;
  std::vector<Ref<DeviceRandomDice>> lDice;
  Ref<BossBase> boss;

  /// Has the cells and blocks of that stage's board copied ahead while the loading screen shows, so that building the
  /// board has only to switch them on.
  static void CopyAhead(int stage_index);
  // The set-up, in this order.
  /// Loads the stage's file. Throws when it is missing or unusable.
  void Open(int stage_index);
  void ParsingStageDisposeInfos(std::string_view undo_data);
  /// Builds the cells and all that the file puts on them.
  void Init();
  /// Fills the free cells, if it can so that there is a move and no match.
  void CreateBlock();
  void CreateBoss();
  void RemoveAllCell();

  // These take a template of the pool's group "Object", set it up under its layer's root and link it to the cell.
  DummyBase& PlaceDummy(std::string_view name, Cell& cell, const DummyInfo& info);
  DeviceBase& PlaceDevice(std::string_view name, Cell& cell, const DeviceInfo& info);
  HidingBase& PlaceHiding(std::string_view name, Cell& cell, const HidingInfo& info);
  BackBase& PlaceBack(std::string_view name, Cell& cell, const BackInfo& info);
  SkinBase& PlaceSkin(std::string_view name, Cell& cell, const SkinInfo& info);
  FrontBase& PlaceFront(std::string_view name, Cell& cell, const FrontInfo& info);
  /// Puts that dummy in the place of the cell's block and dummy.
  void ReplaceWithDummy(std::string_view name, Cell& cell, DummyInfo::Type type);

  /// Null off the grid.
  Cell* CellAt(Point at) const { return StageInfo::IsOnGrid(at) ? cellArray[at.x][at.y].get() : nullptr; }
  /// The cell under a place in the world, or null.
  Cell* GetCell(Vec2 pos_) const;
  /// The cells that are not holes and pass the test, in the order of `cellList`.
  std::vector<Cell*> FindCells(const std::function<bool(const Cell&)>& test) const;
  /// The first and last columns and rows that are not all holes.
  Rect GetCellRect() const;
  /// Null when the stage has no boss.
  const BossInfo* GetBossInfo() const;
  int GetSpecialBlockCount() const;

  bool IsAllObjectStop() const;
  /// The refill has yet to bring a block to some cell.
  bool IsCreateBlock() const;

  /// Finds every match and writes it into its cells. 1 when there is any.
  int CheckMatch();
  /// Whether a move exists; the hint gets the most valuable.
  bool CheckEnableMatch(HintInfo& hint_info);
  bool CheckEnableMatch();
  /// Whether a shuffle looks likely to bring a move.
  bool CheckEnableShuffleBlock() const;
  /// Sends the plain, uncovered blocks flying to new cells. A real shuffle ends with a move and without a match; when
  /// it finds no such order, the blocks stay and `shuffleFailed` is set. A fake one is only for show.
  void ShuffleBlock(bool fake_);
  bool shuffleFailed = false;

  /// These add the missing colours, or one of them, to the stage's table and to each creation cell's own.
  void AddBlockNotUsedAll();
  void AddBlockNotUsed();

  /// Whether a block of that colour, settling at that cell, would line up three with the board as it will stand once
  /// every block now on it has fallen straight down its column.
  bool MatchesWhenSettled(BlockInfo::Type color, Point at) const;
  /// Gives another colour to each plain block that would line up where it comes to rest, so that the board, once
  /// settled, holds no match that nobody made.
  void RecolorMatchesWhenSettled();

 protected:
  void OnCreate() override { _instance = this; }
  void OnRemoved() override;

 private:
  using CellSpan = std::span<Cell* const>;

  Vec2 FirstCellPosition() const;
  void PlaceLayers(Cell& cell, const StageDisposeInfo& record);
  void PutMaterialUnderIce(Cell& cell);
  void HideMaterialsUnderIce();
  void HideBlueprints();
  /// False when there is no room for it.
  bool HideBlueprint(HidingInfo::Size size);
  void FillBlocks();
  bool CheckCreatComplete();
  bool CheckBlockMatch(BlockInfo::Type color, Point at) const;
  bool CheckBlockType(BlockInfo::Type color, Point at) const;
  /// The colour that the cell will hold when what is on the board now has settled; NONE for no colour block.
  BlockInfo::Type SettledColorAt(Point at) const;
  void ForEachColorTable(void (CreateMatchBlockInfo::*change)());

  void BeginSearch();
  std::vector<Cell*> ShuffleCells() const;
  static bool CheckEnableShuffleBlock(CellSpan shuffle_cell_list);
  void ShuffleBlock(CellSpan shuffle_cell_list);
  static void FakeShuffleBlock(CellSpan shuffle_cell_list);

  static inline Ref<GameStageManager> _instance;
};

}  // namespace Tumbleroo::Game
