#pragma once

#include "engine/animation/tweener.h"
#include "engine/scene/event.h"
#include "engine/scene/layering.h"
#include "foundation/prelude.h"

namespace Tumbleroo::OutGame {

/// Plays a screen's tweeners by number or id, and reports their ends. Only the last play is followed.
class uTweenStarter : public Component {
  COMPONENT(uTweenStarter, Component)

  using Action = std::function<void()>;

  struct TweenerSetting {
    std::string id_;
    Ref<Tweener> tweener_;
    RECORD(TweenerSetting, id_, tweener_);
  };

  /// From the start, and from the end. An unknown id plays nothing, and its action never runs.
  void PlayForward(int index, Action onPlayForwardFinished = nullptr);
  void PlayForward(const std::string& id, Action onPlayForwardFinished = nullptr);
  void PlayReverse(int index, Action onPlayReverseFinished = nullptr);
  void PlayReverse(const std::string& id, Action onPlayReverseFinished = nullptr);
  void ResetToBeginning(int index) { tweenerSettingList.at(index).tweener_->ResetToBeginning(); }
  bool IsReversing() const { return reversing_; }

  /// The callback is told the id of every entry that ends a forward play.
  void AddPlayForwardEndCallback(const Entity* owner, std::function<void(const std::string&)> callback) {
    onPlayForwardEndCallback_.Add(owner, std::move(callback));
  }
  void RemovePlayForwardEndCallback(const Entity* owner) { onPlayForwardEndCallback_.Remove(owner); }

  std::vector<TweenerSetting> tweenerSettingList;
  /// Plays the first entry whenever its object is shown.
  bool playforwardOnEnable_ = true;

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  Routine PlayFirst();
  void Play(int index, bool reverse, Action onFinished);
  void Detach();

  std::map<std::string, int> dicTweenerSetting_;
  Event<const std::string&> onPlayForwardEndCallback_;
  int lastPlayedIndex_ = -1;
  bool reversing_ = false;
};

/// Fades its object's panel in while a dialog in it swells to its full size.
class TweenDialog : public Tweener {
  COMPONENT(TweenDialog, Tweener)

  Ref<Object> dialog;
  float fromScale = 0.7f;

 protected:
  void Show(float t) override;
};

}  // namespace Tumbleroo::OutGame
