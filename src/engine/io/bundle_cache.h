#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Downloaded bundles on disk, one file for each name and hash. When it is full, the longest unused files go first.
/// Trouble with the disk is logged and never stops the game: the bundle is simply fetched again next time.
class BundleCache {
 public:
  /// The cache of this run, in the player's cache folder.
  static BundleCache& Shared();

  explicit BundleCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  bool Contains(std::string_view name, std::string_view hash) const;
  /// Nothing when that version is absent. A file that no longer fits its hash is deleted and counts as absent.
  std::optional<std::string> Read(std::string_view name, std::string_view hash);
  /// Keeps the bytes under their own hash. A bundle larger than the whole cache is not kept.
  void Store(std::string_view name, std::string_view bytes);
  /// The same, for bytes that the caller has just found to have that hash.
  void StoreChecked(std::string_view name, std::string_view hash, std::string_view bytes);
  void MarkAsUsed(std::string_view name, std::string_view hash);
  void Clear();

  void SetLimit(std::uintmax_t bytes);
  std::uintmax_t limit() const { return limit_; }
  std::uintmax_t SpaceOccupied() const;
  std::uintmax_t SpaceFree() const;

 private:
  static constexpr std::uintmax_t kDefaultLimit = std::uintmax_t{1} << 30;

  /// Nothing for a name or hash that would lead out of the folder.
  std::optional<std::filesystem::path> FileOf(std::string_view name, std::string_view hash) const;
  void ShrinkTo(std::uintmax_t bytes);

  std::filesystem::path folder_;
  std::uintmax_t limit_ = kDefaultLimit;
};

}  // namespace engine
