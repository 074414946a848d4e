#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "protocol/packets/elements.h"
#include "puzzle/director/mission_board.h"

namespace Tumbleroo::OutGame {
struct cs_game_end_c;
}

namespace Tumbleroo::Game {

class BGChapterBase;
class BGMask;
class BlockBase;
class GameAnimalBase;
class GameCharacterBase;

/// The stage director. It sets the stage up and then runs one state machine, after everything else in each frame, from
/// the opening to the result. Blocks, obstacles, effects and dialogs run themselves: it only starts them and waits.
class GameManager : public Component {
  COMPONENT(GameManager, Component)
  /// A pause; the opening; the board's reactions between turns; the player's move; matches and cascades; the two ends.
  NESTED_ENUM(State, WAIT, START, READY, USER, MATCH, SUCCESS, FAIL);

  static constexpr int kItem3TurnPlus = 110010, kItemRainbow = 110020, kItemMystery = 110030;
  static constexpr int kItemShuffle = 120010, kItemBreak = 120020, kItemChange = 120030, kItemCross = 120040;
  /// What the last fever pays for a turn.
  static constexpr int kLastFeverScore = 3000;

  enum FailType { FailGivenUp = 0, FailOutOfTurns = 1, FailNoMove = 2 };
  /// The argument of `StageFail`.
  enum FailFlag { FailFlagLost = 0, FailFlagRestart = 1, FailFlagExit = 2 };

  /// What the clear dialog shows; "old" is before this clear.
  struct StageClearInfo {
    int oldMedalGrade = 0, oldLevel = 1, oldExp = 0;
    int medalGrade = 1;
    std::vector<OutGame::mail_box_info> mailBoxInfoArray;

    void Init() { *this = {}; }
  };

  /// What the fail dialog shows.
  struct StageFailInfo {
    int failType = FailGivenUp;
    int stageFailCount = 0;
    std::vector<OutGame::sb_info> smartBalanceInfoArray;

    void Init() { *this = {}; }
  };

  /// Empty outside scene "Game".
  static Ref<GameManager> I() { return _instance; }

  /// The parent of the effects; it lies on the world's origin.
  Ref<Object> root;
  Ref<Object> bgRoot;
  Ref<BGMask> bgMask;
  Ref<MissionBoard> missionBoard;

  State state = State::WAIT;
  Ref<BGChapterBase> chapterBg;
  Ref<GameCharacterBase> character;
  std::vector<Ref<GameAnimalBase>> animalList;

  int stageId = 0, chapter = 1, tutorialId = 0;
  int characterMIDX = 0, characterIDX = 0;
  /// Stage 0, which cannot be lost and of which the server knows nothing.
  bool isBossTutorial = false;

  /// `remainTurn` is the turns that were left when the mission was done.
  int turn = 0, remainTurn = 0;
  int score = 0, bonusScore = 0;
  float bonusPercent = 0;
  /// The swap, and each cascade after it.
  int comboCount = 0;
  int gameContinueCount = 0;
  std::map<eBlockKind, int> questBlockDic;
  /// The special blocks that the last fever has yet to set off.
  std::vector<Ref<BlockBase>> lastFeverBlockList;
  StageClearInfo stageClearInfo;
  StageFailInfo stageFailInfo;

  /// 1 when this play hides a character piece, and once it has been found.
  int characterPieceCreateFlag = 0, characterPieceFindFlag = 0;
  /// The next creation cell that can may drop one.
  bool enableCreateCharacterPieceBlock = false, enableCreateMaterialBlock = false;
  int createCharacterPieceBlockCursor = 0;

  /// The touched cell, and the neighbour that it is swapped with.
  std::array<Ref<Cell>, 2> selectCells;
  Ref<Object> selectEffectObject, changeItemEffectObject;
  HintInfo hintInfo;
  /// The item that is armed; 0 for none.
  int selectItemId = 0;
  /// The `Object::layer`s of the cells' colliders and of the area that takes the shuffle item.
  static constexpr std::string_view cellLayerMask = "Cell", useItemLayerMask = "UseItem";

