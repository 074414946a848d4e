#pragma once

#include <optional>

#include "foundation/widgets/small_widgets.h"
#include "foundation/widgets/table_text.h"
#include "worldmap/puzzles/fx_puzzle_get.h"

namespace Tumbleroo::OutGame {

/// A character's puzzle. With a `CharacterPuzzleUIData` it is there to be looked at, and a tap on a piece tells where
/// that is won. With a `CharacterPuzzleFXData` it plays the gain of one piece and closes by itself.
class suCharacterPuzzle : public uOutGameSubUIBase {
  COMPONENT(suCharacterPuzzle, uOutGameSubUIBase)

  eOutGameSubUIType GetUIType() const override { return eOutGameSubUIType::SU_CharacterPuzzle; }
  void OnOpened(UIOption option) override;
  /// However early a gain is cut short, what follows from it happens here.
  void OnClosed(UIOption option) override;
  void OnClickClose() override;
  void OnClickPuzzle(const uPuzzleItem& item);
  /// For developers: plays a sample gain.
  void EditorComplatePlay();

 protected:
  void OnCreate() override;

 private:
  void OpenView(int characterId);
  void OpenGain();
  void SetPuizzle();
  void ShowCount();
  Routine StartPuzzleFx();
  Routine Finish();
  void RestartSpecialPuzzle() const;
  /// The character that the gain has brought, or null.
  const char_info* GrantedCharacter() const;

  Ref<uStarControl> starControl;
  Ref<Label> characterNameLB, puzzleCountLB;
  Ref<Sprite> checkSP;
  Ref<uLabelFromStringTable> getLB;
  Ref<uPuzzleSet> puzzleSet;
  Ref<fxPuzzleGet> characterGetFx;
  Ref<Object> root, puzzleCompleteParticle, fxPuzzleCharGet;
  Ref<Animator> fxLBAnimator;
  Ref<Panel> rootPanel;
  Ref<Object> specialTagGO;

  /// Empty unless a gain is being played.
  std::shared_ptr<CharacterPuzzleFXData> cachedFXData;
  /// What the board shows.
  std::optional<char_piece> cachedPieceData;
  int cachedCharMidx = 0;
  int cachedMaxCount = 4, cachedCurCount = 0;
  /// The gained piece, from 0.
  int cachedPuzzleIndex = 0;
  bool completesPuzzle_ = false;
};

/// Explains where the pieces of a special puzzle come from.
class popSpecialPuzzleDesc : public uOutGamePopUpUIAnimationBase {
  COMPONENT(popSpecialPuzzleDesc, uOutGamePopUpUIAnimationBase)

  eOutGamePopUpUIType GetUIType() const override { return eOutGamePopUpUIType::POP_SpecialPuzzleDesc; }
};

}  // namespace Tumbleroo::OutGame
