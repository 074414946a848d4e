#pragma once

#include <string>
#include <vector>

#include "masterdata/records/enums.h"
#include "puzzle/define.h"

namespace Tumbleroo::Game {

/// What a block is.
struct BlockInfo {
  /// `WATSON` to `BOBO` are the seven colours. In a stage file `RANDOM` stands for any of them.
  NESTED_ENUM(Type, NONE, RANDOM, WATSON, HOOD, TOTO, YOYO, LUNA, KUKU, BOBO, RAINBOW, MATERIAL, POISON_MUSHROOM,
              CHARACTER_PIECE, ROCKS = 101, SINGLE_NOTE, DOUBLE_NOTE, HEART);
  NESTED_ENUM(Special, NONE, VERTICAL, HORIZONTAL, BIG, BUTTERFLY);

  static constexpr std::array kColors{Type::WATSON, Type::HOOD, Type::TOTO, Type::YOYO,
                                      Type::LUNA,   Type::KUKU, Type::BOBO};

  Type type = Type::NONE;
  Special special = Special::NONE;
  /// A colour block with this flag turns to rock after `rocksCursor` more turns.
  bool rocksFlag = false;
  int rocksCursor = 0;
  RECORD(BlockInfo, type, special, rocksFlag, rocksCursor);

  BlockInfo() = default;
  explicit BlockInfo(Type type_, Special special_ = Special::NONE) : type(type_), special(special_) {}
  /// The kind of a special sets only the special, and leaves the colour to the caller.
  explicit BlockInfo(eBlockKind block_kind);

  void Init() { *this = {}; }
  BlockInfo Clone() const { return *this; }

  bool IsMatchBlock() const { return type >= Type::RANDOM && type <= Type::BOBO; }
  /// A colour block with a special, or a rainbow.
  bool IsSpecial() const { return (IsMatchBlock() && special != Special::NONE) || type == Type::RAINBOW; }
  bool IsLineSpecial() const { return special == Special::VERTICAL || special == Special::HORIZONTAL; }
  /// A colour block without a special.
  bool IsPlain() const { return IsMatchBlock() && special == Special::NONE; }
  static Special GetRandomSpecialType();

  static eBlockKind GetBlockKind(Type type);
  static eBlockKind GetBlockKind(Special special);
  eBlockKind GetBlockKind() const { return GetBlockKind(type); }
  eBlockKind blockKind() const { return GetBlockKind(type); }
  /// The name of the block's kind, from which the names of its animations are made.
  static std::string GetId(Type type) { return EnumName(GetBlockKind(type)); }
  std::string id() const { return GetId(type); }
};

/// The weighted table from which new blocks take their colour.
struct CreateMatchBlockInfo {
  struct BlockData {
    BlockInfo::Type type = BlockInfo::Type::NONE;
    int prob = 0;
    RECORD(BlockData, type, prob);
  };
  static constexpr int kDefaultWeight = 100;

  std::vector<BlockData> blockDataList;
  RECORD(CreateMatchBlockInfo, blockDataList);

  void Init() { blockDataList.clear(); }
  CreateMatchBlockInfo Clone() const { return *this; }
  /// The first six colours, with equal weights.
  void Default();

  /// `WATSON` when the table has nothing to give.
  BlockInfo::Type GetBlockType() const;
  /// Whether a draw can come out as anything but `type`.
  bool CanGiveOtherThan(BlockInfo::Type type) const;
  /// These add every missing colour, or one at random.
  void AddBlockNotUsedAll();
  void AddBlockNotUsed();
};

}  // namespace Tumbleroo::Game
