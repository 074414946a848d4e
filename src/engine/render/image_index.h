#pragma once

#include <string>
#include <vector>

#include "engine/base/math.h"

namespace engine {

/// What the content compiler writes about the pictures, so that their sizes are known without their pixels.
struct ImageIndex {
  static constexpr const char* kFile = "images/index.json";

  struct Entry {
    std::string name;
    Vec2 uvMin, uvMax, size, origin;
    /// Left, top, right, bottom.
    std::array<float, 4> borders{};
    /// How many times its page's pixels to a unit it has.
    float detail = 1;
    RECORD(Entry, name, uvMin, uvMax, size, origin, borders, detail);
  };
  struct Page {
    std::string file;
    /// How many of its pixels make a design unit; 0 for pages written before this was kept.
    float pixelsPerUnit = 0;
    std::vector<Entry> images;
    RECORD(Page, file, pixelsPerUnit, images);
  };

  std::vector<Page> pages;
  RECORD(ImageIndex, pages);
};

/// The names of the compiled pictures that contain `text`, sorted: those in the atlas of the picture `beside`, or all
/// of them when there is no such picture.
std::vector<std::string> ImageNamesContaining(std::string_view text, std::string_view beside);

}  // namespace engine
