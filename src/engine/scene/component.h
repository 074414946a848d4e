#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

/// Opens the body of a component class, and leaves it `public`. Its source file has the `REGISTER_COMPONENT`.
#define COMPONENT(Class, BaseClass)                   \
 public:                                              \
  using Self = Class;                                 \
  using Base = BaseClass;                             \
  static const ::engine::ComponentType& StaticType(); \
  const ::engine::ComponentType& componentType() const override { return StaticType(); }

namespace engine {

struct ComponentType;

/// The calls that a component can get every frame, in the order in which they come.
enum class FramePhase : uint8_t { Fixed, Frame, Animate, Late };
inline constexpr size_t kFramePhaseCount = 4;

/// One behaviour of an object. It is active while it is enabled and its object is active.
///
/// An exception ends the callback that it leaves, is reported, and the game goes on. Declare overrides of the callbacks
/// public or protected.
class Component : public Entity {
 public:
  using Self = Component;
  static const ComponentType& StaticType();
  virtual const ComponentType& componentType() const = 0;

  Object& object() const { return *object_; }
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return enabled_ && object_->IsActive(); }

  /// Runs `routine` up to its first wait. Nothing starts on an inactive object.
  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines();

  /// Delayed and repeating calls, in scaled seconds. Unlike routines they go on while the object is inactive.
  RoutineHandle CallAfter(double seconds, std::function<void()> call);
  RoutineHandle CallEvery(double firstAfter, double interval, std::function<void()> call);
  void CancelCalls();

  /// Wraps a callback that something else will store, so that it does nothing once this component is gone.
  template <class Callback>
  auto Guarded(Callback callback) {
    return [id = entityId(), callback = std::move(callback)]<class... Args>(Args&&... args) mutable
      requires std::is_invocable_v<Callback&, Args...>
    {
      if (id.IsAlive()) callback(std::forward<Args>(args)...);
    };
  }

  /// For the content compiler, once a template's fields are set: throws when they do not fit together.
  virtual void Validate(const ReadContext& /*context*/) const {}

 protected:
  /// Once, when the object has been made with all its fields set, whether it is active or not. Parents come first.
  virtual void OnCreate() {}
  virtual void OnActivate() {}
  /// Once, before the first frame in which it is active.
  virtual void OnBegin() {}
  /// Every `Time::kFixedDelta` scaled seconds.
  virtual void OnFixedFrame() {}
  virtual void OnFrame() {}
  /// For what plays animation: after every `OnFrame` and routine.
  virtual void OnAnimate() {}
  virtual void OnLateFrame() {}
  /// Pairs with `OnActivate`, also when the object is destroyed or its scene unloads.
  virtual void OnDeactivate() {}
  virtual void OnRemoved() {}

  /// The application was minimised or restored, lost or got the focus, or is about to end.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class World;

  Object* object_ = nullptr;
  std::vector<RoutineHandle> routines_, calls_;
  std::array<uint32_t, kFramePhaseCount> listIndex_{};
  bool enabled_ = true;
  bool created_ = false;
  bool activated_ = false;
  bool begun_ = false;
};

}  // namespace engine
