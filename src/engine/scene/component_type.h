#pragma once

#include <bitset>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

/// While cloning: the copy of each original object and component.
using CloneMap = std::unordered_map<const Entity*, Entity*>;

/// A field that templates may set, clones copy and clips animate.
struct FieldInfo {
  std::string_view name;
  const std::type_info* type;
  void* (*address)(Component&);
  void (*read)(const Value&, void* field, const ReadContext&);
  void (*copy)(const void* from, void* to, const CloneMap&);
};

/// An operation that buttons and animation events may call by name, with no argument or one.
struct OperationInfo {
  std::string_view name;
  bool takesArgument;
  void (*call)(Component&, const Value& argument);
};

/// What `REGISTER_COMPONENT` says about a class. The lists include those of its bases.
struct ComponentType {
  std::string_view name;
  const ComponentType* base = nullptr;
  /// Null for an abstract class.
  std::unique_ptr<Component> (*create)() = nullptr;
  std::bitset<kFramePhaseCount> phases;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  static const ComponentType* Find(std::string_view name);
  bool IsA(std::string_view className) const;
  const FieldInfo* FindField(std::string_view fieldName) const;
  const OperationInfo* FindOperation(std::string_view operationName, bool withArgument) const;
};

/// The first component of `object` that offers the operation, or null.
Component* FindOperationOwner(const Object& object, std::string_view operation, bool withArgument);
/// Calls an operation of one of the object's components; a null argument means none. Throws when none offers it.
void CallOperation(const Object& object, std::string_view operation, const Value& argument = {});

}  // namespace engine
