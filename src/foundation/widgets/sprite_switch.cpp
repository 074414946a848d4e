/*
 * Puts pictures from a list onto a sprite, either one chosen by id or a timed sequence. The
 * switches share one lookup and differ only in the field that names their sprite.
 * `WidgetSpriteAnimation` uses the same strict lookup and carries spare time over, while
 * `uTextureAnimation` skips empty slots and restarts its wait from the current time.
 */
#include "foundation/widgets/sprite_switch.h"

#include "engine/scene/register.h"

namespace {

using namespace engine;

// The reference points into the map, so it holds only while that entry does. `owner` serves just
// to name the object in the log.
const Image& PictureOf(const std::map<int, Image>& pictures, int id, const Object& owner) {
  const auto found = pictures.find(id);
  if (found != pictures.end()) return found->second;
  const std::out_of_range failure(Format("there is no picture {0}", id));
  Log::Error("Exception : {0} {1} - {2}", id, owner.name, failure.what());
  throw std::out_of_range(failure);
}

// Draws a position rather than an id, so ids may have gaps: in {1, 4, 9}, position 2 gives 9. An
// empty list yields 0, which `PictureOf` then rejects.
int RandomId(const std::map<int, Image>& pictures) {
  return pictures.empty() ? 0 : std::next(pictures.begin(), Random::Range(0, static_cast<int>(pictures.size())))->first;
}

}  // namespace

namespace Corvane {

REGISTER_COMPONENT(SpriteSwitch, FIELDS(spriteList, randomStart), OPERATIONS(SetSprite));
REGISTER_COMPONENT(MultipleSprite, FIELDS(spriteRenderer));
REGISTER_COMPONENT(MultipleImage, FIELDS(image), OPERATIONS(SetImage));

void SpriteSwitch::OnCreate() {
  if (!Element()) Element() = object().Get<Sprite>();
}

void SpriteSwitch::OnBegin() {
  // This replaces a picture set before the first frame.
  if (randomStart) SetSprite(RandomId(spriteList));
}

void SpriteSwitch::SetSprite(int id) {
  SpriteSwitch::OnCreate();  // A parent's `OnCreate` may get here first.
  // Stored before the lookup, so after a failure it holds the refused id while the old picture
  // stays up.
  currentId = id;
  Element()->sprite = PictureOf(spriteList, id, object());
}

}  // namespace Corvane

namespace Tumbleroo {

REGISTER_COMPONENT(MultipleWidgetSprite, FIELDS(uiSprite));
REGISTER_COMPONENT(MultipleWidget2DSprite, FIELDS(ui2DSprite));

REGISTER_COMPONENT(WidgetSpriteAnimation,
                   FIELDS(uiSprite, spriteList, frameRate, loop, autoPlay, randomStart, ignoreTimeScale, autoDisable,
                          destroy),
                   OPERATIONS(Play, Stop));

void WidgetSpriteAnimation::OnCreate() {
  if (!uiSprite) uiSprite = object().Get<Sprite>();
}

void WidgetSpriteAnimation::OnActivate() {
  // An animation switched off midway goes on from its frame instead of starting over.
  if (autoPlay && !isPlay) Play();
}

void WidgetSpriteAnimation::Play() {
  isPlay = true;
  // A rate below 1 counts as 1, which avoids dividing by zero. A new `frameRate` takes effect at
  // the next `Play`.
  _frameTime = 1.0f / static_cast<float>(std::max(frameRate, 1));
  _animationTime = 0;
  Show(randomStart ? RandomId(spriteList) : 0);
}

void WidgetSpriteAnimation::Stop() {
  isPlay = false;
  _frameTime = _animationTime = 0;
}

void WidgetSpriteAnimation::OnFrame() {
  if (!isPlay) return;
  _animationTime += ignoreTimeScale ? Time::RealDelta() : Time::Delta();
  if (_animationTime < _frameTime) return;
  int next = currentFrame + 1;
  // Compares with the size of the list, so the ids have to run from 0 without gaps.
  if (next >= std::ssize(spriteList)) {
    // Fires at the end of every loop too, and while `isPlay` is still true.
    onEnd();
    if (!loop) {
      Stop();
      if (autoDisable) destroy ? object().Destroy() : object().SetActive(false);
      return;
    }
    next = 0;
  }
  Show(next);
  // Keeps the surplus for the next picture: at 10 a second, a step of 0.12 leaves 0.02.
  _animationTime -= _frameTime;
}

void WidgetSpriteAnimation::Show(int frame) {
  currentFrame = frame;
  uiSprite->sprite = PictureOf(spriteList, frame, object());
  onChangeFrame(frame);
}

REGISTER_COMPONENT(uTextureAnimation, FIELDS(texture_, textureList_, frameRate_, loop_, playOnStart_),
                   OPERATIONS(PlayStart, Stop));

// Starts again from the first texture at every activation.
void uTextureAnimation::OnActivate() {
  if (playOnStart_) PlayStart();
}

void uTextureAnimation::OnFrame() {
  if (isStart_) Play();
}

void uTextureAnimation::PlayStart() {
  isStart_ = true;
  frameStartTime_ = Time::Now();
  playIndex_ = 0;
  Init();
}

void uTextureAnimation::Init() {
  // The range check covers an empty list, and also the index left past the end when a run without
  // looping stops.
  if (playIndex_ < std::ssize(textureList_) && textureList_[playIndex_]) texture_->sprite = textureList_[playIndex_];
}

void uTextureAnimation::Play() {
  // At 8 a second the wait is 0.125 seconds. Since it restarts from the current time, any
  // overshoot is dropped and long frames slow the sequence down.
  if (Time::Now() <= frameStartTime_ + 1 / frameRate_) return;
  frameStartTime_ = Time::Now();
  if (++playIndex_ >= std::ssize(textureList_)) {
    if (!loop_) return Stop();
    playIndex_ = 0;
  }
  Init();
}

}  // namespace Tumbleroo
