// The director's state machine: the opening, the cascades and the two ends.
#include "puzzle/director/game_manager.h"

#include "engine/scene/screen.h"
#include "foundation/corvane/game_sound_manager.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/effects/board/flights.h"
#include "puzzle/effects/board/match_effects.h"
#include "puzzle/effects/board/mission_effects.h"
#include "puzzle/effects/board/special_effect_base.h"
#include "puzzle/effects/characters/game_character.h"
#include "puzzle/effects/characters/skill_effects.h"
#include "puzzle/effects/dialogs/play_dialogs.h"
#include "puzzle/effects/dialogs/tutorial_dialogs.h"
#include "puzzle/effects/hud/game_ui_manager.h"
#include "puzzle/effects/hud/number_texts.h"
#include "puzzle/effects/items/item_effects.h"
#include "puzzle/effects/scenery.h"
#include "puzzle/objects/bosses/boss_base.h"
#include "puzzle/objects/enemy_effects/enemy_effects.h"
#include "puzzle/pooled.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::Game {
namespace {

using Corvane::GameSoundManager;

namespace Start {
// `Update_Start` handles steps up to `AfterTutorial` itself. Other values below `Skills::First` go
// to `Update_StartItems`, and those from there on to `Update_Skills`, so a new step must keep to
// its range.
enum Step {
  OpenMission = 0,
  AwaitMission = 1,
  BossEntry = 2,
  AwaitBoss = 3,
  AfterBoss = 4,
  OpenTutorial = 5,
  AwaitTutorial = 6,
  AfterTutorial = 7,
  Gift = 8,
  NextItem = 9,
  TurnsItem = 11,
  AwaitTurnsItem = 12,
  RainbowItem = 21,
  AwaitRainbowItem = 22,
  MysteryItem = 31,
  AwaitMysteryItem = 32,
};
}

/// The opening and the ending share these.
namespace Skills {
// These must stay above the item steps of the opening and the fever steps of the ending, because
// both callers recognise a skill step by comparing it with `First`.
enum Step { First = 100, Run = 101, Await = 102, Next = 103 };
}

namespace Match {
// `Release`, `Settle` and `Search` repeat for as long as a search finds something; only a search
// without a match leads on to `Judge`.
enum Step {
  Release = 0,
  Settle = 1,
  Search = 2,
  Judge = 200,
  BossAbility = 201,
  AwaitBoss = 202,
  OutOfTurns = 300,
  AwaitContinue = 301,
};
}

namespace Success {
// A step without its own case belongs to `Update_LastFever` when it is below `Skills::First`, and
// to the skills otherwise.
enum Step { Cheer = 0, AwaitCheer = 1, LastFever = 2, Bonus = 201, Report = 202 };
}

namespace Fail {
enum Step { Shuffle = 0, AwaitShuffle = 1, Reshuffle = 2, AwaitReshuffle = 3, Explain = 4, AwaitText = 5, Report = 10 };
}

/// The pauses between the scenes of a stage, in seconds.
constexpr float kItemPause = 0.3f, kCheerPause = 0.4f, kShortPause = 0.5f, kLongPause = 1;
/// Under the board's `cellRoot`.
constexpr Vec2 kShufflePosition{360, 495};

// A dialog that does not exist counts as closed, so a step that waits for it simply goes on.
bool IsOpen(const auto& dialog) { return dialog && dialog->isEnable; }

}  // namespace

// Entering a state always starts it at step 0 with a fresh clock, even if it is the current one.
// Once the game is over, the call does nothing.
void GameManager::SetState(State state_) {
  if (_over) return;
  _reactions.Stop();
  state = state_;
  SetStep(0);
}

// The pauses are measured from here, so setting the same step again restarts its wait.
void GameManager::SetStep(int step_) {
  _step = step_;
  _stepTime = 0;
}

// `_over` has to be set last, since `SetState` would otherwise refuse the change. Afterwards
// `state` still tells which end it was, but no update runs any more.
void GameManager::Park(State end) {
  SetState(end);
  SetStep(kParked);
  _over = true;
}

