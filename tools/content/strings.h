#pragma once

#include "content/step.h"

namespace content {

/// Compiles content/strings/<LANGUAGE>/*.yaml into one table a language in the "string" bundle, and declares the keys.
void CompileStrings(Build& build);

}  // namespace content
