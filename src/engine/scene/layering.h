#pragma once

#include <compare>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

class Visual;

/// One of the layers that content/sorting_layers.yaml lists from back to front. The default is the rearmost.
class SortingLayer {
 public:
  SortingLayer() = default;
  SortingLayer(std::string_view name);
  SortingLayer(const char* name) : SortingLayer(std::string_view(name)) {}
  SortingLayer(const std::string& name) : SortingLayer(std::string_view(name)) {}

  int index() const { return index_; }
  const std::string& name() const;
  bool operator==(const SortingLayer&) const = default;

  void Read(const Value& value, const ReadContext& context);

 private:
  int index_ = 0;
};

/// Something with a place in the one order that drawing and hit tests share: by layer, then by order, then as in the
/// tree (parents and earlier siblings behind). Inside a `Panel` that sorts, the panel's layer and order come first and
/// its own layer is ignored.
class Layered : public Component {
  COMPONENT(Layered, Component)

  SortingLayer sortingLayer;
  int sortingOrder = 0;

  /// The box that it covers, in its object's space.
  virtual Rect LocalBounds() const = 0;
  /// A quicker `dynamic_cast`, for the draw list.
  virtual const Visual* AsVisual() const { return nullptr; }
  Rect WorldBounds() const { return object().WorldTransform().Apply(LocalBounds()); }
};

/// Fades, clips or sorts everything at and below its object as one.
class Panel : public Component {
  COMPONENT(Panel, Component)

  float alpha = 1;
  /// With either set, the panel is a group of its own in the order; the other comes from the panel around it.
  std::optional<SortingLayer> sortingLayer;
  std::optional<int> sortingOrder;
  /// When not zero, only this box around `clipCenter` + `clipOffset` is drawn and can be hit.
  Vec2 clipSize, clipCenter, clipOffset;
  /// What is drawn at and below it is the scene's background (a map, a board's backdrop, a screen's picture), of which
  /// a window wider or taller than the game shows a soft copy beside it. Bars, dialogs and text never are.
  bool backdrop = false;

  bool Clips() const { return clipSize != Vec2(); }
  Rect LocalClip() const { return Rect::Around(clipCenter + clipOffset, clipSize); }
};

struct SortKey {
  int layer = 0, groupOrder = 0, order = 0, sequence = 0;
  auto operator<=>(const SortKey&) const = default;
};

/// An active `Layered` with all that it inherits, in screen space.
struct Placed {
  Layered* item;
  SortKey key;
  Affine transform;
  Rect clip;
  float alpha;
  /// Under a panel that is the scene's background.
  bool backdrop = false;
};

/// Replaces the contents of `placed` with all that is active, from back to front. Inactive objects cost nothing.
void CollectPlaced(std::vector<Placed>& placed);

/// Gives everything at and below `object`, shown or not, that layer.
void SetSortingLayerRecursively(Object& object, SortingLayer layer);

}  // namespace engine
