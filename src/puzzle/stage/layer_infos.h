#pragma once

#include <string>
#include <vector>

#include "puzzle/stage/block_info.h"

// What a stage file says about one cell, layer by layer. The field names are the file's keys.
namespace Tumbleroo::Game {

/// What the layer records have in common. `Info` supplies `type` and `KindOf`.
template <class Info>
struct LayerInfo {
  Info Clone() const { return self(); }
  /// What missions, quests and icons call it; `None` for what they never name.
  static eBlockKind GetBlockKind(auto type) { return Info::KindOf(type); }
  eBlockKind GetBlockKind() const { return Info::KindOf(self().type); }
  eBlockKind blockKind() const { return GetBlockKind(); }
  static std::string GetId(auto type) { return EnumName(Info::KindOf(type)); }
  std::string id() const { return EnumName(GetBlockKind()); }

 private:
  const Info& self() const { return static_cast<const Info&>(*this); }
};

/// The square itself.
struct CellInfo {
  /// A hole; a plain square; one that makes new blocks; one through which materials and pieces leave.
  NESTED_ENUM(Type, EMPTY, BASE, CREATE, OUT);

  struct PortalInfo {
    /// `TYPE_0` works like `TYPE_1` but is not shown.
    NESTED_ENUM(Type, EMPTY, TYPE_0, TYPE_1);

    Type type = Type::EMPTY;
    Point linkCoord;
    RECORD(PortalInfo, type, linkCoord);

    void Init() { *this = {}; }
    bool Exists() const { return type != Type::EMPTY; }
  };

  /// Something other than a plain block that a creation cell may make.
  struct CreateExtraBlockInfo {
    NESTED_ENUM(Type, LINE, BIG, BUTTERFLY, RAINBOW, POISON_MUSHROOM, BLOCK_ROCKS);

    Type type = Type::LINE;
    /// In percent, for each block made.
    int prob = 0;
    int blockRocksCursor = 0;
    RECORD(CreateExtraBlockInfo, type, prob, blockRocksCursor);

    CreateExtraBlockInfo Clone() const { return *this; }
  };

  static constexpr size_t kBgCount = 4;

  Type type = Type::EMPTY;
  /// The four pictures behind the floor; 0 is none.
  std::vector<int> bgIndex = std::vector<int>(kBgCount);
  /// A creation cell draws from its own table instead of the stage's.
  bool independent = false;
  bool dropMaterialBlock = false, dropExtraBlock = false, visibleCreateCell = false;
  CreateMatchBlockInfo createMatchBlockInfo;
  /// A block that cannot fall from here goes on at `portalInfoIn.linkCoord`, which has the `portalInfoOut`.
  PortalInfo portalInfoIn, portalInfoOut;
  bool createExtraBlock = false;
  std::vector<CreateExtraBlockInfo> createExtraBlockInfoList;
  /// The most extra blocks of this cell on the board at once.
  int createExtraBlocklimitCount = 0;
  Point portalLinkCellCoord;
  bool showPortal = false;
  RECORD(CellInfo, type, bgIndex, independent, dropMaterialBlock, dropExtraBlock, visibleCreateCell,
         createMatchBlockInfo, portalInfoIn, portalInfoOut, createExtraBlock, createExtraBlockInfoList,
         createExtraBlocklimitCount, portalLinkCellCoord, showPortal);

  void Init() { *this = {.dropExtraBlock = dropExtraBlock}; }
  CellInfo Clone() const { return *this; }
  void CopyCellData(const CellInfo& from);
  void CopyPortalData(const CellInfo& from);
};

/// An obstacle that stands in the place of a block.
struct DummyInfo : LayerInfo<DummyInfo> {
  NESTED_ENUM(Type, NONE, HAY, EGG_WORKER, ROCKS, TURRET, COLOR_BOX, AMP, RICECAKE, SINGLE_NOTE, DOUBLE_NOTE,
              CHARACTER_PIECE = 101, MATERIAL, PHOENIX_EGG);
  NESTED_ENUM(TurretType, ROCKS, ICE);
  NESTED_ENUM(NoteType, SINGLE, DOUBLE);
  NESTED_ENUM(Direction, LEFT, RIGHT);

  Type type = Type::NONE;
  int level = 1;
  bool material = false;
  /// What a turret makes, every how many turns, and at which level.
  TurretType turretType = TurretType::ROCKS;
  int createTurn = 3, obstockBlockLevel = 1;
  /// The colour of a colour box.
  BlockInfo::Type blockType = BlockInfo::Type::WATSON;
  NoteType noteType = NoteType::SINGLE;
  /// The side to which a long dummy reaches, and over how many cells.
  Direction eDirection = Direction::LEFT;
  int nLength = -1;
  RECORD(DummyInfo, type, level, material, turretType, createTurn, obstockBlockLevel, blockType, noteType, eDirection,
         nLength);

  void Init() { *this = {.noteType = noteType, .eDirection = eDirection, .nLength = nLength}; }
  static eBlockKind KindOf(Type type);
};

/// The way of one heart to its bank.
struct HeartLineInfo {
  struct LineInfo {
    NESTED_ENUM(eHeartLineType, eHeartLineType_None, eHeartLineType_Heart, eHeartLineType_Vertical,
                eHeartLineType_Horizontal, eHeartLineType_TopRight, eHeartLineType_TopLeft, eHeartLineType_BottomLeft,
                eHeartLineType_BottomRight);

