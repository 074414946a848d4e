/*
 * Turns template text into actions and runs them alongside callbacks added by code. An action with
 * a callback just calls it; one without came from a template and looks up its operation by name on
 * its owner at each run. Parsing rejects operations that no owner offers, which is what lets the
 * run use the lookup's result unchecked.
 */
#include "engine/scene/action_list.h"

#include "engine/base/diagnostics.h"
#include "engine/scene/register.h"

namespace engine {
namespace {

constexpr std::string_view kSetActive = "SetActive";

}  // namespace

void ActionList::Add(const Entity* owner, std::function<void()> callback, std::string name) {
  // An empty callback is dropped, because `Run` takes an action without one for a template's
  // operation.
  if (callback) actions_.push_back({owner, std::move(name), std::move(callback)});
}

void ActionList::AddOnce(const Entity* owner, std::function<void()> callback, std::string name) {
  if (callback) actions_.push_back({owner, std::move(name), std::move(callback), {}, true});
}

void ActionList::Set(const Entity* owner, std::function<void()> callback) {
  Clear();
  Add(owner, std::move(callback));
}

void ActionList::Append(const ActionList& other) {
  // Goes over a copy, since appending a list to itself would otherwise grow the vector under the
  // loop.
  for (Action& action : std::vector(other.actions_)) actions_.push_back(std::move(action));
}

void ActionList::Remove(const Entity* owner, std::string_view name) {
  std::erase_if(actions_, [&](const Action& action) {
    return action.owner.get() == owner && (name.empty() || action.name == name);
  });
}

void ActionList::operator()() {
  // Running from a copy lets a callback change this list: what it adds waits for the next call,
  // and what it removes still runs in this one. One-time actions leave beforehand, so a nested
  // call does not repeat them.
  const std::vector<Action> due = actions_;
  std::erase_if(actions_, [](const Action& action) { return action.once || (action.owner.WasSet() && !action.owner); });
  for (const Action& action : due) CatchAndReport([&] { action.Run(); });
}

void ActionList::Action::Run() const {
  // An owner that has gone silences its action, but a callback added without an owner still runs.
  if (owner.WasSet() && !owner) return;
  if (callback) return callback();
  auto* target = const_cast<Entity*>(owner.get());
  if (auto* object = dynamic_cast<Object*>(target)) return object->SetActive(argument.AsBool());
  auto& component = static_cast<Component&>(*target);
  component.componentType().FindOperation(name, !argument.IsNull())->call(component, argument);
}

ActionList::Action ActionList::Parse(const Value& value, const ReadContext& context) {
  Action action{.name = value.AsText()};
  // `SelectTab(2)` becomes the name `SelectTab` and the argument `2`; `OnOk` keeps a null
  // argument.
  if (const size_t open = action.name.find('('); open != std::string::npos && action.name.ends_with(')')) {
    action.argument = action.name.substr(open + 1, action.name.size() - open - 2);
    action.name.resize(open);
  }
  const bool withArgument = !action.argument.IsNull();
  // The argument is already cut off, so a dot inside it, as in `Scale(0.5)`, is not taken for the
  // one after the target.
  if (const size_t dot = action.name.rfind('.'); dot != std::string::npos) {
    const Object& target = ResolveObject(value, action.name.substr(0, dot), context);
    action.name.erase(0, dot + 1);
    action.owner = FindOperationOwner(target, action.name, withArgument);
    // A component's own operation of this name comes before the object's.
    if (!action.owner && action.name == kSetActive && withArgument) action.owner = &target;
  } else {
    for (const Object* scope = context.self; scope && !action.owner; scope = scope->parent()) {
      action.owner = FindOperationOwner(*scope, action.name, withArgument);
    }
  }
  if (!action.owner) value.Fail("unknown operation '" + value.AsText() + "'");
  return action;
}

void ActionList::Read(const Value& value, const ReadContext& context) {
  Clear();
  if (value.IsList()) {
    for (const Value& item : value.items()) Append(FromValue<ActionList>(item, context));
  } else if (!value.IsNull()) {
    actions_.push_back(Parse(value, context));
  }
}

void ActionList::Remap(const CloneMap& copies) {
  // Must come before the remapping, because `copies` is keyed by the original owners.
  std::erase_if(actions_, [&](const Action& action) { return action.callback && copies.contains(action.owner.get()); });
  for (Action& action : actions_) RemapRefs(action.owner, copies);
}

}  // namespace engine
