// Score, combos, turns, the mission's count and the last fever.
#include "engine/animation/tween.h"
#include "engine/base/saturating.h"
#include "foundation/corvane/game_sound_manager.h"
#include "foundation/corvane/scene_object_manager.h"
#include "masterdata/data_manager.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/effects/board/flights.h"
#include "puzzle/effects/board/match_effects.h"
#include "puzzle/effects/hud/game_ui_manager.h"
#include "puzzle/effects/hud/number_texts.h"
#include "puzzle/objects/bosses/boss_base.h"
#include "puzzle/pooled.h"
#include "startup/userdata/master_lookups.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::Game {
namespace {

using Corvane::GameSoundManager;
using Corvane::SceneObjectManager;

// The id selects both the message and its voice, as in "ComboEnd2_en".
struct ComboMessage {
  int fromCount, id, bonus;
};
// Must stay sorted from the highest count down, because ShowComboMessage takes the first row that
// fits: a combo of 8 passes over 10 and stops at 7.
constexpr ComboMessage kComboMessages[] = {{10, 3, 2000}, {7, 2, 1000}, {5, 1, 0}};
/// The notes of a rising combo; then they start again.
constexpr int kComboSounds = 12;
constexpr int kFewTurns = 5;

/// Steps of `SUCCESS`.
enum FeverStep { Gather = 3, Resolve = 4, Convert = 5, SetOff = 6, Settle = 7 };

/// The conversions come faster and faster.
constexpr float kFirstConversionSeconds = 0.45f, kConversionSpeedUp = 0.04f, kFastestConversionSeconds = 0.15f;
constexpr float kSetOffSeconds = 0.4f;
constexpr float kTurnPulseScale = 1.4f, kTurnPulseSeconds = 0.1f;
constexpr Vec2 kBonusTextOffset{0, 50};

/// The kinds of quest that count removed blocks.
constexpr std::array kBlockQuestTypes{8800, 8900};

}  // namespace

void GameManager::SetScore(int score_) {
  score = score_;
  GameUIManager::I()->medalInfo->UpdateAddScore();
}

// Never goes below zero, so taking a turn at 0 leaves 0.
void GameManager::SetTurn(int turn_) {
  turn = std::max(turn_, 0);
  GameUIManager::I()->turnInfo->turnLabel->text = std::to_string(turn);
}

// The sound uses the count from before the increment: 0 plays combo-01, 11 plays combo-12, and 12
// starts again at combo-01.
void GameManager::AddComboCount() {
  GameSoundManager::I()->PlaySound("FX-Combo", Format("combo-{0:00}", comboCount++ % kComboSounds + 1));
}

// Shows at most one message, and only if the combo has grown since the last call. After a message
// at 5, a second call at 5 does nothing, while one at 7 shows the next message. BeginTurn sets
// both counts back to 0.
void GameManager::ShowComboMessage() {
  // A chain can end more than once, when the board moves again while the turn is being judged.
  if (comboCount <= std::exchange(_announcedComboCount, comboCount)) return;
  for (const ComboMessage& message : kComboMessages) {
    if (comboCount < message.fromCount) continue;
    GameUIManager::I()->comboMessage->SetMessage(message.id, message.bonus);
    GameSoundManager::I()->PlaySound("FX-Combo", Format("ComboEnd{0}_en", message.id));
    return PlayAnimation("joy", false);
  }
}

// Reads the turn after CommitSwap has lowered it. The sound plays at exactly 5, while the effect
// and the animation come on every turn from 5 down.
void GameManager::ProcessFiveTurnBelowEffect() {
  if (turn > kFewTurns) return;
  if (turn == kFewTurns) PlayFx("5-turn_left");
  GameUIManager::I()->turnInfo->FiveTurnBelowEffect();
  PlayAnimation("uneasy", true, /*loop_count=*/2);
}

// The grade is at least 1, and medals[0] is not consulted. With medals {1000, 5000, 9000}, 9000
// gives 3, 6000 gives 2 and 500 gives 1. The list must hold three entries.
int GameManager::MedalGradeOf(int points) {
  const std::vector<int>& medals = GameStageManager::I()->stageInfo.medalScores;
  return points >= medals[2] ? 3 : points >= medals[1] ? 2 : 1;
}

bool GameManager::IsLastFeverBlock(const BlockBase* block_base) const {
  return std::ranges::count(lastFeverBlockList, block_base, &Ref<BlockBase>::get) > 0;
}

// The provisional result is saved here, before Update_LastFever starts to spend the turns that it
// counts.
void GameManager::StartLastFever() {
  GameStageManager::I()->AddBlockNotUsedAll();
  GameSoundManager::I()->PlayBGM("BGM", "game-win_looping");
  PlayFx("game-last_fever");
  StoreProvisionalResult();
  SetStep(Gather);
}

