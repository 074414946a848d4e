/*
 * Reads colours and vectors from content values and inverts affine transformations.
 */
#include "engine/base/math.h"

#include <charconv>

namespace engine {

std::optional<Color> Color::FromHex(std::string_view hex) {
  if (hex.starts_with('#')) hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  uint32_t bits = 0;
  const char* end = hex.data() + hex.size();
  // A stray character stops the parse before the end, so "12x456" is refused.
  if (std::from_chars(hex.data(), end, bits, 16).ptr != end) return std::nullopt;
  // Opaque alpha is added at the low end, so "ffcc00" becomes 0xffcc00ff and both lengths share
  // the same shifts.
  if (hex.size() == 6) bits = bits << 8 | 0xff;
  const auto channel = [bits](int shift) { return static_cast<float>(bits >> shift & 0xff) / 255; };
  return Color{channel(24), channel(16), channel(8), channel(0)};
}

void Color::Read(const Value& value, const ReadContext&) {
  const std::optional<Color> color = FromHex(value.AsText());
  if (!color) value.Fail("expected a colour such as \"#ffcc00\" (in quotes)");
  *this = *color;
}

Affine Affine::Inverse() const {
  const float determinant = Determinant();
  // Dividing by a determinant this near zero would give huge or infinite axes.
  if (std::abs(determinant) < 1e-12f) return {.origin = -origin};
  Affine inverse{Vec2(y.y, -x.y) / determinant, Vec2(-y.x, x.x) / determinant, {}};
  // Needs the inverted axes first: a scale of 2 with origin (4, 0) gives axes of 0.5 and the
  // origin (-2, 0).
  inverse.origin = -inverse.ApplyToVector(origin);
  return inverse;
}

void Codec<Vec2>::Read(const Value& value, Vec2& out, const ReadContext& context) {
  if (value.IsNumber()) {
    out = Vec2(value.AsFloat());
  } else if (value.IsList()) {
    const auto [x, y] = FromValue<std::array<float, 2>>(value);
    out = {x, y};
  } else {
    value.members();  // Throws unless it is a map.
    ReadValue(value["x"], out.x);
    ReadValue(value["y"], out.y);
    if (context.strict) detail::RejectUnknownKeys(value, {"x", "y"});
  }
}

Value Codec<Vec2>::Write(Vec2 in) { return Value::Map({{"x", ToValue(in.x)}, {"y", ToValue(in.y)}}); }

}  // namespace engine
