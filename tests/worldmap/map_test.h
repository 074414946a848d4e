/*
 * Gives tests on the map short ways to log in, start a stage, wait for a screen and read what the
 * map shows. Actions and waits go through the driver, which steps the game, while the static
 * readers look straight at the live objects. Figure and StageButton dereference what they find, so
 * the map has to be up first.
 */
#pragma once

#include "drive/menu_commands.h"
#include "engine/render/sprite.h"
#include "engine/scene/scenes.h"
#include "screens/main_menu/mu_main_menu.h"
#include "screens/outgame_ui_manager.h"
#include "server/game_server.h"
#include "server/rules/player.h"
#include "startup/userdata/stored_result.h"
#include "startup/userdata/user_info_manager.h"
#include "support/game_test.h"
#include "worldmap/map.h"
#include "worldmap/map_character.h"
#include "worldmap/map_stage_info.h"

namespace Tumbleroo::OutGame {

/// The whole game, with ways to reach the map and to look at it.
class MapTest : public test_support::GameTest {
 protected:
  using Sub = eOutGameSubUIType;
  using Popup = eOutGamePopUpUIType;

  Server::GameServer& server() { return *driver().game().embeddedServer(); }
  Server::Account SavedAccount() { return server().Read(server().PlayerUids().front()); }
  void OpenMapAt(int stageId, std::string_view provider = "guest") { drive::LogInAtStage(driver(), stageId, provider); }
  /// Taps away whatever is shown until the map is idle.
  void ReachIdleMap() { drive::LogIn(driver()); }

  void StartStage(int stageId) {
    driver().Press(Format("Stage_{0}", stageId));
    driver().Press("Start");
    // Returns when the scene is active. A test that needs the board at rest settles it afterwards.
    driver().RunUntil("the puzzle", [] { return Scenes::ActiveName() == "Game"; });
  }

  /// Plays as if the game had ended between a clear and its report, and starts it again.
  void QuitWithUnsentClear(int stageId, int grade = 1) {
    StartStage(stageId);
    // The key belongs to the start just made, so it is read after StartStage and stored before the
    // restart.
    StoredResult{stageId, 30000, 2, grade, 0, UserInfoManager::Instance()->StageStartKey}.Save();
    driver().Restart();
  }

  void WaitFor(Sub kind) {
    // There is no manager between two scenes, so its presence is checked before the screens are
    // asked.
    driver().RunUntil(EnumName(kind), [kind] { return OutGameUIManager::Instance() && Screens().SubKind() == kind; });
  }
  void WaitFor(Popup kind) {
    driver().RunUntil(EnumName(kind), [kind] { return OutGameUIManager::Instance() && Screens().PopupKind() == kind; });
  }
  // Compares whole texts: "1/2" is not found in "11/20".
  bool Shows(const std::string& text) { return std::ranges::count(driver().VisibleTexts(), text) > 0; }

  static UserStageInfo& Stages() { return CurrentUser().stageInfo_; }
  static uMapCharacter& Figure() { return *muMainMenu::Instance()->MapCharacter_(); }
  static MapStageInfo& StageButton(int stageId) {
    return *Ref<MapStageInfo>(Map::Instance()->GetMapStageObject(stageId));
  }
  static bool HasPicture(int stageId, const char* sprite) {
    return StageButton(stageId).object().Find("Picture")->Require<Sprite>().sprite == Image(sprite);
  }
  // The figure hangs under the stage it stands on, so its parent's name is the place, such as
  // "Stage_4".
  static std::string FigurePlace() { return Figure().object().parent()->name; }
};

}  // namespace Tumbleroo::OutGame