  /// The notes made so far, and by name the cells to which one is flying.
  int nNoteCounter = 0;
  StringMap<Ref<Cell>> dAmpMake;

  void SetState(State state_);
  /// The board stands still and no special effect is alive.
  bool IsAllGameObjectStop() const;
  /// The board is waiting for the player's touch.
  bool IsWaitingForTouch() const;
  /// The result has been handed in, or the stage could not be built; the state machine has stopped.
  bool IsOver() const { return _over; }
  /// Forgets the selected cells and every match.
  void InitMatch();

  /// For the character and the companion animals.
  void PlayAnimation(const std::string& animation_name, bool loop_, int loop_count = 0);
  void PlayWaitAnimation();

  void SetScore(int score_);
  void AddScore(int points) { SetScore(score + points); }
  void SetTurn(int turn_);
  void AddTurn(int turns) { SetTurn(turn + turns); }
  void SetGameContinueCount(int game_continue_count) { gameContinueCount = game_continue_count; }
  void AddComboCount();
  void ProcessFiveTurnBelowEffect();
  bool IsLastFeverBlock(const BlockBase* block_base) const;
  /// 1 to 3: every clear has a medal.
  static int MedalGradeOf(int points);

  bool IsMissionClear() const;
  /// Counts one removed thing for the quests; the last fever counts nothing.
  void AddQuestBlock(eBlockKind block_kind);
  std::vector<OutGame::quest_block_info> GetQuestBlockInfoList() const;
  std::vector<OutGame::fail_remain_mission> GetFailRemainMissionArray() const;
  void SetCharacterPieceFindFlag(int flag_) { characterPieceFindFlag = flag_; }

  /// Also restarts the count towards the next material.
  void EnableCreateDropBlock(bool enable_);
  void EnableCreateCharacterPieceBlock(bool enable_) { enableCreateCharacterPieceBlock = enable_; }

  /// Starts the effect of two swapped specials; `cell1_` is where the dragged one went. 1 when they are such a pair.
  int CheckSpecialMatch(Cell* cell1_, Cell* cell2_);

  /// Pays for one item on the server, and then runs `action_`.
  void UseItem(int item_id, std::function<void()> action_);
  void UseItem_Shuffle();
  void UseItem_Break();
  void UseItem_Change();
  void UseItem_CrossEffect();
  /// For developers, and free: items 1 to 4 make the touched block a special, and the last a rainbow.
  static constexpr int kRainbowTestItem = 5;
  void UseTestItem(int item_id);
  /// From the sending of an item's use until its reply.
  bool IsPayingForItem() const { return _payingForItem; }

  /// These report the result, once a play, and open its dialog when the server has answered.
  void StageSuccess();
  void StageFail(int fail_flag);
  // For the result dialogs.
  void OnStageSuccess(int medal_grade, bool show_next_stage_info);
  void OnStageFail();
  /// `onError` runs when the server refuses the new start.
  void OnStageRestart(std::function<void()> onError = nullptr);

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnLateFrame() override;
  void OnRemoved() override;

 private:
  /// The steps of `USER`, which the touch handling and the items share. The other states keep theirs to themselves.
  enum UserStep { FindMove = 0, ShowHint = 1, AwaitTouch = 2, HideHint = 3, FollowTouch = 4, Swap = 5, SwapBack = 6 };
  static constexpr int kParked = 999;
  /// The character's place on the layer "BG", and where it stands while a skill plays.
  static constexpr int kFigureOrder = 250, kSpotlightOrder = 1000;

  // game_manager_setup.cpp
  void ReadPlayerChoices();
  bool BuildBoard();
  void SetBg(int chapter_index);
  void SetCharacter();
  void SetAnimal();
  void InitCreateCharacterPieceObject();
  void StartSound() const;

