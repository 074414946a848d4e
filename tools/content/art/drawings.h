#pragma once

#include <array>
#include <set>

#include "content/step.h"
#include "engine/base/math.h"
#include "engine/render/texture.h"

namespace content {

/// One picture in an SVG file: a public symbol, or the whole file when it has none.
struct Drawing {
  std::string name;
  /// The first folder below content/art, or the atlas that the sheet or the symbol names; empty for a stand-alone
  /// texture.
  std::string atlas;
  fs::path file;
  /// "file:line".
  std::string origin;
  engine::Vec2 corner, size;
  std::array<float, 4> borders{};
  /// How many times its page's pixels to a unit it is painted with: more for a picture shown larger than its size.
  float detail = 1;
  /// Changes whenever the picture may have.
  std::string digest;

  /// The document is `head`, `definitions` and `body`.
  std::string head, body;
  std::shared_ptr<const std::string> definitions;

  engine::Bitmap Rasterise(glm::ivec2 pixels) const;
};

/// Every picture under content/art and content/textures. Faults go to `build`.
std::vector<Drawing> ReadDrawings(Build& build);

/// A labelled sheet of the pictures whose files lie below `folder`, as a PNG file.
void WriteContactSheet(Build& build, const fs::path& folder, const fs::path& png);

}  // namespace content
