/*
 * Keeps the table of component types by name and answers lookups in it: types, their fields and
 * operations, and the "@" references that templates write. Types enter the table through
 * RegisterType while static objects are being initialised. CallOperation and ResolveComponent
 * build on the smaller searches here and turn a failed one into an error that names the object or
 * reference.
 */
#include "engine/scene/register.h"

#include <stdexcept>
#include <unordered_map>

#include <boost/core/demangle.hpp>

#include "engine/base/strings.h"

namespace engine {
namespace {

// Looked up for every component that a template builds.
std::unordered_map<std::string_view, const ComponentType*>& Registry() {
  // Built on first use, because registrations run from other source files whose order of
  // initialisation is not fixed. The keys are views, so a type's name must live as long as the
  // table.
  static std::unordered_map<std::string_view, const ComponentType*> types;
  return types;
}

}  // namespace

bool detail::RegisterType(const ComponentType& type) {
  if (Registry().emplace(type.name, &type).second) return true;
  throw std::logic_error("two component classes are named " + std::string(type.name));
}

// Starts from copies of the base's fields and operations, so later lookups need not climb to the
// base.
TypeBuilderBase::TypeBuilderBase(std::string_view name, const ComponentType& base,
                                 std::array<bool, kFramePhaseCount> phases)
    : type{.name = name, .base = &base, .fields = base.fields, .operations = base.operations} {
  for (size_t i = 0; i < phases.size(); ++i) type.phases[i] = phases[i];
}

void TypeBuilderBase::Add(const FieldInfo& field) { type.fields.push_back(field); }

// In front, so that it hides the base's operation of the same name.
void TypeBuilderBase::Add(const OperationInfo& operation) {
  type.operations.insert(type.operations.begin(), operation);
}

const ComponentType* ComponentType::Find(std::string_view name) {
  const auto found = Registry().find(name);
  return found != Registry().end() ? found->second : nullptr;
}

bool ComponentType::IsA(std::string_view className) const {
  return name == className || (base && base->IsA(className));
}

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
  const auto found = std::ranges::find(fields, fieldName, &FieldInfo::name);
  return found != fields.end() ? &*found : nullptr;
}

// Operations with and without an argument are kept apart, so both forms of one name can exist side
// by side.
const OperationInfo* ComponentType::FindOperation(std::string_view operationName, bool withArgument) const {
  const auto found = std::ranges::find_if(operations, [&](const OperationInfo& operation) {
    return operation.name == operationName && operation.takesArgument == withArgument;
  });
  return found != operations.end() ? &*found : nullptr;
}

Component* FindOperationOwner(const Object& object, std::string_view operation, bool withArgument) {
  for (const auto& component : object.components()) {
    if (component->componentType().FindOperation(operation, withArgument)) return component.get();
  }
  return nullptr;
}

void CallOperation(const Object& object, std::string_view operation, const Value& argument) {
  // A null argument selects the form without a parameter. An operation that exists only with a
  // parameter is then not found.
  Component* owner = FindOperationOwner(object, operation, !argument.IsNull());
  if (!owner) throw std::runtime_error(object.Path() + " has no operation " + std::string(operation));
  // Cannot be null here, as the owner was chosen by the same lookup.
  owner->componentType().FindOperation(operation, !argument.IsNull())->call(*owner, argument);
}

Object& ResolveObject(const Value& reference, std::string_view text, const ReadContext& context) {
  if (!text.starts_with('@') || !context.self) reference.Fail("expected a reference such as \"@Name\"");
  const std::string_view path = text.substr(1);
  if (path.empty()) return *context.self;
  if (path == ".." && context.self->parent()) return *context.self->parent();
  const size_t slash = path.find('/');
  // From Handle below Door, "@Door/Lock" is first sought below Handle, then below Door. Door's own
  // name then matches the first part, so Lock is sought directly below it. Without that step an
  // ancestor could not be named from inside.
  for (Object* scope = context.self; scope; scope = scope->parent()) {
    if (Object* found = scope->Find(path)) return *found;
    if (scope->name != path.substr(0, slash)) continue;
    if (Object* found = slash == path.npos ? scope : scope->Find(path.substr(slash + 1))) return *found;
  }
  reference.Fail("unknown reference '" + std::string(text) + "'");
}

Component* detail::ResolveComponent(const Value& reference, const ReadContext& context, bool (*accepts)(Component&),
                                    const std::type_info& type) {
  const std::vector<std::string> parts = Split(reference.AsText(), '#');
  const Object& object = ResolveObject(reference, parts[0], context);
  // "@Door#2" starts at 2 and only accepted components count down, so the second is returned. No
  // suffix means 1. A suffix that is not a number gives 0, which drops below zero at the first
  // match and so ends in the failure.
  int remaining = parts.size() > 1 ? ParseInt(parts[1]).value_or(0) : 1;
  for (const auto& component : object.components()) {
    if (accepts(*component) && --remaining == 0) return component.get();
  }
  reference.Fail("'" + reference.AsText() + "' has no " + boost::core::demangle(type.name()));
}

}  // namespace engine
