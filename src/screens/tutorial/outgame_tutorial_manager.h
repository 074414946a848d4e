#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "foundation/prelude.h"
#include "masterdata/records/records.h"
#include "screens/framework/input_hold.h"

namespace Tumbleroo::OutGame {

class uTutorialStep;

/// Runs the tutorials outside the puzzle, which are master data: mst_tutorial and tutorial_step. Screens only report
/// what happens; a step is shown once its screen is up and its event has come.
///
/// What screens call is static, and does nothing in a scene without the manager.
class OutGameTutorialManager : public Component {
  COMPONENT(OutGameTutorialManager, Component)

  static Ref<OutGameTutorialManager> Instance() { return instance_; }

  /// Reads the tutorials anew, for a login that may have brought new master data.
  static void InitTutorialManager();
  /// True when the event has started a tutorial.
  static bool BroadCastEvent_TutorialOpen(eTutoOpenID event);
  /// An event that the pending step does not wait for is lost.
  static void BroadCastEvent_TutorialStepStart(eTutoStepStartEvent event);
  /// The running tutorial's own action has it recorded as cleared at once; its remaining steps go on.
  static void BroadCastEvent_TutorialComplete(eTutoCompleteID action);
  static bool IsTutorialRunning() { return instance_ && instance_->curTutorialInfo_; }
  /// A tutorial that an earlier run left unfinished is never resumed.
  static bool CheckAndStartPreProgressingTutorial() { return false; }

  static int GetProgressingTutorialId();
  static void SaveProgressingTutorialId(int id);
  static void DeleteProgressingTutorialId() { SaveProgressingTutorialId(0); }

  /// Ends the step that is shown.
  void ProcessNextStep();
  bool CheckStepStartEventCondition(eTutoStepStartEvent event) const { return recievedStepStartEventID_ == event; }
  static bool CheckStepStartSceneCondition(eTutoStepStartScene scene);
  static void SetTutorialInputBlocker(bool enable);
  static Routine Co_WaitAndStartStep(float delay, std::function<void()> onEnd);

  /// The rows of the step that is pending or shown.
  std::vector<tutorial_step> curStepInfoList_;

  // Switches for developers. In test mode, tutorials that are cleared open all the same.
  bool clearPreProgressingId_ = false, TEST_BroadCastEvent_ = false, TEST_BroadCastStepStartEvent_ = false;
  eTutoOpenID TEST_OpenID_ = eTutoOpenID::None;
  eTutoStepStartEvent TEST_StepStartID_ = eTutoStepStartEvent::None;
  bool TEST_MODE = false;

 protected:
  void OnCreate() override { instance_ = this; }
  void OnFrame() override;

 private:
  void LoadTutorials();
  bool Open(eTutoOpenID event);
  /// Makes that step of the running tutorial the pending one. False when there is none.
  bool AwaitStep(int step);
  void StartRepeatCheckAndStartStep();
  void CheckAndStartStep();
  void RemoveOverlays();
  void OnTutorialComplete(bool allStepsDone);
  void StopTutorial();

  static inline Ref<OutGameTutorialManager> instance_;

  std::map<eTutoOpenID, mst_tutorial> dicTutorialTableInfo_;
  std::optional<mst_tutorial> curTutorialInfo_;
  std::vector<Ref<uTutorialStep>> curTutorialStepObjList_;
  eTutoStepStartEvent recievedStepStartEventID_ = eTutoStepStartEvent::None;
  RoutineHandle poll_;
  /// A step takes taps even in the middle of an effect that blocks them.
  InputHold liftedBlocker_;
};

}  // namespace Tumbleroo::OutGame
