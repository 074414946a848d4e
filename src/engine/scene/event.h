#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/ref.h"

namespace engine {

/// A list of callbacks, each with an owner; one whose owner is gone is not called. The list may change while it runs:
/// what is added waits for the next time.
template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  /// A null owner means a callback that is always good. `name` tells the callbacks of one owner apart.
  void Add(const Entity* owner, Callback callback, std::string name = {}) {
    std::erase_if(listeners_, [](const Listener& listener) { return listener.IsOrphan(); });
    if (callback) listeners_.push_back({owner, std::move(callback), std::move(name)});
  }
  /// Replaces all callbacks.
  void Set(const Entity* owner, Callback callback) {
    Clear();
    Add(owner, std::move(callback));
  }
  /// Removes the owner's callbacks of that name, or all of them.
  void Remove(const Entity* owner, std::string_view name = {}) {
    std::erase_if(listeners_, [&](const Listener& listener) {
      return listener.owner.get() == owner && (name.empty() || listener.name == name);
    });
  }
  void Clear() { listeners_.clear(); }
  explicit operator bool() const { return !listeners_.empty(); }

  void operator()(Args... args) const {
    for (const Listener& listener : std::vector(listeners_)) {
      if (!listener.IsOrphan()) listener.callback(args...);
    }
  }
  /// Empties the list and then calls what it held, so callbacks may set the next ones.
  void FireOnce(Args... args) { std::exchange(*this, {})(args...); }

 private:
  struct Listener {
    Ref<const Entity> owner;
    Callback callback;
    std::string name;

    bool IsOrphan() const { return owner.WasSet() && !owner; }
  };

  std::vector<Listener> listeners_;
};

}  // namespace engine
