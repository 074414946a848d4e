#pragma once

#include <string>
#include <string_view>

#include "engine/scene/object.h"

namespace engine {

/// Ready-made object trees from content/templates, named by their path there without the extension.
namespace Templates {

/// The template, loaded on first use, or null when there is none of that name. Use `Clone` on it.
Object* Find(std::string_view name);
/// Starts reading and parsing the template on a thread, so that `Find` has only to build it.
void ReadAhead(std::string_view name);
/// A clone of the template. Throws when there is none.
Object& Instantiate(std::string_view name, Object* parent = nullptr);
/// Makes a template from its compiled form. Throws `DataError`.
Object& Build(const Value& node, const ReadContext& context = {});

}  // namespace Templates

/// A field that names a template.
struct TemplateRef {
  std::string name;

  explicit operator bool() const { return !name.empty(); }
  Object* get() const { return Templates::Find(name); }
  Object& Instantiate(Object* parent = nullptr) const { return Templates::Instantiate(name, parent); }
  void Read(const Value& value, const ReadContext& context) { name = context.AssetName("template", value); }
};

}  // namespace engine
