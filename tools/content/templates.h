#pragma once

#include <functional>
#include <string>
#include <vector>

#include "content/step.h"

namespace content {

/// Works out `extends`, `params`, `with` and `repeat`, leaving plain trees of objects. docs/engine.md has the rules.
class TemplateExpander {
 public:
  explicit TemplateExpander(engine::StringMap<Value> sources) : sources_(std::move(sources)) {}

  /// Throws `DataError`.
  Value Expand(const std::string& name);

 private:
  Value ExpandFile(const Value& name, const Value& arguments);
  Value ExpandNode(const Value& node, Value base);
  void AddChild(Value& parent, size_t inheritedCount, const Value& child);

  engine::StringMap<Value> sources_;
  std::vector<std::string> open_;
};

}  // namespace content
