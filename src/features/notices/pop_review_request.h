#pragma once

#include "screens/framework/screen_base.h"

namespace Tumbleroo::OutGame {

/// Asks for a review in the store. A player who agrees is never asked again.
class popReviewRequest : public uOutGamePopUpUIAnimationBase {
  COMPONENT(popReviewRequest, uOutGamePopUpUIAnimationBase)

  eOutGamePopUpUIType GetUIType() const override { return eOutGamePopUpUIType::POP_ReviewRequest; }
  void OnOpened(UIOption option) override;
  void OnClickConfirm();
};

}  // namespace Tumbleroo::OutGame
