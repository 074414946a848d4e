/*
 * Finds pictures by name among the pages of an index, and makes others from bytes, directly or on
 * background threads. Pictures of a page share its texture; a name that is not found gives an
 * empty image. A decoding is a job held both by the ImageDecoding that asked and by the pool: a
 * pool thread runs it and keeps its promise, and the owner polls IsDone, then calls Take.
 */
#include "engine/render/image.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/diagnostics.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/base/run_local.h"
#include "engine/base/strings.h"
#include "engine/io/files.h"
#include "engine/render/image_index.h"
#include "engine/render/sdl.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

RunLocal<ImageIndex> imageIndex{
    [] { return FromJson<ImageIndex>(Files::Read(Paths::Current().data / ImageIndex::kFile).value_or("{}")); }};

/// The pages of an atlas are the files "<atlas>-1.png", "<atlas>-2.png" and so on.
std::string_view AtlasOf(const ImageIndex::Page& page) {
  // The last dash counts, so "main-menu-2.png" gives "main-menu"; a name without a dash is
  // returned whole. The view points into the page and must not outlive it.
  return std::string_view(page.file).substr(0, page.file.rfind('-'));
}

RunLocal<StringMap<std::shared_ptr<const Image::Data>>> compiled{[] {
  StringMap<std::shared_ptr<const Image::Data>> images;
  const std::filesystem::path& data = Paths::Current().data;
  for (const auto& page : imageIndex->pages) {
    const auto texture = std::make_shared<Texture>(data / page.file, page.pixelsPerUnit);
    for (const ImageIndex::Entry& entry : page.images) {
      const auto [left, top, right, bottom] = entry.borders;
      // A name found on two pages goes to the later one, as this assignment replaces the earlier
      // entry.
      images[entry.name] = std::make_shared<Image::Data>(Image::Data{entry.name,
                                                                     texture,
                                                                     {entry.uvMin, entry.uvMax},
                                                                     entry.size,
                                                                     {left, top, right, bottom},
                                                                     entry.origin,
                                                                     entry.detail});
    }
  }
  return images;
}};

uint32_t Premultiplied(uint32_t pixel) {
  const uint32_t alpha = pixel >> 24;
  // The division rounds down and comes before the shift. 0x80ff0000 has alpha 128, so its red
  // becomes 255 * 128 / 255 = 128 and the result is 0x80800000.
  const auto channel = [&](int shift) { return (pixel >> shift & 0xff) * alpha / 255 << shift; };
  return alpha << 24 | channel(16) | channel(8) | channel(0);
}

}  // namespace

std::vector<std::string> ImageNamesContaining(std::string_view text, std::string_view beside) {
  const std::vector<ImageIndex::Page>& pages = imageIndex->pages;
  const auto home = std::ranges::find_if(pages, [&](const ImageIndex::Page& page) {
    return std::ranges::count(page.images, beside, &ImageIndex::Entry::name) > 0;
  });
  std::vector<std::string> names;
  for (const ImageIndex::Page& page : pages) {
    // When no page holds the picture named by `beside`, the search covers the whole index.
    if (home != pages.end() && AtlasOf(page) != AtlasOf(*home)) continue;
    for (const ImageIndex::Entry& entry : page.images) {
      if (entry.name.find(text) != std::string::npos) names.push_back(entry.name);
    }
  }
  std::ranges::sort(names);
  return names;
}

Image::Image(std::string_view name) : Image(Find(name)) {
  if (!data_ && !name.empty()) ReportMissing("sprite", name);
}

Image Image::Find(std::string_view name) {
  const auto found = compiled->find(name);
  return found != compiled->end() ? Image(found->second) : Image();
}

Image Image::FromBytes(std::string_view bytes) {
  std::optional<Bitmap> bitmap = Bitmap::Decode(bytes);
  if (!bitmap) return {};
  for (uint32_t& pixel : bitmap->pixels) pixel = Premultiplied(pixel);
  const Vec2 size(bitmap->width, bitmap->height);
  return Image(
      std::make_shared<Data>(Data{"", std::make_shared<Texture>(std::move(*bitmap), false), {{}, {1, 1}}, size}));
}

struct ImageDecoding::Job {
  std::string bytes;
  Decoder decode;
  std::promise<Image> result;
  std::atomic<bool> dropped = false;

  /// Never throws: whatever happens, the promise is kept.
  void Run() {
    Image picture;
    // Looked at once, before the work starts: a picture dropped later is still decoded to its end.
    if (!dropped) {
      try {
        picture = decode(bytes);
      } catch (const std::bad_alloc&) {
        Log::Warning("A picture is too large for this machine to decode");
      } catch (const std::exception& error) {
        Log::Warning("A picture could not be decoded: {0}", error.what());
      } catch (...) {
        Log::Warning("A picture could not be decoded");
      }
    }
    bytes = {};
    result.set_value(std::move(picture));
  }
};

