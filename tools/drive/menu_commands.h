#pragma once

#include "drive/driver.h"

namespace drive {

/// Taps through the start-up, any first run with its stage, and whatever the map then shows, until the map is idle.
/// The provider is "guest", "lumio" or "facebook".
void LogIn(Driver& driver, std::string_view provider = "guest");

/// The same, with a new account that is past its first run and its tutorials and has come as far as that stage.
void LogInAtStage(Driver& driver, int stageId, std::string_view provider = "guest");

}  // namespace drive