// Returns true when the fever is over. Gather lists the specials, Resolve lets the board settle
// and match, Convert trades turns for specials, SetOff removes the listed blocks one by one, and
// Settle leads back to Gather. The round repeats because removals and falling blocks can bring new
// matches and specials.
bool GameManager::Update_LastFever() {
  GameStageManager& board = *GameStageManager::I();
  switch (_step) {
    case Gather:
      if (*BlockEffectBase::totalCount > 0) break;
      InitMatch();
      // The chain starts at 1 rather than 0, so the next AddComboCount plays combo-02.
      comboCount = 1;
      *Cell::enableCreateBlock = true;
      for (const Cell* cell : board.FindCells([](const Cell& any) { return any.linkBlock != nullptr; })) {
        BlockBase* block = cell->linkBlock;
        // Gather runs many times in one fever, so a block that is already listed must not be added
        // twice.
        if (block->blockInfo.IsSpecial() && !IsLastFeverBlock(block)) lastFeverBlockList.push_back(block);
      }
      SetStep(Resolve);
      break;
    case Resolve:
      if (!IsAllGameObjectStop()) break;
      // Each new series of conversions starts slowly again.
      _createLastFeverBlockTime = kFirstConversionSeconds;
      // A match sends the fever back to Gather, which waits for the effects and picks up any
      // special the match has made.
      if (board.CheckMatch()) {
        CreateMatchEffects(/*swapped=*/false);
        SetStep(Gather);
        break;
      }
      // Both must be used up. With no turns but a special on the board, the fever goes on: Convert
      // then converts nothing and passes to SetOff.
      if (turn <= 0 && lastFeverBlockList.empty()) return true;
      SetStep(Convert);
      break;
    case Convert:
      if (_stepTime < _createLastFeverBlockTime) break;
      // One turn is converted per pass. With 2 turns left, two passes convert, and a third finds
      // turn at 0 and moves to SetOff. A successful conversion has just filled the list, so the
      // return below is true only when there is nothing to set off.
      SetStep(turn > 0 && ConvertTurnToSpecial() ? Convert : SetOff);
      // With turns left but no block to spend them on, another pass would find the same.
      return lastFeverBlockList.empty();
    case SetOff:
      // The bonus effects carry the new specials to their cells, so no block is set off while one
      // is still under way.
      if (*UILastFeverBonusEffect::totalCount > 0 || _stepTime < kSetOffSeconds) break;
      // Choosing SetOff again keeps kSetOffSeconds between one removal and the next.
      SetStep(lastFeverBlockList.empty() ? Settle : SetOff);
      if (!lastFeverBlockList.empty()) lastFeverBlockList.front()->Remove();
      break;
    case Settle:
      if (IsAllGameObjectStop()) SetStep(Gather);
      break;
    default: break;
  }
  return false;
}

// Spends one turn on a random free plain block, and returns false, with the turn kept, when there
// is none. The search starts at a random cell and goes once round the list: with 81 cells and
// start 80, it looks at 0 first and at 80 last.
bool GameManager::ConvertTurnToSpecial() {
  const auto& cells = GameStageManager::I()->cellList.list;
  const int count = static_cast<int>(cells.size());
  const int start = Random::Range(0, count);
  Cell* target = nullptr;
  for (int i = 1; i <= count && !target; ++i) {
    Cell* cell = cells[(start + i) % count];
    // A block chosen earlier may still look plain while its effect is flying, so the list is
    // checked as well.
    if (cell->HoldsFreePlainBlock() && !IsLastFeverBlock(cell->linkBlock)) target = cell;
  }
  if (!target) return false;

  // The block keeps its type and gains a random special.
  const BlockInfo special(target->linkBlock->blockInfo.type, BlockInfo::GetRandomSpecialType());
  lastFeverBlockList.push_back(target->linkBlock);
  SetTurn(turn - 1);
  // The wait falls from 0.45 to 0.41, then 0.37, and stays at 0.15 from the eighth conversion on.
  _createLastFeverBlockTime = std::max(kFastestConversionSeconds, _createLastFeverBlockTime - kConversionSpeedUp);

  const GameUIManager& ui = *GameUIManager::I();
  Object& label = ui.turnInfo->turnLabel->object();
  const Vec2 from = label.WorldPosition();
  SceneObjectManager::Spawn<UILastFeverBonusEffect>("UI", "UILastFeverBonusEffect", ui.uiEffectRoot, from)
      .Init(target, special, from, target->position());
  // At the fastest pace a conversion comes every 0.15 seconds but a pulse lasts 0.2, so the
  // running pulse has to be stopped before a new one starts.
  Tween::Kill(label);
  Tween::Scale(label, Vec2(kTurnPulseScale), kTurnPulseSeconds).Then(Tween::Scale(label, Vec2(1), kTurnPulseSeconds));
  PlayFx("special-spawn");
  return true;
}

