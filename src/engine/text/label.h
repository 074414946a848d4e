#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/enum.h"
#include "engine/render/visual.h"

namespace engine {

/// Shows text, in the interface or on the board. With a width in `size` it wraps; a side of 0 follows the text.
///
/// Markup: "[rrggbb]" and "[rrggbbaa]" switch the colour, "[-]" returns to the one before, "[b]" and "[/b]" bracket
/// bold text. Any other bracket is printed.
class Label : public Widget {
  COMPONENT(Label, Widget)
  NESTED_ENUM(Align, Left, Center, Right);
  NESTED_ENUM(VerticalAlign, Top, Center, Bottom);
  /// What happens to text that does not fit: it gets smaller, is cut off, or makes the box taller.
  NESTED_ENUM(Overflow, Shrink, Clamp, ResizeHeight);

  std::string text;
  float fontSize = 28;
  /// Whose forms of the Han characters to use: "kr", "jp", "sc" or "tc". Empty follows `SetDefaultFont`.
  std::string font;
  bool bold = false;
  bool markup = true;
  Align align = Align::Center;
  VerticalAlign verticalAlign = VerticalAlign::Center;
  Overflow overflow = Overflow::Shrink;
  /// 0 is any number.
  int maxLines = 0;
  /// Times the usual distance between lines.
  float lineSpacing = 1;
  float outline = 0;
  Color outlineColor{0.29f, 0.16f, 0.09f, 1};
  Vec2 shadow;
  Color shadowColor{0, 0, 0, 0.35f};

  static void SetDefaultFont(std::string name);

  void SetText(std::string newText) { text = std::move(newText); }
  /// The box that the letters take up.
  Vec2 PrintedSize() const;
  /// The text without its markup.
  std::string PlainText() const;
  /// The text as it is printed, a line each, without markup.
  std::vector<std::string> PrintedLines() const;

  Vec2 ActualSize() const override;
  void Draw(Canvas& canvas) const override;

 private:
  struct Cache;
  const Cache& Laid() const;

  mutable std::shared_ptr<const Cache> cache_;
};

}  // namespace engine
