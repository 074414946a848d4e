#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The text packed with the game under `path`, which has no extension; its source is content/resources/`path`.txt
/// or .json. Nothing when there is none.
std::optional<std::string> LoadTextResource(std::string_view path);

/// Where that text lies inside the data folder.
std::filesystem::path TextResourceFile(std::string_view path);

}  // namespace engine
