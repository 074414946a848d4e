#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/base/record.h"
#include "engine/base/strings.h"
#include "engine/io/yaml.h"

/// The content compiler: turns the text under content/ into the files that the game loads.
namespace content {

namespace fs = std::filesystem;
using engine::LoadYaml;
using engine::Value;

/// One run of the compiler, as its steps see it. Every operation is safe inside `ForEach`.
class Build final : public engine::AssetCatalog {
 public:
  Build(fs::path source, fs::path out, fs::path cache);

  const fs::path& source() const { return source_; }
  const fs::path& out() const { return out_; }

  /// The files below content/`folder` with that extension (any, when empty), sorted.
  std::vector<fs::path> Files(std::string_view folder, std::string_view extension = "") const;
  /// The path of `file` below content/`folder`, without its extension.
  std::string NameOf(const fs::path& file, std::string_view folder) const;

  /// Writes a file of the output folder, unless it already holds these bytes. Output that no step wrote is deleted.
  void Write(const fs::path& relative, std::string_view bytes);
  /// The result of `make`, kept between builds under `key`, which must hold everything that the result depends on.
  std::string Cached(std::string_view key, const std::function<std::string()>& make) const;

  /// Puts an asset into the downloadable bundle "db", "stage" or "string"; they are written in the packing phase.
  void AddToBundle(std::string_view bundle, std::string asset, std::string bytes);
  std::map<std::string, std::string> AssetsOf(std::string_view bundle) const;

  /// Makes a name known to the checks of later steps.
  void Declare(std::string_view kind, std::string_view name);
  bool Has(std::string_view kind, std::string_view name) const override;
  /// For reading content strictly, with every asset name checked.
  engine::ReadContext Checked() const { return {.strict = true, .catalog = this}; }

  /// Records a fault, which should begin with "file:line: ". The build goes on, to find more, and then fails.
  void Error(std::string message);
  /// Runs `work`, recording what it throws.
  void Try(const std::function<void()>& work);
  /// Runs `work(0)` to `work(count - 1)` on all cores, each as in `Try`.
  void ForEach(size_t count, const std::function<void(size_t)>& work);
  const std::vector<std::string>& errors() const { return errors_; }

  /// Runs every registered step. False when there were errors.
  bool Run();

 private:
  void DeleteStaleOutput();

  fs::path source_, out_, cache_;
  mutable std::mutex mutex_;
  engine::StringMap<std::set<std::string, std::less<>>> declared_;
  engine::StringMap<std::map<std::string, std::string>> bundles_;
  std::set<fs::path> written_;
  std::vector<std::string> errors_;
};

/// Steps run phase by phase, so that each can check the names which the phases before it declared.
enum class Phase { Assets, Animations, Data, Templates, Packing };

/// Registers a step: `const Step kArt("art", Phase::Assets, CompileArt);`.
struct Step {
  Step(std::string_view name, Phase phase, void (*run)(Build&));
};

std::string ReadBytes(const fs::path& file);

}  // namespace content
