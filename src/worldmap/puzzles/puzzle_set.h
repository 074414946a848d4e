#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/render/sprite.h"
#include "foundation/singleton.h"
#include "startup/userdata/character_info.h"

namespace Tumbleroo::OutGame {

/// Where the pieces of a puzzle of 4, 9 or 16 lie.
class PuzzlePositionDatas : public Singleton<PuzzlePositionDatas> {
 public:
  /// The pieces along one side.
  enum PuzzlePositionType { Two, Three, Four, Max };

  /// Both are null for any other number of pieces.
  const PuzzleData* GetPositionDataFromPuzzleCount(int puzzlecount) const;
  const PuzzleData* GetPositionDataFromTable(int tableid) const;

 protected:
  void Init() override;

 private:
  const PuzzleData* Find(int pieces) const;

  std::array<PuzzleData, Max> PuzzlePositionList;
};

/// One piece of a character's puzzle.
class uPuzzleItem : public Component {
  COMPONENT(uPuzzleItem, Component)

  using Click = std::function<void(uPuzzleItem&)>;

  /// `index` counts from 1.
  void SetIcon(int tableid, int index);
  void SetClickDel(Click del) { ClickDel = std::move(del); }
  void OnClickItem();

  Ref<Sprite> puzzleIcon;
  int tableID = 0, indexID = 0;

 private:
  Click ClickDel;
};

/// A character's puzzle, with the missing pieces dimmed. Template "features/puzzle_set".
class uPuzzleSet : public Component {
  COMPONENT(uPuzzleSet, Component)

  void LoadPuzzle(int charmidx);
  /// Shows that many pieces, and makes those that it lacks.
  void MakePuzzleItem(int count);
  /// `piece` is null when the player has none of them.
  void UpdateIndexer(const char_piece* piece, const uPuzzleItem::Click& clickdel);
  /// `index` counts from 0.
  void ChangePuzzleState(bool state, int index);

  std::vector<Ref<uPuzzleItem>> cachedPuzzleItemList;

 protected:
  void OnCreate() override;

 private:
  Color disableColor{0.4f, 0.4f, 0.4f, 1}, enableColor;
  Ref<Object> puzzleItemParent;
  int cachedtableid = 0;
};

}  // namespace Tumbleroo::OutGame