// Runs one step of the current state per frame. A step set during an update gets its first turn on
// a later frame.
void GameManager::OnLateFrame() {
  if (_over) return;
  _stepTime += Time::Delta();
  switch (state) {
    case State::WAIT: return Update_Wait();
    case State::START: return Update_Start();
    case State::READY: return Update_Ready();
    case State::USER: return Update_User();
    case State::MATCH: return Update_Match();
    case State::SUCCESS: return Update_Success();
    case State::FAIL: return Update_Fail();
  }
}

// A pending refill counts as movement: the board may look still while a cell is waiting for its
// block.
bool GameManager::IsAllGameObjectStop() const {
  const GameStageManager& board = *GameStageManager::I();
  return *BlockSpecialEffectBase::totalCount == 0 && board.IsAllObjectStop() && !board.IsCreateBlock();
}

// Without a boss the answer is true, so waiting steps need no check of their own. A dead boss is
// at rest too, or those steps would never end.
bool GameManager::IsBossAtRest() {
  const BossBase* boss = GameStageManager::I()->boss;
  return !boss || boss->state == BossBase::State::WAIT || boss->state == BossBase::State::DEATH;
}

void GameManager::InitMatch() {
  selectCells = {};
  for (Cell* cell : GameStageManager::I()->cellList.list) cell->InitMatchValue();
}

void GameManager::PlayAnimation(const std::string& animation_name, bool loop_, int loop_count) {
  character->PlayAnimation(animation_name, loop_, loop_count);
  for (GameAnimalBase* animal : animalList) {
    if (animal->object().IsActive()) animal->PlayAnimation(animation_name, loop_, loop_count);
  }
}

void GameManager::PlayWaitAnimation() {
  character->PlayWaitAnimation();
  for (GameAnimalBase* animal : animalList) {
    if (animal->object().IsActive()) animal->PlayWaitAnimation();
  }
}

// The mask and the drawing order change together. Each starting skill switches this on; the end of
// the skill list and `EndTurn` switch it off.
void GameManager::SpotlightCharacter(bool on) {
  bgMask->SetEnable(on);
  character->meshRenderer->sortingOrder = on ? kSpotlightOrder : kFigureOrder;
}

Object& GameManager::SpawnItemEffect(std::string_view name) {
  return SpawnEffect(name, Camera::ScreenToWorld().origin);
}

void GameManager::StartItemEffect(std::string_view name) { SpawnItemEffect(name).Require<ItemEffectBase>().Init(); }

void GameManager::CreateMatchEffects(bool swapped) {
  using Position = BlockMatchEffect::ScorePositionType;
  // Reads what `CheckMatch` left in the cells, so it has to run before `InitMatch` or another
  // search clears them.
  for (Cell* cell :
       GameStageManager::I()->FindCells([](const Cell& any) { return any.matchType != MatchType::NONE; })) {
    SpawnEffect<BlockMatchEffect>("BlockMatchEffect", cell->position())
        .Init(cell, swapped ? Position::BENCHMARK : Position::CENTER);
  }
}

void GameManager::CreateShuffleEffect(bool fake) {
  // The place is given relative to `cellRoot`, while effects are spawned in world coordinates.
  const Vec2 position = GameStageManager::I()->cellRoot->WorldTransform().Apply(kShufflePosition);
  SpawnEffect<BlockShuffleEffect>("BlockShuffleEffect", position).Init(fake);
}

void GameManager::Update_Wait() {
  if (_stepTime >= kShortPause) SetState(State::START);
}

