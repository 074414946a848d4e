#pragma once

#include <memory>
#include <utility>

namespace engine {

namespace detail {
void AtRunEnd(void (*reset)(void*), void* state);
}

/// Drops every `RunLocal`, the one used first going last. The `Runtime` calls it when it ends.
void ResetRunLocals();

/// Static state that belongs to one run of the game: made on first use and dropped when the `Runtime` ends, so a test
/// can start the game again in the same process. Main thread only.
///
///     static inline RunLocal<int> totalCount;                        // ++*totalCount
///     static inline RunLocal<bool> enableDrop{[] { return true; }};  // with a start value
template <class T>
class RunLocal {
 public:
  constexpr RunLocal() : make_([] { return new T(); }) {}
  template <class Start>
  constexpr explicit RunLocal(Start) : make_([] { return new T(Start{}()); }) {}
  RunLocal(const RunLocal&) = delete;
  RunLocal& operator=(const RunLocal&) = delete;

  T& operator*() { return value_ ? *value_ : Create(); }
  T* operator->() { return &**this; }

 private:
  T& Create() {
    value_ = make_();
    detail::AtRunEnd([](void* self) { delete std::exchange(static_cast<RunLocal*>(self)->value_, nullptr); }, this);
    return *value_;
  }

  T* (*make_)();
  // Not a smart pointer: without a destructor, no order of static destruction matters.
  T* value_ = nullptr;
};

}  // namespace engine
