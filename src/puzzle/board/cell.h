#pragma once

#include <array>
#include <string>
#include <vector>

#include "puzzle/blocks/block_base.h"
#include "puzzle/objects/object_base.h"

namespace Tumbleroo::Game {

class BossBase;

/// The dispenser drawn over a creation cell that makes extra blocks.
class CreatePortal : public Component {
  COMPONENT(CreatePortal, Component)

  /// By `CreateExtraBlockInfo::Type`.
  Ref<Corvane::MultipleSprite> objectSprite;
  Ref<Animator> animator;

  void Init(const CellInfo& cell_info);
  void PlayAnimation();

 protected:
  void OnCreate() override;
};

/// One square of the board. It links at most one object for each layer, makes new blocks when it is a creation cell,
/// and holds its part in the matches that the last search found.
class Cell : public Component {
  COMPONENT(Cell, Component)
  using DestroyType = ObjectBase::DestroyType;

  /// Cells with a block first, and among them the one whose block moved last: that is where a special is born.
  struct SortComparer {
    static int Compare(const Cell& cell_1, const Cell& cell_2);
  };

  static inline RunLocal<bool> enableCreateBlock{[] { return true; }};
  static constexpr float defaultDisableDropTime = 0.2f, protectionTime = 0.2f;

  /// "Cell(x,y)"
  std::string cellName;
  CellInfo cellInfo;
  Point coord;

  // Read these freely; change them through the link operations.
  Ref<BlockBase> linkBlock;
  Ref<DummyBase> linkDummy;
  Ref<DeviceBase> linkDevice;
  Ref<HidingBase> linkHiding;
  Ref<BackBase> linkBack;
  Ref<SkinBase> linkSkin;
  Ref<FrontBase> linkFront;
  Ref<BossBase> linkBoss;

  /// On a match's benchmark: its kind, and its cells with the benchmark last.
  MatchType matchType = MatchType::NONE;
  std::vector<Ref<Cell>> matchCellList;
  /// On every cell of a match.
  Ref<Cell> matchBenchmarkCell;

  bool specialEffectRegion = false;
  /// No block falls into it and none is made in it.
  bool disableDrop = false;
  /// Nothing on it loses a level and its block is not removed.
  bool isProtection = false;
  /// The extra blocks that it made and that are still on the board.
  std::vector<Ref<BlockBase>> createExtraBlockList;

  /// Call it with the cell in its place, where it stays.
  void SetCell(const CellInfo& cell_info, Point coordinate_);
  /// Once every cell is set: hides the border plates when the eight neighbours' floors cover them anyway, which spares
  /// drawing the inside of the board four times more.
  void HideCoveredFrame();
  /// In the world.
  Vec2 position() const { return position_; }
  /// One cell higher, whether there is a cell or not.
  Vec2 positionAbove() const { return position_ + Vec2(0, Define::VALUE::CELL_SIZE); }

  // Neighbours; null beyond the grid.
  Cell* GetNearCell(int x, int y) const;
  Cell* topCell() const { return GetNearCell(0, -1); }
  Cell* bottomCell() const { return GetNearCell(0, 1); }
  Cell* leftCell() const { return GetNearCell(-1, 0); }
  Cell* rightCell() const { return GetNearCell(1, 0); }
  /// Top, bottom, left, right.
  std::array<Cell*, 4> nearCells() const { return {topCell(), bottomCell(), leftCell(), rightCell()}; }

  // Links. Null unlinks.
  void SetLinkBlock(BlockBase* block_);
  void SetLinkSkin(SkinBase* skin_);
  void SetLinkFront(FrontBase* front_);
  void SetLinkDummy(DummyBase* dummy_);
  void SetLinkDevice(DeviceBase* device_);
  void SetLinkHiding(HidingBase* ground_);
  void SetLinkBack(BackBase* back_);
  /// As its benchmark, links a long dummy to all the cells that it covers.
  void SetLinkDummy(DummyBase* dummy_, bool benchmark_, DummyInfo::Direction eDirection, int nLength);
  /// As its benchmark, moves the boss's whole square here, or with null clears the square that starts here.
  void SetLinkBoss(BossBase* boss_, bool benchmark_);

