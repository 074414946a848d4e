#include "screens/framework/stage_links.h"

#include "engine/scene/scenes.h"

namespace Tumbleroo::OutGame::StageLinks {

bool IsInStage() { return Scenes::ActiveName() == "Game"; }

void ListenForBackKey(Object&) {}

}  // namespace Tumbleroo::OutGame::StageLinks
