#pragma once

#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "screens/framework/screen_base.h"

// What covers the screens while the player waits.
namespace Tumbleroo::OutGame {

/// A full-screen picture that fades in real time. A new fade does not cancel a running one; only `SetAlpha` does.
class uFadeInOutTexture : public Component {
  COMPONENT(uFadeInOutTexture, Component)

  using Action = std::function<void()>;

  /// Makes it opaque black, and shows or hides it.
  void SetActive(bool isActive);
  void SetAlpha(float alpha);
  /// From transparent to opaque; when it is opaque already, `endCallback` runs at once instead.
  void StartApear(Action endCallback, float duration);
  void StartDisapear(Action endCallback, float duration);
  Routine Co_StartApear(Action endCallback, float duration) { return Fade(0, 1, std::move(endCallback), duration); }
  Routine Co_StartDisapear(Action endCallback, float duration) { return Fade(1, 0, std::move(endCallback), duration); }

  Ref<Sprite> blindObj_;
  /// That of the fade which started last.
  float FADE_DURATION = 0.1f;

 private:
  Routine Fade(float from, float to, Action endCallback, float duration);
};

/// The busy sign. While it is shown it takes the back key.
class uIndicator : public Component {
  COMPONENT(uIndicator, Component)

  void ShowIndicator(bool enable, bool isLoading);
  /// A string key; with none there is neither text nor background.
  void SetLabel(const std::string& strId);
  void SetEscapeCallback(std::function<void()> action) { _onEscape = std::move(action); }
  void OnEscapeIndicator();
  void EndIndicator() { _onEscape = nullptr; }

  bool IsShowIndicator = false;

 private:
  Ref<Label> _indicatorDescLB;
  Ref<Sprite> _indicatorBG;
  std::function<void()> _onEscape;
};

/// The two plain loading screens. They silence the sound, and report when the blind has lifted from them.
class muIngameLoading : public uOutGameMainUIBase {
  COMPONENT(muIngameLoading, uOutGameMainUIBase)

  eOutGameMainUIType GetUIType() const override { return eOutGameMainUIType::MU_IngameLoading; }
  void OnBeforeOpened(UIOption option) override;
  void OnFadeIn(UIOption option) override;
};

class muOutgameLoading : public uOutGameMainUIBase {
  COMPONENT(muOutgameLoading, uOutGameMainUIBase)

  eOutGameMainUIType GetUIType() const override { return eOutGameMainUIType::MU_OutgameLoading; }
  void OnBeforeOpened(UIOption option) override;
  void OnFadeIn(UIOption option) override;
};

}  // namespace Tumbleroo::OutGame
