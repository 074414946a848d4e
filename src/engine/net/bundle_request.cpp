#include "engine/net/bundle_request.h"

#include "engine/base/time.h"
#include "engine/io/bundle_cache.h"

namespace engine {

BundleRequest::BundleRequest(std::string url) : url_(std::move(url)), startFrame_(Time::FrameCount()) {}

BundleRequest BundleRequest::Get(std::string url) {
  BundleRequest request(std::move(url));
  request.download_ = WebRequest::Get(request.url_);
  return request;
}

BundleRequest BundleRequest::FromCacheOrDownload(std::string url, std::string hash) {
  BundleRequest request(std::move(url));
  const std::string name = NameOf(request.url_);
  if (std::optional<std::string> cached = BundleCache::Shared().Read(name, hash)) {
    request.bundle_ = Bundle::Open(std::move(*cached), name);
  } else {
    request.download_ = WebRequest::Get(request.url_);
  }
  request.hash_ = std::move(hash);
  return request;
}

std::string BundleRequest::NameOf(const std::string& url) {
  const std::string lastStep = url.substr(url.rfind('/') + 1);
  return lastStep.substr(0, lastStep.find('?'));
}

// A cached bundle takes a frame too, so that callers meet one kind of timing only.
bool BundleRequest::IsDone() const { return download_ ? download_->IsDone() : Time::FrameCount() > startFrame_; }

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
  } else if (hash_ && BundleHashOf(download_->body()) != *hash_) {
    error_ = "The bundle does not match its hash: " + url_;
  } else {
    bundle_ = Bundle::Open(download_->TakeBody(), NameOf(url_));
    // The bytes have just been checked against the hash that names them in the cache.
    if (bundle_ && hash_) BundleCache::Shared().StoreChecked(bundle_->name(), *hash_, bundle_->bytes());
  }
  download_.reset();
}

}  // namespace engine
