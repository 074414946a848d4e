/*
 * Derives the screen size and the conversions between window, screen and world anew at each call
 * from the last window size set and the list of active cameras, so a change to either shows at
 * once.
 */
#include "engine/scene/screen.h"

#include "engine/base/run_local.h"
#include "engine/scene/register.h"

namespace engine {
namespace {

RunLocal<Vec2> windowPixels{[] { return Screen::kDesignSize; }};
RunLocal<std::vector<Camera*>> activeCameras;

}  // namespace

// At least 1 pixel each way, since `Size` divides by the width.
void Screen::SetWindowPixels(Vec2 pixels) { *windowPixels = glm::max(pixels, Vec2(1)); }
Vec2 Screen::WindowPixels() { return *windowPixels; }

Vec2 Screen::Size() {
  // A 1080 by 2340 window gives 720 * 2340 / 1080 = 1560 units of height; a square one gives 720,
  // raised to 1280.
  return {kDesignSize.x, std::clamp(kDesignSize.x * windowPixels->y / windowPixels->x, kDesignSize.y, kMaxHeight)};
}

float Screen::PixelsPerUnit() { return std::min(windowPixels->x / kDesignSize.x, windowPixels->y / kDesignSize.y); }

Affine Screen::ScreenToWindow() { return Affine::From(*windowPixels / 2.0f, 0, Vec2(1, -1) * PixelsPerUnit()); }

REGISTER_COMPONENT(Camera, FIELDS(orthographicSize, aspect));

Camera* Camera::Main() { return activeCameras->empty() ? nullptr : activeCameras->back(); }
const std::vector<Camera*>& Camera::AllActive() { return *activeCameras; }
void Camera::OnActivate() { activeCameras->push_back(this); }
void Camera::OnDeactivate() { std::erase(*activeCameras, this); }

Affine Camera::WorldToScreen() {
  const Camera* camera = Main();
  if (!camera) return {};
  const Vec2 screen = Screen::Size();
  // An `orthographicSize` of 5 makes the view 10 world units high.
  const float height = camera->orthographicSize > 0 ? 2 * camera->orthographicSize : screen.y;
  const float width = height * (camera->aspect > 0 ? camera->aspect : screen.x / screen.y);
  const Object& eye = camera->object();
  return Affine::From(eye.WorldPosition(), eye.WorldRotation(), Vec2(width, height) / screen).Inverse();
}

}  // namespace engine
