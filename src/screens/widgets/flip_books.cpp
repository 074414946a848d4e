/*
 * Two flip books that change a sprite's picture at a fixed rate and can rest between cycles. In
 * both, OnFrame either waits for the rest to pass, counted from `endTime`, or steps the index when
 * the next picture is due. At the end of a cycle the index returns to 0, so the first picture is
 * set for the rest. One takes its pictures from a list, the other gathers sprite names by a text.
 */
#include "screens/widgets/flip_books.h"

#include "engine/animation/particles.h"
#include "engine/base/time.h"
#include "engine/render/image_index.h"
#include "engine/scene/register.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr float kSpecialInterval = -1;
constexpr float kShortestRandomRest = 0.5f, kLongestRandomRest = 2;

/// Adds this frame's time to `delta`, and takes one picture's time off it when that has passed.
bool IsNextPictureDue(float& delta, int framesPerSecond) {
  // At 10 pictures a second the period is 0.1 s. Two frames of 0.07 s make 0.14, so a picture is
  // due and 0.04 is carried over. A long frame still advances by one picture only. The rate must
  // be above 0, which the callers check.
  const float period = 1.0f / static_cast<float>(framesPerSecond);
  delta += Time::Delta();
  if (delta <= period) return false;
  delta -= period;
  return true;
}

void Show(Sprite& sprite, const Image& picture, bool snap) {
  sprite.sprite = picture;
  if (snap) sprite.MakePixelPerfect();
}

}  // namespace

REGISTER_COMPONENT(ufxBase, OPERATIONS(PlayFx, StopFx));
REGISTER_COMPONENT(uWidgetTextureAnimation,
                   FIELDS(mTexture, mTextureList, mFPS, mSnap, IsAutoPlay, IsAutoHide, playInterval, nextInterval));

void uWidgetTextureAnimation::OnBegin() {
  if (IsAutoPlay) PlayFx();
}

void uWidgetTextureAnimation::PlayFx() {
  IsPlay = true;
  mTexture->SetEnabled(true);
}

void uWidgetTextureAnimation::StopFx() {
  IsPlay = false;
  mIndex = 0;
  endTime = Time::Now();
  // A value of -1 is replaced by a random rest of 0.5 to 2 s. Anything lower is copied as it is,
  // and fails the test in OnFrame that would start the next cycle.
  nextInterval =
      playInterval == kSpecialInterval ? CosmeticChance().Range(kShortestRandomRest, kLongestRandomRest) : playInterval;
  if (IsAutoHide) mTexture->SetEnabled(false);
}

void uWidgetTextureAnimation::OnFrame() {
  if (!IsPlay) {
    if (nextInterval > kSpecialInterval && Time::Now() >= endTime + nextInterval) PlayFx();
  } else if (frames() > 1 && mFPS > 0 && IsNextPictureDue(mDelta, mFPS)) {
    // StopFx sets the index back to 0, so it must run before the picture is looked up.
    if (++mIndex >= frames()) StopFx();
    Show(*mTexture, mTextureList[mIndex], mSnap);
  }
}

REGISTER_COMPONENT(uSpriteAnimationDelay, FIELDS(mSprite, mFPS, mPrefix, mLoop, mSnap, playInterval),
                   OPERATIONS(Play, Pause, ResetToBeginning));

void uSpriteAnimationDelay::SetNamePrefix(const std::string& prefix) {
  if (std::exchange(mPrefix, prefix) != prefix) RebuildSpriteList();
}

void uSpriteAnimationDelay::RebuildSpriteList() {
  if (!mSprite) mSprite = object().Get<Sprite>();
  // Without a sprite the list stays empty, and the check for more than one frame keeps OnFrame
  // from using the null sprite.
  mSpriteNames.clear();
  if (mSprite) mSpriteNames = ImageNamesContaining(mPrefix, mSprite->sprite.name());
}

void uSpriteAnimationDelay::ResetToBeginning() {
  mIndex = 0;
  mActive = true;
  if (mSprite && frames() > 0) Show(*mSprite, mSpriteNames.front(), mSnap);
}

void uSpriteAnimationDelay::OnFrame() {
  if (!mActive) {
    mActive = playInterval > kSpecialInterval && Time::Now() >= endTime + playInterval;
  } else if (frames() > 1 && mFPS > 0 && IsNextPictureDue(mDelta, mFPS)) {
    if (++mIndex >= frames()) {
      mIndex = 0;
      // A looping book plays straight on. Otherwise it rests, and `endTime` is where that rest
      // begins.
      mActive = mLoop;
      endTime = Time::Now();
    }
    Show(*mSprite, mSpriteNames[mIndex], mSnap);
  }
}

}  // namespace Tumbleroo::OutGame
