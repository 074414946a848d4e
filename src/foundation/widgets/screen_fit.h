#pragma once

#include "engine/scene/component.h"
#include "foundation/prelude.h"

namespace Corvane {

/// Sets its object's camera so that a designed area fits the screen.
class MultiScaleCamera : public Component {
  COMPONENT(MultiScaleCamera, Component)
  NESTED_ENUM(ScalePolicy, SHOW_ALL, EXACT_FIT, FIXED_WIDTH, FIXED_HEIGHT, NO_BORDER, STRETCH);

  float desiredWidth = 720, desiredHeight = 1280, pixelsToUnits = 1;
  ScalePolicy scalePolicy = ScalePolicy::SHOW_ALL;

 protected:
  void OnBegin() override;
};

}  // namespace Corvane

namespace Tumbleroo {

/// Keeps the scale of every camera's object at the screen's proportions to the design.
class uCameraRatio : public Component {
  COMPONENT(uCameraRatio, Component)

  float originSize_ = 720;

 protected:
  void OnFrame() override;
};

/// Scales its object with the screen's width, up to a limit.
class UIResolution : public Component {
  COMPONENT(UIResolution, Component)

  void Refresh();

  float limit = 1, ratio = 1;

 protected:
  void OnBegin() override { Refresh(); }
};

/// Makes its object's widget cover the screen, but no more than `limitSize` (0 is no limit).
class LimitScreenSize : public Component {
  COMPONENT(LimitScreenSize, Component)

  void Refresh();

  Vec2 limitSize, resolution;

 protected:
  void OnBegin() override { Refresh(); }
};

/// Keeps its object's widget the size of the screen.
class uFitToScreen : public Component {
  COMPONENT(uFitToScreen, Component)

 protected:
  void OnCreate() override { OnFrame(); }
  void OnFrame() override;
};

}  // namespace Tumbleroo
