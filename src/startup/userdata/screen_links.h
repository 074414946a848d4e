#pragma once

/// The few calls that the user data and the login make up into the screens. Each does nothing while its screen is not
/// there.
namespace Tumbleroo::OutGame::ScreenLinks {

/// Refreshes the "new character" mark of the main menu or the character screen, whichever is open.
void RefreshNewCharacterMark();
/// Tells the figure on the map which stage's button it stands on.
void PlaceMapCharacter(int stageId);
/// Tells the main menu that no start-up effect of the map is left to play.
void EndMapInitEffects();
/// Fill and empty the table of which map piece holds which stage.
void ReadMapChapterOf(int stageId);
void ForgetMapChapters();
void InitTutorial();

void EvaluateCharacterAchievement();
void EvaluateChapterAchievement(int stageMax);

}  // namespace Tumbleroo::OutGame::ScreenLinks
