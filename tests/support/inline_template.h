#pragma once

#include <string>

#include "engine/base/paths.h"
#include "engine/io/files.h"
#include "engine/io/yaml.h"
#include "engine/scene/templates.h"

namespace test_support {

/// A live clone of a template written in YAML. It cannot use `extends` or `repeat`, which the compiler resolves.
inline engine::Object& MakeFromYaml(const std::string& yaml) {
  const std::filesystem::path file = engine::Paths::Current().home / "test.yaml";
  engine::Files::WriteAtomically(file, yaml);
  return engine::Templates::Build(engine::LoadYaml(file), {.strict = true}).Clone();
}

}  // namespace test_support
