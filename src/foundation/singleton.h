#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "foundation/prelude.h"

namespace Tumbleroo {

/// The base of a plain class with one instance a run: `class Clock : public Singleton<Clock>`, `Clock::Instance()`.
template <class T>
class Singleton {
 public:
  virtual ~Singleton() = default;

  /// The first use creates the instance and then calls its `Init`, which may already use `Instance`.
  static T& Instance() {
    std::unique_ptr<T>& instance = Slot();
    if (!instance) {
      instance = std::make_unique<T>();
      static_cast<Singleton&>(*instance).Init();
    }
    return *instance;
  }
  static void SetInstance(std::unique_ptr<T> instance) { Slot() = std::move(instance); }

 protected:
  virtual void Init() = 0;

 private:
  static std::unique_ptr<T>& Slot() {
    static RunLocal<std::unique_ptr<T>> slot;
    return *slot;
  }
};

/// The base of a component that makes itself known as `T::Instance`; that is empty before and after its life.
template <class T>
class SingletonComponent : public Component {
 public:
  static inline Ref<T> Instance;

 protected:
  void OnCreate() override {
    Instance = static_cast<T*>(this);
    Init();
  }
  virtual void Init() {}
};

}  // namespace Tumbleroo
