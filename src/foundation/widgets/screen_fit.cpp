/*
 * Fits cameras, objects and widgets to the screen by comparing its size with a designed one. The
 * camera setup runs once at the start and the two `Refresh` methods run then and on request, while
 * `uCameraRatio` and `uFitToScreen` work every frame and so follow a change of screen size.
 */
#include "foundation/widgets/screen_fit.h"

#include "engine/render/visual.h"
#include "engine/scene/register.h"
#include "engine/scene/screen.h"

namespace Corvane {

REGISTER_COMPONENT(MultiScaleCamera, FIELDS(desiredWidth, desiredHeight, pixelsToUnits, scalePolicy));

void MultiScaleCamera::OnBegin() {
  using enum ScalePolicy;
  if (scalePolicy == SHOW_ALL) return;
  const float desiredRatio = desiredWidth / desiredHeight;
  // Above 1 the screen is narrower than the design: 720 x 1280 on 1080 x 2400 gives 0.5625 / 0.45
  // = 1.25. By width, the half height of 640 then grows to 800, which shows exactly 720 across.
  const float difference = desiredRatio / (Screen::Size().x / Screen::Size().y);
  const bool byWidth =
      scalePolicy == FIXED_WIDTH || ((scalePolicy == EXACT_FIT || scalePolicy == NO_BORDER) && difference <= 1);
  Camera& camera = object().Require<Camera>();
  camera.orthographicSize = desiredHeight / 2 / pixelsToUnits * (byWidth ? difference : 1);
  if (scalePolicy == EXACT_FIT || scalePolicy == STRETCH) camera.aspect = desiredRatio;
}

}  // namespace Corvane

namespace Tumbleroo {

REGISTER_COMPONENT(uCameraRatio, FIELDS(originSize_));
REGISTER_COMPONENT(UIResolution, FIELDS(limit), OPERATIONS(Refresh));
REGISTER_COMPONENT(LimitScreenSize, FIELDS(limitSize), OPERATIONS(Refresh));
REGISTER_COMPONENT(uFitToScreen);

void uCameraRatio::OnFrame() {
  // Brings the width to `originSize_` and cuts the height to whole units: 1080 x 2400 becomes 720
  // x 1600.
  const Vec2 scaled = glm::trunc(Screen::Size() * (originSize_ / Screen::Size().x));
  for (const Camera* camera : Camera::AllActive()) camera->object().scale = scaled / Screen::kDesignSize;
}

void UIResolution::Refresh() {
  constexpr float kLargestLimit = 1.180556f;
  // The cap is written back, so a larger `limit` does not survive the first call.
  limit = std::min(kLargestLimit, limit);
  ratio = std::min(limit, Screen::Size().x / Screen::kDesignSize.x);
  object().scale = Vec2(ratio);
}

void LimitScreenSize::Refresh() {
  resolution = Screen::Size();
  Vec2& size = object().Require<Widget>().size;
  // Each axis is limited by itself: a limit of (800, 0) on 1080 x 2400 gives 800 x 2400.
  for (int axis = 0; axis < 2; ++axis)
    size[axis] = limitSize[axis] > 0 ? std::min(limitSize[axis], resolution[axis]) : resolution[axis];
}

void uFitToScreen::OnFrame() { object().Require<Widget>().size = Screen::Size(); }

}  // namespace Tumbleroo
