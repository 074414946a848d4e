/*
 * Maps a resource name to a .txt file below the data folder, and reads it only when the name
 * passes the path check.
 */
#include "engine/io/text_resources.h"

#include "engine/base/paths.h"
#include "engine/io/files.h"

namespace engine {

std::optional<std::string> LoadTextResource(std::string_view path) {
  if (!Files::IsSafePath(path)) return std::nullopt;
  return Files::Read(Paths::Current().data / TextResourceFile(path));
}

std::filesystem::path TextResourceFile(std::string_view path) { return "resources/" + std::string(path) + ".txt"; }

}  // namespace engine
