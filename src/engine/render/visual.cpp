/*
 * Makes the listed fields of both classes open to templates, clones and clips.
 */
#include "engine/render/visual.h"

#include "engine/scene/register.h"

namespace engine {

REGISTER_COMPONENT(Visual, FIELDS(color, additive, grey, flash));
REGISTER_COMPONENT(Widget, FIELDS(size, pivot));

}  // namespace engine
