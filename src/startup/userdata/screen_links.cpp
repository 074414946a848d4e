/*
 * Passes news from the player's data on to the screens, the map's stage table, the tutorials and
 * the achievements. Calls for a screen object look it up afresh and skip it when there is none,
 * while the rest go to static functions or a manager's instance. Nothing is kept here.
 */
#include "startup/userdata/screen_links.h"

#include "engine/scene/scenes.h"
#include "features/achievement_manager.h"
#include "screens/characters/mu_character.h"
#include "screens/main_menu/mu_main_menu.h"
#include "screens/tutorial/outgame_tutorial_manager.h"
#include "worldmap/map_stage_table.h"

namespace Tumbleroo::OutGame::ScreenLinks {

// A main screen is active only while it is the open one.
void RefreshNewCharacterMark() {
  if (muMainMenu* menu = muMainMenu::Instance(); menu && menu->object().IsActive()) menu->UpdateNewCharInfo();
  if (muCharacter* screen = Scenes::Find<muCharacter>()) screen->UpdateNewCharInfo();
}

void PlaceMapCharacter(int stageId) {
  // UserStageInfo stores the stage before it calls this, so its position is right even without a
  // main menu.
  if (muMainMenu* menu = muMainMenu::Instance()) menu->SetStandingStage(stageId);
}

void EndMapInitEffects() { muMainMenu::SetIsAllMapInitEffectEnd_(true); }
void ReadMapChapterOf(int stageId) { MapStageTable::InitCurStage(stageId); }
void ForgetMapChapters() { MapStageTable::ClearStage(); }
void InitTutorial() { OutGameTutorialManager::InitTutorialManager(); }
void EvaluateCharacterAchievement() { AchievementManager::Instance().CharacterAchievement(); }
void EvaluateChapterAchievement(int stageMax) { AchievementManager::Instance().ChapterAchievement(stageMax); }

}  // namespace Tumbleroo::OutGame::ScreenLinks
