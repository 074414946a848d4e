#pragma once

#include <vector>

#include "engine/text/label.h"
#include "foundation/prelude.h"

namespace Corvane {

/// Draws tinted copies of its object's label behind it. (`Label` has a cheaper outline and shadow of its own.)
class TextMeshCopies : public Component {
  COMPONENT(TextMeshCopies, Component)

  Color outlineColor = Color::Black();

 protected:
  void AddCopy(const char* name, Vec2 offset);
  void FollowText() const;

 private:
  std::vector<Ref<Label>> copies_;
};

/// Fills the quadrant that `weight` points into with copies, `_density` of them to the unit.
class ShadowTextMesh : public TextMeshCopies {
  COMPONENT(ShadowTextMesh, TextMeshCopies)

  Vec2 weight;
  float _density = 0.5f;

 protected:
  void OnBegin() override;
  void OnFrame() override { FollowText(); }
};

/// Puts copies in a diamond around the text.
class OutlineTextMesh : public TextMeshCopies {
  COMPONENT(OutlineTextMesh, TextMeshCopies)

  int weight = 1;

 protected:
  void OnBegin() override;
  void OnLateFrame() override { FollowText(); }
};

}  // namespace Corvane
