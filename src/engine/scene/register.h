/*
 * Builds the description of a component class from its member pointers, so that templates can set
 * fields and call operations by name. REGISTER_COMPONENT defines the class's StaticType, where a
 * TypeBuilder starts from the base's description and adds to it, and a static flag enters the
 * result in the table at start-up. Each field gets functions for its address, for reading and for
 * copying, and each operation gets one for calling. Copying also redirects references to objects
 * inside the cloned tree, and Codec reads references from their text form.
 */
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/base/macros.h"
#include "engine/base/record.h"
#include "engine/scene/component_type.h"

/// In a component's source file and namespace, says what templates may set and call. Both lists are optional, may name
/// private members, and add to those of the base:
///
///     REGISTER_COMPONENT(Door, FIELDS(handle, openSeconds), OPERATIONS(Open, SetLocked));
///
/// An overloaded operation is listed by its argument: `OVERLOAD(Show, int), OVERLOAD(Show)`.
#define REGISTER_COMPONENT(Class, ...)                                                                               \
  const ::engine::ComponentType& Class::StaticType() {                                                               \
    static const ::engine::ComponentType registered = [] {                                                           \
      ::engine::TypeBuilder<Class> builder(                                                                          \
          #Class,                                                                                                    \
          {::engine::detail::IsOverridden(&Class::OnFixedFrame), ::engine::detail::IsOverridden(&Class::OnFrame),    \
           ::engine::detail::IsOverridden(&Class::OnAnimate), ::engine::detail::IsOverridden(&Class::OnLateFrame)}); \
      __VA_OPT__((void)(__VA_ARGS__);)                                                                               \
      return std::move(builder.type);                                                                                \
    }();                                                                                                             \
    return registered;                                                                                               \
  }                                                                                                                  \
  static const bool ENGINE_CONCAT(kRegistered, __COUNTER__) = ::engine::detail::RegisterType(Class::StaticType())

// Expands to a chain of calls on the local builder, such as
// builder.Field<&Self::handle>("handle"). FIELDS and OPERATIONS may stand side by side because the
// comma between them becomes the comma operator.
#define FIELDS(...) builder ENGINE_FOR_EACH(ENGINE_FIELD, __VA_ARGS__)
#define OPERATIONS(...) builder ENGINE_FOR_EACH(ENGINE_OPERATION, __VA_ARGS__)
// The cast picks one overload by its parameter list. It fits only members that return void and are
// not const.
#define OVERLOAD(name, ...) builder.Operation<static_cast<void (Self::*)(__VA_ARGS__)>(&Self::name)>(#name)
#define ENGINE_FIELD(name) .Field<&Self::name>(#name)
#define ENGINE_OPERATION(name) .Operation<&Self::name>(#name)

