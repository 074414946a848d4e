#pragma once

#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/run_local.h"
#include "engine/base/strings.h"
#include "engine/base/time.h"

// The game's code names the engine's types without a prefix.
namespace Corvane {
using namespace engine;
}
namespace MyData {
using namespace engine;
}
namespace Tumbleroo {
using namespace engine;
}
