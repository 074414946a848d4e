#pragma once

#include "engine/audio/sound_ref.h"
#include "engine/input/pointer.h"
#include "engine/scene/component.h"

namespace engine {

/// Plays a clip when its object is tapped, at `Audio::clickVolume`. The sound goes on if the tap hides the object.
class ClickSound : public Component, public PointerHandler {
  COMPONENT(ClickSound, Component)

  SoundRef clip;

  void OnClick() override;
};

}  // namespace engine