    eHeartLineType type = eHeartLineType::eHeartLineType_None;
    Point linkCoord, NextCoord;
    RECORD(LineInfo, type, linkCoord, NextCoord);
  };

  std::vector<LineInfo> lLineType;
  int nHearIndex = -1;
  RECORD(HeartLineInfo, lLineType, nHearIndex);
};

struct DeviceInfo : LayerInfo<DeviceInfo> {
  NESTED_ENUM(Type, NONE, ANIMAL_BOX, HYPNOTICS, ANIMAL_LOCK, TELEVISION, HEARTBANK, RANDOMDICE);

  Type type = Type::NONE;
  /// The colour that a box or a lock takes, and how many blocks a lock needs.
  BlockInfo::Type blockType = BlockInfo::Type::WATSON;
  int blockCount = 0;
  /// The colours that a television shows in turn, and which of them is on.
  std::vector<BlockInfo::Type> lBlockType;
  int nTelevisionIndex = 0;
  int nHeartCount = 0;
  std::vector<HeartLineInfo> lHeartLine;
  RECORD(DeviceInfo, type, blockType, blockCount, lBlockType, nTelevisionIndex, nHeartCount, lHeartLine);

  void Init() { *this = {.nHeartCount = nHeartCount}; }
  static eBlockKind KindOf(Type type);
};

/// A cover over the square.
struct FrontInfo : LayerInfo<FrontInfo> {
  NESTED_ENUM(Type, NONE, ICE, LOCKED, SPIDER_WEB);

  Type type = Type::NONE;
  int level = 1;
  /// This ice hides a material.
  bool material = false;
  RECORD(FrontInfo, type, level, material);

  void Init() { *this = {}; }
  static eBlockKind KindOf(Type type);
};

/// Something hidden under a square of cells.
struct HidingInfo : LayerInfo<HidingInfo> {
  NESTED_ENUM(Type, NONE, BLUEPRINT, CHARACTER_PIECE);
  NESTED_ENUM(Size, S1X1, S2X2, S3X3);

  Type type = Type::NONE;
  Size size = Size::S1X1;
  /// The top left cell of the square. Only that cell's record lists the group.
  Point benchmarkCoord{-1, -1};
  std::vector<Point> groupCoordList;
  RECORD(HidingInfo, type, size, benchmarkCoord, groupCoordList);

  void Init() { *this = {}; }
  bool IsBenchmark() const { return !groupCoordList.empty(); }
  /// Cells a side.
  int side() const { return static_cast<int>(size) + 1; }
  static eBlockKind KindOf(Type type);
};

/// A tile under the block.
struct BackInfo : LayerInfo<BackInfo> {
  NESTED_ENUM(Type, NONE, POISON, ANTIDOTES, HEARTLINE);

  Type type = Type::NONE;
  int level = 1;
  RECORD(BackInfo, type, level);

  void Init() { *this = {}; }
  static eBlockKind KindOf(Type type);
};

/// An overlay on the block.
struct SkinInfo : LayerInfo<SkinInfo> {
  NESTED_ENUM(Type, NONE, HYPNOSIS, SKUNK_STUN1, SKUNK_STUN2);

  Type type = Type::NONE;
  int level = 1;
  RECORD(SkinInfo, type, level);

  void Init() { *this = {}; }
  static eBlockKind KindOf(Type type);
};

struct BossInfo : LayerInfo<BossInfo> {
  NESTED_ENUM(Type, NONE, WILD_PIG_LINE, WILD_PIG_BOUNCE, HEDGEHOG_FRONT, HEDGEHOG_DUMMY, SKUNK_STUN1, SKUNK_STUN2,
              KING_SPIDER1, KING_SPIDER2, PHOENIX1, PHOENIX2);
  NESTED_ENUM(Size, S2X2, S3X3);

  Type type = Type::NONE;
  Size size = Size::S2X2;
  /// The top left cell of its square. Only that cell's record lists the group.
  Point benchmarkCoord{-1, -1};
  std::vector<Point> groupCoordList;
  int createObstockBlockCount = 1;
  std::vector<eBlockKind> obstockBlockList;
  int subHp = 0, createObstockBlockCount2 = 1;
  RECORD(BossInfo, type, size, benchmarkCoord, groupCoordList, createObstockBlockCount, obstockBlockList, subHp,
         createObstockBlockCount2);

  void Init() { *this = {}; }
  bool IsBenchmark() const { return !groupCoordList.empty(); }
  /// Cells a side.
  int side() const { return static_cast<int>(size) + 2; }
  static eBlockKind KindOf(Type) { return eBlockKind::None; }
  /// The name of the boss's template: "WildPigLine".
  static std::string GetId(Type type);
  std::string id() const { return GetId(type); }
};

/// Everything on one cell.
struct StageDisposeInfo {
  CellInfo cellInfo;
  BlockInfo blockInfo;
  DummyInfo dummyInfo;
  DeviceInfo deviceInfo;
  FrontInfo frontInfo;
  HidingInfo hidingInfo;
  BackInfo backInfo;
  SkinInfo skinInfo;
  BossInfo bossInfo;
  RECORD(StageDisposeInfo, cellInfo, blockInfo, dummyInfo, deviceInfo, frontInfo, hidingInfo, backInfo, skinInfo,
         bossInfo);

  void Init();
  StageDisposeInfo Clone() const { return *this; }
};

/// The cells of a square, column by column.
std::vector<Point> SquareOfCells(Point topLeft, int side);

}  // namespace Tumbleroo::Game
