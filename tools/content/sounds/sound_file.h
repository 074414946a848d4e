#pragma once

#include <string>

#include "content/sounds/samples.h"

/// The bytes of sound files. The same samples always give the same bytes.
namespace content::sounds {

std::string EncodeWav(const Samples& samples);
std::string EncodeOgg(const Samples& samples);

}  // namespace content::sounds
