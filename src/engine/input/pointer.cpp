/*
 * Turns the pointer's state in this frame into calls on the components of the object that was hit.
 * Dispatch runs at most one of Press, Move and Release, which share one gesture: Press records the
 * object, Move may hand the gesture to a drag handler at or above it, and Release ends the drag or
 * decides whether there was a click. It reads `Input`, so BeginFrame has to come before it.
 */
#include "engine/input/pointer.h"

#include "engine/base/diagnostics.h"
#include "engine/base/run_local.h"
#include "engine/input/input.h"
#include "engine/scene/screen.h"

namespace engine::Pointer {
namespace {

/// How far the pointer may wander and still be a tap.
constexpr float kDragThreshold = 12;
/// What is fainter than this cannot be hit.
constexpr float kFaintest = 0.01f;

struct Gesture {
  Ref<Object> pressed;
  Ref<DragHandler> dragger;
  // In world space: the place of the press until a drag begins, then that of the last drag step.
  // Slow movement therefore adds up until it passes the threshold.
  Vec2 last;
};
RunLocal<Gesture> gesture;

template <class Handler, class Call>
void ForEachHandler(const Object* object, Call call) {
  // By index: a handler may add components.
  for (size_t i = 0; object && i < object->components().size(); ++i) {
    Component& component = *object->components()[i];
    // The handler interfaces do not derive from Component, so this casts across to another base of
    // the same object.
    auto* handler = dynamic_cast<Handler*>(&component);
    if (handler && component.IsActiveAndEnabled()) CatchAndReport([&] { call(*handler); });
  }
}

/// The nearest drag handler at or above `object` for which `takes` holds.
template <class Test>
DragHandler* FindDragHandler(const Object* object, Test takes) {
  DragHandler* found = nullptr;
  for (; object && !found; object = object->parent()) {
    ForEachHandler<DragHandler>(object, [&](DragHandler& handler) {
      // The loop over the components cannot be stopped, so `!found` keeps the later handlers of
      // the same object from being asked too.
      if (!found && takes(handler)) found = &handler;
    });
  }
  return found;
}

Object* ObjectUnderPointer() {
  const Collider* hit = HitTest(Input::PointerScreenPosition());
  return hit ? &hit->object() : nullptr;
}

void SendPress(const Object* object, bool pressed) {
  ForEachHandler<PointerHandler>(object, [pressed](PointerHandler& handler) { handler.OnPress(pressed); });
}

void Press() {
  *gesture = {.pressed = ObjectUnderPointer(), .last = Input::PointerPosition()};
  // The answer is always false, so the search never ends early and the touch reaches the active
  // drag handlers all the way up to the root.
  FindDragHandler(gesture->pressed, [](DragHandler& handler) { return handler.OnTouch(), false; });
  SendPress(gesture->pressed, true);
}

void Move() {
  const Vec2 delta = Input::PointerPosition() - gesture->last;
  if (gesture->pressed && Length(delta) > kDragThreshold) {
    // When no handler wants the drag, `pressed` and `last` stay as they are, so the handlers are
    // asked again in the next frame, with the whole delta since the press.
    gesture->dragger =
        FindDragHandler(gesture->pressed, [&](DragHandler& handler) { return handler.OnDragStart(delta); });
    // Clearing `pressed` rules out a click on release and keeps later moves from looking for
    // another dragger.
    if (gesture->dragger) SendPress(std::exchange(gesture->pressed, nullptr), false);
  }
  if (!gesture->dragger) return;
  gesture->last += delta;
  CatchAndReport([&] { gesture->dragger->OnDrag(delta); });
}

void Release() {
  // The gesture is reset before any handler runs, so that none of them finds the old one still in
  // place.
  const Gesture ended = std::exchange(*gesture, {});
  if (ended.dragger) CatchAndReport([&] { ended.dragger->OnDragEnd(); });
  if (!ended.pressed) return;
  // A pressed button shrinks, so the pointer may have slipped off its edge without moving.
  const Object* over = ObjectUnderPointer();
  // With `pressed` still set no drag has begun, so `last` is where the press was.
  const bool unmoved = Distance(Input::PointerPosition(), ended.last) <= kDragThreshold;
  const Collider* middle = nullptr;
  if (const auto* own = ended.pressed->Get<Collider>(); own && over != ended.pressed && unmoved) {
    // The object's middle stands in for the pointer, and it has to be hit there as the front-most
    // one: if something else covers it, there is no click.
    middle = HitTest(Camera::WorldToScreen().Apply(own->WorldBounds().center()));
  }
  // Settled before the handlers hear of the release, as they may move or hide the object. For the
  // same reason `pressed` is tested again before the click.
  const bool clicked = over == ended.pressed || (middle && &middle->object() == ended.pressed);
  SendPress(ended.pressed, false);
  if (clicked && ended.pressed) SendClick(*ended.pressed);
}

}  // namespace

// Walks the list from its end, so among overlapping colliders the one placed last wins.
Collider* HitTest(const std::vector<Placed>& placed, Vec2 screenPoint) {
  for (auto entry = placed.rbegin(); entry != placed.rend(); ++entry) {
    auto* collider = dynamic_cast<Collider*>(entry->item);
    if (!collider || !collider->takesPointer || entry->alpha < kFaintest || !entry->clip.Contains(screenPoint))
      continue;
    // A transform that flattens the object, such as a scale of zero, has no inverse.
    if (entry->transform.Determinant() == 0) continue;
    if (collider->LocalBounds().Contains(entry->transform.Inverse().Apply(screenPoint))) return collider;
  }
  return nullptr;
}

Collider* HitTest(Vec2 screenPoint) {
  std::vector<Placed> placed;
  CollectPlaced(placed);
  return HitTest(placed, screenPoint);
}

void SendClick(const Object& object) {
  // Gathered first, so that a button which hides its object does not cut off the handlers after it.
  std::vector<Ref<PointerHandler>> handlers;
  ForEachHandler<PointerHandler>(&object, [&](PointerHandler& handler) { handlers.emplace_back(&handler); });
  for (const auto& handler : handlers) {
    // An earlier handler may have destroyed this one, so each reference is tested just before its
    // call.
    if (handler) CatchAndReport([&] { handler->OnClick(); });
  }
}

void Dispatch() {
  // Has to be asked first: in the frame of a press the pointer counts as held too.
  if (Input::PointerPressed()) {
    Press();
  } else if (Input::PointerHeld()) {
    Move();
  } else if (Input::PointerReleased()) {
    Release();
  }
  if (Input::Wheel() != 0) {
    // Answering true ends the search, so only the nearest active handler gets the wheel.
    FindDragHandler(ObjectUnderPointer(), [](DragHandler& handler) { return handler.OnWheel(Input::Wheel()), true; });
  }
}

}  // namespace engine::Pointer
