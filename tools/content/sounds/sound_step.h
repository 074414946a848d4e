#pragma once

#include "content/step.h"

namespace content::sounds {

/// Turns the scores in content/sounds into sound files and their index, and declares each clip as a "sound".
void CompileSounds(Build& build);

}  // namespace content::sounds