  // game_manager.cpp
  void SetStep(int step_);
  void Update_Wait();
  void Update_Start();
  void Update_StartItems();
  void Update_Match();
  void Update_Success();
  void Update_Fail();
  void EndTurn();
  void RunOutOfTurns();
  /// The steps that run each of the character's skills of the opening or the ending. True once all are done.
  bool Update_Skills();
  bool StartSkill();
  /// Dims the background behind the character while a skill plays.
  void SpotlightCharacter(bool on);
  /// An item's effect plays in the middle of the screen.
  static Object& SpawnItemEffect(std::string_view name);
  static void StartItemEffect(std::string_view name);
  /// `swapped`: the score shows on the benchmark instead of the match's centre.
  static void CreateMatchEffects(bool swapped);
  static void CreateShuffleEffect(bool fake);
  /// The boss is waiting or dead.
  static bool IsBossAtRest();

  // game_manager_reactions.cpp
  void Update_Ready();
  Routine Update_Ready_Process();
  Routine Update_Ready_ProcessBoss();
  Routine Update_Ready_ProcessItem();
  Routine Update_Ready_ProcessSkill(int skill_index);
  Routine Update_Ready_ProcessSpider();
  Routine Update_Ready_ProcessHypnosis();
  Routine Update_Ready_ProcessBlockRocks();
  Routine Update_Ready_ProcessTurret();
  bool IsMysteryEffectDue() const;
  /// A match stands, or a skill has felled the boss: either way `MATCH` takes over.
  bool NeedsResolving() const;
  void AddCreateDropBlockCursor();
  void AddMysteryEffectCursor();
  void AddSpiderEffectCursor();
  void AddInfectionHypnosisCursor();
  void AddBlockRocksCursor() { ++_blockRocksCursor; }
  void AddTurretCreateObstockCursor();
  void AddBossActionCursor();
  void SubCreateCharacterPieceBlockCursor();

  // game_manager_touch.cpp
  void Update_User();
  void BeginTurn();
  void ProcessMouseDown();
  void ProcessMouse();
  void ProcessDrag(Vec2 drag);
  void ProcessRelease();
  void JudgeSwap();
  void CommitSwap();
  /// Forgets the touch and the selected cells.
  void ResetTouch();
  void CancelTouch();

  // game_manager_items.cpp
  /// Disarms the item and goes on in that state.
  void FinishItem(State next);

  // game_manager_score.cpp
  void ShowComboMessage();
  /// True once it is over.
  bool Update_LastFever();
  void StartLastFever();
  bool ConvertTurnToSpecial();
  float CharacterBonusPercent() const;
  int CharacterBonusOn(int points) const;
  void AddCharacterBonus();

  // game_manager_result.cpp
  void StoreResult(int points) const;
  void StoreProvisionalResult() const;
  void OnClearAccepted(const OutGame::cs_game_end_c& reply);
  void ShowClearResult(const OutGame::cs_game_end_c& reply) const;
  void OnFailAccepted(const OutGame::cs_game_end_c& reply, int fail_flag);
  static void ShowBossTutorialEnd();
  /// Stops the state machine for good.
  void Park(State end);

  static inline Ref<GameManager> _instance;

  int _step = 0;
  float _stepTime = 0;
  bool _over = false;
  int _skillIndex = 0;
  int _failType = FailGivenUp;
  RoutineHandle _reactions;

  bool _use3TurnPlusItem = false, _useRainbowEffectItem = false, _useMysteryEffectItem = false;
  // What the moves and cascades have counted towards each reaction.
  int _mysteryEffectCursor = Define::VALUE::MYSTERY_EFFECT_CURSOR, _spiderEffectCursor = 1;
  int _infectionHypnosisCursor = 0, _blockRocksCursor = 0, _createMaterialBlockCursor = 0;

  TouchInfo _tourchInfo;
  bool _payingForItem = false;
  /// The two cells of the swap under way. Cancelling an item empties `selectCells`, but not these.
  std::array<Ref<Cell>, 2> _swapCells;
  /// The combo count for which this chain's message was last shown.
  int _announcedComboCount = 0;
  float _createLastFeverBlockTime = 0;
};

}  // namespace Tumbleroo::Game