// Leads through the mission, the boss's entry, the tutorial, the items and the skills. A part that
// the stage lacks is skipped together with its pauses.
void GameManager::Update_Start() {
  const GameUIManager& ui = *GameUIManager::I();
  BossBase* boss = GameStageManager::I()->boss;
  switch (_step) {
    case Start::OpenMission: ui.missionDialog->Enable(true); return SetStep(Start::AwaitMission);
    case Start::AwaitMission:
      if (!ui.missionDialog->object().IsActiveSelf()) SetStep(Start::BossEntry);
      return;
    case Start::BossEntry:
      // Without a boss both recolourings are passed over as well.
      if (!boss) return SetStep(Start::OpenTutorial);
      if (_stepTime < kShortPause) return;
      boss->SetAdvent();
      return SetStep(Start::AwaitBoss);
    case Start::AwaitBoss:
      if (!IsBossAtRest()) return;
      // What the boss's entry knocked away is filled from above; nothing of that lines up before the first move.
      GameStageManager::I()->RecolorMatchesWhenSettled();
      return SetStep(Start::AfterBoss);
    case Start::AfterBoss:
      // Both conditions are needed: the pause must have run its full length and the board must
      // have come to rest.
      if (_stepTime < kLongPause || !IsAllGameObjectStop()) return;
      // A block that slid in from the side can still line up; the board as it rests is judged once more.
      GameStageManager::I()->RecolorMatchesWhenSettled();
      return SetStep(Start::OpenTutorial);
    case Start::OpenTutorial:
      if (tutorialId == 0) return SetStep(Start::Gift);
      ui.tutorialDialog->Enable(true, tutorialId);
      return SetStep(Start::AwaitTutorial);
    case Start::AwaitTutorial:
      if (!IsOpen(ui.tutorialDialog)) SetStep(Start::AfterTutorial);
      return;
    case Start::AfterTutorial:
      if (_stepTime >= kLongPause) SetStep(Start::Gift);
      return;
    default:
      if (_step < Skills::First) return Update_StartItems();
      // Skills may have changed the board. When a match stands, `MATCH` clears the marks of this
      // search and finds it again in its own `Search` step, where the effects are made.
      if (Update_Skills()) SetState(GameStageManager::I()->CheckMatch() ? State::MATCH : State::READY);
  }
}

void GameManager::Update_StartItems() {
  // Called every frame; does nothing until the pause is over, then starts the effect once, because
  // the step changes with it.
  const auto startAfterPause = [this](std::string_view effect, int next) {
    if (_stepTime < kItemPause) return;
    StartItemEffect(effect);
    SetStep(next);
  };
  switch (_step) {
    case Start::Gift: {
      const OutGame::cs_game_start_c& start = OutGame::UserInfoManager::Instance()->cachingLastStageStartData;
      if (!isBossTutorial && start.sb_drop_flag == 1) {
        SpawnItemEffect("ItemEffect_SmartBalanceEffect")
            .Require<ItemEffect_SmartBalanceEffect>()
            .Init(start.stage_fail);
      }
      return SetStep(Start::NextItem);
    }
    // The hub of the items: each one returns here when its effects are gone, and `std::exchange`
    // clears its flag so that it runs once. With both flags set and no mystery item due, the steps
    // go 9, 11, 12, 9, 21, 22, 9, 100.
    case Start::NextItem:
      if (*ItemEffectBase::totalCount > 0) return;
      ItemEffectBase::targetCellList->clear();
      if (std::exchange(_use3TurnPlusItem, false)) return SetStep(Start::TurnsItem);
      if (std::exchange(_useRainbowEffectItem, false)) return SetStep(Start::RainbowItem);
      return SetStep(IsMysteryEffectDue() ? int{Start::MysteryItem} : int{Skills::First});
    case Start::TurnsItem: return startAfterPause("ItemEffect_Ready3TurnPlus", Start::AwaitTurnsItem);
    case Start::RainbowItem:
      if (_stepTime > kItemPause) startAfterPause("ItemEffect_ReadyRainbowEffect", Start::AwaitRainbowItem);
      return;
    case Start::MysteryItem:
      // Cleared before `NextItem` comes round again, so that `IsMysteryEffectDue` is not asked
      // with the old count.
      _mysteryEffectCursor = 0;
      return startAfterPause("ItemEffect_ReadyMysteryEffect", Start::AwaitMysteryItem);
    // The three waiting steps of the items share this.
    default:
      if (*ItemEffectBase::totalCount == 0) SetStep(Start::NextItem);
  }
}

// Runs the character's skills one after another, each waiting for the effects of the one before.
// Returns true once, when the list is through. The ending enters at `Run` and must have set
// `_skillIndex` to 0 itself.
bool GameManager::Update_Skills() {
  switch (_step) {
    case Skills::First:
      _skillIndex = 0;
      SetStep(Skills::Run);
      break;
    case Skills::Run: SetStep(StartSkill() ? Skills::Await : Skills::Next); break;
    case Skills::Await:
      if (*CharacterSkillEffectBase::totalCount == 0) SetStep(Skills::Next);
      break;
    case Skills::Next:
      // The index is compared with the size only after a skill has had its turn, so the list must
      // hold at least one skill.
      if (++_skillIndex < std::ssize(character->skillData)) {
        SetStep(Skills::Run);
        break;
      }
      SpotlightCharacter(false);
      return true;
    default: break;
  }
  return false;
}

