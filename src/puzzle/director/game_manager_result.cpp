// Reporting the result, and leaving the scene.
#include "engine/scene/scenes.h"
#include "foundation/corvane/game_sound_manager.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "protocol/network_manager.h"
#include "protocol/www_request.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/effects/dialogs/result_dialogs.h"
#include "puzzle/effects/dialogs/tutorial_dialogs.h"
#include "puzzle/effects/hud/game_ui_manager.h"
#include "puzzle/pooled.h"
#include "startup/loading_manager.h"
#include "startup/outside_services.h"
#include "startup/userdata/stored_result.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::Game {
namespace {

using Corvane::GameSoundManager;
using OutGame::cs_game_end_c;
using OutGame::DelegateSet;
using OutGame::NetworkManager;
using OutGame::StoredResult;
using OutGame::UserInfoManager;

// The highest grade that MedalGradeOf gives.
constexpr int kGoldGrade = 3;

/// What follows an error of either result request: the player leaves for the map once it has been shown.
struct ResultErrors {
  // StageSuccess and StageFail each build one and hand its two members to their request.
  // Dismissing the trouble leads to OnStageFail, so even a won stage leaves through the same exit
  // as a lost one when its report goes wrong.
  ResultErrors(GameManager& game, std::string logPrefix) {
    onText = [logPrefix = std::move(logPrefix)](const std::string& text) { Log::Error(logPrefix + text); };
    trouble.onCode = StoredResult::DropIfRefused;
    trouble.onDismissed = game.Guarded([&game] { game.OnStageFail(); });
  }

  NetworkManager::ErrorAction onText;
  NetworkManager::ResultTrouble trouble;
};

}  // namespace

// A win saves twice: StartLastFever stores a forecast, then StageSuccess stores the final score.
// The medal grade comes from the points passed in, not from score, so a forecast carries the grade
// that it would earn.
void GameManager::StoreResult(int points) const {
  StoredResult{.stageId = stageId,
               .score = points,
               .remainTurn = remainTurn,
               .medalGrade = MedalGradeOf(points),
               .pieceFound = characterPieceFindFlag,
               .startKey = UserInfoManager::Instance()->StageStartKey}
      .Save();
}

// So that closing the game during the last fever does not lose the clear.
void GameManager::StoreProvisionalResult() const {
  // Each turn left is valued at kLastFeverScore before the fever has spent it. The character bonus
  // is then taken on that whole sum, by the same rule that AddCharacterBonus applies to the real
  // score.
  const int points = score + remainTurn * kLastFeverScore;
  StoreResult(points + CharacterBonusOn(points));
}

// Notes the old medal, level and experience next to the new grade, saves the result, then reports
// it. The old values must be read here, because ShowClearResult hands the reply to the user data
// before it opens the dialog.
void GameManager::StageSuccess() {
  if (_over) return;
  Park(State::SUCCESS);

  const OutGame::UserInfo& user = OutGame::CurrentUser();
  stageClearInfo = {.oldMedalGrade = user.stageInfo_.GetStageClearGrade(stageId), .medalGrade = MedalGradeOf(score)};
  if (const OutGame::char_info* owned = user.characterInfo.SearchCharInfoFromIdx(characterIDX)) {
    stageClearInfo.oldLevel = owned->lv;
    stageClearInfo.oldExp = owned->exp;
  }
  TrackAttributionEvent("stage_clear");
  // Only gold on stage 5 or 10 sends this second event, for example "stage_5_gold".
  if (stageClearInfo.medalGrade == kGoldGrade && (stageId == 5 || stageId == 10)) {
    TrackAttributionEvent(Format("stage_{0}_gold", stageId));
  }

  // Saved before the request goes out, so the clear is on record while the answer is awaited.
  // OnClearAccepted sets the flag to 0 once the reply is there.
  StoreResult(score);
  const ResultErrors errors(*this, "StageSuccess Error : ");
  NetworkManager::Instance()->RequestGameSuccess(
      score, stageClearInfo.medalGrade, stageId, characterPieceFindFlag, remainTurn,
      Guarded([this](const cs_game_end_c& reply) { OnClearAccepted(reply); }), errors.onText, GetQuestBlockInfoList(),
      errors.trouble);
}

