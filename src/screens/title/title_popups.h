#pragma once

#include "engine/animation/animator.h"
#include "engine/text/label.h"
#include "screens/framework/screen_base.h"

// The title has popups of its own, because it needs them before the texts and the user data are there.
namespace Tumbleroo::OutGame {

/// A part of the title that comes and goes with a clip.
class muTitleUIBase : public Component {
  COMPONENT(muTitleUIBase, Component)

  using Action = std::function<void()>;

  virtual void ChangeShowState(bool state) { IsShow = state; }

  bool IsShow = false;

 protected:
  void OnCreate() override;
  /// Plays the clip and runs `end` after it, unless another is played first. Nothing plays on a hidden object.
  void Play(const std::string& clip, Action end);

 private:
  Routine WaitForEnd(Action end);

  /// By default that of its own object.
  Ref<Animator> _anim;
  RoutineHandle endWait_;
};

class muTitlePopupAnimationBase : public muTitleUIBase {
  COMPONENT(muTitlePopupAnimationBase, muTitleUIBase)

  struct PopupData {
    void Clean() { OnConfirm = OnCancel = nullptr; }

    std::string Title, Message;
    Action OnConfirm, OnCancel;
    /// It comes back after every confirm.
    bool Repeat = false;
    /// The type of a server notice; 0 for any other popup.
    int MsgType = 0;
    /// When a countdown ends, on the `Time::RealNow` clock; 0 for none.
    double EndTime = 0;
  };

  void ChangeShowState(bool state) override;
  /// Shows the popup.
  virtual void SetData(std::shared_ptr<PopupData> data);
  /// Does nothing while the popup is closing: the first press decides.
  virtual void OnConfirm();
  virtual void OnEscape() {}

  std::shared_ptr<PopupData> CachedPopupData;

 protected:
  virtual void OnCloseAnimEnd() { object().SetActive(IsShow); }

  Ref<Label> _titleLB, _messageLB;
};

class muTitleOneBtnPopup : public muTitlePopupAnimationBase {
  COMPONENT(muTitleOneBtnPopup, muTitlePopupAnimationBase)

  void SetData(std::shared_ptr<PopupData> data) override;
  void OnEscape() override { OnConfirm(); }

 protected:
  void OnFrame() override;

 private:
  Ref<Label> _btnLB;
};

class muTitleTwoBtnPopup : public muTitlePopupAnimationBase {
  COMPONENT(muTitleTwoBtnPopup, muTitlePopupAnimationBase)

  void SetData(std::shared_ptr<PopupData> data) override;
  void OnCancel();
  void OnEscape() override { OnCancel(); }

 private:
  Ref<Label> _okBtnLB, _cancelBtnLB;
};

class muTitleQuitPopup : public muTitleTwoBtnPopup {
  COMPONENT(muTitleQuitPopup, muTitleTwoBtnPopup)
};

}  // namespace Tumbleroo::OutGame