namespace {

/// Downloaded pictures are decoded on this many threads: enough that one large picture does not hold up the others,
/// few enough that a flood of them costs the game at most these cores.
constexpr size_t kDecodingThreads = 2;

/// The threads that decode downloaded pictures, over all runs, and the pictures waiting for them.
class DecodingPool {
 public:
  ~DecodingPool() {
    {
      const std::lock_guard lock(mutex_);
      // Set under the lock, so that a thread about to sleep cannot miss it. The threads finish
      // what is still waiting before they end, so joining may take as long as that.
      stopping_ = true;
    }
    arrived_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  void Add(std::shared_ptr<ImageDecoding::Job> job) {
    {
      const std::lock_guard lock(mutex_);
      // Started on first use, and each only once its start succeeded, so that a failed start leaves the pool whole.
      if (threads_.size() < kDecodingThreads) threads_.emplace_back([this] { Work(); });
      waiting_.push_back(std::move(job));
      // Counts pictures waiting and being decoded alike, so an empty queue alone does not end
      // WaitForAll.
      ++unfinished_;
    }
    arrived_.notify_one();
  }

  void WaitForAll(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    ended_.wait_for(lock, limit, [&] { return unfinished_ == 0; });
  }

 private:
  void Work() {
    std::unique_lock lock(mutex_);
    while (true) {
      arrived_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
      if (waiting_.empty()) return;
      const std::shared_ptr<ImageDecoding::Job> job = std::move(waiting_.front());
      waiting_.pop_front();
      // Decoding runs without the lock; otherwise Add would hold up its caller, and the other
      // thread could take nothing meanwhile.
      lock.unlock();
      job->Run();
      lock.lock();
      --unfinished_;
      ended_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable arrived_, ended_;
  std::deque<std::shared_ptr<ImageDecoding::Job>> waiting_;
  size_t unfinished_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

DecodingPool& decodingPool() {
  static DecodingPool pool;
  return pool;
}

}  // namespace

ImageDecoding::ImageDecoding(std::string bytes, int maxSide, Decoder decode) {
  const auto [width, height] = PictureSize(bytes);
  // The size is checked before decoding, so a picture refused here never takes up the memory of
  // its pixels. With a maxSide of 2048, 4096 by 16 is refused though it has few pixels. The
  // refusal is a promise already kept: IsDone is true at once and Take gives an empty image.
  if (width <= 0 || width > maxSide || height > maxSide) {
    std::promise<Image> refused;
    result_ = refused.get_future();
    refused.set_value({});
    return;
  }
  job_ = std::make_shared<Job>(std::move(bytes), decode);
  result_ = job_->result.get_future();
  decodingPool().Add(job_);
}

ImageDecoding::~ImageDecoding() {
  // Does not wait: the pool shares the job until it has run, so the job may outlive this object.
  if (job_) job_->dropped = true;
}

bool ImageDecoding::IsDone() const { return result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

// Waits when the picture is not done yet. Taking uses the future up, so a second call gives an
// empty image, and IsDone must not be asked after the first.
Image ImageDecoding::Take() { return result_.valid() ? result_.get() : Image(); }

void ImageDecoding::WaitForAll(std::chrono::milliseconds limit) { decodingPool().WaitForAll(limit); }

const Image::Data& Image::data() const {
  // Shared by empty images, so that their data can be read without a test for null.
  static const Data kEmpty;
  return data_ ? *data_ : kEmpty;
}

Image Image::Region(const Rect& unit) const {
  if (!data_) return {};
  // The picture's y goes up and the texture's down, so the region's top left gives the smaller
  // corner. The lower left quarter, (0,0) to (0.5,0.5), of a picture filling its texture becomes
  // (0,0.5) to (0.5,1).
  const auto toTexture = [&](float x, float y) { return data_->uv.min + data_->uv.size() * Vec2(x, 1 - y); };
  const Rect uv{toTexture(unit.min.x, unit.max.y), toTexture(unit.max.x, unit.min.y)};
  // The texture is shared, not copied. Borders and origin belong to the whole picture and are not
  // carried over.
  return Image(
      std::make_shared<Data>(Data{data_->name, data_->texture, uv, data_->size * unit.size(), {}, {}, data_->detail}));
}

void Image::Read(const Value& value, const ReadContext& context) { *this = context.AssetName("sprite", value); }

}  // namespace engine
