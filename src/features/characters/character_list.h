#pragma once

#include <optional>
#include <vector>

#include "engine/ui/layout.h"
#include "foundation/widgets/small_widgets.h"
#include "protocol/packets/elements.h"
#include "screens/widgets/flip_books.h"
#include "screens/widgets/lists.h"

namespace Tumbleroo::OutGame {

class uPuzzleSet;

/// A character's card. Template "features/character_card". A null record is one that the master data or the player
/// lacks.
class CharacterItem : public Component, public IListItem {
  COMPONENT(CharacterItem, Component)

  /// As an entry of the collection book: dark until it is owned.
  void SetData(const mst_character* row);
  /// As an owned character, with and without the gauge of its harvest skill.
  void SetData(const mst_character* row, const char_info* owned);
  void SetDataNoProduce(const mst_character* row, const char_info* owned);
  /// As somebody else's: only its level, whatever the player owns under the same index.
  void SetFriendData(const mst_character* row, const char_info* owned);
  /// As its puzzle.
  void SetData(const mst_character* row, const char_piece* pieces);

  void ResetItem();
  void UpdateNewMark();
  /// Starts the next cycle of a skill that is ready.
  void Harvest();
  void OnClickItem();
  bool SkillComplete() const { return SkillFactor == 1; }

  std::optional<mst_character> TableData;
  std::optional<char_info> CharData;
  std::optional<mst_character_skill> TableSkillData;
  std::optional<char_piece> PieceData;
  /// The master id, and the owned character's index or -1.
  int CharacterMIDX = 0, CharacterIDX = -1;
  /// When the harvest is ready, on the game clock; the seconds of one cycle; and the share of it that has passed.
  double SkillEndTime = kNoSkill;
  float SkillMaxTime = 0, SkillFactor = 0;

 protected:
  void OnFrame() override;

 private:
  static constexpr double kNoSkill = -1;

  /// Empties the card and shows the row's name and stars. False without a row.
  bool Begin(const mst_character* row, const char* background);
  void ShowPicture(Color tint);
  void ShowLevelText(std::string text);
  void ShowHarvestGauge();
  void ShowSkillReady(bool ready);

  Ref<Label> nameLB, lvLB;
  Ref<Object> newGO, selectGO, specialGO;
  Ref<uStarControl> starControl;
  Ref<Sprite> charImg, bgSP;
  /// The gauge's background, and the bar inside it.
  Ref<Sprite> skill, skillBar;
  Ref<Object> skillEndAnimator;
  Ref<uSpriteAnimationDelay> fxSkillEnd;
  Ref<uPuzzleSet> puzzleSet;
  Ref<Object> puzzleComple;
};

/// A row of cards. A card that is given nothing to show is hidden.
class CharacterItemSet : public Component, public IListItem {
  COMPONENT(CharacterItemSet, Component)

  void SetData(const mst_character* row, int index);
  void SetData(const mst_character* row, const char_piece* pieces, int index);
  void SetData(const mst_character* row, const char_info* owned, int index);
  void SetFriendData(const mst_character* row, const char_info* owned, int index);
  /// Gives the action to every card.
  void SetClickDel(const std::function<void(IListItem&)>& click);

  std::vector<Ref<CharacterItem>> charItems;

 private:
  /// Shows or hides the card, and answers it when it is shown.
  CharacterItem* ShowCard(int index, bool shown) const;
};

/// A recycled list of cards, four to a row. Template "features/character_list".
class CharacterScrollView : public Component {
  COMPONENT(CharacterScrollView, Component)

  /// It is given a `CharacterItem`.
  using Click = std::function<void(IListItem&)>;

  /// The list shows owned characters, the collection book or puzzles: whichever was set last.
  void SetCharacterData(std::vector<char_info> owned, Click click);
  void SetCharacterData(std::vector<mst_character> book, Click click);
  void SetCharacterPuzzleData(std::vector<mst_character> puzzles, Click click);
  void OnUpdateScrollView(Object& row, int rowIndex);

  /// Entries, and the rows that they fill.
  int TotalCount = 0, CalcTotalCount = 0;
  Ref<InfiniteScrollViewControl> scrollView;

 private:
  void Show(std::vector<char_info> owned, std::vector<mst_character> book, std::vector<mst_character> puzzles,
            Click click);
  void FillCard(CharacterItemSet& row, int card, int entry) const;

  std::vector<char_info> cachedCharInfoList;
  std::vector<mst_character> cachedTableInfos, cachedPuzzleTableInfoList;
  Click ItemClickDel;
};

/// A short list that makes one card for each entry, in the slots of a grid.
class uCharacterListView : public uListViewBase {
  COMPONENT(uCharacterListView, uListViewBase)

  void InitItem(int count) override;
  /// Takes the grid's children as the slots.
  void EditorSet();

  Ref<Grid> grid;
  std::vector<Ref<Object>> items;
};

}  // namespace Tumbleroo::OutGame
