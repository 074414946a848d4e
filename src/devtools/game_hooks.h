#pragma once

#include <vector>

#include "devtools/dev_tool.h"
#include "engine/animation/skeleton.h"
#include "engine/text/label.h"
#include "puzzle/effects/characters/game_character.h"
#include "screens/figures/draw_figures.h"
#include "screens/figures/story.h"

// Tools that sit beside the real game.
namespace Tumbleroo {

/// In scene "Game": F1 ends the stage as cleared and F2 as failed, each once.
class TEST_INGAME : public DevTool {
  COMPONENT(TEST_INGAME, DevTool)

 protected:
  void OnFrame() override;

 private:
  bool isSuccess = false, isFail = false;
};

/// Starts the animated props of the screens by keys; docs/developer.md lists them.
class OutGameObjectTestManager : public DevTool {
  COMPONENT(OutGameObjectTestManager, DevTool)

  static OutGameObjectTestManager* Instance();

 protected:
  void OnFrame() override;

 private:
  void StartDraw();
  void StartIntro();
  void MakeCharacter();
  void ChangeSkeleton();
  void OpenChestScreen();

  Ref<UIGachaCarObject> gachaCarObject;
  Ref<UIGachaWildPigObject> gachaWildPigObject;
  Ref<UITreasureBox> treasureBox;
  Ref<UILuckyCapsuleObject> luckyCapsuleObject;
  Ref<UIIntroAnimation> introAnimation;
  Ref<UITitleAnimation> titleAnimation;
  Ref<Object> characterRoot;
  int characterMIDX = 0;
  std::vector<SkeletonRef> skeletonDataAssetArray;
  Ref<Game::GameCharacterBase> _gameCharacter;
};

/// Shows the platform wrapper's trace of logins and requests.
class VeyDebugView : public DevTool {
  COMPONENT(VeyDebugView, DevTool)

  static VeyDebugView* Instance();
  void OnClickDebug();

 protected:
  void OnFrame() override;

 private:
  Ref<Label> debugView;
  Ref<Object> objDebug;
  bool bIsDebugShow = false;
};

namespace Game {
class TestManager : public DevTool {
  COMPONENT(TestManager, DevTool)
};
}  // namespace Game

}  // namespace Tumbleroo
