#pragma once

#include "engine/render/sprite.h"
#include "foundation/prelude.h"

namespace Tumbleroo::OutGame {

/// The base of a small effect that can be started and stopped.
class ufxBase : public Component {
  COMPONENT(ufxBase, Component)

  virtual void PlayFx() { IsPlay = true; }
  virtual void StopFx() { IsPlay = false; }

  bool IsPlay = false;
  std::function<void()> EndDel;
};

/// Plays a list of pictures once, rests, and plays again.
class uWidgetTextureAnimation : public ufxBase {
  COMPONENT(uWidgetTextureAnimation, ufxBase)

  void PlayFx() override;
  void StopFx() override;
  int frames() const { return static_cast<int>(mTextureList.size()); }

  Ref<Sprite> mTexture;
  std::vector<Image> mTextureList;
  int mFPS = 30;
  /// Shows each picture at its own size.
  bool mSnap = true;
  bool IsAutoPlay = false, IsAutoHide = false;
  /// The rest, in seconds. -1 is a random one; below that it does not play again.
  float playInterval = 0;

 protected:
  void OnBegin() override;
  void OnFrame() override;

 private:
  float mDelta = 0, nextInterval = 0;
  int mIndex = 0;
  double endTime = 0;
};

/// Plays the sprites whose names contain a text, in the order of their names.
class uSpriteAnimationDelay : public Component {
  COMPONENT(uSpriteAnimationDelay, Component)

  void Play() { mActive = true; }
  void Pause() { mActive = false; }
  void ResetToBeginning();
  void RebuildSpriteList();
  int frames() const { return static_cast<int>(mSpriteNames.size()); }
  bool isPlaying() const { return mActive; }
  const std::string& namePrefix() const { return mPrefix; }
  void SetNamePrefix(const std::string& prefix);

  /// By default the sprite of its own object.
  Ref<Sprite> mSprite;
  int mFPS = 30;
  bool mLoop = true, mSnap = true;
  /// Without `mLoop`, the rest between two cycles; -1 is for ever.
  float playInterval = 0;

 protected:
  void OnBegin() override { RebuildSpriteList(); }
  void OnFrame() override;

 private:
  std::string mPrefix;
  std::vector<std::string> mSpriteNames;
  float mDelta = 0;
  int mIndex = 0;
  bool mActive = true;
  double endTime = 0;
};

}  // namespace Tumbleroo::OutGame
