/*
 * Builds shadows and outlines from child labels placed at offsets around the text. The subclasses
 * choose the offsets once at the start, and each later frame copies the label's fields to the
 * children again, so a copy has no text of its own until then.
 */
#include "foundation/widgets/text_copies.h"

#include "engine/scene/register.h"

namespace Corvane {

REGISTER_COMPONENT(TextMeshCopies, FIELDS(outlineColor));
REGISTER_COMPONENT(ShadowTextMesh, FIELDS(weight, _density));
REGISTER_COMPONENT(OutlineTextMesh, FIELDS(weight));

void TextMeshCopies::AddCopy(const char* name, Vec2 offset) {
  Object& copy = Object::Create(name, &object());
  copy.layer = object().layer;
  copy.position = offset;
  copies_.emplace_back(&copy.Add<Label>());
}

void TextMeshCopies::FollowText() const {
  Label& textMesh = object().Require<Label>();
  for (Label* copy : copies_) {
    // The fields go first so that the tint and order set below have the last word.
    for (const FieldInfo& field : Label::StaticType().fields)
      field.copy(field.address(textMesh), field.address(*copy), {});
    // The alphas multiply so that the copies fade with the text: 0.5 and 0.5 give 0.25.
    copy->color = outlineColor.WithAlpha(outlineColor.a * textMesh.color.a);
    // Children draw in front of their parent unless their order says otherwise.
    --copy->sortingOrder;
  }
}

void ShadowTextMesh::OnBegin() {
  const Vec2 reach = glm::floor(glm::abs(weight));
  const auto offsets = [this](float range, float other) {
    // Range 2 at density 0.5 steps by 2: -2, 0, 2. A negative density would step downwards and
    // never pass the range, hence the check.
    std::vector<float> result{-range};
    while (other != 0 && _density > 0 && result.back() + 1 / _density <= range)
      result.push_back(result.back() + 1 / _density);
    return result;
  };
  // Each axis runs over the other's weight.
  for (const float y : offsets(reach.x, reach.y)) {
    for (const float x : offsets(reach.y, reach.x)) {
      if (x * weight.x >= 0 && y * weight.y >= 0) AddCopy("shadow", {x, y});
    }
  }
}

void OutlineTextMesh::OnBegin() {
  for (int i = -weight; i <= weight; ++i) {
    // Rows narrow away from the middle. Weight 1 gives four copies, at (±1, ±1).
    const int reach = weight - std::abs(i) + 1;
    for (int j = -reach; j <= reach; ++j) {
      if (i != 0 && j != 0) AddCopy("outline", {j, i});
    }
  }
}

}  // namespace Corvane
