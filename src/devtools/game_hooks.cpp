/*
 * Lets a developer drive the real game by hand: keys polled in OnFrame end a stage, start animated
 * props or open the chest screen, and a click toggles the platform's debug text. The props report
 * back through callbacks, which log a line or switch things off again. The character made by one
 * key is kept in _gameCharacter, because the key that changes its skeleton needs it.
 */
#include "devtools/game_hooks.h"

#include "engine/input/input.h"
#include "engine/scene/register.h"
#include "engine/scene/scenes.h"
#include "protocol/www_util.h"
#include "screens/characters/character_views.h"
#include "screens/framework/open_options.h"
#include "startup/platform_manager.h"
#include "startup/stage_manager.h"
#include "worldmap/village/restore_effects.h"

namespace Tumbleroo {
namespace {

constexpr float kDoorOpenSeconds = 1;
constexpr int kCharacterOrder = 250;

// The callback keeps the bare pointer, so the text must outlive it; string literals do.
std::function<void()> Logging(const char* text) {
  return [text] { Log::Info(text); };
}

}  // namespace

REGISTER_COMPONENT(TEST_INGAME);

void TEST_INGAME::OnFrame() {
  // The exchange is reached only when the key is pressed and returns the old flag, so the first
  // press gets through and later ones do nothing.
  if (Input::KeyPressed(Key::F1) && !std::exchange(isSuccess, true)) {
    Log::Info("Test_Success()");
    OutGame::StageManager::Instance()->OnStageSuccess(/*showNextStageInfo=*/true);
  }
  if (Input::KeyPressed(Key::F2) && !std::exchange(isFail, true)) {
    Log::Info("Test_Fail()");
    OutGame::StageManager::Instance()->OnStageFail();
  }
}

REGISTER_COMPONENT(OutGameObjectTestManager,
                   FIELDS(gachaCarObject, gachaWildPigObject, treasureBox, luckyCapsuleObject, introAnimation,
                          titleAnimation, characterRoot, characterMIDX, skeletonDataAssetArray));

OutGameObjectTestManager* OutGameObjectTestManager::Instance() { return Scenes::Find<OutGameObjectTestManager>(); }

void OutGameObjectTestManager::OnFrame() {
  const auto pressed = [](char letter) { return Input::KeyPressed(Key{letter}); };
  // Each match returns, so one frame starts at most one action, and G wins when several keys go
  // down together.
  if (pressed('g')) return StartDraw();
  if (pressed('t')) return treasureBox->Open(Logging("Treasure Box Open!!"));
  if (pressed('i')) return StartIntro();
  if (pressed('c')) return MakeCharacter();
  if (pressed('v')) return ChangeSkeleton();
  if (pressed('r')) return OpenChestScreen();
  if (pressed('o')) {
    titleAnimation->object().SetActive(true);
    return titleAnimation->StartAnimation(Logging("TitleAnimation End!!"));
  }
  if (pressed('l')) luckyCapsuleObject->GachaStart(nullptr);
}

void OutGameObjectTestManager::StartDraw() {
  gachaCarObject->GachaStart([this] {
    // One more second passes after the car's callback before both props are stopped.
    CallAfter(kDoorOpenSeconds, [this] {
      gachaCarObject->GachaStop();
      gachaWildPigObject->ActionStop();
    });
  });
  gachaWildPigObject->ActionStart();
}

void OutGameObjectTestManager::StartIntro() {
  introAnimation->object().SetActive(true);
  introAnimation->Init();
  introAnimation->IntroStart([this] {
    Log::Info("End Intro!!");
    introAnimation->object().SetActive(false);
  });
}

void OutGameObjectTestManager::MakeCharacter() {
  _gameCharacter = OutGame::ShowCharacterModel(characterMIDX, kCharacterOrder, *characterRoot);
  SetSortingLayerRecursively(*characterRoot, "BG");
}

void OutGameObjectTestManager::ChangeSkeleton() {
  if (!_gameCharacter) return Log::Info("There is no test character yet");
  _gameCharacter->SetSkeletonDataAsset(Random::Pick(skeletonDataAssetArray));
}

void OutGameObjectTestManager::OpenChestScreen() {
  // The first root with such a screen below it wins; without one the key does nothing.
  for (const Object* root : Scenes::Roots()) {
    auto* screen = root->GetInChildren<OutGame::suChestOpenEffect>();
    if (!screen) continue;
    screen->object().SetActive(true);
    return screen->OnOpened(std::make_shared<OutGame::ChestOpenEffectUIOpenOption>());
  }
}

REGISTER_COMPONENT(VeyDebugView, FIELDS(debugView, objDebug), OPERATIONS(OnClickDebug));

VeyDebugView* VeyDebugView::Instance() { return Scenes::Find<VeyDebugView>(); }

void VeyDebugView::OnClickDebug() {
  // Showing needs an enabled component, while hiding works even on a disabled one.
  bIsDebugShow = !bIsDebugShow && IsEnabled();
  objDebug->SetActive(bIsDebugShow);
}

void VeyDebugView::OnFrame() {
  // The trace goes through MaskSecrets before it reaches the label, and is fetched only while the
  // panel is shown.
  if (bIsDebugShow)
    debugView->text = OutGame::WWWUtil::MaskSecrets(LumioPlatform::PlatformManager::Instance().strDebug);
}

namespace Game {
REGISTER_COMPONENT(TestManager);
}

}  // namespace Tumbleroo