// Adds the character's base percent, a share for each level gained, and the medal bonus. A base of
// 10, 0.5 per level with 4 levels gained, and a medal bonus of 3 give 15. Without a row for the
// character only the medal counts.
float GameManager::CharacterBonusPercent() const {
  const OutGame::UserInfo& user = OutGame::CurrentUser();
  float percent = 0;
  if (const auto row = DataManager::Getmst_character(characterMIDX)) {
    const OutGame::char_info* owned = user.characterInfo.SearchCharInfoFromIdx(characterIDX);
    percent = row->bonus_percent + row->lv_up_add_percent * static_cast<float>(OutGame::LevelsGained(*row, owned));
  }
  // The medal that counts is the one of an earlier clear.
  const MST_CONFIG config = OutGame::MasterLookups::Config();
  const std::array medalBonus{0, config.bronze_bonus, config.silver_bonus, config.gold_bonus};
  // Grade 0 picks the leading 0, so a stage without an earlier clear adds nothing. The clamp keeps
  // the index inside the four entries.
  return percent + static_cast<float>(medalBonus[std::clamp(user.stageInfo_.GetStageClearGrade(stageId), 0, 3)]);
}

// At 15 percent, 20000 points give about 3000. The saturating cast holds a result that is too
// large within the range of int.
int GameManager::CharacterBonusOn(int points) const {
  return SaturatedCast<int>(CharacterBonusPercent() * 0.01f * static_cast<float>(points));
}

void GameManager::AddCharacterBonus() {
  bonusPercent = CharacterBonusPercent();
  // Must be worked out before AddScore, or the bonus would be taken on a score that already
  // includes it.
  bonusScore = CharacterBonusOn(score);
  AddScore(bonusScore);

  const GameUIManager& ui = *GameUIManager::I();
  ui.characterBonusMessage->SetActive(true);
  const Vec2 position = ui.characterBonusMessage->WorldPosition() + kBonusTextOffset;
  SceneObjectManager::Spawn<UIBonusScoreText>("UI", "UIBonusScoreText", ui.uiNumberTextRoot, position)
      .SetScore(bonusScore);
}

// A score mission compares the score with its goal. Any other kind is done when the mission board
// has nothing left to count.
bool GameManager::IsMissionClear() const {
  const MissionInfo& mission = GameStageManager::I()->stageInfo.missionInfo;
  if (mission.missioinType == MissionInfo::MissionType::SCORE) return score >= mission.goalValue;
  return missionBoard->missionBoardInfo.remainCount == 0;
}

void GameManager::AddQuestBlock(eBlockKind block_kind) {
  // Blocks removed during the last fever do not count towards quests, since the state is SUCCESS
  // by then.
  if (state != State::SUCCESS) ++questBlockDic[block_kind];
}

// Lists a quest only if it is in progress, is of a kind that counts blocks, and at least one of
// its blocks was removed. Two such quests with the same goal block give two entries with the same
// amount.
std::vector<OutGame::quest_block_info> GameManager::GetQuestBlockInfoList() const {
  std::vector<OutGame::quest_block_info> entries;
  for (const auto& [id, quest] : OutGame::CurrentUser().questInfo_.dicUserQuestInfo_) {
    if (quest->questState_ != OutGame::ServerDefine::QuestState::Progress) continue;
    const auto rows = DataManager::GetMST_QUEST_id(id);
    if (rows.empty() || std::ranges::count(kBlockQuestTypes, rows.front().quest_type) == 0) continue;
    const auto counted = questBlockDic.find(static_cast<eBlockKind>(rows.front().goal_block));
    if (counted == questBlockDic.end()) continue;
    entries.push_back({.block_midx = static_cast<int>(counted->first), .vol = counted->second});
  }
  return entries;
}

// Empty for a score stage, otherwise exactly one entry. Without a boss its remaining hp is 0.
std::vector<OutGame::fail_remain_mission> GameManager::GetFailRemainMissionArray() const {
  const MissionBoard::MissionBoardInfo& mission = missionBoard->missionBoardInfo;
  if (mission.stageKind == eStageKind::Score) return {};
  const BossBase* boss = GameStageManager::I()->boss;
  return {{.ekind = static_cast<int>(mission.blockKind),
           .remain_cnt = mission.remainCount,
           .remain_hp = boss ? boss->hp : 0}};
}

}  // namespace Tumbleroo::Game
