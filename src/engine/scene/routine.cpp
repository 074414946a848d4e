#include "engine/scene/routine.h"

#include "engine/base/diagnostics.h"
#include "engine/base/time.h"
#include "engine/scene/scheduler.h"

namespace engine {

void Routine::WaitAwaiter::await_suspend(Frame frame) {
  RoutineState& state = *frame.promise().state;
  state.innermost = frame;
  state.wait = std::move(wait);
  state.waitFrame = Time::FrameCount();
}

Routine::Frame Routine::InnerAwaiter::await_suspend(Frame outer) const {
  inner.promise().state = outer.promise().state;
  inner.promise().outer = outer;
  return inner;
}

void Routine::InnerAwaiter::await_resume() const {
  if (inner.promise().error) std::rethrow_exception(inner.promise().error);
}

std::coroutine_handle<> Routine::ReturnToOuter::await_suspend(Frame frame) const noexcept {
  if (const Frame outer = frame.promise().outer) return outer;
  return std::noop_coroutine();
}

bool RoutineHandle::IsRunning() const {
  const auto state = state_.lock();
  return state && !state->stopped;
}

void RoutineHandle::Stop() const {
  if (const auto state = state_.lock()) state->Stop();
}

RoutineHandle::operator Wait() const {
  return Until([handle = *this] { return !handle.IsRunning(); });
}

Wait Seconds(double seconds) { return {Wait::Kind::Scaled, Time::Now() + seconds}; }
Wait RealSeconds(double seconds) { return {Wait::Kind::Real, Time::RealNow() + seconds}; }

RoutineState::RoutineState(Routine routine) : outermost(std::move(routine)), innermost(outermost->frame_) {
  innermost.promise().state = this;
}

void RoutineState::Resume() {
  if (!outermost) return;  // Stopped: the frames are gone.
  executing = true;
  innermost.resume();
  executing = false;
  const Routine::Frame frame = outermost->frame_;
  if (const std::exception_ptr error = frame.promise().error) CatchAndReport([&] { std::rethrow_exception(error); });
  if (stopped || frame.done()) Stop();
}

void RoutineState::Stop() {
  stopped = true;
  if (executing) return;
  // Moved out first: the destructors of its locals may stop it again.
  const std::optional<Routine> dying = std::move(outermost);
  outermost.reset();
}

bool RoutineState::IsDue() const {
  // Frame times add up to a hair less than the round figure that was asked for.
  constexpr double kTolerance = 1e-5;
  if (stopped || waitFrame == Time::FrameCount()) return false;
  switch (wait.kind) {
    case Wait::Kind::Frame: return true;
    case Wait::Kind::EndOfFrame: return false;
    case Wait::Kind::Scaled: return Time::Now() + kTolerance >= wait.until;
    case Wait::Kind::Real: return Time::RealNow() + kTolerance >= wait.until;
    case Wait::Kind::Condition: return wait.condition();
  }
  return false;
}

RoutineHandle Scheduler::Start(Routine routine, std::vector<RoutineHandle>& ownersList) {
  const auto state = std::make_shared<RoutineState>(std::move(routine));
  routines_.push_back(state);
  std::erase_if(ownersList, [](const RoutineHandle& handle) { return !handle.IsRunning(); });
  ownersList.emplace_back(state);
  state->Resume();
  return RoutineHandle(state);
}

// A routine that waits for a condition goes on in the frame that makes it true, also when a routine resumed after its
// test made it so: while a round resumes any, the conditions not yet met are tested again. A routine resumes at most
// once a frame, since one that waits again from this frame on is not due before the next.
void Scheduler::ResumeDue() {
  std::erase_if(routines_, [](const auto& state) { return state->stopped; });
  for (bool first = true, resumed = true; resumed; first = false) {
    resumed = false;
    for (size_t i = 0, count = routines_.size(); i < count; ++i) {
      RoutineState& state = *routines_[i];
      if (!first && (state.stopped || state.wait.kind != Wait::Kind::Condition)) continue;
      std::optional<bool> due;
      state.executing = true;  // The condition lives in the routine and must outlast its own test.
      CatchAndReport([&] { due = state.IsDue(); });
      state.executing = false;
      if (!due || state.stopped) {
        state.Stop();
      } else if (*due) {
        state.Resume();
        resumed = true;
      }
    }
  }
}

void Scheduler::ResumeAtEndOfFrame() {
  for (size_t i = 0, count = routines_.size(); i < count; ++i) {
    RoutineState& state = *routines_[i];
    if (!state.stopped && state.wait.kind == Wait::Kind::EndOfFrame) state.Resume();
  }
}

}  // namespace engine