namespace engine {

/// What "@..." in a template names, seen from `context.self`: "@" is that object, "@.." its parent, and "@Name" or
/// "@Name/Below" the nearest object of that name, looked for below it first and then below each ancestor in turn.
Object& ResolveObject(const Value& reference, std::string_view text, const ReadContext& context);

namespace detail {

// Returns true or throws on a duplicate name. The result exists so that the call can initialise a
// static variable.
bool RegisterType(const ComponentType& type);
/// `accepts` picks the components that count; a reference that ends in "#2" takes the second of them.
Component* ResolveComponent(const Value& reference, const ReadContext& context, bool (*accepts)(Component&),
                            const std::type_info& type);

// A pointer to an inherited member has the type of the class that declares it. &Door::OnFrame is
// thus a pointer into Component unless Door or a class between them overrides it, and an override
// in such a base counts too.
template <class Class>
constexpr bool IsOverridden(void (Class::*)()) {
  return !std::is_same_v<Class, Component>;
}

// Has no body, as it is used only inside decltype. References and const are stripped, so a
// parameter of const std::string& is stored as a std::string.
template <class Class, class Result, class... Arguments>
std::tuple<std::remove_cvref_t<Arguments>...> ArgumentsOf(Result (Class::*)(Arguments...));
template <class Class, class Result, class... Arguments>
std::tuple<std::remove_cvref_t<Arguments>...> ArgumentsOf(Result (Class::*)(Arguments...) const);

}  // namespace detail

template <class T>
struct Codec<Ref<T>> {
  static void Read(const Value& value, Ref<T>& out, const ReadContext& context) {
    if (value.IsNull()) {
      out = nullptr;
    } else if constexpr (std::is_same_v<T, Object>) {
      out = &ResolveObject(value, value.AsText(), context);
    } else {
      // Captures nothing, so it converts to the plain function pointer that ResolveComponent
      // takes. The cast also works when T is an interface outside the Component classes.
      const auto accepts = [](Component& component) { return dynamic_cast<T*>(&component) != nullptr; };
      out = dynamic_cast<T*>(detail::ResolveComponent(value, context, accepts, typeid(T)));
    }
  }
};

/// Points the references inside a copied field at the copies. A type of its own kind offers `void Remap(const
/// CloneMap&)`.
template <class T>
void RemapRefs(T& field, const CloneMap& copies);

template <class T>
void RemapRefs(Ref<T>& ref, const CloneMap& copies) {
  const auto copy = copies.find(dynamic_cast<const Entity*>(ref.get()));
  // A target that is not in the map lies outside the copied tree, and the reference to it stays as
  // it is.
  if (copy != copies.end()) ref = dynamic_cast<T*>(copy->second);
}

// The order of the cases matters. A type's own Remap goes first. Maps come before other containers
// because their entries are pairs with constant keys, so only the values are visited. The last
// case needs elements of class type and covers optionals and sequences: a vector of Ref is walked,
// while a vector of int, a string or a number matches nothing and is left alone.
template <class T>
void RemapRefs(T& field, const CloneMap& copies) {
  if constexpr (requires { field.Remap(copies); }) {
    field.Remap(copies);
  } else if constexpr (Record<T>) {
    ForEachField(field, [&](const char*, auto& member) { RemapRefs(member, copies); });
  } else if constexpr (requires { typename T::mapped_type; }) {
    for (auto& entry : field) RemapRefs(entry.second, copies);
  } else if constexpr (requires { requires std::is_class_v<typename T::value_type>; }) {
    if constexpr (requires { field.has_value(); }) {
      if (field) RemapRefs(*field, copies);
    } else {
      for (auto& item : field) RemapRefs(item, copies);
    }
  }
}

// Hides the field's type behind void pointers, so the caller must pass the address of a field that
// really is a T.
template <class T>
struct FieldAccess {
  static void Read(const Value& value, void* field, const ReadContext& context) {
    ReadValue(value, *static_cast<T*>(field), context);
  }
  static void Copy(const void* from, void* to, const CloneMap& copies) {
    // The assignment yields the target, so the references are redirected in the copy and the
    // source is not touched.
    RemapRefs(*static_cast<T*>(to) = *static_cast<const T*>(from), copies);
  }
};

class TypeBuilderBase {
 public:
  ComponentType type;

 protected:
  TypeBuilderBase(std::string_view name, const ComponentType& base, std::array<bool, kFramePhaseCount> phases);
  void Add(const FieldInfo& field);
  void Add(const OperationInfo& operation);
};

template <class T>
class TypeBuilder : public TypeBuilderBase {
 public:
  TypeBuilder(std::string_view name, std::array<bool, kFramePhaseCount> phases)
      : TypeBuilderBase(name, T::Base::StaticType(), phases) {
    static_assert(std::is_base_of_v<typename T::Base, T>);
    // An abstract class gets no create function here, and none comes from the base, but it can
    // still be a base and be looked up.
    if constexpr (!std::is_abstract_v<T>) type.create = [] { return std::unique_ptr<Component>(new T()); };
  }

  // The member is a template argument, so the lambda needs no capture and each field has its own
  // accessor. The owner must be a T or derived from it, as the cast is not checked.
  template <auto member>
  TypeBuilder& Field(std::string_view name) {
    using Type = std::remove_reference_t<decltype(std::declval<T&>().*member)>;
    Add(FieldInfo{name, &typeid(Type), [](Component& owner) -> void* { return &(static_cast<T&>(owner).*member); },
                  FieldAccess<Type>::Read, FieldAccess<Type>::Copy});
    return *this;
  }

  // Wraps the member in a function that takes a Value, which is ignored when the member has no
  // parameter. Otherwise it is converted to the parameter's type, with references such as "@Name"
  // looked up from the owner's object. The converted value is a temporary that lasts only for the
  // call, so an operation must not keep a reference to it.
  template <auto member>
  TypeBuilder& Operation(std::string_view name) {
    using Arguments = decltype(detail::ArgumentsOf(member));
    static_assert(std::tuple_size_v<Arguments> <= 1, "an operation takes no argument or one");
    Add(OperationInfo{name, std::tuple_size_v<Arguments> == 1, [](Component& owner, const Value& argument) {
                        if constexpr (std::tuple_size_v<Arguments> == 0) {
                          (static_cast<T&>(owner).*member)();
                        } else {
                          using Argument = std::tuple_element_t<0, Arguments>;
                          (static_cast<T&>(owner).*member)(FromValue<Argument>(argument, {.self = &owner.object()}));
                        }
                      }});
    return *this;
  }
};

}  // namespace engine
