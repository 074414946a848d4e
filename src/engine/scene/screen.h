#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace engine {

/// The part of the window that shows the game. Screen space is in design units, with the origin at its centre and y up.
namespace Screen {

inline constexpr Vec2 kDesignSize{720, 1280};
/// A window taller than the design shows more, up to this height; beyond it, and beside a wide one, the renderer fills
/// the room with a soft copy of the scene.
inline constexpr float kMaxHeight = 1600;

Vec2 Size();
inline Rect Bounds() { return Rect::Around({}, Size()); }

void SetWindowPixels(Vec2 pixels);
Vec2 WindowPixels();
float PixelsPerUnit();
/// Window pixels count from the top left, with y down.
Affine ScreenToWindow();

}  // namespace Screen

/// Moves and zooms the view. The one activated last is the main camera; without any, world space is screen space.
class Camera : public Component {
  COMPONENT(Camera, Component)

  /// Half the height of the view in world units, and its width over its height. 0 follows the screen.
  float orthographicSize = 0;
  float aspect = 0;

  static Camera* Main();
  static const std::vector<Camera*>& AllActive();
  static Affine WorldToScreen();
  static Affine ScreenToWorld() { return WorldToScreen().Inverse(); }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
};

}  // namespace engine
