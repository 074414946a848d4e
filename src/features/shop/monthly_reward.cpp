/*
 * Builds the text of the monthly pass popup and runs it from opening to closing. The data object
 * turns the user's pass record into a finished message, and the popup copies that message to its
 * label, plays a sound and holds a close action until the closing animation is over.
 */
#include "features/shop/monthly_reward.h"

#include "engine/scene/register.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/text/string_local_util.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr int kPassDays = 30;
constexpr int kNotRunning = -1;

// The first pass that runs decides the day: 29 days left give day 1, 0 days left give day 30.
// Without pass data, or with both passes at -1, the answer is 30.
int DayOfPass(const MonthlyInfo& passes) {
  if (!passes.cachedMonthlyData) return kPassDays;
  for (const int daysLeft : {passes.cachedMonthlyData->end_time, passes.cachedMonthlyData->end_time_2}) {
    if (daysLeft != kNotRunning) return kPassDays - daysLeft;
  }
  return kPassDays;
}

}  // namespace

popMonthlyGetData::popMonthlyGetData(const MonthlyInfo& passes)
    : monthlyInfo(passes),
      title_(StringLocalUtil::GetStrTable("store_daily_ruby_01")),
      message_(StringLocalUtil::FormatText("store_daily_ruby_03", DayOfPass(passes)) + "\n" +
               StringLocalUtil::GetStrTable("check_maill")) {}

REGISTER_COMPONENT(popMonthlyGet, FIELDS(descriptionLabel), OPERATIONS(OnClickConfirm));

void popMonthlyGet::OnOpened(UIOption option) {
  Base::OnOpened(option);
  ShowNData(OptionAs<popMonthlyGetData>(option).get(), nullptr);
}

void popMonthlyGet::ShowNData(const popMonthlyGetData* data, std::function<void()> closeAction) {
  ClickCloseDel = std::move(closeAction);
  if (!data) return Log::Warning("popMonthlyGet : PopUP Data is Null");
  if (!data->message_.empty()) descriptionLabel->text = data->message_;
  SoundManager::Instance()->PlayFx("congratulation");
}

void popMonthlyGet::OnCloseAnimationEnd() {
  // The action is taken out of the member before the base class closes, so it runs once, after the
  // base's own work, and an action stored meanwhile is not lost.
  const auto action = std::exchange(ClickCloseDel, nullptr);
  Base::OnCloseAnimationEnd();
  if (action) action();
}

}  // namespace Tumbleroo::OutGame
