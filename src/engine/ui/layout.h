#pragma once

#include <optional>
#include <vector>

#include "engine/base/enum.h"
#include "engine/scene/event.h"
#include "engine/scene/layering.h"

namespace engine {

/// The box around what is switched on below `object`, in its space; none when there is nothing.
std::optional<Rect> MeasureChildren(const Object& object);

/// Arranges its object's active children: before its first frame, and whenever it is asked to.
class Layout : public Component {
  COMPONENT(Layout, Component)

  /// Children per row; 0 puts all in one row, 1 in one column.
  int columns = 0;
  /// Which point of the arrangement lies on the object: (0, 1) is top left.
  Vec2 pivot{0.5f, 0.5f};
  /// Arranges on every frame, for children that come and go.
  bool continuous = false;
  Event<> onReposition;

  void Reposition();
  /// Arranges later in this frame, or in the first in which it is active.
  void RequestReposition() { requested_ = true; }

 protected:
  void OnLateFrame() override;
  virtual void Arrange(const std::vector<Object*>& children, size_t perRow) = 0;

 private:
  bool requested_ = true;
};

/// Puts the children on the points of a lattice. The pivot is taken between the outermost points.
class Grid : public Layout {
  COMPONENT(Grid, Layout)

  Vec2 cellSize{100, 100};

 protected:
  void Arrange(const std::vector<Object*>& children, size_t perRow) override;
};

/// Packs the children by their own sizes, `spacing` apart, each centred in the height of its row.
class Table : public Layout {
  COMPONENT(Table, Layout)

  Vec2 spacing;

 protected:
  void Arrange(const std::vector<Object*>& children, size_t perRow) override;
};

/// Screens are laid out for the design height. On a taller one this keeps its object as far from the top or the bottom
/// edge as it was designed to be, or makes the object's clip, picture and collider taller by the extra height.
class Anchor : public Component {
  COMPONENT(Anchor, Component)
  NESTED_ENUM(Edge, Top, Bottom, Stretch);

  Edge edge = Edge::Top;

 protected:
  void OnCreate() override { Apply(); }
  void OnActivate() override { Apply(); }
  void OnLateFrame() override { Apply(); }

 private:
  void Apply();

  float appliedExtra_ = 0;
};

/// When created, puts its object on a point of the box of its parent's picture: (1, 1) is the top right corner.
class PinToParent : public Component {
  COMPONENT(PinToParent, Component)

  Vec2 at{0.5f, 0.5f};
  Vec2 offset;

 protected:
  void OnCreate() override;
};

/// When created, gives its object's picture or label the size of its parent's picture, less a margin on every side.
class FitToParent : public Component {
  COMPONENT(FitToParent, Component)

  Vec2 margin;

 protected:
  void OnCreate() override;
};

}  // namespace engine
