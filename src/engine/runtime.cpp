/*
 * Sets up, advances and tears down one run of the engine, working on the current `World` and on
 * `RunLocal` state. A step moves time, network and input on first, then runs the phases with
 * routines and tweens between them, and clears away doomed objects last.
 */
#include "engine/runtime.h"

#include "engine/animation/tween.h"
#include "engine/base/random.h"
#include "engine/base/run_local.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/input/pointer.h"
#include "engine/net/network.h"
#include "engine/scene/scenes.h"
#include "engine/scene/screen.h"
#include "engine/scene/world.h"

namespace engine {

Runtime::Runtime(const RuntimeOptions& options) {
  ResetRunLocals();
  Paths& paths = Paths::Current() = options.paths;
  if (paths.data.empty()) paths.data = Paths::DefaultData();
  Random::Seed(options.seed);
  Screen::SetWindowPixels(options.windowPixels);
  if (options.virtualStart) Time::UseVirtualCalendar(*options.virtualStart);
  World::Current();  // First made, last dropped.
}

Runtime::~Runtime() {
  World& world = World::Current();
  world.BroadcastQuit();
  world.RemoveRoots(/*keptToo=*/true);
  world.CollectGarbage();
  ResetRunLocals();
}

void Runtime::Step(double realSeconds) {
  World& world = World::Current();
  Time::Advance(realSeconds);
  Network::Update(Time::RealDelta());
  Input::BeginFrame();
  Pointer::Dispatch();
  // Time left over is carried on: a backlog of 2.5 fixed deltas runs the phase twice and keeps
  // half a delta for the next step, while a short frame may not run it at all.
  for (fixedBacklog_ += Time::Delta(); fixedBacklog_ >= Time::kFixedDelta; fixedBacklog_ -= Time::kFixedDelta) {
    world.RunPhase(FramePhase::Fixed);
  }
  world.RunPhase(FramePhase::Frame);
  world.scheduler.ResumeDue();
  world.RunPhase(FramePhase::Animate);
  Tween::AdvanceAll();
  world.RunPhase(FramePhase::Late);
  world.scheduler.ResumeAtEndOfFrame();
  // What the frame asked for goes out before it is drawn, so that a quick answer is there at the next frame.
  Network::Update(0);
  world.RemoveDoomed();
  Scenes::ApplyPendingLoad();
  // Takes whatever the load has doomed, so that it does not linger into the next frame.
  world.RemoveDoomed();
  world.CollectGarbage();
}

Application& Application::Current() {
  static RunLocal<Application> application;
  return *application;
}

void Application::SetPaused(bool paused) {
  // The new value is stored before the broadcast, so listeners already read it; setting the same
  // value again tells nobody.
  if (std::exchange(Current().paused, paused) != paused) World::Current().BroadcastPause(paused);
}

void Application::SetFocused(bool focused) {
  if (std::exchange(Current().focused, focused) != focused) World::Current().BroadcastFocus(focused);
}

}  // namespace engine
