/*
 * Runs the puzzle screen, either as a board to look at or as the show of one gained piece; the
 * type of the option decides. For a gain the board is first drawn as it was before, then the
 * effect plays, the piece lights up and the screen closes itself. The gain's data marks the whole
 * time that this lasts: while it is held, taps do nothing, and OnClosed takes it out to run what
 * follows. Because closing can come at any moment, the steps shared by the routine and OnClosed
 * are built so that they take effect once.
 */
#include "worldmap/puzzles/su_character_puzzle.h"

#include <algorithm>

#include "engine/scene/register.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "screens/characters/character_views.h"
#include "screens/outgame_ui_manager.h"
#include "screens/widgets/dialog_clips.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr int kBuildingPuzzleKind = 1;
constexpr float kFadeSeconds = 0.1f, kLingerSeconds = 1;

// An unknown character gives a default row, so callers need no check for a missing one.
mst_character RowOf(int characterId) { return DataManager::Getmst_character(characterId).value_or(mst_character()); }

void Run(const std::function<void()>& action) {
  if (action) action();
}

}  // namespace

REGISTER_COMPONENT(popSpecialPuzzleDesc);

REGISTER_COMPONENT(suCharacterPuzzle,
                   FIELDS(starControl, characterNameLB, puzzleCountLB, checkSP, getLB, puzzleSet, characterGetFx, root,
                          puzzleCompleteParticle, fxPuzzleCharGet, fxLBAnimator, rootPanel, specialTagGO),
                   OPERATIONS(EditorComplatePlay));

void suCharacterPuzzle::OnCreate() {
  // The mark and the text, which both start at their objects, are centred as a pair.
  getLB->stringSetEnd.Add(this, [this] {
    // With a mark 30 wide and a text 70 wide, the mark starts at -50 and the text at -20, which
    // centres the 100 of both.
    const float markWidth = checkSP->ActualSize().x;
    checkSP->object().position = {-(markWidth + getLB->labelTarget->ActualSize().x) / 2, 0};
    getLB->object().position.x = checkSP->object().position.x + markWidth;
  });
}

void suCharacterPuzzle::OnOpened(UIOption option) {
  Base::OnOpened(option);
  // The screen may carry leftovers of an earlier run. Finish fades the panel to 0, so the alpha
  // has to be restored, and the tween is ended first because it would go on writing to it.
  StopAllRoutines();
  for (Object* part : {fxPuzzleCharGet, puzzleCompleteParticle, specialTagGO}) part->SetActive(false);
  Tween::Kill(rootPanel->object());
  rootPanel->alpha = 1;
  completesPuzzle_ = false;

  cachedFXData = OptionAs<CharacterPuzzleFXData>(option);
  // For a view this stays null, which is how OnClosed and OnClickPuzzle tell the two uses apart.
  if (cachedFXData) return OpenGain();
  if (const auto view = OptionAs<CharacterPuzzleUIData>(option)) return OpenView(view->tableID);
  const OutGameUIOptionBase* other = option.get();
  Log::Warning("Data Is Not Define Type : {0}", other ? typeid(*other).name() : "null");
  OnClickClose();
}

void suCharacterPuzzle::OpenView(int characterId) {
  cachedCharMidx = characterId;
  cachedPieceData = CopyOf(CurrentUser().characterPuzzleInfo.SearchCharInfoFromIdx(characterId));
  SetPuizzle();
  characterGetFx->object().SetActive(false);
  root->position = {};
  root->scale = {1, 1};
  // OpenGain hides the board, so a view has to show it again.
  root->SetActive(true);
}

