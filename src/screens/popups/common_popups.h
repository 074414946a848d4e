#pragma once

#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "screens/framework/open_options.h"

namespace Tumbleroo::OutGame {

/// A message. The back key confirms it too.
class popOneBtn : public uOutGamePopUpUIAnimationBase {
  COMPONENT(popOneBtn, uOutGamePopUpUIAnimationBase)

  eOutGamePopUpUIType GetUIType() const override { return eOutGamePopUpUIType::POP_OneBtn; }
  void OnOpened(UIOption option) override;
  void OnClosed(UIOption option) override;
  void OnClickComfirm() { OnClickClose(); }

 protected:
  void OnCloseAnimationEnd() override;

 private:
  Ref<Label> msgLB, titleLB, buttonTextLB;
  /// Also those of the messages that a later one has overwritten: somebody may be waiting for them.
  Event<> confirmDel;
};

/// A question. The back key cancels it.
class popTwoBtn : public uOutGamePopUpUIAnimationBase {
  COMPONENT(popTwoBtn, uOutGamePopUpUIAnimationBase)

  eOutGamePopUpUIType GetUIType() const override { return eOutGamePopUpUIType::POP_TwoBtn; }
  void OnOpened(UIOption option) override;
  void OnClickComfirm();
  void OnClickCancel() { OnClickClose(); }
  /// Runs the cancel action without closing.
  void OnClosePopUp();

 protected:
  void OnCloseAnimationEnd() override;

 private:
  Ref<Label> msgLB, titleLB, confirmLB, cancelLB;
  std::shared_ptr<popTwoBtnData> cachedPopData;
  bool confirmed_ = false;
};

/// Presents a reward.
class popItemGet : public uOutGamePopUpUIAnimationBase {
  COMPONENT(popItemGet, uOutGamePopUpUIAnimationBase)

  eOutGamePopUpUIType GetUIType() const override { return eOutGamePopUpUIType::POP_ItemGet; }
  void OnOpened(UIOption option) override;
  void OnClickConfirm();

 protected:
  void OnOpenAnimationEnd() override;

 private:
  Ref<Sprite> itemIconSP;
  Ref<Label> itemDescLB, itemDescLBSmall, title;
};

}  // namespace Tumbleroo::OutGame
