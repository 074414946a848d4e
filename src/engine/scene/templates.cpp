#include "engine/scene/templates.h"

#include <fstream>
#include <sstream>

#include "engine/base/paths.h"
#include "engine/base/run_local.h"
#include "engine/base/strings.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

RunLocal<StringMap<Ref<Object>>> loaded;

/// Makes all objects and components first and sets the components' fields afterwards, since those may refer to any.
class TreeBuilder {
 public:
  explicit TreeBuilder(const ReadContext& context) : context_(context) {}

  Object& Build(const Value& node) {
    Object& root = MakeObject(node, nullptr);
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
        const ComponentType* type = ComponentType::Find(Split(key, '#')[0]);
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
        component->Validate(context_);
      } catch (const std::exception& error) {
        fields->Fail(component->object().Path() + ": " + error.what());
      }
    }
  }

  ReadContext context_;
  std::vector<std::pair<Component*, const Value*>> unread_;
};

Object* Load(std::string_view name) {
  // Names are also put together from what the server sends.
  if (name.starts_with('/') || name.find("..") != name.npos) return nullptr;
  std::ifstream file(Paths::Current().data / "templates" / (std::string(name) + ".json"));
  if (!file) return nullptr;
  std::ostringstream text;
  text << file.rdbuf();
  return &Templates::Build(ParseJson(text.view()));
}

}  // namespace

Object* Templates::Find(std::string_view name) {
  const auto found = loaded->find(name);
  return (found != loaded->end() ? found : loaded->emplace(name, Load(name)).first)->second;
}

Object& Templates::Instantiate(std::string_view name, Object* parent) {
  const Object* original = Find(name);
  if (!original) throw std::runtime_error("there is no template '" + std::string(name) + "'");
  return original->Clone(parent);
}

Object& Templates::Build(const Value& node, const ReadContext& context) { return TreeBuilder(context).Build(node); }

}  // namespace engine
