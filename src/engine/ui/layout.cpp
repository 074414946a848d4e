/*
 * Measures and places objects in the scene tree. Boxes are gathered by walking down the active
 * children and carrying the transforms along, so that they come out in the space of the caller. A
 * layout pass drops inactive and doomed children, lets the subclass place the rest to the right of
 * and below the origin, and shifts them all by the pivot. The other components move or size an
 * object against its parent's widget or the height of the screen.
 */
#include "engine/ui/layout.h"

#include "engine/input/collider.h"
#include "engine/render/visual.h"
#include "engine/scene/register.h"
#include "engine/scene/screen.h"

namespace engine {
namespace {

/// Widens `box` by `object` and what is below it, as seen from the space that `toOuter` leads to.
void Include(const Object& object, const Affine& toOuter, std::optional<Rect>& box) {
  if (!object.IsActiveSelf() || object.IsDoomed()) return;
  const Affine transform = toOuter * object.LocalTransform();
  const auto add = [&](const Rect& local) {
    if (!local.IsEmpty()) box = box ? box->Union(transform.Apply(local)) : transform.Apply(local);
  };
  // A clipping panel counts as its clip alone: neither its widgets nor its children can widen the
  // box.
  if (const auto* panel = object.Get<Panel>(); panel && panel->Clips()) return add(panel->LocalClip());
  for (const auto& component : object.components()) {
    const auto* widget = dynamic_cast<const Widget*>(component.get());
    if (widget && widget->IsEnabled()) add(widget->LocalBounds());
  }
  for (const Object* child : object.children()) Include(*child, transform, box);
}

/// The child's box in its parent's space, relative to its position.
Rect BoxOf(const Object& child) {
  std::optional<Rect> box;
  // Minus the position cancels the child's own, so the box does not depend on where an earlier
  // pass left the child.
  Include(child, {.origin = -child.position}, box);
  return box.value_or(Rect());
}

/// Moves children that were laid out to the right of and below the origin so that `pivot` lies there.
void ShiftToPivot(const std::vector<Object*>& children, Vec2 extent, Vec2 pivot) {
  // With an extent of (200, 100) and the pivot (0.5, 0.5) everything moves by (-100, 50); with (0,
  // 1) nothing moves.
  for (Object* child : children) child->position += extent * Vec2(-pivot.x, 1 - pivot.y);
}

std::optional<Rect> ParentBox(const Object& object) {
  const auto* widget = object.parent() ? object.parent()->Get<Widget>() : nullptr;
  return widget ? std::optional(widget->LocalBounds()) : std::nullopt;
}

}  // namespace

std::optional<Rect> MeasureChildren(const Object& object) {
  std::optional<Rect> box;
  for (const Object* child : object.children()) Include(*child, {}, box);
  return box;
}

REGISTER_COMPONENT(Layout, FIELDS(columns, pivot, continuous), OPERATIONS(Reposition));

void Layout::OnLateFrame() {
  if (requested_ || continuous) Reposition();
}

void Layout::Reposition() {
  // Cleared before the work, so that a request made from `onReposition` holds until the next late
  // frame.
  requested_ = false;
  std::vector<Object*> children = object().children();
  std::erase_if(children, [](const Object* child) { return !child->IsActiveSelf() || child->IsDoomed(); });
  // Both arrangements divide by the row length, which cannot be 0 here because the list is not
  // empty.
  if (!children.empty()) Arrange(children, columns > 0 ? columns : children.size());
  onReposition();
}

REGISTER_COMPONENT(Grid, FIELDS(cellSize));

void Grid::Arrange(const std::vector<Object*>& children, size_t perRow) {
  Vec2 extent;
  for (size_t i = 0; i < children.size(); ++i) {
    // With 3 per row and cells of 100, child 5 is in column 2 of row 1 and goes to (200, -100).
    const Vec2 offset = Vec2(i % perRow, i / perRow) * cellSize;
    children[i]->position = {offset.x, -offset.y};
    extent = glm::max(extent, offset);
  }
  ShiftToPivot(children, extent, pivot);
}

REGISTER_COMPONENT(Table, FIELDS(spacing));

void Table::Arrange(const std::vector<Object*>& children, size_t perRow) {
  std::vector<float> widths;
  Vec2 extent;
  for (size_t first = 0; first < children.size(); first += perRow) {
    const auto row = std::span(children).subspan(first, std::min(perRow, children.size() - first));
    float height = 0, x = 0;
    for (const Object* child : row) height = std::max(height, BoxOf(*child).height());
    for (Object* child : row) {
      const Rect box = BoxOf(*child);
      // Places the child's box and not its origin: at x = 100, a box that reaches from -20 to 60
      // puts the object at 120 and its left edge at 100.
      child->position = {x - box.min.x, -extent.y - height / 2 - box.center().y};
      x += box.width() + spacing.x;
    }
    widths.push_back(x - spacing.x);
    // Both sides still include one spacing too many, which is taken off after the last row.
    extent = {std::max(extent.x, x), extent.y + height + spacing.y};
  }
  // A row narrower than the widest lies on the pivot too: a centred column stays centred.
  extent -= spacing;
  for (size_t i = 0; i < children.size(); ++i) children[i]->position.x += (extent.x - widths[i / perRow]) * pivot.x;
  ShiftToPivot(children, extent, pivot);
}

REGISTER_COMPONENT(Anchor, FIELDS(edge, appliedExtra_));

void Anchor::Apply() {
  const float extra = Screen::Size().y - Screen::kDesignSize.y;
  // Only the difference from the last call is applied, so running this on every frame does not add
  // up.
  const float change = extra - std::exchange(appliedExtra_, extra);
  if (change == 0) return;
  if (edge != Edge::Stretch) {
    // Each edge takes half of the change: a screen that grows by 200 lifts a top object by 100 and
    // lowers a bottom one by 100.
    object().position.y += edge == Edge::Top ? change / 2 : -change / 2;
    return;
  }
  const auto grow = [change](Vec2& size) { size.y += size.y != 0 ? change : 0; };
  if (auto* panel = object().Get<Panel>()) grow(panel->clipSize);
  if (auto* widget = object().Get<Widget>()) grow(widget->size);
  if (auto* collider = object().Get<Collider>()) grow(collider->size);
}

REGISTER_COMPONENT(PinToParent, FIELDS(at, offset));

void PinToParent::OnCreate() {
  if (const auto box = ParentBox(object())) object().position = box->min + box->size() * at + offset;
}

REGISTER_COMPONENT(FitToParent, FIELDS(margin));

void FitToParent::OnCreate() {
  // The margin comes off twice, once for each side: 400 by 300 with a margin of 10 gives 380 by
  // 280.
  if (const auto box = ParentBox(object())) object().Require<Widget>().size = box->size() - 2.0f * margin;
}

}  // namespace engine
