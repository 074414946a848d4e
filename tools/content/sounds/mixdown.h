#pragma once

#include "content/sounds/sampler.h"
#include "content/sounds/samples.h"
#include "content/sounds/score.h"

namespace content::sounds {

/// No sample of a finished clip is louder than this.
inline constexpr float kPeakCeiling = 0.7f;

/// Plays and mixes a clip's layers, adds the room, closes the loop or fades the end, and sets the loudness.
/// Throws `DataError` for a layer that makes no sound.
Samples MixDown(const Score& score, Sampler& sampler);

}  // namespace content::sounds
