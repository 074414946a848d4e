// The director's work before the first frame.
#include "engine/runtime.h"
#include "engine/scene/register.h"
#include "foundation/corvane/game_sound_manager.h"
#include "foundation/corvane/util.h"
#include "foundation/resources/resource_manager.h"
#include "masterdata/data_manager.h"
#include "protocol/prompts.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/effects/characters/game_character.h"
#include "puzzle/effects/hud/game_ui_manager.h"
#include "puzzle/effects/items/item_effects.h"
#include "puzzle/effects/items/item_window.h"
#include "puzzle/effects/scenery.h"
#include "puzzle/objects/bosses/boss_base.h"
#include "puzzle/objects/obstacles/hypnosis.h"
#include "startup/stage_manager.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::Game {
namespace {

using OutGame::UserInfoManager;

constexpr int kFrameRate = 60;
constexpr const char* kFigureLayer = "BG";
constexpr int kAnimalShadowOrder = 210;
constexpr int kCompanionCount = 2;
/// The chick perches; the others stand on the ground.
constexpr BlockInfo::Type kPerchingAnimal = BlockInfo::Type::HOOD;
// The piece is not due before this many moves in a DROP mission.
constexpr int kEarliestPieceDropMove = 2;

/// Null when no cell passes the test.
Cell* PickCell(const std::function<bool(const Cell&)>& test) {
  const std::vector<Cell*> cells = GameStageManager::I()->FindCells(test);
  return cells.empty() ? nullptr : Random::Pick(cells);
}

// The entry leaves the list, so repeated calls never give the same one twice. The list must not be
// empty.
template <class T>
T TakeAny(std::vector<T>& list) {
  const auto entry = list.begin() + Random::Range(0, static_cast<int>(list.size()));
  T taken = *entry;
  list.erase(entry);
  return taken;
}

// Takes a cell with poison that has no hiding object yet, and gives the piece a group made of that
// single cell. When no cell fits, the stage simply has no piece; the other hiding places work the
// same way.
void HidePieceUnderPoison() {
  Cell* cell = PickCell([](const Cell& candidate) {
    return candidate.linkBack && candidate.linkBack->backInfo.type == BackInfo::Type::POISON && !candidate.linkHiding;
  });
  if (!cell) return;
  GameStageManager::I()->PlaceHiding(
      "Hiding_CharacterPiece", *cell,
      {.type = HidingInfo::Type::CHARACTER_PIECE, .benchmarkCoord = cell->coord, .groupCoordList = {cell->coord}});
}

// Places no new object: the skin already on the cell is told that it holds the piece.
void HidePieceInHypnosis() {
  const Cell* cell = PickCell([](const Cell& candidate) {
    return candidate.linkSkin && candidate.linkSkin->skinInfo.type == SkinInfo::Type::HYPNOSIS;
  });
  if (cell) cell->linkSkin->HideCharacterPiece(true);
}

// Needs two changes on one cell: the ice is marked as holding the piece, and what lies beneath is
// replaced by the piece's dummy.
void HidePieceUnderIce() {
  GameStageManager& board = *GameStageManager::I();
  Cell* cell = PickCell([&](const Cell& candidate) {
    const FrontBase* ice = candidate.linkFront;
    // Ice that contains a material is passed over.
    if (!ice || ice->frontInfo.type != FrontInfo::Type::ICE || ice->frontInfo.material) return false;
    const StageDisposeInfo& record = board.stageDisposeInfos[candidate.coord.x][candidate.coord.y];
    // The stage's own record is asked, not the block now in the cell. Only a cell laid out with a
    // type up to RANDOM and without a dummy may have its content replaced.
    return record.blockInfo.type <= BlockInfo::Type::RANDOM && record.dummyInfo.type == DummyInfo::Type::NONE;
  });
  if (!cell) return;
  cell->linkFront->HideCharacterPiece(true);
  board.ReplaceWithDummy("Dummy_CharacterPiece", *cell, DummyInfo::Type::CHARACTER_PIECE);
}

// Serves both egg workers and hay, which differ only in the dummy type.
void HidePieceInDummy(DummyInfo::Type type) {
  const Cell* cell = PickCell(
      [type](const Cell& candidate) { return candidate.linkDummy && candidate.linkDummy->dummyInfo.type == type; });
  if (cell) cell->linkDummy->HideCharacterPiece(true);
}

}  // namespace