void suCharacterPuzzle::OpenGain() {
  cachedPieceData = cachedFXData->prevPieceData.prevPieceInfo;
  cachedCharMidx = cachedPieceData->char_midx;
  // A reference, so that blanking the string below also changes what SetPuizzle draws.
  std::string& before = cachedPieceData->piece;
  const std::string& after = cachedFXData->prevPieceData.gainedPiece;
  // Queued behind the gain that completed a special puzzle, this one starts the puzzle again.
  if (HasSpecialPuzzle(RowOf(cachedCharMidx)) && before != after && CountPieces(before) == std::ssize(before))
    std::ranges::fill(before, '0');
  // Has to follow the blanking and precede the test for completion, since it counts the pieces
  // held into cachedCurCount.
  SetPuizzle();
  root->SetActive(false);
  characterGetFx->object().SetActive(true);

  if (before.size() != after.size()) return Log::Warning("Piece Data Length Not Match : {0}_{1}", before, after);
  // From "0100" to "0110" the first difference is at 2, and the '0' there marks the gained piece.
  // Equal lengths are needed, or the end of the shorter string could pass for a difference.
  const auto gained = std::ranges::mismatch(before, after).in1;
  // Nothing was gained, so the effect is skipped, but Finish still runs the closing action.
  if (gained == before.end()) {
    StartRoutine(Finish());
    return;
  }
  // A difference at a '1' would be a piece lost, which is no gain to play.
  if (*gained == '1') return Log::Warning("Piece Data Check : {0}_{1}", before, after);

  cachedPuzzleIndex = static_cast<int>(gained - before.begin());
  // The count is still the one before the gain: with 3 of 4 held, 3 + 1 reaches 4.
  completesPuzzle_ = cachedCurCount + 1 == cachedMaxCount;
  // No completion action is passed, because StartPuzzleFx polls isFxEnd instead.
  characterGetFx->InitData(*cachedPieceData, cachedPuzzleIndex, cachedFXData->fxType, nullptr);
  StartRoutine(StartPuzzleFx());
}

void suCharacterPuzzle::SetPuizzle() {
  const mst_character row = RowOf(cachedCharMidx);
  puzzleSet->LoadPuzzle(cachedCharMidx);
  puzzleSet->UpdateIndexer(OrNull(cachedPieceData), [this](uPuzzleItem& item) { OnClickPuzzle(item); });
  characterNameLB->text = StringLocalUtil::MIDXToName(cachedCharMidx);
  starControl->SetGrade(row.grade);
  specialTagGO->SetActive(HasSpecialPuzzle(row));
  cachedCurCount = cachedPieceData ? CountPieces(cachedPieceData->piece) : 0;
  cachedMaxCount = row.piece_vol;
  ShowCount();
}

void suCharacterPuzzle::ShowCount() {
  puzzleCountLB->text = StringLocalUtil::CountNMaxToString(cachedCurCount, cachedMaxCount);
}

Routine suCharacterPuzzle::StartPuzzleFx() {
  characterGetFx->object().Require<Panel>().alpha = 0;
  co_await Tween::To(object(), characterGetFx->object().Require<Panel>().alpha, 1.0f, kFadeSeconds);
  co_await Until([this] { return characterGetFx->isFxEnd; });
  // The board's own piece lights up in the same step that hides the effect, so no frame lacks
  // both.
  puzzleSet->ChangePuzzleState(true, cachedPuzzleIndex);
  characterGetFx->object().SetActive(false);
  ++cachedCurCount;
  ShowCount();

  if (completesPuzzle_) {
    // Done here already, so that the stored puzzle is blank even while the celebration is still on
    // screen.
    RestartSpecialPuzzle();
    fxPuzzleCharGet->SetActive(true);
    puzzleCompleteParticle->SetActive(true);
    fxLBAnimator->object().SetActive(true);
    fxLBAnimator->Play(DialogClips::kPopIn);
    // This way skips Finish, so fxEnd is still set when OnClosed opens the character's screen, and
    // runs after that one closes.
    if (GrantedCharacter()) {
      co_await Seconds(kLingerSeconds);
      OnClickClose();
      co_return;
    }
    Log::Info("Not FIne CharIdx : {0}", cachedFXData->prevPieceData.charIdx);
    co_await Seconds(fxLBAnimator->Length());
    fxLBAnimator->object().SetActive(false);
  }
  co_await Seconds(kLingerSeconds);
  co_await Finish();
}

Routine suCharacterPuzzle::Finish() {
  Log::Info("End Fx");
  // Taking the action out keeps OnClosed from running it a second time.
  Run(std::exchange(cachedFXData->fxEnd, nullptr));
  co_await Tween::Fade(rootPanel->object(), 0, kFadeSeconds);
  OnClickClose();
}

