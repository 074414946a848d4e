/*
 * Runs one tutorial at a time, from the event that opens it to the server's confirmation that it
 * is cleared. Opening loads the rows of step 1, and a timer then checks the screen and the awaited
 * event until the step may start. Its overlays are built at that point, and ProcessNextStep()
 * removes them and awaits the following step. When a step number has no rows, the tutorial is
 * complete. The static calls go through instance_, and the running tutorial and its step rows are
 * shared by nearly all methods.
 */
#include "screens/tutorial/outgame_tutorial_manager.h"

#include "engine/scene/register.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/storage/save_local_util.h"
#include "masterdata/data_manager.h"
#include "protocol/www_request.h"
#include "screens/characters/mu_character.h"
#include "screens/outgame_ui_manager.h"
#include "screens/tutorial/tutorial_step.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

using Main = eOutGameMainUIType;
using Sub = eOutGameSubUIType;

constexpr double kPollSeconds = 0.1;

bool IsCharacterTab(muCharacter::TabType tab) {
  // The cast gives null when another screen is open, or none, and the answer is then false.
  const auto* screen = dynamic_cast<const muCharacter*>(Screens().CurMainUI_.get());
  return screen && screen->UiState() == tab;
}

}  // namespace

REGISTER_COMPONENT(OutGameTutorialManager, FIELDS(clearPreProgressingId_, TEST_OpenID_, TEST_BroadCastEvent_,
                                                  TEST_StepStartID_, TEST_BroadCastStepStartEvent_, TEST_MODE));

void OutGameTutorialManager::InitTutorialManager() {
  if (instance_) instance_->LoadTutorials();
}

void OutGameTutorialManager::LoadTutorials() {
  dicTutorialTableInfo_.clear();
  for (const mst_tutorial& row : DataManager::Getmst_tutorials()) dicTutorialTableInfo_.emplace(row.open_tuto, row);
}

bool OutGameTutorialManager::BroadCastEvent_TutorialOpen(eTutoOpenID event) {
  return instance_ && instance_->Open(event);
}

// Returns true only if a tutorial was started. Test mode passes over the checks for cleared
// tutorials, but not the one for a tutorial that is still running.
bool OutGameTutorialManager::Open(eTutoOpenID event) {
  Log::Info("BroadCastEvent_TutorialOpen() - start: {0}", event);
  const TutorialInfo& progress = CurrentUser().tutorialInfo_;
  if (progress.isTotalTutorialCleared_ && !TEST_MODE) {
    Log::Info("BroadCastEvent_TutorialOpen() failed : {0}, 모든 튜토리얼이 끝났습니다.", event);
    return false;
  }
  if (curTutorialInfo_) {
    Log::Info("BroadCastEvent_TutorialOpen() failed : {0}, 진행중인 튜토리얼이 있습니다 : id : {1}", event,
              curTutorialInfo_->tuto_id);
    return false;
  }
  // The manager is made anew after every stage, long after the login.
  if (dicTutorialTableInfo_.empty()) LoadTutorials();
  const auto found = dicTutorialTableInfo_.find(event);
  if (found == dicTutorialTableInfo_.end()) {
    Log::Warning("TutorialManager - BroadCastEvent_TutorialOpen(), Error : no tutorial opend id : {0}", event);
    return false;
  }
  if (progress.IsTutorialAlreadyComplete(found->second.tuto_id) && !TEST_MODE) return false;

  curTutorialInfo_ = found->second;
  SaveProgressingTutorialId(curTutorialInfo_->tuto_id);
  // A tutorial without rows for step 1 is reported as complete at once, and the caller still gets
  // true.
  if (!AwaitStep(1)) OnTutorialComplete(true);
  return true;
}

void OutGameTutorialManager::BroadCastEvent_TutorialStepStart(eTutoStepStartEvent event) {
  // The event counts only if the current step waits for it. Any other is dropped and not kept for
  // a later step.
  if (IsTutorialRunning() && !instance_->curStepInfoList_.empty() &&
      instance_->curStepInfoList_.front().StepStartEvent == event)
    instance_->recievedStepStartEventID_ = event;
}

void OutGameTutorialManager::BroadCastEvent_TutorialComplete(eTutoCompleteID action) {
  if (!IsTutorialRunning()) return;
  const auto& running = instance_->curTutorialInfo_;
  // The action completes the tutorial for the server while its remaining steps go on, hence false.
  if (running && running->tuto_complete == action) instance_->OnTutorialComplete(false);
}

