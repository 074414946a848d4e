#pragma once

#include "engine/base/enum.h"
#include "engine/render/visual.h"

namespace engine {

/// Shows a picture: on the board, in the interface or as a background. One with borders is nine-sliced.
class Sprite : public Widget {
  COMPONENT(Sprite, Widget)
  NESTED_ENUM(Fill, None, Horizontal, Vertical, Radial);

  Image sprite;
  /// Fits the picture into `size` without distorting it.
  bool keepAspect = false;
  bool flipX = false, flipY = false;
  /// Repeats the picture at its natural size instead of stretching it.
  bool tiled = false;
  /// Rounds the corners off; half the size or more makes a disc.
  float cornerRadius = 0;
  /// Shows the share `fillAmount`: from the left, from the bottom or clockwise from the top, or the other way round.
  Fill fill = Fill::None;
  float fillAmount = 1;
  bool fillInvert = false;

  void MakePixelPerfect() { size = {}; }
  void SetSprite(const Image& image) { sprite = image; }

  Vec2 ActualSize() const override;
  void Draw(Canvas& canvas) const override;
};

}  // namespace engine
