/*
 * Turns JSON files into dormant object trees and keeps them by name for cloning. A name passes
 * through `PathOf` and `Parse`, and a value parsed early waits in `readingAhead` until `Find` has
 * `Load` take it out and build it for `loaded`. `Prepare` and `MakeCopiesAhead` spread this work
 * and the making of copies over several calls, while the copies themselves are held by the
 * `World`. Only the parse may leave the calling thread; building uses the current world.
 */
#include "engine/scene/templates.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "engine/base/paths.h"
#include "engine/base/run_local.h"
#include "engine/base/strings.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Also holds null for a name without a template, so that `Find` does not look for its file again.
RunLocal<StringMap<Ref<Object>>> loaded;
/// Templates whose text is being read and parsed on a thread of its own; none when there is no such file.
RunLocal<StringMap<std::future<std::optional<Value>>>> readingAhead;

/// The copies still to be made ahead: a plan not yet asked, or what it asked for.
struct CopiesToMake {
  Templates::CopyPlan plan;
  std::vector<std::pair<std::string, size_t>> wanted;
};
RunLocal<CopiesToMake> copiesToMake;

/// Makes all objects and components first and sets the components' fields afterwards, since those may refer to any.
class TreeBuilder {
 public:
  explicit TreeBuilder(const ReadContext& context) : context_(context) {}

  Object& Build(const Value& node) {
    Object& root = MakeObject(node, nullptr);
    // `unread_` points into `node`, which must therefore live until the build is over.
    for (const auto& [component, fields] : unread_) ReadFields(*component, *fields);
    if (context_.catalog) Validate();
    return root;
  }

 private:
  Object& MakeObject(const Value& node, Object* parent) {
    Object& object = World::Current().MakeDormant(parent);
    for (const auto& [key, value] : node.members()) {
      if (key == "name") {
        object.name = value.AsText();
      } else if (key == "active") {
        object.SetActive(value.AsBool());
      } else if (key == "position") {
        ReadValue(value, object.position, context_);
      } else if (key == "rotation") {
        object.rotation = value.AsFloat();
      } else if (key == "scale") {
        ReadValue(value, object.scale, context_);
      } else if (key == "layer") {
        object.layer = value.AsText();
      } else if (key == "tag") {
        object.tag = value.AsText();
      } else if (key == "children") {
        for (const Value& child : value.items()) MakeObject(child, &object);
      } else {
        // Only the part before `#` names the type, so `Name#2` and `Name#3` can put two components
        // of type `Name` on one object.
        const ComponentType* type = ComponentType::Find(std::string_view(key).substr(0, key.find('#')));
        if (!type || !type->create) value.Fail("unknown component '" + key + "'");
        unread_.emplace_back(&object.Add(*type), &value);
      }
    }
    return object;
  }

  void ReadFields(Component& component, const Value& fields) {
    context_.self = &component.object();
    const ComponentType& type = component.componentType();
    for (const auto& [key, value] : fields.members()) {
      if (const FieldInfo* field = type.FindField(key)) {
        field->read(value, field->address(component), context_);
      } else if (key == "enabled") {
        component.SetEnabled(value.AsBool());
      } else {
        std::vector<std::string> known;
        known.reserve(type.fields.size());
        for (const FieldInfo& other : type.fields) known.emplace_back(other.name);
        value.Fail("unknown field '" + key + "' of " + std::string(type.name) + " (known: " + Join(known, ", ") + ")");
      }
    }
  }

  void Validate() const {
    for (const auto& [component, fields] : unread_) {
      try {
        // Called once all fields of the tree are set, so a check may look at other components too.
        // A failure is reported at the component's place in the data, with the object's path in
        // front.
        component->Validate(context_);
      } catch (const std::exception& error) {
        fields->Fail(component->object().Path() + ": " + error.what());
      }
    }
  }

  ReadContext context_;
  std::vector<std::pair<Component*, const Value*>> unread_;
};

// `scenes/menu` becomes `templates/scenes/menu.json` in the data folder. A name that starts with a
// slash or has two dots in a row anywhere gives no path, which the callers treat as a template
// that does not exist.
std::optional<std::filesystem::path> PathOf(std::string_view name) {
  // Names are also put together from what the server sends.
  if (name.starts_with('/') || name.find("..") != name.npos) return std::nullopt;
  return Paths::Current().data / "templates" / (std::string(name) + ".json");
}

