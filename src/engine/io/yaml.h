#pragma once

#include <filesystem>

#include "engine/base/value.h"

namespace engine {

/// Every value knows its file and line. Quoted scalars are texts; plain ones are what they look like.
/// Anchors and "<<" merge keys work. Throws `DataError`.
Value LoadYaml(const std::filesystem::path& file);
/// The same for a text in memory; `fileName` is what the messages call it.
Value ParseYaml(const std::string& text, const std::string& fileName);

}  // namespace engine
