#pragma once

#include <filesystem>

namespace engine {

/// The folders of this run.
struct Paths {
  /// The compiled content; read only.
  std::filesystem::path data;
  /// The player's files.
  std::filesystem::path home;
  /// Downloads, which can be fetched again.
  std::filesystem::path cache;

  /// The `Runtime` sets them; without one, only `data` is known.
  static Paths& Current();
  /// The "data" folder beside the folder of the running program.
  static std::filesystem::path DefaultData();
};

}  // namespace engine