/// Uses nothing of the run, so that a thread may call it.
std::optional<Value> Parse(const std::filesystem::path& path) {
  std::ifstream file(path);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return ParseJson(text.view());
}

Object* Load(std::string_view name) {
  std::optional<Value> node;
  if (const auto ahead = readingAhead->find(name); ahead != readingAhead->end()) {
    // Taken out of the map before `get`, which works only once and throws what the parse threw on
    // its thread: after a failure no spent future is left, and the next `Find` reads the file
    // afresh.
    std::future<std::optional<Value>> parsed = std::move(ahead->second);
    readingAhead->erase(ahead);
    node = parsed.get();
  } else if (const std::optional<std::filesystem::path> path = PathOf(name)) {
    node = Parse(*path);
  }
  return node ? &Templates::Build(*node) : nullptr;
}

}  // namespace

Object* Templates::Find(std::string_view name) {
  const auto found = loaded->find(name);
  // `Load` runs before the entry is made, so when it throws nothing is recorded.
  return (found != loaded->end() ? found : loaded->emplace(name, Load(name)).first)->second;
}

bool Templates::Exists(std::string_view name) {
  if (const auto found = loaded->find(name); found != loaded->end()) return found->second.get() != nullptr;
  const std::optional<std::filesystem::path> path = PathOf(name);
  std::error_code error;
  return path && std::filesystem::is_regular_file(*path, error);
}

void Templates::ReadAhead(std::string_view name) {
  if (loaded->contains(name) || readingAhead->contains(name)) return;
  if (const std::optional<std::filesystem::path> path = PathOf(name)) {
    readingAhead->emplace(name, std::async(std::launch::async, [path = *path] { return Parse(path); }));
  }
}

Object& Templates::Instantiate(std::string_view name, Object* parent) {
  const Object* original = Find(name);
  if (!original) throw std::runtime_error("there is no template '" + std::string(name) + "'");
  return original->Clone(parent);
}

bool Templates::Prepare(std::string_view name) {
  if (!loaded->contains(name)) {
    const auto ahead = readingAhead->find(name);
    if (ahead == readingAhead->end()) {
      // Read here rather than on a thread, whose own heap would keep its room afterwards.
      const std::optional<std::filesystem::path> path = PathOf(name);
      if (!path) return true;
      std::promise<std::optional<Value>> parsed;
      // Stored as a future that is ready at once, so that `Load` picks it up just as it does one
      // from `ReadAhead`.
      parsed.set_value(Parse(*path));
      readingAhead->emplace(name, parsed.get_future());
      return false;
    }
    if (ahead->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    // Building takes this call's share; the copy waits for the next.
    return Find(name) == nullptr;
  }
  const Object* original = Find(name);
  World& world = World::Current();
  if (original && world.CopiesAhead(*original) == 0) world.CopyAhead(*original);
  return true;
}

// Drops what is left of the plan before; copies already made stay with the `World`.
void Templates::PlanCopies(CopyPlan plan) { *copiesToMake = {std::move(plan), {}}; }

void Templates::MakeCopiesAhead(size_t most) {
  CopiesToMake& pending = *copiesToMake;
  // Asking the plan may cost a frame's share already.
  if (pending.plan) {
    // Taken out before it is asked, so that a plan is asked once even if it throws.
    pending.wanted = std::exchange(pending.plan, nullptr)();
    return;
  }
  World& world = World::Current();
  while (most > 0 && !pending.wanted.empty()) {
    const auto& [name, count] = pending.wanted.back();
    const Object* original = Find(name);
    // `count` includes the copies already held: with 3 wanted and 1 held, two are made. Entries
    // that are met or have no template are dropped without using up `most`.
    if (!original || world.CopiesAhead(*original) >= count) {
      pending.wanted.pop_back();
      continue;
    }
    world.CopyAhead(*original);
    --most;
  }
}

Object& Templates::Build(const Value& node, const ReadContext& context) { return TreeBuilder(context).Build(node); }

}  // namespace engine
