#pragma once

#include <map>

#include "engine/render/sprite.h"
#include "engine/scene/event.h"
#include "foundation/prelude.h"

namespace Corvane {

/// Shows one of several pictures, chosen by number.
class SpriteSwitch : public Component {
  COMPONENT(SpriteSwitch, Component)

  /// In a template: `{1: hay_1, 2: hay_2}`.
  std::map<int, Image> spriteList;
  bool randomStart = false;
  /// The id last asked for.
  int currentId = 0;

  /// Logs and throws for an id without a picture.
  void SetSprite(int id);

 protected:
  /// The field that names what it draws on; by default that is the sprite of its own object.
  virtual Ref<Sprite>& Element() = 0;

  void OnCreate() override;
  void OnBegin() override;
  void OnRemoved() override { spriteList.clear(); }
};

class MultipleSprite : public SpriteSwitch {
  COMPONENT(MultipleSprite, SpriteSwitch)
  Ref<Sprite> spriteRenderer;

 protected:
  Ref<Sprite>& Element() override { return spriteRenderer; }
};

class MultipleImage : public SpriteSwitch {
  COMPONENT(MultipleImage, SpriteSwitch)
  Ref<Sprite> image;

  void SetImage(int id) { SetSprite(id); }

 protected:
  Ref<Sprite>& Element() override { return image; }
};

}  // namespace Corvane

namespace Tumbleroo {

class MultipleWidgetSprite : public Corvane::SpriteSwitch {
  COMPONENT(MultipleWidgetSprite, SpriteSwitch)
  Ref<Sprite> uiSprite;

 protected:
  Ref<Sprite>& Element() override { return uiSprite; }
};

class MultipleWidget2DSprite : public Corvane::SpriteSwitch {
  COMPONENT(MultipleWidget2DSprite, SpriteSwitch)
  Ref<Sprite> ui2DSprite;

 protected:
  Ref<Sprite>& Element() override { return ui2DSprite; }
};

/// A flip-book: plays the frames 0, 1, 2... of its list, at most one a frame.
class WidgetSpriteAnimation : public Component {
  COMPONENT(WidgetSpriteAnimation, Component)

  /// By default the sprite of its own object.
  Ref<Sprite> uiSprite;
  std::map<int, Image> spriteList;
  int frameRate = 12;
  bool loop = false, autoPlay = false, randomStart = false, ignoreTimeScale = false;
  /// At the end it switches its object off, or with `destroy` too, removes it.
  bool autoDisable = false, destroy = false;

  int currentFrame = 0;
  bool isPlay = false;
  Event<> onEnd;
  Event<int> onChangeFrame;

  void Play();
  void Stop();

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnFrame() override;

 private:
  void Show(int frame);

  float _frameTime = 0, _animationTime = 0;
};

/// A flip-book of whole textures on the game clock. An empty slot leaves the picture before it up.
class uTextureAnimation : public Component {
  COMPONENT(uTextureAnimation, Component)

  Ref<Sprite> texture_;
  std::vector<Image> textureList_;
  float frameRate_ = 8;
  bool loop_ = false, playOnStart_ = false;

  bool isStart_ = false;
  int playIndex_ = 0;

  void PlayStart();
  void Stop() { isStart_ = false; }
  /// Shows the current texture.
  void Init();
  /// Goes on to the next texture if it is time.
  void Play();

 protected:
  void OnActivate() override;
  void OnFrame() override;
  void OnRemoved() override { textureList_.clear(); }

 private:
  double frameStartTime_ = 0;
};

}  // namespace Tumbleroo
