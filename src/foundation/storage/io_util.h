#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/prelude.h"

namespace Tumbleroo::OutGame {

/// The player's own files, and the addresses of the files shipped with the game.
struct IOUtil {
  /// The file's place in the player's home folder. Throws for a name that would lead out of it.
  static std::string pathForDocumentsFile(std::string_view filename);
  /// Replaces the file by `str` and a line end.
  static void writeStringToFile(std::string_view str, std::string_view filename);
  /// The file's first line; nothing when the file is missing or empty.
  static std::optional<std::string> readStringFromFile(std::string_view filename);

  /// The "file://" address of a shipped file, such as "version_info.txt".
  static std::string pathForStreamingAssetsFile(std::string_view filename);
  /// The address of a shipped bundle. A name that is an address already stays as it is.
  static std::string pathForStreamingAssetBundleFile(std::string_view filename);
};

}  // namespace Tumbleroo::OutGame
