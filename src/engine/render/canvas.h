#pragma once

#include <span>

#include "engine/render/image.h"

namespace engine {

class DrawList;
class Visual;
struct Placed;

/// What a `Visual` draws on. Positions are in its object's space, and colours are multiplied by its own.
class Canvas {
 public:
  static constexpr size_t kMostCorners = 40;

  struct Corner {
    Vec2 position;
    /// Within the picture, from (0, 0) at the bottom left to (1, 1).
    Vec2 unit;
  };

  Canvas(DrawList& list, const Visual& visual, const Placed& placed);

  /// Stretches the picture over `box`, which `local` then moves.
  void DrawImage(const Image& image, const Affine& local, const Rect& box, Color color = {});
  /// A polygon of at most `kMostCorners` corners, drawn as a fan of triangles round its first: convex, or seen whole
  /// from its first corner, as a round shape that begins with its middle and ends where its rim began.
  void DrawPolygon(const Image& image, std::span<const Corner> corners, Color color = {});
  /// The same for a part of a texture that is no `Image`; `unit` then is the place in the texture, with y down.
  /// `enlargement` is how many times its natural size the part is drawn, 0 when that is of no matter.
  void DrawPolygon(Texture& texture, std::span<const Corner> corners, Color color = {}, float enlargement = 0);

  /// From the object's space to screen space.
  const Affine& transform() const { return transform_; }
  /// A letter drawn for the first time may be left out while its pixels are made elsewhere
  /// (`DrawList::lettersMayWait`); each that is says so.
  bool LettersMayWait() const;
  void LetterPending();

  /// Start as the visual's; one that draws many things may change them in between.
  Color tint;
  bool additive, grey;
  float flash;
  /// Set for the parts of a sliced picture that are stretched by design: the size they are drawn at says nothing of
  /// the detail that their page must keep.
  bool stretched = false;

 private:
  DrawList& list_;
  Affine transform_;
  Rect clip_;
};

}  // namespace engine
