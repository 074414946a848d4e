/*
 * Starts the clip without a source, so no component's volume or deactivation affects it; a
 * disabled Button on the same object keeps it silent.
 */
#include "engine/audio/click_sound.h"

#include "engine/audio/audio.h"
#include "engine/scene/register.h"
#include "engine/ui/button.h"

namespace engine {

REGISTER_COMPONENT(ClickSound, FIELDS(clip));

void ClickSound::OnClick() {
  if (const Button* button = object().Get<Button>(); button && !button->isEnabled) return;
  Audio& audio = Audio::Current();
  audio.Play(clip, {.sound = {}, .source = nullptr, .volume = audio.clickVolume});
}

}  // namespace engine
