/*
 * Draws a character's puzzle as a board of separate pieces and tints each one by whether the
 * player has it. The number of pieces in the character's row picks a fixed layout. LoadPuzzle then
 * takes that many items, cloning those that are lacking, and gives each its picture and its place.
 * UpdateIndexer belongs after it, because it colours and wires the items that exist by then.
 * Pictures count from 1, while the places, the items and the string of owned pieces count from 0.
 */
#include "worldmap/puzzles/puzzle_set.h"

#include "engine/scene/register.h"
#include "foundation/resources/resource_manager.h"
#include "masterdata/data_manager.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr int kFewestPieces = 4;

int PiecesOf(int characterId) {
  const auto character = DataManager::Getmst_character(characterId);
  return character ? character->piece_vol : 0;
}

}  // namespace

void PuzzlePositionDatas::Init() {
  // clang-format off
  PuzzlePositionList[Two].PuzzlePositionList = {
      {-59, 77},  {93, 46},
      {-90, -74}, {61, -105}};
  PuzzlePositionList[Three].PuzzlePositionList = {
      {-102, 107},  {19, 87},   {123, 107},
      {-123, 4},    {-23, -38}, {102, 4},
      {-103, -117}, {19, -137}, {122, -117}};
  PuzzlePositionList[Four].PuzzlePositionList = {
      {-121, 123},  {-31, 108},  {63, 123},  {138, 108},
      {-136, 47},   {-62, 17},   {31, 47},   {123, 18},
      {-121, -46},  {-30, -76},  {63, -46},  {138, -75},
      {-136, -137}, {-61, -152}, {31, -137}, {123, -152}};
  // clang-format on
}

const PuzzleData* PuzzlePositionDatas::Find(int pieces) const {
  // A layout is recognised by its own length, so 9 finds the three by three one and 6 finds none.
  for (const PuzzleData& layout : PuzzlePositionList) {
    if (std::ssize(layout.PuzzlePositionList) == pieces) return &layout;
  }
  return nullptr;
}

const PuzzleData* PuzzlePositionDatas::GetPositionDataFromPuzzleCount(int puzzlecount) const {
  const PuzzleData* layout = Find(puzzlecount);
  // A count below four, such as the 0 of an unknown character, gives null without a warning.
  if (!layout && puzzlecount >= kFewestPieces) Log::Warning("Not Define Count : {0}", puzzlecount);
  return layout;
}

const PuzzleData* PuzzlePositionDatas::GetPositionDataFromTable(int tableid) const { return Find(PiecesOf(tableid)); }

REGISTER_COMPONENT(uPuzzleItem, FIELDS(puzzleIcon), OPERATIONS(OnClickItem));

void uPuzzleItem::SetIcon(int tableid, int index) {
  tableID = tableid;
  indexID = index;
  puzzleIcon->sprite = PuzzleAtlas{tableid}.Piece(index);
  puzzleIcon->MakePixelPerfect();
}

void uPuzzleItem::OnClickItem() {
  if (ClickDel) ClickDel(*this);
}

REGISTER_COMPONENT(uPuzzleSet, FIELDS(disableColor, enableColor, puzzleItemParent));

void uPuzzleSet::OnCreate() {
  // The order in which the children are found becomes the order of the pieces.
  for (uPuzzleItem* piece : puzzleItemParent->GetAllInChildren<uPuzzleItem>()) cachedPuzzleItemList.push_back(piece);
}

void uPuzzleSet::LoadPuzzle(int charmidx) {
  if (std::ssize(cachedPuzzleItemList) < kFewestPieces) return Log::Warning("Not Find Icon");
  cachedtableid = charmidx;
  const int count = PiecesOf(charmidx);
  const PuzzleData* layout = PuzzlePositionDatas::Instance().GetPositionDataFromPuzzleCount(count);
  if (!layout) return;

  MakePuzzleItem(count);
  for (int i = 0; i < count; ++i) {
    cachedPuzzleItemList[i]->SetIcon(charmidx, i + 1);
    cachedPuzzleItemList[i]->object().position = layout->PuzzlePositionList[i].ToVector2();
  }
}

void uPuzzleSet::MakePuzzleItem(int count) {
  if (cachedPuzzleItemList.empty()) return Log::Warning("Not Find PuzzleItem");
  while (std::ssize(cachedPuzzleItemList) < count) {
    // The first item is the mould. A clone still carries its picture and place until LoadPuzzle
    // sets its own.
    Object& piece = cachedPuzzleItemList.front()->object().Clone(puzzleItemParent);
    piece.name = Format("Puzzle_0{0}", cachedPuzzleItemList.size() + 1);
    cachedPuzzleItemList.push_back(&piece.Require<uPuzzleItem>());
  }
  // Surplus items are kept for a later, larger board: after 16 pieces, a board of 9 hides the
  // icons at 9 to 15.
  for (int i = 0; i < std::ssize(cachedPuzzleItemList); ++i)
    cachedPuzzleItemList[i]->puzzleIcon->object().SetActive(i < count);
}

void uPuzzleSet::UpdateIndexer(const char_piece* piece, const uPuzzleItem::Click& clickdel) {
  const bool hasAny = piece && !piece->piece.empty();
  // With "0110" the items at 1 and 2 light up. Without any data every item is dimmed, yet still
  // gets its click action.
  const std::string owned = hasAny ? piece->piece : std::string(cachedPuzzleItemList.size(), '0');
  for (int i = 0; i < std::ssize(owned); ++i) {
    ChangePuzzleState(owned[i] == '1', i);
    // The string may be longer than the list. ChangePuzzleState warns about such an index, and
    // this check skips it.
    if (i < std::ssize(cachedPuzzleItemList)) cachedPuzzleItemList[i]->SetClickDel(clickdel);
  }
}

void uPuzzleSet::ChangePuzzleState(bool state, int index) {
  if (index >= std::ssize(cachedPuzzleItemList)) return Log::Warning("PuzzleItem Count Check : {0}", index);
  cachedPuzzleItemList[index]->puzzleIcon->color = state ? enableColor : disableColor;
}

}  // namespace Tumbleroo::OutGame
