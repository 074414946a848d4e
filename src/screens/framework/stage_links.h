#pragma once

#include "engine/scene/object.h"
#include "foundation/prelude.h"

/// What the screens need of the puzzle and the map, kept in one source file.
namespace Tumbleroo::OutGame::StageLinks {

/// The puzzle's interface exists.
bool IsInStage();
/// Makes a screen that is shown over the puzzle take part in the puzzle's handling of the back key.
void ListenForBackKey(Object& screen);

}  // namespace Tumbleroo::OutGame::StageLinks