// Shows the dialog at once, unless the next stage opens a chapter that has not been received. If
// stage 20 is cleared and stage 21 belongs to chapter 3, the dialog waits until the request for
// chapter 3 has ended.
void GameManager::OnClearAccepted(const cs_game_end_c& reply) {
  StoredResult::SetFlag(0);
  stageClearInfo.mailBoxInfoArray = reply.mail_box_info;

  const auto next = DataManager::Getmst_stage_stage_index(stageId + 1);
  const std::set<int>& received = OutGame::CurrentUser().stageInfo_.chapterIdList_RecievedByServer;
  // The test for an empty list must come first, since front() needs a row. After the last stage
  // there is no row and nothing to fetch.
  if (next.empty() || received.contains(next.front().chapter_index)) return ShowClearResult(reply);

  // The clear stands even when the next chapter does not come; the map asks for that again.
  const auto finish = Guarded([this, reply] { ShowClearResult(reply); });
  // The answer comes after this method has returned, which is why finish holds its own copy of the
  // reply.
  auto callbacks = DelegateSet<OutGame::cs_stage_info_c>::ErrorNDataDel(&UserInfoManager::SetStageInfo);
  callbacks.SetCompleteDel(finish);
  callbacks.SetErrorDel(finish);
  OutGame::WWWRequest::Requeststage_info(callbacks, next.front().chapter_index);
}

void GameManager::ShowClearResult(const cs_game_end_c& reply) const {
  UserInfoManager& user = *UserInfoManager::Instance();
  // Applied before the character is looked up, so that the dialog gets the character as it stands
  // after the reply.
  user.OnStageSuccess(stageId, stageClearInfo.medalGrade, reply);
  const OutGame::char_info* player = user.SearchCharInfoFromIDX(user.SelectCharIDX);
  GameUIManager::I()->stageClearDialog->Enable(true, stageClearInfo, player ? *player : OutGame::char_info());
  GameSoundManager::I()->StopBGM();
  PlayFx("game-win_outro");
}

// The flag decides two things: FailFlagLost is reported as OutOfTurns and any other value as
// Abandoned, and OnFailAccepted uses it again to choose between the dialog and leaving at once.
void GameManager::StageFail(int fail_flag) {
  if (_over) return;
  Park(State::FAIL);
  GameUIManager::I()->hintObject->Enable(false);
  stageFailInfo.Init();
  // The boss tutorial ends with a message and reports nothing to the server.
  if (isBossTutorial) return ShowBossTutorialEnd();

  using OutGame::ServerDefine;
  const ResultErrors errors(*this, "StageFail Error : ");
  NetworkManager::Instance()->RequestGameFail(
      stageId, fail_flag == FailFlagLost ? ServerDefine::OutOfTurns : ServerDefine::Abandoned,
      Guarded([this, fail_flag](const cs_game_end_c& reply) { OnFailAccepted(reply, fail_flag); }), errors.onText,
      GetFailRemainMissionArray(), errors.trouble);
}

void GameManager::OnFailAccepted(const cs_game_end_c& reply, int fail_flag) {
  StoredResult::SetFlag(0);
  UserInfoManager::Instance()->OnStageFail(reply);
  GameSoundManager::I()->StopBGM();
  // A player who chose to leave gets no dialog, but the reply has already been applied to the user
  // data.
  if (fail_flag == FailFlagExit) return OnStageFail();

  stageFailInfo = {_failType, reply.stage_fail, reply.sb_info};
  GameUIManager::I()->stageFailDialog->Enable(true, stageFailInfo);
  PlayFx("game-lose_outro");
}

void GameManager::ShowBossTutorialEnd() {
  GameUIManager::I()->tutorialMessageDialog->Enable(true, OutGame::StringLocalUtil::GetStrTable("tuto_start_102"));
}

void GameManager::OnStageSuccess(int /*medal_grade*/, bool show_next_stage_info) {
  LoadingManager::OutGameLoad(1, show_next_stage_info);
}

// Also the way out when the stage could not be loaded or a result request ended in trouble.
void GameManager::OnStageFail() { LoadingManager::OutGameLoad(0, false); }

// The scene is loaded again only on completion. When the request fails, the present scene stays
// and onError runs.
void GameManager::OnStageRestart(std::function<void()> onError) {
  auto callbacks = DelegateSet<OutGame::cs_game_start_c>::ErrorNDataDel(&UserInfoManager::SetGameStart);
  callbacks.SetCompleteDel([] { Scenes::Load("Game"); });
  callbacks.SetErrorDel(std::move(onError));
  NetworkManager::Instance()->RequestGameStart(stageId, OutGame::CurrentUser().itemInfo.GetReadySelectItemList(),
                                               callbacks);
}

}  // namespace Tumbleroo::Game
