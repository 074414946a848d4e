#pragma once

#include "puzzle/stage/stage_file.h"

namespace Tumbleroo::Game {

/// Turns a stage as people write it (docs/stages.md) into its records. Throws `DataError`, naming file and line.
StageFile ParseStageSource(const Value& source);

}  // namespace Tumbleroo::Game