REGISTER_COMPONENT(GameManager, FIELDS(root, bgRoot, bgMask, missionBoard));

void GameManager::OnCreate() {
  _instance = this;
  // These outlive the scene, and the last stage may have been left at any moment.
  *Cell::enableCreateBlock = *BlockBase::enableDrop = true;
  *SkinHypnosis::infectionHypnosis = true;
  *DeviceHypnotics::createFlag = false;
  ItemEffectBase::targetCellList->clear();
}

void GameManager::OnRemoved() {
  // Hint and selection refer to cells of the board, so they are dropped together with the scene.
  hintInfo.Init();
  selectCells = {};
  _instance = nullptr;
}

// The order matters. The choices give the stage that BuildBoard opens; the background must exist
// before the character and the animals are placed on it; the turn count comes from the opened
// stage; and the piece can be hidden only once the board and its boss are there. The WAIT state is
// set after all of these.
void GameManager::OnBegin() {
  Application::Current().targetFrameRate = kFrameRate;
  ReadPlayerChoices();
  // Nothing further is set up for a stage that fails to load. The director is parked, and closing
  // the prompt leads back to the map.
  if (!BuildBoard()) {
    Park(State::FAIL);
    return OutGame::Prompts::Tell("stage_load_fail", Guarded([this] { OnStageFail(); }));
  }
  SetBg(chapter);
  SetCharacter();
  SetAnimal();
  SetScore(0);
  SetTurn(GameStageManager::I()->stageInfo.turn);
  InitCreateCharacterPieceObject();
  SetState(State::WAIT);
  StartSound();

  const GameUIManager& ui = *GameUIManager::I();
  if (tutorialId != 0) ui.hintObject->SetDirect(true);
  // The boss tutorial can be neither paused nor helped with items. The item window may be absent.
  if (isBossTutorial) {
    ui.pauseButton->SetActive(false);
    if (ui.itemWindow) ui.itemWindow->object().SetActive(false);
  }
}

// Stage 0 is the boss tutorial. If the stage has no row, chapter and tutorialId keep the values
// they had.
void GameManager::ReadPlayerChoices() {
  stageId = OutGame::StageManager::Instance()->CurSelectedStageID;
  isBossTutorial = stageId == 0;
  if (const auto rows = DataManager::Getmst_stage_stage_index(stageId); !rows.empty()) {
    chapter = rows.front().chapter_index;
    tutorialId = rows.front().tutorial_id;
  }

  UserInfoManager& user = *UserInfoManager::Instance();
  characterMIDX = user.SelectCharMIDX;
  characterIDX = user.SelectCharIDX;
  for (const OutGame::item_info& item : user.UserInfo().itemInfo.GetReadySelectItemList()) {
    // Each flag gathers over the whole list, so one matching item anywhere sets it and later items
    // do not clear it.
    _use3TurnPlusItem |= item.item_midx == kItem3TurnPlus;
    _useRainbowEffectItem |= item.item_midx == kItemRainbow;
    _useMysteryEffectItem |= item.item_midx == kItemMystery;
  }
  // The piece may appear only where the special of this stage has not been obtained yet. Otherwise
  // the flag is left alone, and at 0 InitCreateCharacterPieceObject does nothing.
  if (!isBossTutorial && !user.IsSpecialGetStage(stageId)) {
    characterPieceCreateFlag = user.cachingLastStageStartData.special_char_drop;
  }
}

// Open must come first, as everything after it reads stageInfo. Only a runtime_error from Open
// becomes a false result; one thrown by the later steps goes on to the caller.
bool GameManager::BuildBoard() {
  GameStageManager& board = *GameStageManager::I();
  try {
    board.Open(stageId);
  } catch (const std::runtime_error& error) {
    Log::Error("Stage {0} cannot be loaded: {1}", stageId, error.what());
    return false;
  }
  missionBoard->SetMissionBoard(board.stageInfo.missionInfo);
  board.Init();
  board.CreateBlock();
  if (board.stageInfo.missionInfo.missioinType == MissionInfo::MissionType::HIT_BOSS) board.CreateBoss();
  missionBoard->SetMissionIcon();
  return true;
}

