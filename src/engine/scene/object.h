#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/ref.h"

namespace engine {

class Component;
class Layered;
class Panel;
struct ComponentType;

/// A named node of the scene tree. It has a place and carries components; all behaviour is theirs.
class Object final : public Entity {
 public:
  static Object& Create(std::string name, Object* parent = nullptr);
  ~Object() override;

  std::string name;
  /// The group that ray casts select by, and a free mark.
  std::string layer, tag;
  /// Relative to the parent. Rotation is in degrees, counter-clockwise.
  Vec2 position;
  float rotation = 0;
  Vec2 scale{1, 1};

  Affine LocalTransform() const { return Affine::From(position, rotation, scale); }
  Affine WorldTransform() const;
  Vec2 WorldPosition() const;
  void SetWorldPosition(Vec2 world);
  float WorldRotation() const;
  void SetWorldRotation(float degrees);
  Vec2 WorldScale() const;

  /// Its own switch, and whether that and those of all its ancestors are on.
  bool IsActiveSelf() const { return activeSelf_; }
  bool IsActive() const { return active_; }
  /// `OnActivate` and `OnDeactivate` run before this returns.
  void SetActive(bool active);

  Object* parent() const { return parent_; }
  /// Copy the list before a loop that adds or moves children.
  const std::vector<Object*>& children() const { return children_; }
  /// Becomes the last child of `parent` (a root, when null), keeping its local place or its place in the world.
  void SetParent(Object* parent);
  void SetParentKeepingWorld(Object* parent);
  int SiblingIndex() const;
  /// Later siblings draw on top. An index past the end means the last.
  void SetSiblingIndex(int index);
  bool IsWithin(const Object& ancestorOrSelf) const;
  /// The descendant of that name nearest to this object; "A/B" is the nearest B below the nearest A.
  Object* Find(std::string_view path) const;
  /// The names from the root down, for messages.
  std::string Path() const;
  void SetLayerRecursively(const std::string& newLayer);

  template <class T>
  T& Add() {
    static_assert(std::is_same_v<typename T::Self, T>, "the class needs COMPONENT and REGISTER_COMPONENT");
    return static_cast<T&>(Add(T::StaticType()));
  }
  Component& Add(const ComponentType& type);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// The first component of class or interface `T`, or null.
  template <class T>
  T* Get() const {
    for (const auto& component : components_) {
      if (T* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
  }
  /// Like `Get`, but throws when there is none.
  template <class T>
  T& Require() const {
    T* match = Get<T>();
    if (!match) ThrowMissing(typeid(T));
    return *match;
  }
  template <class T>
  T& GetOrAdd() {
    T* match = Get<T>();
    return match ? *match : Add<T>();
  }
  template <class T>
  T* GetInParents() const {
    T* match = Get<T>();
    return match || !parent_ ? match : parent_->GetInParents<T>();
  }
  /// These search this object and then its descendants, inactive ones too, in tree order.
  template <class T>
  T* GetInChildren() const {
    if (T* match = Get<T>()) return match;
    for (const Object* child : children_) {
      if (T* match = child->GetInChildren<T>()) return match;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetAllInChildren() const {
    std::vector<T*> matches;
    for (Component* component : ComponentsOfTree()) {
      if (T* match = dynamic_cast<T*>(component)) matches.push_back(match);
    }
    return matches;
  }
  std::vector<Component*> ComponentsOfTree() const;

  /// Copies this sub-tree, template or live, under `parent`: its places, its switches and the fields that its
  /// components register. References inside the copy are remapped; those that point outside are kept.
  Object& Clone(Object* parent = nullptr) const;
  /// Removes it with its descendants at the end of the frame.
  void Destroy();
  /// Removes it before this returns; only the memory waits for the end of the frame.
  void DestroyNow();
  void DestroyChildren();
  /// `Destroy` was called on it.
  bool IsDoomed() const { return doomed_; }
  /// Makes it a root that scene changes leave alone.
  void KeepAcrossScenes();
  bool IsKeptAcrossScenes() const { return kept_; }
  /// Part of a loaded template: never active, and its components get no callbacks.
  bool IsTemplate() const { return dormant_; }

 private:
  friend class World;
  friend class TreeWalker;

  Object() = default;
  [[noreturn]] void ThrowMissing(const std::type_info& type) const;

  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  // Shortcuts into `components_` for the walk that drawing makes every frame.
  std::vector<Layered*> layered_;
  Panel* panel_ = nullptr;
  bool activeSelf_ = true;
  bool active_ = false;
  bool dormant_ = true;
  bool doomed_ = false;
  bool removing_ = false;
  bool kept_ = false;
};

}  // namespace engine