// Starts the current skill if it belongs to this moment, and tells whether there is anything to
// wait for. `ACTIVE` skills run in the opening without asking `IsSkillInvoke`; the other two kinds
// ask it, and only when their type fits.
bool GameManager::StartSkill() {
  using Timing = GameCharacterBase::SkillData::Type;
  GameCharacterBase::SkillData& skill = character->skillData[_skillIndex];
  const auto run = [this](void (GameCharacterBase::*process)(int)) {
    SpotlightCharacter(true);
    (*character.*process)(_skillIndex);
    return true;
  };
  if (state == State::SUCCESS) {
    return skill.type == Timing::ACTIVE_END && skill.IsSkillInvoke() && run(&GameCharacterBase::ProcessActiveEndSkill);
  }
  if (skill.type == Timing::ACTIVE) return run(&GameCharacterBase::ProcessActiveSkill);
  return skill.type == Timing::ACTIVE_START && skill.IsSkillInvoke() &&
         run(&GameCharacterBase::ProcessActiveStartSkill);
}

void GameManager::Update_Match() {
  GameStageManager& board = *GameStageManager::I();
  switch (_step) {
    case Match::Release:
      if (*BlockEffectBase::totalCount > 0) return;
      // The old marks go only after the removal effects have ended, and only then may blocks drop
      // and new ones be created.
      InitMatch();
      AddSpiderEffectCursor();
      *Cell::enableCreateBlock = *BlockBase::enableDrop = true;
      return SetStep(Match::Settle);
    case Match::Settle:
      if (IsAllGameObjectStop()) SetStep(Match::Search);
      return;
    case Match::Search:
      if (!board.CheckMatch()) {
        ShowComboMessage();
        return SetStep(Match::Judge);
      }
      // Counts once per round of the cascade, however many matches the search found in it.
      AddComboCount();
      AddCreateDropBlockCursor();
      CreateMatchEffects(/*swapped=*/false);
      return SetStep(Match::Release);
    case Match::Judge:
      // Flights to the mission and turn bonuses are awaited first, because `EndTurn` decides by
      // the mission and the turns left. If the board has begun to move meanwhile, the cascade
      // starts over.
      if (*MissionEffectBase::totalCount > 0 || *UITurnBonusEffect::totalCount > 0) return;
      return IsAllGameObjectStop() ? EndTurn() : SetStep(Match::Release);
    case Match::BossAbility:
      // The boss is asked again after each ability until it has none left. `EndTurn` comes here
      // only when there is a boss.
      if (board.boss->ProcessEndAbility()) return SetStep(Match::AwaitBoss);
      return turn > 0 ? SetState(State::READY) : SetStep(Match::OutOfTurns);
    case Match::AwaitBoss:
      if (IsBossAtRest() && *EnemyEffectBase::totalCount == 0) SetStep(Match::BossAbility);
      return;
    case Match::OutOfTurns:
      if (_stepTime >= kLongPause) RunOutOfTurns();
      return;
    case Match::AwaitContinue:
      // Item effects are awaited along with the dialog, so the turns are looked at only when both
      // are done. Turns above zero mean that play goes on.
      if (IsOpen(GameUIManager::I()->gameContinueDialog) || *ItemEffectBase::totalCount > 0) return;
      if (turn > 0) {
        GameSoundManager::I()->PlayBGM();
        return SetState(State::READY);
      }
      PlayAnimation("sad", true);
      _failType = FailOutOfTurns;
      return SetState(State::FAIL);
    default: break;
  }
}

// The order of the tests decides the outcome: a last move that completes the mission wins even
// with no turns left. At zero turns a boss still acts if it owes an end of move, and `BossAbility`
// then leads to `OutOfTurns`.
void GameManager::EndTurn() {
  SpotlightCharacter(false);
  comboCount = _announcedComboCount = 0;
  InitMatch();
  if (IsMissionClear()) {
    PlayAnimation("happy", true);
    SetState(State::SUCCESS);
  } else if (const BossBase* boss = GameStageManager::I()->boss; boss && (turn > 0 || boss->IsEndOfMoveOwed())) {
    SetStep(Match::BossAbility);
  } else if (turn <= 0) {
    SetStep(Match::OutOfTurns);
  } else {
    SetState(State::READY);
  }
}