void suCharacterPuzzle::RestartSpecialPuzzle() const {
  CharacterPuzzleInfo& puzzles = CurrentUser().characterPuzzleInfo;
  const CharacterPuzzleInfo::FxCharPieceData& gain = cachedFXData->prevPieceData;
  const char_piece* stored = puzzles.SearchCharInfoFromIdx(cachedCharMidx);
  // The stored string must still be the one that this gain completed. After the reset it reads
  // "0000" instead of "1111", so the second call, from OnClosed, changes nothing.
  if (!HasSpecialPuzzle(RowOf(cachedCharMidx)) || !stored || stored->piece != gain.gainedPiece) return;
  puzzles.UpdatePuzzleInfos({{cachedCharMidx, std::string(cachedMaxCount, '0')}}, gain.charIdx,
                            /*init_prev_piece_info=*/true);
}

const char_info* suCharacterPuzzle::GrantedCharacter() const {
  // An index of 0 or less stands for no character.
  const int idx = cachedFXData->prevPieceData.charIdx;
  return completesPuzzle_ && idx > 0 ? CurrentUser().characterInfo.SearchCharInfoFromIdx(idx) : nullptr;
}

void suCharacterPuzzle::OnClosed(UIOption option) {
  if (!cachedFXData) return Base::OnClosed(std::move(option));
  // Covers a screen that was closed before StartPuzzleFx got as far as the reset.
  if (completesPuzzle_) RestartSpecialPuzzle();
  // Has to come before the next line, because GrantedCharacter reads the gain's data.
  const std::optional<char_info> granted = CopyOf(GrantedCharacter());
  // The local pointer is captured below and keeps the data alive until the chain has ended, though
  // the screen has let go of it.
  const std::shared_ptr<CharacterPuzzleFXData> gain = std::exchange(cachedFXData, nullptr);
  // Without a character to present, it is the opener's close action that carries its chain on.
  const auto endChain = [gain] {
    Run(gain->fxEnd);
    if (gain->prevPieceData.charIdx > 0) Run(gain->onCloseCharacterGetUI_);
  };

  if (!granted) {
    endChain();
    return Base::OnClosed(std::move(option));
  }
  Screens().ClearPrevUIList();
  Base::OnClosed(std::move(option));
  // The chain waits for the character's screen to close, rather than running behind it.
  Screens()
      .OpenSubUI(eOutGameSubUIType::SU_CharacterGet, std::make_shared<suCharacterGetUIData>(*granted, true))
      ->onClosed_ = endChain;
}

void suCharacterPuzzle::OnClickClose() { Screens().CloseSubUI(this); }

void suCharacterPuzzle::OnClickPuzzle(const uPuzzleItem& item) {
  if (cachedFXData) return;
  const mst_character character = RowOf(item.tableID);
  if (HasSpecialPuzzle(character)) {
    Screens().OpenPopUpUI(eOutGamePopUpUIType::POP_SpecialPuzzleDesc);
    return;
  }
  for (const mst_village_restore& building : DataManager::Getmst_village_restores()) {
    // `orders` counts from 0 and the piece from 1, so the building with orders 2 gives piece 3.
    // `goods_price` is matched with the character's id.
    const bool givesPiece = building.goods_price == item.tableID && building.orders + 1 == item.indexID;
    if (character.piece_kind != kBuildingPuzzleKind || !givesPiece) continue;
    const auto option = std::make_shared<BuildingRestoreInfoPopupUIOpenOption>();
    option->restoreTableID_ = building.id;
    if (const auto popup = Screens().OpenSubUI(eOutGameSubUIType::SU_BuildingRestoreInfoPopup, option))
      popup->onClosed_.Clear();
    return;
  }
  // Reached when no building gives the tapped piece.
  Screens().SimpleOneBtnPopUp(StringLocalUtil::GetStrTable("popup_title01"),
                              StringLocalUtil::GetStrTable("puzzle_update"));
}

void suCharacterPuzzle::EditorComplatePlay() {
  // The strings differ at 0, so the first piece is the one that is gained.
  const CharacterPuzzleInfo::FxCharPieceData sample{1, {203101, "0111"}, "1111"};
  Screens().OpenSubUI(GetUIType(), std::make_shared<CharacterPuzzleFXData>(
                                       sample, [] { Log::Info("End"); }, PuzzleFXType::Normal, nullptr));
}

}  // namespace Tumbleroo::OutGame
