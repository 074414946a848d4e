#pragma once

#include "engine/input/collider.h"

namespace engine {

/// For a component that reacts when the pointer hits its object's collider.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPress(bool /*pressed*/) {}
  /// Released over the object on which it was pressed, with no drag handler having taken over.
  virtual void OnClick() {}
};

/// For a component that follows drags which start on its object or on anything below it.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  /// The pointer went down, which may or may not become a drag.
  virtual void OnTouch() {}
  /// Whether it wants a drag that starts in this direction; if not, those further up are asked.
  virtual bool OnDragStart(Vec2 direction) = 0;
  /// In world space.
  virtual void OnDrag(Vec2 delta) = 0;
  virtual void OnDragEnd() {}
  virtual void OnWheel(float /*notches*/) {}
};

/// Turns `Input` into presses, clicks and drags on the front-most collider.
namespace Pointer {

/// The collider that the pointer would hit at that point of the screen, or null.
Collider* HitTest(Vec2 screenPoint);
Collider* HitTest(const std::vector<Placed>& placed, Vec2 screenPoint);
/// Gives the components of `object` a click, as if it had been tapped.
void SendClick(const Object& object);
/// For the `Runtime`.
void Dispatch();

}  // namespace Pointer
}  // namespace engine
