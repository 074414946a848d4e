#pragma once

#include "content/sounds/samples.h"
#include "content/sounds/score.h"

namespace content::sounds {

/// Plays a tone with all its repeats: wave, then vowels, then filter, then envelope.
Samples PlayTone(const Tone& tone);

}  // namespace content::sounds