// Gives false when there is no such step, and then leaves the rows and the timer as they were.
bool OutGameTutorialManager::AwaitStep(int step) {
  if (!curTutorialInfo_) return false;
  // Forgotten before each step, so an event received for one step cannot start the next.
  recievedStepStartEventID_ = eTutoStepStartEvent::None;
  // The last step's rows stay until the clearing is confirmed.
  std::vector<tutorial_step> rows = DataManager::Gettutorial_step_tuto_id_Step(curTutorialInfo_->tuto_id, step);
  if (rows.empty()) return false;
  curStepInfoList_ = std::move(rows);
  StartRepeatCheckAndStartStep();
  return true;
}

void OutGameTutorialManager::StartRepeatCheckAndStartStep() {
  // Only one timer may run, or two could each start the same step.
  poll_.Stop();
  Log::Info("StartRepeatCheckAndStartStep()");
  // Checks ten times a second, because screens change without telling this class.
  poll_ = CallEvery(0, kPollSeconds, [this] { CheckAndStartStep(); });
}

void OutGameTutorialManager::CheckAndStartStep() {
  // The first row speaks for the whole step: its scene and its event decide for all rows.
  const tutorial_step& first = curStepInfoList_.front();
  if (!CheckStepStartSceneCondition(first.StepStartScene) || !CheckStepStartEventCondition(first.StepStartEvent))
    return;
  // Stopped before the overlays are built, since another tick would build them a second time.
  poll_.Stop();
  // The earlier hold is given back before a new one is taken under the same name.
  liftedBlocker_.Release();
  liftedBlocker_ = Screens().LiftInputBlocker(object().name);
  SetTutorialInputBlocker(true);
  Log::Info("ProcessNextStep() - start next step, id : {0}, step : {1}", first.tuto_id, first.Step);

  // One overlay for each row, so a step with three rows shows three together. They are kept in the
  // order of the rows.
  for (const tutorial_step& row : curStepInfoList_) {
    uTutorialStep* overlay = ResourceManager::Instance->InstantiateTutorialStep<uTutorialStep>();
    overlay->object().SetParent(Screens().OutGameTutorialUiRoot_().get());
    curTutorialStepObjList_.emplace_back(overlay);
    overlay->Init(row);
  }
  // If none of the overlays can be ended by itself, the first one accepts a tap anywhere, which
  // gives the step a way to end.
  if (std::ranges::none_of(curTutorialStepObjList_, [](const auto& overlay) { return overlay->CanBeEnded(); }))
    curTutorialStepObjList_.front()->SetTapAnywhere(true);
}

bool OutGameTutorialManager::CheckStepStartSceneCondition(eTutoStepStartScene scene) {
  // While the screens are not there yet the answer is no, and the timer simply asks again.
  if (!OutGameUIManager::Instance() || !Screens().CurMainUI_) return false;
  const auto shows = [](Main main, Sub sub = Sub::None) {
    return Screens().MainKind() == main && Screens().SubKind() == sub && !Screens().CurPopUpUI_;
  };
  using enum eTutoStepStartScene;
  using Tab = muCharacter::TabType;
  switch (scene) {
    case Worldmap: return shows(Main::MU_MainMenu);
    case Restore_Popup: return shows(Main::MU_MainMenu, Sub::SU_BuildingRestoreInfoPopup);
    case Character_List: return shows(Main::MU_Character) && IsCharacterTab(Tab::MY);
    case Character_Gacha: return shows(Main::MU_CharGacha);
    case Character_Get_Popup: return shows(Main::MU_Character, Sub::SU_CharacterGet);
    // Does not use shows(), so an open popup does not hold this step back as it does the ones
    // above.
    case Character_Info: return IsCharacterTab(Tab::MY) && Screens().SubKind() == Sub::SU_CharInfo;
    case Character_Puzzle: return shows(Main::MU_Character) && IsCharacterTab(Tab::PUZZLE);
    // Looks at the popup alone, whatever screens lie under it.
    case ItemGet_Popup: return Screens().PopupKind() == eOutGamePopUpUIType::POP_ItemGet;
    default: return false;
  }
}

