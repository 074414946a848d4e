/*
 * Gets a bundle from the cache, from the read-ahead or by a transfer, and opens it. Nothing here
 * moves by itself: IsDone, error and bundle each call TakeDownload, which picks up a finished
 * transfer, opens its bytes and starts another try after a failure. That is why these const
 * methods change mutable members, and why a request that nobody polls makes no second try.
 */
#include "engine/net/bundle_request.h"

#include <algorithm>
#include <cstdint>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/io/bundle_cache.h"
#include "engine/io/read_ahead.h"

namespace engine {
namespace {

constexpr std::string_view kFileScheme = "file://";

}  // namespace

BundleRequest::BundleRequest(std::string url, BundleLimits limits)
    : url_(std::move(url)), limits_(limits), startFrame_(Time::FrameCount()) {}

BundleRequest BundleRequest::Get(std::string url, BundleLimits limits) {
  BundleRequest request(std::move(url), limits);
  request.StartDownload();
  return request;
}

BundleRequest BundleRequest::FromCacheOrDownload(std::string url, std::string hash, BundleLimits limits) {
  BundleRequest request = ReadCopy(std::move(url), std::move(hash), limits);
  // What was on the disk is no transfer: a copy that is refused leaves every try to the download.
  if (!request.bundle_) request.StartDownload();
  return request;
}

std::optional<BundleRequest> BundleRequest::FromDisk(std::string url, std::string hash, BundleLimits limits) {
  BundleRequest request = ReadCopy(std::move(url), std::move(hash), limits);
  if (request.bundle_) return request;
  // A file address still counts as on disk when it was not read ahead or its copy was refused; the
  // transfer then reads the file itself.
  if (!request.url_.starts_with(kFileScheme)) return std::nullopt;
  request.StartDownload();
  return request;
}

BundleRequest BundleRequest::ReadCopy(std::string url, std::string hash, BundleLimits limits) {
  BundleRequest request(std::move(url), limits);
  request.hash_ = std::move(hash);
  const std::string name = NameOf(request.url_);
  // Cached bytes go straight to Open and are not stored again; read-ahead bytes go through Accept
  // with the hash computed during the read, so they are not hashed twice.
  if (std::optional<std::string> cached = BundleCache::Shared().Read(name, *request.hash_)) {
    request.Open(std::move(*cached));
  } else if (std::optional<ReadAhead::File> file = request.url_.starts_with(kFileScheme)
                                                       ? ReadAhead::Take(request.url_.substr(kFileScheme.size()))
                                                       : std::nullopt) {
    request.Accept(std::move(file->bytes), file->hash);
  }
  return request;
}

void BundleRequest::StartDownload() const {
  ++tries_;
  // Drops the error of a refused copy or an earlier try, so that it does not show while the new
  // transfer runs.
  error_.clear();
  download_ = WebRequest::Get(url_, static_cast<size_t>(std::min<uint64_t>(limits_.fileBytes, SIZE_MAX)));
}

std::string BundleRequest::NameOf(const std::string& url) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is kept;
  // "a/menu.bundle?v=2" gives "menu.bundle".
  const std::string lastStep = url.substr(url.rfind('/') + 1);
  return lastStep.substr(0, lastStep.find('?'));
}

// A cached bundle takes a frame too, so that callers meet one kind of timing only.
bool BundleRequest::IsDone() const {
  TakeDownload();
  return !download_ && Time::FrameCount() > startFrame_;
}

const std::string& BundleRequest::error() const {
  TakeDownload();
  return error_;
}

std::shared_ptr<Bundle> BundleRequest::bundle() const {
  TakeDownload();
  return IsDone() ? bundle_ : nullptr;
}

void BundleRequest::TakeDownload() const {
  if (!download_ || !download_->IsDone()) return;
  if (!download_->error().empty()) {
    error_ = download_->error();
  } else {
    std::string bytes = download_->TakeBody();
    const std::string hash = hash_ ? BundleHashOf(bytes) : std::string();
    Accept(std::move(bytes), hash);
  }
  // Dropped before the retry decision: without a download the request can count as done, and later
  // calls return at the top. With kTries at 3, the first and second failed transfers start a new
  // one and the third keeps its error.
  download_.reset();
  if (error_.empty() || tries_ >= kTries) return;
  Log::Warning("{0} (try {1} of {2}); trying again", error_, tries_, kTries);
  StartDownload();
}

void BundleRequest::Accept(std::string bytes, const std::string& actualHash) const {
  if (hash_ && actualHash != *hash_) {
    error_ = "The bundle does not match its hash: " + url_;
    return;
  }
  Open(std::move(bytes));
  // The bytes have just been checked against the hash that names them in the cache.
  if (bundle_ && hash_) BundleCache::Shared().StoreLater(bundle_->name(), *hash_, bundle_);
}

void BundleRequest::Open(std::string bytes) const {
  bundle_ = Bundle::Open(std::move(bytes), NameOf(url_), limits_);
  if (!bundle_) error_ = "The bundle is damaged, or holds more than a bundle of its kind may: " + url_;
}

}  // namespace engine
