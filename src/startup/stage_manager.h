#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "foundation/prelude.h"

namespace Tumbleroo::OutGame {

class MapStageInfo;

/// Carries a stage from the map into the puzzle, and its result back.
class StageManager : public Component {
  COMPONENT(StageManager, Component)
  NESTED_ENUM(StageResult, None, Success, Success_Next, Fail);

  static Ref<StageManager> Instance();

  int GetCurSelectedStageID() const { return CurSelectedStageID; }

  /// Remembers the stage and opens its ready screen.
  void OnSelectStage(int stageId);
  void OnSelectStage(const MapStageInfo& button);
  /// The ready screen over the clear dialog; its start goes straight into the puzzle again.
  void OpenStageReadyFromCurrent();
  void SelectLastOpenedStage();

  /// Asks the server to start the chosen stage. On a good reply `compleat` runs before the user data is updated; on an
  /// error `onError` runs after the default handling.
  void StartCurrentStage(std::function<void()> compleat, std::function<void()> onError = nullptr);
  /// Stage 0, of which the server knows nothing.
  void StartTutorialStage();

  /// These record the result and go back to the map.
  void OnStageSuccess(bool showNextStageInfo);
  void OnStageFail();
  void OpenMainMenuUI();
  void OnStageRestart();
  void OnOutgameLoadingUIOpened();

  int CurSelectedStageID = 1;
  /// What the main menu plays its effects for.
  StageResult LastPlayedStageResult = StageResult::None;

 protected:
  void OnCreate() override { instance_ = this; }

 private:
  void ReturnToMap(StageResult result, std::string_view caller);

  static inline Ref<StageManager> instance_;
};

}  // namespace Tumbleroo::OutGame
