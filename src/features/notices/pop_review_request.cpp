/*
 * Counts each opening of the review popup in local storage and, once the player confirms, opens
 * the store only after the server has taken the request.
 */
#include "features/notices/pop_review_request.h"

#include "engine/scene/register.h"
#include "foundation/define.h"
#include "foundation/storage/save_local_util.h"
#include "platform/local_platform.h"
#include "protocol/www_request.h"
#include "screens/outgame_ui_manager.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {

REGISTER_COMPONENT(popReviewRequest, OPERATIONS(OnClickConfirm));

void popReviewRequest::OnOpened(UIOption option) {
  Base::OnOpened(std::move(option));
  const char* key = SaveLocalUtil::ReviewPopupDisplayedCount;
  SaveLocalUtil::SaveValue(key, SaveLocalUtil::GetInt(key) + 1);
}

void popReviewRequest::OnClickConfirm() {
  if (IsClosing()) return;
  auto callbacks = DelegateSet<cs_review_set_c>::DefaultErrorParsing();
  callbacks.SetCompleteDel(Guarded([this] {
    UserInfoManager::Instance()->SetReviewInfo(1);
    // The reply comes later, when another popup may be the current one. `ClosePopUpUI` is given no
    // target, so it runs only while this popup is still current.
    if (Screens().CurPopUpUI_ == this) Screens().ClosePopUpUI();
    platform::OpenUrl(Define::GooglePlayMarketURL());
  }));
  WWWRequest::Requestreview_set(callbacks);
}

}  // namespace Tumbleroo::OutGame
