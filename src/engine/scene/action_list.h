#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component_type.h"

namespace engine {

/// What a button or the like does: operations bound in its template, and callbacks added by code.
///
/// A template gives one action or a list: `OnOk`, `SelectTab(2)`, or with a target `"@Shop.Open(gold)"`. Without a
/// target it goes to the nearest object, this one or an ancestor, that has a component with that operation.
/// `"@Name.SetActive(false)"` works on any object.
class ActionList {
 public:
  /// `name` is for `Remove`. In a clone, callbacks stay bound to the original owner, and those of an owner that was
  /// cloned along are left out, since the copy of that owner adds its own.
  void Add(const Entity* owner, std::function<void()> callback, std::string name = {});
  /// Like `Add`, but the action leaves the list when it runs.
  void AddOnce(const Entity* owner, std::function<void()> callback, std::string name = {});
  /// Replaces all actions.
  void Set(const Entity* owner, std::function<void()> callback);
  void Append(const ActionList& other);
  /// Removes the owner's actions of that name, or all of them.
  void Remove(const Entity* owner, std::string_view name = {});
  void Clear() { actions_.clear(); }
  bool empty() const { return actions_.empty(); }

  /// Runs the actions in order; an exception ends only the one that threw it.
  void operator()();

  void Read(const Value& value, const ReadContext& context);
  void Remap(const CloneMap& copies);

 private:
  struct Action {
    Ref<const Entity> owner;
    std::string name;
    /// Empty for an operation from a template.
    std::function<void()> callback;
    Value argument;
    bool once = false;

    void Run() const;
  };

  static Action Parse(const Value& value, const ReadContext& context);

  std::vector<Action> actions_;
};

}  // namespace engine
