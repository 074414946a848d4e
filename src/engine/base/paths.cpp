/*
 * Keeps the run's folders, finding the data folder from the running program: /opt/game/bin/app
 * gives /opt/game/data.
 */
#include "engine/base/paths.h"

#include "engine/base/run_local.h"

namespace engine {

Paths& Paths::Current() {
  static RunLocal<Paths> current{[] { return Paths{.data = DefaultData()}; }};
  return *current;
}

std::filesystem::path Paths::DefaultData() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "data";
}

}  // namespace engine
