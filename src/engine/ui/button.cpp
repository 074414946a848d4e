/*
 * Lets objects answer taps: one component runs action lists and squashes its target, the other
 * holds an on/off value and shows one of two objects for it. A press or release sets a flag, and a
 * routine that runs once a frame moves the scale towards what the flag asks for until it rests.
 * Turning on a grouped toggle first turns off the others of its group.
 */
#include "engine/ui/button.h"

#include "engine/base/time.h"
#include "engine/scene/register.h"
#include "engine/scene/scenes.h"

namespace engine {

REGISTER_COMPONENT(Button, FIELDS(onClick, onPress, onRelease, isEnabled, pressedScale, target, squash_));

void Button::OnCreate() {
  object().GetOrAdd<Collider>();
  SetSquash(1);  // It may be the clone of a button that is being pressed.
}

void Button::OnDeactivate() {
  pressed_ = false;
  spring_.Stop();
  SetSquash(1);
}

void Button::OnPress(bool pressed) {
  // A release counts only after an accepted press, so a button that is disabled while held still
  // gets its release.
  if (pressed ? !isEnabled : !pressed_) return;
  ShowPressed(pressed);
  pressed ? onPress() : onRelease();
}

void Button::OnClick() {
  if (isEnabled) onClick();
}

void Button::ShowPressed(bool pressed) {
  pressed_ = pressed;
  if (pressedScale != 1 && IsActiveAndEnabled() && !spring_.IsRunning()) spring_ = StartRoutine(Spring());
}

// A damped spring, so that the release overshoots a little.
Routine Button::Spring() {
  constexpr float kStiffness = 900, kDamping = 26, kLongestStep = 1.0f / 60, kAtRest = 0.002f;
  float speed = 0;
  do {
    const float step = std::min(Time::RealDelta(), kLongestStep);
    speed += (((pressed_ ? pressedScale : 1) - squash_) * kStiffness - speed * kDamping) * step;
    SetSquash(squash_ + speed * step);
    co_await NextFrame();
  } while (pressed_ || std::abs(squash_ - 1) > kAtRest || std::abs(speed) > kAtRest * kDamping);
  SetSquash(1);
}

// Dividing by the old factor keeps the target's own scale: going from 1 to 0.92 multiplies it by
// 0.92, and going back by 1 / 0.92.
void Button::SetSquash(float squash) { (target ? *target : object()).scale *= squash / std::exchange(squash_, squash); }

REGISTER_COMPONENT(Toggle, FIELDS(onChange, onObject, offObject, group, value), OPERATIONS(SetValue));

void Toggle::OnCreate() {
  object().GetOrAdd<Collider>();
  SetValueSilently(value);
}

void Toggle::SetValueSilently(bool on) {
  value = on;
  if (onObject) onObject->SetActive(on);
  if (offObject) offObject->SetActive(!on);
}

void Toggle::SetValue(bool on) {
  if (on == value) return;
  if (on && group != 0) {
    for (Toggle* other : Scenes::FindAll<Toggle>()) {
      // This toggle is still off here, so its own turn in the loop returns at once.
      if (other->group == group) other->SetValue(false);
    }
  }
  SetValueSilently(on);
  onChange();
}

void Toggle::OnClick() { SetValue(group != 0 || !value); }

}  // namespace engine
