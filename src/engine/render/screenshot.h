#pragma once

#include <filesystem>

#include "engine/render/texture.h"

namespace engine {

/// Draws the scene at `Screen::WindowPixels` without a display. OpenGL is started on first use.
Bitmap TakeScreenshot();
void SaveScreenshot(const std::filesystem::path& png);

}  // namespace engine
