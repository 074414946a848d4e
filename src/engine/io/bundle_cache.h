#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Bundle;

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
  /// Keeps the bundle's file, which the caller has just found to have that hash, writing it on a thread of its own.
  /// Whatever the cache does next waits for the write first.
  void StoreLater(std::string_view name, std::string_view hash, std::shared_ptr<const Bundle> bundle);
  void MarkAsUsed(std::string_view name, std::string_view hash);
  /// The file of the version of that bundle that was used last, if any: the likeliest to be asked for next.
  std::optional<std::filesystem::path> LatestFileOf(std::string_view name) const;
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
  /// The file for that version, once the others leave room for it; nothing when it cannot be kept.
  std::optional<std::filesystem::path> MakeRoom(std::string_view name, std::string_view hash, std::uintmax_t size);
  /// Logs trouble, from any thread.
  static void WriteFile(const std::filesystem::path& file, std::string_view bytes);
  /// Waits for the writes under way, or for those of one file.
  void Settle(const std::optional<std::filesystem::path>& file = std::nullopt) const;

  std::filesystem::path folder_;
  std::uintmax_t limit_ = kDefaultLimit;
  struct Write {
    std::filesystem::path file;
    std::uintmax_t size;
    // The futures of std::async wait for their thread when they are dropped, so no write outlives the cache.
    std::future<void> done;
  };
  mutable std::vector<Write> writes_;
};

}  // namespace engine