void GameManager::RunOutOfTurns() {
  // Only an ordinary stage offers to continue. In the boss tutorial running out of turns counts as
  // a win, and the boss is made to die for it.
  if (!isBossTutorial) {
    GameUIManager::I()->gameContinueDialog->Enable(true, gameContinueCount);
    GameSoundManager::I()->StopBGM();
    PlayFx("game-continue");
    return SetStep(Match::AwaitContinue);
  }
  if (BossBase* boss = GameStageManager::I()->boss) {
    boss->SetHp(0);
    boss->Death();
    boss->PlayAnimation("death", true);
  }
  PlayAnimation("happy", true);
  SetState(State::SUCCESS);
}

void GameManager::Update_Success() {
  const GameUIManager& ui = *GameUIManager::I();
  switch (_step) {
    case Success::Cheer:
      if (_stepTime < kCheerPause || *CreateBlockEffect::totalCount > 0) return;
      ui.stageClearMessage->Enable(true);
      GameSoundManager::I()->StopBGM();
      PlayFx("game-win_intro");
      return SetStep(Success::AwaitCheer);
    case Success::AwaitCheer:
      if (IsOpen(ui.stageClearMessage)) return;
      // The jump below can go straight to `Skills::Run`, which does not reset the index as
      // `Skills::First` does.
      _skillIndex = 0;
      remainTurn = turn;
      if (isBossTutorial) {
        // Parked before the closing scene is shown, so this state machine does nothing more.
        Park(State::SUCCESS);
        return ShowBossTutorialEnd();
      }
      // With neither turns nor special blocks left there is nothing for the last fever to use, so
      // the skills follow at once.
      if (turn <= 0 && GameStageManager::I()->GetSpecialBlockCount() == 0) return SetStep(Skills::Run);
      return SetStep(Success::LastFever);
    case Success::LastFever:
      // The step is not changed here; moving on from it is left to `StartLastFever`.
      if (_stepTime >= kShortPause) StartLastFever();
      return;
    case Success::Bonus:
      if (_stepTime < kShortPause) return;
      AddCharacterBonus();
      return SetStep(Success::Report);
    case Success::Report:
      // A piece that the last explosions uncovered counts only once it has landed.
      if (*UIBonusScoreText::totalCount + *UIMedalEffect::totalCount + *CharacterPieceEffect::totalCount > 0) return;
      return StageSuccess();
    default:
      // `Bonus` and `Report` also lie above `First`, but their own cases catch them earlier, so
      // only skill steps arrive here.
      if (_step >= Skills::First) {
        if (Update_Skills()) SetStep(Success::Bonus);
      } else if (Update_LastFever()) {
        SetStep(Skills::Run);
      }
  }
}

void GameManager::Update_Fail() {
  const auto& message = GameUIManager::I()->noMatchBlockMessageMessage;
  switch (_step) {
    case Fail::Shuffle:
      // Only a board without moves gets the two shuffles for show and the message, steps 0 to 5
      // and then 10. Any other failure goes from 0 directly to 10.
      if (_failType != FailNoMove) return SetStep(Fail::Report);
      CreateShuffleEffect(/*fake=*/true);
      return SetStep(Fail::AwaitShuffle);
    case Fail::AwaitShuffle:
      // The second shuffle must not begin while effects of the first are still running.
      if (*BlockEffectBase::totalCount == 0) SetStep(Fail::Reshuffle);
      return;
    case Fail::Reshuffle:
      if (_stepTime < kShortPause) return;
      CreateShuffleEffect(/*fake=*/true);
      return SetStep(Fail::AwaitReshuffle);
    case Fail::AwaitReshuffle:
      if (*BlockEffectBase::totalCount == 0) SetStep(Fail::Explain);
      return;
    case Fail::Explain:
      if (_stepTime < kShortPause) return;
      message->Enable(true);
      return SetStep(Fail::AwaitText);
    case Fail::AwaitText:
      if (!IsOpen(message)) SetStep(Fail::Report);
      return;
    case Fail::Report:
      if (_stepTime >= kShortPause) StageFail(FailFlagLost);
    default: break;
  }
}

}  // namespace Tumbleroo::Game