void OutGameTutorialManager::ProcessNextStep() {
  // Without overlays no step is on show, so a second call for the same step does nothing.
  if (curTutorialStepObjList_.empty()) return;
  Log::Info("ProcessNextStep()");
  // A copy, because AwaitStep() replaces the list and StopTutorial() may empty it.
  const tutorial_step ended = curStepInfoList_.front();
  RemoveOverlays();
  if (ended.closeSceneInfo == eTutoCloseScenes::Character_Get_Popup) Screens().CloseSubUI(Sub::SU_CharacterGet);
  // After step 3 the rows of step 4 are asked for; if there are none, the tutorial is complete.
  if (!AwaitStep(ended.Step + 1)) OnTutorialComplete(true);
}

// Also puts the time scale back to 1, so that no step leaves the game slowed or halted.
void OutGameTutorialManager::RemoveOverlays() {
  SetTutorialInputBlocker(false);
  Time::SetScale(1);
  // The member list is emptied before the loop. If OnStepEnd() leads back to ProcessNextStep(),
  // that call finds no overlays and returns.
  for (const Ref<uTutorialStep>& overlay : std::exchange(curTutorialStepObjList_, {})) {
    overlay->OnStepEnd();
    overlay->object().DestroyNow();
  }
}

// With allStepsDone false the server is told but the steps go on. A tutorial can therefore be
// reported twice, once by its action and once after its last step, and only the second reply stops
// it.
void OutGameTutorialManager::OnTutorialComplete(bool allStepsDone) {
  if (!curTutorialInfo_) return;
  const int id = curTutorialInfo_->tuto_id;
  Log::Info("OnTutorialComplete, id : {0}", id);
  // While overlays are still on show the hold on the input blocker is kept.
  if (curTutorialStepObjList_.empty()) liftedBlocker_.Release();
  if (allStepsDone) poll_.Stop();
  // A finished tutorial stays the running one until the server has taken its clearing: after a refusal no other
  // tutorial opens before the screens are made anew.
  WWWRequest::Requesttutorial_clear_req(DelegateSet<cs_tutorial_clear_req_c>::ErrorNDataDel(
                                            Guarded([this, id, allStepsDone](const cs_tutorial_clear_req_c& reply) {
                                              CurrentUser().tutorialInfo_.UpdateTutorialInfo(reply.tutorial_list);
                                              DeleteProgressingTutorialId();
                                              // The reply comes later, when another tutorial may
                                              // be running, so the id is compared before anything
                                              // is stopped.
                                              if (allStepsDone && curTutorialInfo_ && curTutorialInfo_->tuto_id == id)
                                                StopTutorial();
                                            })),
                                        id);
}

// Clears the timer, the tutorial and its rows, but leaves the overlays; RemoveOverlays() takes
// those away.
void OutGameTutorialManager::StopTutorial() {
  poll_.Stop();
  curTutorialInfo_.reset();
  curStepInfoList_.clear();
}

int OutGameTutorialManager::GetProgressingTutorialId() {
  return SaveLocalUtil::GetInt(SaveLocalUtil::ProgressingTutorialIdKey_Postfix);
}

void OutGameTutorialManager::SaveProgressingTutorialId(int id) {
  SaveLocalUtil::SaveValue(SaveLocalUtil::ProgressingTutorialIdKey_Postfix, id);
}

void OutGameTutorialManager::SetTutorialInputBlocker(bool enable) {
  Log::Info("TutorialBlocker: OutGameTutorialManager.SetTutorialInputBlocker");
  Screens().TutorialInputBlocker_()->SetActive(enable);
}

// Waits only for a delay above 0, and accepts an empty action.
Routine OutGameTutorialManager::Co_WaitAndStartStep(float delay, std::function<void()> onEnd) {
  if (delay > 0) co_await Seconds(delay);
  if (onEnd) onEnd();
}

void OutGameTutorialManager::OnFrame() {
  // The exchange resets the switch as it is read, so setting it once acts once.
  if (std::exchange(clearPreProgressingId_, false)) DeleteProgressingTutorialId();
  if (TEST_BroadCastEvent_ || TEST_BroadCastStepStartEvent_)
    Log::Info("TEST_BroadCastEvent_, OpenID : {0}", TEST_OpenID_);
  if (std::exchange(TEST_BroadCastEvent_, false)) {
    TEST_MODE = true;
    // The running tutorial has to be stopped first, because Open() refuses while one is set. Test
    // mode stays on afterwards.
    StopTutorial();
    RemoveOverlays();
    Open(TEST_OpenID_);
  }
  if (std::exchange(TEST_BroadCastStepStartEvent_, false)) BroadCastEvent_TutorialStepStart(TEST_StepStartID_);
}

}  // namespace Tumbleroo::OutGame