  /// A hole.
  bool IsEmpty() const { return cellInfo.type == CellInfo::Type::EMPTY; }
  /// A front or a skin lies on it.
  bool IsCovered() const { return linkFront || linkSkin; }
  /// Nothing falls, moves or is made here.
  bool IsLock() const { return IsEmpty() || linkBoss || IsCovered() || linkDummy || linkDevice; }
  /// There is nothing that an item could aim at.
  bool IsEmptyObject() const { return IsEmpty() || !(IsCovered() || linkDummy || linkBlock || linkDevice); }
  /// Not locked, and holding a colour block without a special.
  bool HoldsFreePlainBlock() const { return !IsLock() && linkBlock && linkBlock->blockInfo.IsPlain(); }
  /// A creation cell stands above it, with no hole between.
  bool IsCreateLine() const;
  /// A block can still come down its column.
  bool IsDropLine() const;
  /// Where a block made here now comes to rest once the blocks below it have fallen straight down; null when there
  /// is no room.
  const Cell* SettlingCell() const;
  /// How many of its four neighbours are holes or beyond the grid.
  int CheckNearEmptyCell() const;
  bool EnableLinkObjectNormalDestroy() const { return EnableLinkObjectDestroy(DestroyType::NORMAL); }
  bool EnableLinkObjectSpecialDestroy() const { return EnableLinkObjectDestroy(DestroyType::SPECIAL); }
  /// Whether the topmost of front, skin, dummy and block takes that type of hit.
  bool CheckDirectRemoveLinkObject(DestroyType destroy_type) const;

  /// Hits the topmost of front, skin and dummy, and gives it; null when there is none or it takes no such hit.
  ObjectBase* DirectRemoveLinkObject(DestroyType destroy_type);
  /// Replaces what is left of an earlier call.
  void DisableDrop(float disable_drop_time);
  void SetProtection(bool is_protection);
  void SetSpecialEffectRegion(bool special_effect_region);
  /// The block is linked here at once, and fades in as it falls.
  BlockBase* CreateBlock(const BlockInfo& block_info, Vec2 pos_);
  BlockBase* CreateBlock(const BlockInfo& block_info) { return CreateBlock(block_info, position_); }
  /// Swaps the two blocks, which slide to their new places. This cell's is the one that the player holds.
  void ChangeLinkBlock(Cell* cell_);

  void InitMatchValue();
  void SetBenchmarkCell(Cell* benchmark_cell) { matchBenchmarkCell = benchmark_cell; }
  /// Whether this cell is the benchmark of such a match; if so the match claims its cells.
  bool CheckMatch(MatchType match_type);
  MatchType CheckMatch();
  /// Whether moving this cell's block to `change_cell` (or to any neighbour) makes such a match (or any).
  bool CheckEnableMatch(const Cell* change_cell, MatchType match_type, HintInfo& hint_info);
  bool CheckEnableMatch(MatchType match_type, HintInfo& hint_info);
  bool CheckEnableMatch(const Cell* change_cell, HintInfo& hint_info);
  bool CheckEnableMatch(HintInfo& hint_info);
  /// Whether the two blocks fire when they are swapped, without a pattern.
  bool CheckEnableSpecialMatch(Cell* near_cell, HintInfo& hint_info);
  bool CheckEnableSpecialMatch(HintInfo& hint_info);
  /// Whether one move could make a match here if the colours were right.
  bool CheckEnableShuffle(MatchType match_type) const;
  bool CheckEnableShuffle() const;

  // For a benchmark, as its match is resolved.
  /// Plain members slide to the benchmark; special ones fire.
  void MoveMatchBlocks();
  void RemoveMatchBlocks();
  Vec2 GetMatchCellCenterPos() const;
  bool CheckAntidotesInMatchList() const;
  /// Holds a colour block that no cover keeps out of matches.
  bool IsMatchable() const;

 protected:
  void OnFrame() override;
  void OnRemoved() override { InitMatchValue(); }

  void Update_DisableDrop();
  virtual void Update_Protection();
  virtual void Update_SpecialEffectRegion();
  void Update_CreateBlock();

 private:
  template <class Layer>
  void Link(Ref<Layer>& slot, Layer* object);
  /// The topmost of front, skin and dummy.
  ObjectBase* TopCover() const;
  bool EnableLinkObjectDestroy(DestroyType destroy_type) const;
  /// Whether a match of that colour may count this cell's block.
  bool OffersColor(BlockInfo::Type color) const;
  HintInfo::State DirectionTo(const Cell* other) const;

  bool TryCreateMaterialBlock();
  bool TryCreateExtraBlock();
  BlockInfo MakeExtraBlockInfo(const CellInfo::CreateExtraBlockInfo& extra);
  BlockInfo::Type DrawColor();

  Ref<Corvane::MultipleSprite> sprite, effect;
  std::array<Ref<Corvane::MultipleSprite>, CellInfo::kBgCount> bgSprites;
  Ref<CreatePortal> createPortal;
  Ref<Object> createObject, outObject, portalInObject, portalOutObject;

  Vec2 position_;
  float _currentSpecialEffectRegionTime = 0, _disableDropTime = 0, _currentProtectionTime = 0;
  /// The colour that it made last, and how often in a row it has repeated it.
  BlockInfo::Type _createBlockType = BlockInfo::Type::NONE;
  int _createSameBlockTypeCount = 0;
};

}  // namespace Tumbleroo::Game
