#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "foundation/prelude.h"

namespace Tumbleroo {

/// A picture of the loading scene: the root of a template under "Common/Loading/".
class UILoadingBase : public Component {
  COMPONENT(UILoadingBase, Component)

  /// Called once, when the picture has been placed.
  virtual void Init() {}
};

/// Scene "Loading", shown on the way into the puzzle and on the way out.
class LoadingManager : public Component {
  COMPONENT(LoadingManager, Component)
  NESTED_ENUM(LoadingType, IN_GAME = 100, OUT_GAME = 200);

  static void InGameLoad();
  /// `stage_clear_flag` is 1 after a clear.
  static void OutGameLoad(int stage_clear_flag, bool show_next_stage_info);

  void Validate(const ReadContext& context) const override;

 protected:
  void OnBegin() override;
  void OnFrame() override;

 private:
  enum class Step { Show = 0, Leave = 1, Done = 99 };

  /// What follows the loading scene.
  struct Crossing {
    LoadingType type = LoadingType::IN_GAME;
    int stageClearFlag = 0;
    bool showNextStageInfo = false;
  };
  static RunLocal<Crossing> crossing;
  static const char* NextScene();

  Ref<Object> uiRoot;
  std::vector<std::string> inGameLoadingNameList, outGameLoadingNameList;
  float showTime = 1;
  Step _step = Step::Show;
  float _stepTime = 0;
  bool _nextPrepared = false;
};

}  // namespace Tumbleroo
