#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/math.h"

namespace engine {

class Texture;

/// The margins of a picture that keep their size when it is stretched, in design units.
struct Borders {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Borders&) const = default;
};

/// A picture: a sprite of an atlas, a stand-alone texture, or one decoded at run time. Cheap to copy. Its pixels are
/// loaded only when it is first drawn.
class Image {
 public:
  struct Data {
    std::string name;
    std::shared_ptr<Texture> texture;
    /// Where it lies in the texture, from 0 to 1, with y down.
    Rect uv;
    Vec2 size;
    Borders borders;
    /// Its top left corner in the drawing that it came from, with y down.
    Vec2 origin;
    /// How many times its texture's pixels to a unit it has: it may be drawn that many times its size and stay sharp.
    float detail = 1;
  };

  Image() = default;
  /// An unknown name is reported as missing and gives the empty picture, as the empty name does silently.
  Image(std::string_view name);
  Image(const char* name) : Image(std::string_view(name)) {}
  Image(const std::string& name) : Image(std::string_view(name)) {}

  /// Empty, without a report, when there is no such picture.
  static Image Find(std::string_view name);
  /// Decodes a PNG or JPEG file; empty when the bytes are neither.
  static Image FromBytes(std::string_view bytes);

  explicit operator bool() const { return data_ != nullptr; }
  bool operator==(const Image&) const = default;

  const std::string& name() const { return data().name; }
  /// In design units.
  Vec2 size() const { return data().size; }
  const Borders& borders() const { return data().borders; }
  const Data& data() const;
  /// A part of it; `unit` runs from (0, 0) at the bottom left to (1, 1).
  Image Region(const Rect& unit) const;

  void Read(const Value& value, const ReadContext& context);

 private:
  explicit Image(std::shared_ptr<const Data> data) : data_(std::move(data)) {}

  std::shared_ptr<const Data> data_;
};

/// A downloaded picture, decoded off the draw thread so that no frame waits for it. A picture with a side longer than
/// `maxSide` pixels is refused before any pixel is decoded. However many arrive at once, they are decoded on a small
/// fixed set of threads, in turn; one that is dropped before its turn is never decoded.
class ImageDecoding {
 public:
  using Decoder = Image (*)(std::string_view bytes);

  /// `decode` runs on a decoding thread; what it throws gives no picture and is logged.
  ImageDecoding(std::string bytes, int maxSide, Decoder decode = &Image::FromBytes);
  ~ImageDecoding();
  ImageDecoding(const ImageDecoding&) = delete;
  ImageDecoding& operator=(const ImageDecoding&) = delete;

  bool IsDone() const;
  /// Once done: the picture, or empty when the bytes were no picture or too large.
  Image Take();

  /// Blocks until every decoding under way or waiting has ended, or `limit` has passed. Called between frames by
  /// programs on a virtual clock, so that a picture takes the same frames on every run.
  static void WaitForAll(std::chrono::milliseconds limit);

  struct Job;

 private:
  std::shared_ptr<Job> job_;
  std::future<Image> result_;
};

}  // namespace engine
