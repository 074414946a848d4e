/*
 * Declares the monthly pass popup and the data it opens with, whose texts are made once, in the
 * constructor, from a copy of the pass record.
 */
#pragma once

#include "engine/text/label.h"
#include "screens/framework/screen_base.h"
#include "startup/userdata/small_records.h"

namespace Tumbleroo::OutGame {

struct popMonthlyGetData : OutGameUIOptionBase {
  explicit popMonthlyGetData(const MonthlyInfo& passes);

  MonthlyInfo monthlyInfo;
  std::string title_, message_;
};

/// Says that the monthly pass's reward of the day is in the mailbox.
class popMonthlyGet : public uOutGamePopUpUIAnimationBase {
  COMPONENT(popMonthlyGet, uOutGamePopUpUIAnimationBase)

  eOutGamePopUpUIType GetUIType() const override { return eOutGamePopUpUIType::POP_MonthlyGet; }
  void OnOpened(UIOption option) override;
  // Both arguments may be null. Without data the label keeps its text and no sound plays, but
  // `closeAction` is stored all the same and runs after closing.
  void ShowNData(const popMonthlyGetData* data, std::function<void()> closeAction);
  void OnClickConfirm() { OnClickClose(); }

 protected:
  void OnCloseAnimationEnd() override;

 private:
  Ref<Label> descriptionLabel;
  std::function<void()> ClickCloseDel;
};

}  // namespace Tumbleroo::OutGame
