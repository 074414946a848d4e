/*
 * Translates between what a block is and the kind that names it, and draws the colours of new
 * blocks. The constructor finds a type by running `GetBlockKind` over the candidates, so the two
 * directions cannot drift apart. Specials go through one small table, which also serves the random
 * special. The colour table is a list of weights, drawn from in proportion and topped up with the
 * colours it lacks.
 */
#include "puzzle/stage/block_info.h"

#include "foundation/corvane/util.h"

namespace Tumbleroo::Game {
namespace {

using Type = BlockInfo::Type;
using Special = BlockInfo::Special;

constexpr std::array<std::pair<Special, eBlockKind>, 4> kSpecialKinds{{{Special::VERTICAL, eBlockKind::Vertical},
                                                                       {Special::HORIZONTAL, eBlockKind::Horizontal},
                                                                       {Special::BIG, eBlockKind::Big},
                                                                       {Special::BUTTERFLY, eBlockKind::Butterfly}}};

/// None for a table that is as long as the list of colours, whatever it names.
std::vector<Type> MissingColors(const CreateMatchBlockInfo& table) {
  std::vector<Type> missing;
  if (table.blockDataList.size() >= BlockInfo::kColors.size()) return missing;
  for (const Type color : BlockInfo::kColors) {
    // An entry with weight 0 counts as present, so that colour is not added again.
    if (std::ranges::count(table.blockDataList, color, &CreateMatchBlockInfo::BlockData::type) == 0) {
      missing.push_back(color);
    }
  }
  return missing;
}

}  // namespace

// A kind that matches nothing in the three loops leaves both fields at `NONE`.
BlockInfo::BlockInfo(eBlockKind block_kind) {
  for (const Type color : kColors) {
    if (GetBlockKind(color) == block_kind) type = color;
  }
  for (const Type other : {Type::RAINBOW, Type::MATERIAL, Type::CHARACTER_PIECE}) {
    if (GetBlockKind(other) == block_kind) type = other;
  }
  for (const auto& [candidate, kind] : kSpecialKinds) {
    if (kind == block_kind) special = candidate;
  }
}

Special BlockInfo::GetRandomSpecialType() {
  // Four entries get 25 points each, so a draw of 60 gives index 2, `BIG`. The number of entries
  // must divide 100: with three, a draw of 99 would give 99 / 33 = 3, past the end.
  constexpr int kPercentEach = 100 / kSpecialKinds.size();
  return kSpecialKinds[static_cast<int>(Corvane::Util::GetPercent()) / kPercentEach].first;
}

eBlockKind BlockInfo::GetBlockKind(Type type) {
  switch (type) {
    case Type::RAINBOW: return eBlockKind::Rainbow;
    case Type::MATERIAL: return eBlockKind::BlockMaterial;
    case Type::POISON_MUSHROOM: return eBlockKind::PoisonMushroom;
    case Type::CHARACTER_PIECE: return eBlockKind::CharSpecialPiece;
    case Type::ROCKS: return eBlockKind::BlockRocks;
    // The colours have the same numbers in both.
    default: return BlockInfo(type).IsMatchBlock() ? static_cast<eBlockKind>(type) : eBlockKind::None;
  }
}

eBlockKind BlockInfo::GetBlockKind(Special special) {
  for (const auto& [candidate, kind] : kSpecialKinds) {
    if (candidate == special) return kind;
  }
  return eBlockKind::None;
}

void CreateMatchBlockInfo::Default() {
  Init();
  for (const Type color : BlockInfo::kColors) {
    // The list was emptied first, so a second call does not double the entries.
    if (color != Type::BOBO) blockDataList.push_back({color, kDefaultWeight});
  }
}

Type CreateMatchBlockInfo::GetBlockType() const {
  int total = 0;
  for (const BlockData& entry : blockDataList) total += entry.prob;
  int draw = Random::Range(0, total);
  for (const BlockData& entry : blockDataList) {
    // Walks the weights until the draw is used up. With weights 100 and 50, a draw of 120 leaves
    // 20 after the first entry and -30 after the second, which is taken. An entry with weight 0 is
    // never chosen, because it cannot turn the rest negative.
    draw -= entry.prob;
    if (draw < 0) return entry.type;
  }
  return Type::WATSON;
}

bool CreateMatchBlockInfo::CanGiveOtherThan(Type type) const {
  return std::ranges::any_of(blockDataList, [type](BlockData entry) { return entry.type != type && entry.prob > 0; });
}

void CreateMatchBlockInfo::AddBlockNotUsedAll() {
  // The missing colours are a list of their own, so the table may grow during the loop.
  for (const Type color : MissingColors(*this)) blockDataList.push_back({color, kDefaultWeight});
}

void CreateMatchBlockInfo::AddBlockNotUsed() {
  const std::vector<Type> missing = MissingColors(*this);
  // A pick needs at least one candidate, hence the test.
  if (!missing.empty()) blockDataList.push_back({Random::Pick(missing), kDefaultWeight});
}

}  // namespace Tumbleroo::Game
