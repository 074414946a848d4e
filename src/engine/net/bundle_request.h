#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/io/bundle.h"
#include "engine/net/web_request.h"

namespace engine {

/// Fetches a bundle and opens it. Polled like a WebRequest.
///
/// A transfer that fails, or brings bytes that are refused, is made again, up to `kTries` transfers in all; only then
/// is the request done with its error, for the caller to show. A caller that tries again makes a new request.
class BundleRequest {
 public:
  static constexpr int kTries = 3;

  // Each takes what the bundle may hold, which also bounds the download. A bundle over it is refused as damaged.

  /// Whatever is at `url`, past the cache: for manifests, whose hash nobody knows beforehand.
  [[nodiscard]] static BundleRequest Get(std::string url, BundleLimits limits);
  /// That version of the bundle: from the download cache, or else from `url` and into the cache.
  /// Bytes that do not fit the hash are refused.
  [[nodiscard]] static BundleRequest FromCacheOrDownload(std::string url, std::string hash, BundleLimits limits);
  /// The same when it needs no transfer, from the cache or a file on this machine; nothing otherwise.
  [[nodiscard]] static std::optional<BundleRequest> FromDisk(std::string url, std::string hash, BundleLimits limits);

  /// The name a bundle is cached under: the last step of its address.
  static std::string NameOf(const std::string& url);

  const std::string& url() const { return url_; }
  bool IsDone() const;
  float progress() const { return download_ ? download_->progress() : 1.0f; }
  /// Why the transfer failed or was refused; empty while it runs and after a success.
  const std::string& error() const;
  /// Null until the request is done, after an error, and when the bytes are no bundle.
  std::shared_ptr<Bundle> bundle() const;

 private:
  BundleRequest(std::string url, BundleLimits limits);
  /// That version as the cache or the read-ahead holds it, if either does; no transfer is started.
  static BundleRequest ReadCopy(std::string url, std::string hash, BundleLimits limits);
  void StartDownload() const;
  /// Opens the bytes within the limits; a failure is the error.
  void Open(std::string bytes) const;
  /// Checks, opens and caches a finished download, the first time its outcome is asked for; after a failure with tries
  /// left, starts the next transfer.
  void TakeDownload() const;
  /// Checks bytes that have that hash against the one asked for, opens them and caches them.
  void Accept(std::string bytes, const std::string& actualHash) const;

  std::string url_;
  BundleLimits limits_;
  int64_t startFrame_;
  mutable int tries_ = 0;
  std::optional<std::string> hash_;
  mutable std::optional<WebRequest> download_;
  mutable std::string error_;
  mutable std::shared_ptr<Bundle> bundle_;
};

}  // namespace engine
