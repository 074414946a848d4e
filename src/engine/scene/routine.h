#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

/// What a routine waits for; made by the functions at the end of this file.
struct Wait {
  enum class Kind : uint8_t { Frame, EndOfFrame, Scaled, Real, Condition };

  Kind kind = Kind::Frame;
  double until = 0;
  std::function<bool()> condition;
};

struct RoutineState;

/// A resumable piece of work, owned by the component that starts it (`Component::StartRoutine`). It runs at once up to
/// its first wait and dies, destructors and all, when its owner's object is deactivated. `co_await` on another
/// `Routine` runs that one inside this one.
///
/// Write routines as member functions with parameters by value: a lambda's captures and a reference's target are not
/// kept alive.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Frame = std::coroutine_handle<promise_type>;

  struct WaitAwaiter {
    Wait wait;
    bool await_ready() const { return wait.kind == Wait::Kind::Condition && wait.condition(); }
    void await_suspend(Frame frame);
    void await_resume() const {}
  };

  struct InnerAwaiter {
    Frame inner;
    bool await_ready() const { return false; }
    Frame await_suspend(Frame outer) const;
    void await_resume() const;
  };

  struct ReturnToOuter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Frame frame) const noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;
    Frame outer;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
    std::suspend_always initial_suspend() const { return {}; }
    ReturnToOuter final_suspend() const noexcept { return {}; }
    void return_void() const {}
    void unhandled_exception() { error = std::current_exception(); }
    WaitAwaiter await_transform(Wait wait) const { return {std::move(wait)}; }
    InnerAwaiter await_transform(Routine&& inner) const { return {inner.frame_}; }
  };

  Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, nullptr)) {}
  ~Routine() {
    if (frame_) frame_.destroy();
  }

 private:
  friend struct RoutineState;
  explicit Routine(Frame frame) : frame_(frame) {}

  Frame frame_;
};

/// Names a started routine or delayed call. `co_await handle` waits for its end.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}

  bool IsRunning() const;
  /// A routine that stops itself runs on to its next wait.
  void Stop() const;
  operator Wait() const;

 private:
  std::weak_ptr<RoutineState> state_;
};

inline Wait NextFrame() { return {}; }
/// After this frame's `OnLateFrame`; from there, the next frame's.
inline Wait EndOfFrame() { return {.kind = Wait::Kind::EndOfFrame}; }
/// Scaled and real seconds. Even 0 lasts until the next frame.
Wait Seconds(double seconds);
Wait RealSeconds(double seconds);
/// Tested at once, then each frame, and again in that frame after routines resumed later in it.
inline Wait Until(std::function<bool()> condition) { return {Wait::Kind::Condition, 0, std::move(condition)}; }

}  // namespace engine
