#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

/// Ready-made object trees from content/templates, named by their path there without the extension.
namespace Templates {

/// The template, loaded on first use, or null when there is none of that name. Use `Clone` on it.
Object* Find(std::string_view name);
/// Whether there is a template of that name, without loading it.
bool Exists(std::string_view name);
/// Starts reading and parsing the template on a thread, so that `Find` has only to build it.
void ReadAhead(std::string_view name);
/// Readies the template for its next clone a step a call, for frames with time to spare to take a part each: a call
/// reads and parses it, unless `ReadAhead` is at it, the first once that is done builds it, and the next makes the copy
/// that its next clone takes. True once it is ready, or when there is no such template.
bool Prepare(std::string_view name);
/// A clone of the template. Throws when there is none.
Object& Instantiate(std::string_view name, Object* parent = nullptr);
/// Templates and how many copies of each should be held for their next clones.
using CopyPlan = std::function<std::vector<std::pair<std::string, size_t>>()>;
/// Replaces the plan of copies to make ahead, which is asked only when `MakeCopiesAhead` is first called, so that it
/// may read what a thread is still preparing now.
void PlanCopies(CopyPlan plan);
/// Makes at most `most` of the planned copies, each a dormant copy that the template's next clone takes rather than
/// copying the template then: for frames with time to spare, such as a loading screen's.
void MakeCopiesAhead(size_t most);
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
