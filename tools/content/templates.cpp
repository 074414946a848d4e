/*
 * Expands the template and scene sources into plain object trees, checks them and writes them as
 * JSON, and passes the sorting layers on. A first pass gathers the sources by path and declares
 * the names, so that the second can check references between templates in whatever order they
 * come. Within an expansion, parameters are filled in first, then the parent is expanded, and the
 * template's own members and children are laid over it. The recursion shares one stack of open
 * templates, which stops a template that reaches itself.
 */
#include "content/templates.h"

#include <algorithm>

#include "engine/base/math.h"
#include "engine/scene/templates.h"

namespace content {
namespace {

using engine::Vec2;

/// A text that is exactly "$name" becomes that value, and a map drops such a member when the value is null. "${name}"
/// is replaced inside any text.
void Substitute(Value& value, const Value& arguments) {
  // "$size" looks up "size". "${i}" looks up "{i}", finds nothing, and falls through to the
  // replacement inside texts.
  const auto argumentFor = [&](const Value& text) {
    return text.IsText() && text.AsText().starts_with('$') ? arguments.Find(text.AsText().substr(1)) : nullptr;
  };
  if (value.IsList()) {
    for (Value& item : value.items()) Substitute(item, arguments);
  } else if (value.IsMap()) {
    // Null arguments are dealt with before the recursion below, which would turn the member into a
    // null instead of dropping it.
    std::erase_if(value.members(), [&](const Value::Member& member) {
      const Value* argument = argumentFor(member.value);
      return argument && argument->IsNull();
    });
    for (Value::Member& member : value.members()) Substitute(member.value, arguments);
  } else if (const Value* argument = argumentFor(value)) {
    Value whole = *argument;
    // An argument from a file keeps its own place for error messages; one without a place takes
    // that of the text it fills.
    if (whole.origin().empty()) whole.CopyOrigin(value);
    value = std::move(whole);
  } else if (value.IsText() && value.AsText().find("${") != std::string::npos) {
    std::string text = value.AsText();
    for (const auto& [name, part] : arguments.members()) {
      if (!part.IsList() && !part.IsMap())
        text = engine::ReplaceAll(text, std::string("${").append(name).append("}"), part.AsText());
    }
    Value filled(text);
    filled.CopyOrigin(value);
    value = std::move(filled);
  }
}

bool IsInstruction(std::string_view key) {
  return key == "extends" || key == "with" || key == "params" || key == "abstract" || key == "children";
}

void CompileSortingLayers(Build& build) {
  const fs::path file = build.source() / "sorting_layers.yaml";
  if (!fs::exists(file)) return;
  const auto names = engine::FromValue<std::vector<std::string>>(LoadYaml(file));
  for (const std::string& name : names) build.Declare("layer", name);
  build.Write("sorting_layers.txt", engine::Join(names, "\n"));
}

void CompileTemplates(Build& build) {
  engine::StringMap<Value> sources;
  for (const auto& [folder, prefix] : {std::pair("templates", ""), std::pair("scenes", "scenes/")}) {
    for (const fs::path& file : build.Files(folder, ".yaml")) {
      build.Try([&] {
        // A file of several templates names each as if it were a file beside this one.
        const std::string name = prefix + build.NameOf(file, folder);
        Value source = LoadYaml(file);
        Value several = source.Find("templates") ? source["templates"] : Value::Map({{file.stem().string(), source}});
        for (auto& [stem, node] : several.members()) {
          const std::string path = (fs::path(name).parent_path() / stem).generic_string();
          if (!sources.emplace(path, node).second) node.Fail("the template '" + path + "' exists twice");
        }
      });
    }
  }
  std::vector<std::string> names;
  for (const auto& [name, source] : sources) {
    // An abstract template stays among the sources for others to extend, but is neither declared
    // nor written.
    if (source["abstract"] != Value(true)) build.Declare("template", names.emplace_back(name));
  }
  TemplateExpander expander(std::move(sources));
  for (const std::string& name : names) {
    build.Try([&] {
      const Value tree = expander.Expand(name);
      // The result is discarded: the call is there for what it throws, which leaves the file
      // unwritten.
      engine::Templates::Build(tree, build.Checked());
      build.Write("templates/" + name + ".json", engine::DumpJson(tree));
    });
  }
}

const Step kSortingLayers("sorting layers", Phase::Assets, CompileSortingLayers);
const Step kTemplates("templates", Phase::Templates, CompileTemplates);

}  // namespace

Value TemplateExpander::Expand(const std::string& name) {
  // An expansion that failed threw past the `pop_back`, so its names may still be on the stack.
  open_.clear();
  return ExpandFile(name, {});
}

Value TemplateExpander::ExpandFile(const Value& name, const Value& arguments) {
  const auto source = sources_.find(name.AsText());
  if (source == sources_.end()) name.Fail("unknown template '" + name.AsText() + "'");
  // If a extends b and b extends a, the stack holds both when a is asked for again.
  if (std::ranges::find(open_, source->first) != open_.end()) name.Fail("'" + source->first + "' extends itself");

  Value node = source->second;
  // The declared parameters are defaults that arguments overwrite: with `size` 1 declared and 2
  // given, "$size" becomes 2. A nested `with` is filled in here too, before it is passed on.
  Value parameters = node["params"];
  for (const auto& [key, argument] : arguments.members()) {
    if (!parameters.Find(key)) argument.Fail("'" + source->first + "' has no parameter '" + key + "'");
    parameters.Set(key, argument);
  }
  node.Erase("params");
  Substitute(node, parameters);
  // Set before the expansion, so that it replaces the parent's name: "ui/ok" is called "ok".
  if (!node.Find("name")) node.Set("name", fs::path(source->first).filename().string());

  open_.push_back(source->first);
  Value tree = ExpandNode(node, {});
  open_.pop_back();
  return tree;
}

Value TemplateExpander::ExpandNode(const Value& node, Value base) {
  if (const Value* parent = node.Find("extends")) {
    base = ExpandFile(*parent, node["with"]);
  } else if (const Value* arguments = node.Find("with")) {
    arguments->Fail("'with' needs 'extends'");
  }
  base.members();
  base.CopyOrigin(node);
  for (const auto& [key, value] : node.members()) {
    if (IsInstruction(key)) continue;
    Value* inherited = base.Find(key);
    if (value == Value("remove") && key != "name") {
      base.Erase(key);
    } else if (inherited && inherited->IsMap() && (value.IsMap() || value.IsNull())) {
      // Maps merge one level deep: {y: 5} over {x: 1, y: 2} gives {x: 1, y: 5}, but a map inside
      // them is replaced whole. A null changes nothing.
      for (const auto& [field, setting] : value.members()) inherited->Set(field, setting);
    } else {
      base.Set(key, value);
    }
  }
  // Counted before any child is added, so that the node's own children override inherited ones but
  // never each other.
  const size_t inheritedCount = base["children"].items().size();
  for (const Value& child : node["children"].items()) AddChild(base, inheritedCount, child);
  return base;
}

void TemplateExpander::AddChild(Value& parent, size_t inheritedCount, const Value& child) {
  if (const Value* repeat = child.Find("repeat")) {
    for (int i = 0; i < repeat->AsInt(); ++i) {
      Value copy = child;
      copy.Erase("repeat");
      copy.Erase("step");
      // Filled in before the copy is matched by name, so "slot${n}" can override an inherited
      // "slot2". `i` counts from 0, `n` from 1.
      Substitute(copy, Value::Map({{"i", i}, {"n", i + 1}}));
      if (const Value* step = child.Find("step")) {
        // A position with x 5 and a step of 10 across gives 5, 15 and 25 for a repeat of 3.
        const Vec2 offset = engine::FromValue<Vec2>(*step) * static_cast<float>(i);
        copy.Set("position", engine::ToValue(engine::FromValue<Vec2>(child["position"]) + offset));
      }
      AddChild(parent, inheritedCount, copy);
    }
    return;
  }
  if (!parent.Find("children")) parent.Set("children", Value::List());
  std::vector<Value>& children = parent.Find("children")->items();
  for (size_t i = 0; i < inheritedCount; ++i) {
    if (child.Find("name") && children[i]["name"] == child["name"]) {
      children[i] = ExpandNode(child, std::move(children[i]));
      return;
    }
  }
  children.push_back(ExpandNode(child, {}));
}

}  // namespace content
