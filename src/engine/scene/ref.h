#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

namespace detail {
/// For each slot, the generation of the entity that holds it now. Slot 0 is never held.
inline std::vector<uint32_t> generations{1};
[[noreturn]] void ThrowEmptyRef(const std::type_info& pointerType);
}  // namespace detail

struct EntityId {
  uint32_t slot = 0, generation = 0;

  bool IsAlive() const { return detail::generations[slot] == generation; }
  bool operator==(const EntityId&) const = default;
};

/// What a `Ref` can point at: an object or a component.
class Entity {
 public:
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;
  virtual ~Entity();

  EntityId entityId() const { return entityId_; }

 protected:
  Entity();

 private:
  friend class World;
  /// From here on every `Ref` to it reads as empty.
  void Retire();

  EntityId entityId_;
};

/// A stored pointer to an object or component, which reads as empty once that is gone. Plain pointers are good until
/// the end of the frame. Following an empty one throws, which ends the current callback only.
template <class T>
class Ref {
 public:
  constexpr Ref() = default;
  constexpr Ref(std::nullptr_t) {}
  // A template, so that `T` may be incomplete wherever a `Ref` is only declared or copied.
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(U* target) : target_(target) {
    if (!target) return;
    if constexpr (std::is_base_of_v<Entity, U>) {
      id_ = target->entityId();
    } else {
      id_ = dynamic_cast<const Entity&>(*target).entityId();
    }
  }
  template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return id_.IsAlive() ? target_ : nullptr; }
  operator T*() const { return get(); }
  T* operator->() const {
    if (!id_.IsAlive()) detail::ThrowEmptyRef(typeid(T*));
    return target_;
  }
  T& operator*() const { return *operator->(); }
  /// Whether it was given a target, even one that is gone by now.
  bool WasSet() const { return target_ != nullptr; }

 private:
  T* target_ = nullptr;
  EntityId id_;
};

}  // namespace engine
