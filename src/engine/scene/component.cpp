/*
 * Runs a component's routines and its delayed or repeating calls, which are routines themselves,
 * on the current world's scheduler. Their handles are kept in two separate lists, so stopping one
 * kind leaves the other going.
 */
#include "engine/scene/component.h"

#include "engine/base/diagnostics.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/register.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

Routine Delay(double seconds, std::function<void()> call) {
  co_await Seconds(seconds);
  call();
}

// With an interval of 1, a call due at 5 that runs at 5.2 is next due at 6; if it runs at 8.5, the
// next follows at 8.5 and later ones count from there.
Routine Repeat(double firstAfter, double interval, std::function<void()> call) {
  // Calls that a long frame has missed are not made up for.
  for (double next = Time::Now() + firstAfter;; next = std::max(next + interval, Time::Now())) {
    co_await Seconds(next - Time::Now());
    // Catching here keeps the loop alive when one call throws.
    CatchAndReport(call);
  }
}

void StopAll(std::vector<RoutineHandle>& handles) {
  // The list is emptied first, so nothing that a stop sets off can disturb the loop.
  for (const RoutineHandle& handle : std::exchange(handles, {})) handle.Stop();
}

}  // namespace

const ComponentType& Component::StaticType() {
  static const ComponentType type{.name = "Component"};
  return type;
}

void Component::SetEnabled(bool enabled) {
  enabled_ = enabled;
  World::Current().Reconcile(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (object_->IsActive()) return World::Current().scheduler.Start(std::move(routine), routines_);
  Log::Warning("A routine was not started, because {0} is inactive", object_->Path());
  return {};
}

void Component::StopAllRoutines() { StopAll(routines_); }

RoutineHandle Component::CallAfter(double seconds, std::function<void()> call) {
  // Only a component that is gone is refused; an inactive object is no obstacle here.
  if (!entityId().IsAlive()) return {};
  return World::Current().scheduler.Start(Delay(seconds, std::move(call)), calls_);
}

RoutineHandle Component::CallEvery(double firstAfter, double interval, std::function<void()> call) {
  if (!entityId().IsAlive()) return {};
  return World::Current().scheduler.Start(Repeat(firstAfter, interval, std::move(call)), calls_);
}

void Component::CancelCalls() { StopAll(calls_); }

}  // namespace engine