// Chapters beyond MAX_CHAPTER reuse the backgrounds from the start. Subtracting 1 before the
// remainder and adding it afterwards keeps the number between 1 and MAX_CHAPTER: the last chapter
// keeps its own picture, and the one after it gets Chapter01.
void GameManager::SetBg(int chapter_index) {
  const int number = (chapter_index - 1) % Define::VALUE::MAX_CHAPTER + 1;
  chapterBg = &Templates::Instantiate(Format("WQD/BG/Chapter{0:00}", number), bgRoot).Require<BGChapterBase>();
}

// The figure is found by characterMIDX, but the skill data by characterIDX, the player's own copy
// of the character. A missing figure stops the setup with an exception.
void GameManager::SetCharacter() {
  Object* figure = OutGame::ResourceManager::Instance->InstantiateSpin(characterMIDX, kFigureOrder, kFigureLayer);
  if (!figure) throw std::runtime_error("the playing character has no figure");
  figure->SetParent(chapterBg->characterRoot);
  // Reset after the parent is set, so the figure stands exactly at the character root with its
  // normal size.
  figure->position = {};
  figure->scale = Vec2(1);
  character = &figure->Require<GameCharacterBase>();
  character->InitSkillData(characterIDX);
}

// Places up to two companions of different kinds, each on a root of its own.
void GameManager::SetAnimal() {
  std::vector animals(BlockInfo::kColors.begin(), BlockInfo::kColors.end());
  // These are copies, so taking places out of them leaves the background's own lists whole.
  auto perches = chapterBg->animalTopRoots;
  auto ground = chapterBg->animalGroundRoots;
  for (int i = 0; i < kCompanionCount; ++i) {
    const BlockInfo::Type kind = TakeAny(animals);
    auto& places = kind == kPerchingAnimal ? perches : ground;
    // A kind without a free place is skipped and not replaced, so fewer than two animals may
    // appear.
    if (places.empty()) continue;
    auto& animal = Templates::Instantiate("Common/Animal/" + EnumName(kind), TakeAny(places)).Require<GameAnimalBase>();
    animal.meshRenderer->sortingLayer = animal.shadow->sortingLayer = kFigureLayer;
    animal.meshRenderer->sortingOrder = kFigureOrder;
    animal.shadow->sortingOrder = kAnimalShadowOrder;
    animalList.push_back(&animal);
  }
}

// The mission type decides where the piece waits, so that the player meets it while working on the
// goal. Types not named here get no piece.
void GameManager::InitCreateCharacterPieceObject() {
  if (characterPieceCreateFlag == 0) return;
  const GameStageManager& board = *GameStageManager::I();
  switch (board.stageInfo.missionInfo.missioinType) {
    using enum MissionInfo::MissionType;
    case DROP:
      enableCreateCharacterPieceBlock = false;
      // A stage of 30 turns gives a move from 2 to 15. Each committed swap then calls
      // SubCreateCharacterPieceBlockCursor.
      createCharacterPieceBlockCursor = Corvane::Util::RandomMinMax(kEarliestPieceDropMove, board.stageInfo.turn / 2);
      return;
    case REMOVE_POISON:
    case FIND: return HidePieceUnderPoison();
    case REMOVE_HYPNOSIS: return HidePieceInHypnosis();
    case HIT_BOSS:
      if (board.boss) board.boss->HideCharacterPiece(true);
      return;
    case FIND_ICE:
    case REMOVE_ICE: return HidePieceUnderIce();
    case RESCUE_EGG_WORKER: return HidePieceInDummy(DummyInfo::Type::EGG_WORKER);
    case REMOVE_HAY: return HidePieceInDummy(DummyInfo::Type::HAY);
    default: return;
  }
}

void GameManager::StartSound() const {
  using Corvane::GameSoundManager;
  const auto& settings = OutGame::CurrentUser().settingInfo_.recievedInfo_;
  *GameSoundManager::enableBGM = settings.music != 0;
  *GameSoundManager::enableSound = settings.sound != 0;
  // The switches for music and sound are set from the player's settings before the first track is
  // started.
  const bool bossFight = missionBoard->missionBoardInfo.stageKind == eStageKind::HitBoss;
  GameSoundManager::I()->PlayBGM("BGM", bossFight ? "bgm-ingame-Boss" : "bgm-ingame-01");
}

}  // namespace Tumbleroo::Game
