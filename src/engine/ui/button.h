#pragma once

#include "engine/input/pointer.h"
#include "engine/scene/action_list.h"

namespace engine {

/// Runs actions when its object is tapped, and squashes while it is held. Adds a `Collider` when the object has none.
class Button : public Component, public PointerHandler {
  COMPONENT(Button, Component)

  ActionList onClick, onPress, onRelease;
  /// When off it ignores the pointer, but still keeps it from what lies behind.
  bool isEnabled = true;
  /// 1 makes it a plain tap area.
  float pressedScale = 0.92f;
  /// What squashes; by default its own object.
  Ref<Object> target;

  /// Sets the look alone.
  void ShowPressed(bool pressed);

  void OnPress(bool pressed) override;
  void OnClick() override;

 protected:
  void OnCreate() override;
  void OnDeactivate() override;

 private:
  Routine Spring();
  void SetSquash(float squash);

  RoutineHandle spring_;
  bool pressed_ = false;
  /// The factor that is multiplied into the target's scale now.
  float squash_ = 1;
};

/// A switch that flips when its object is tapped. Among the active toggles of one `group` only one is on.
class Toggle : public Component, public PointerHandler {
  COMPONENT(Toggle, Component)

  ActionList onChange;
  /// Shown while on and while off.
  Ref<Object> onObject, offObject;
  /// 0 is no group.
  int group = 0;

  bool IsOn() const { return value; }
  /// Runs `onChange` when the value changes.
  void SetValue(bool on);
  void SetValueSilently(bool on);

  void OnClick() override;

 protected:
  void OnCreate() override;

 private:
  bool value = false;
};

}  // namespace engine
