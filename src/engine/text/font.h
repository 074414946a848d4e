#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/math.h"

namespace engine {

class Texture;

/// What is printed as one: a letter with its combining marks, in the first face that has it.
class Glyph;

/// Quicksand, with Noto for the scripts that it lacks. Lengths are in ems.
namespace Font {

inline constexpr float kLineHeight = 1.2f;
/// From the middle of a line down to its baseline, such that capitals and digits look centred.
inline constexpr float kBaselineBelowMiddle = 0.35f;

/// The characters of a cluster that are printed; those that a longer one stacks on are left out.
inline constexpr size_t kMostInCluster = 8;

/// `hanForms` is "kr", "jp", "sc" or "tc".
Glyph& Find(std::u32string_view cluster, std::string_view hanForms);

/// The file of the face that prints Han characters in those forms, and the face's index in it.
struct FaceFile {
  std::string path;
  int index = 0;
};
FaceFile CjkFace(std::string_view hanForms);
float Advance(const Glyph& glyph);
/// The characters that it prints.
std::u32string_view Cluster(const Glyph& glyph);

/// A glyph as white pixels in a shared texture.
struct Baked {
  /// Null for a blank.
  Texture* texture = nullptr;
  Rect uv;
  /// From the pen's place on the baseline.
  Rect box;
  /// Its pixels are still being made, and it prints nothing yet.
  bool pending = false;
};

/// The glyph grown by `spread` on every side (which makes bold text and outlines), sharp at that many pixels to the em.
/// With `mayWait`, a glyph drawn for the first time is drawn on another thread and comes back pending until a later
/// call finds it done.
const Baked& Bake(Glyph& glyph, float pixelsPerEm, float spread, bool mayWait = false);
/// Changes when the glyphs' pages are made anew: until then what `Bake` gave stays as it was, and `Printed` does for a
/// glyph printed again with it what `Bake` would do beside.
uint64_t AtlasNumber();
void Printed(Glyph& glyph);
/// How many glyphs keep the master from which their sizes are cut: those printed lately, beyond a small number.
size_t HeldFields();

}  // namespace Font
}  // namespace engine
