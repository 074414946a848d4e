// The popups that the main menu shows when it opens, and the resend of a stage result that was never confirmed.
#include "features/rewards/attendance.h"
#include "features/shop/monthly_reward.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "protocol/network_manager.h"
#include "protocol/www_request.h"
#include "screens/main_menu/mu_main_menu.h"
#include "screens/outgame_ui_manager.h"
#include "startup/userdata/master_lookups.h"
#include "startup/userdata/stored_result.h"
#include "startup/userdata/user_info_manager.h"
#include "worldmap/map.h"
#include "worldmap/village/restorable_building.h"

namespace Tumbleroo::OutGame {
namespace {

using Popup = eOutGamePopUpUIType;

/// Lower types belong to the title.
constexpr int kFirstMapNoticeType = 10;
// An attendance reply of another type shows no popup in the chain, and no reward after the popup
// that the button opens.
constexpr int kAttendanceRewardDue = 1;
constexpr int kBadDataCheck = 500;

std::string Text(std::string_view key) { return StringLocalUtil::GetStrTable(key); }

// `onEnd` goes on in either case: at once when there is no reward to show, otherwise by way of the
// item popup. If the tables hold several rows for the day, the first one counts.
void ShowAttendanceReward(const cs_attendance_event_info_c& reply, const std::function<void()>& onEnd) {
  const auto rows = DataManager::Getmst_attendance_event_day_id_event_id(reply.num, reply.event_id);
  if (reply.type != kAttendanceRewardDue || rows.empty()) return onEnd();
  const GoodsData goods(rows.front().goods_type, rows.front().goods_price, rows.front().goods_vol);
  mail_box_info mail;
  mail.goods_type = static_cast<int>(goods.goods_type);
  mail.goods_price = goods.goods_price;
  mail.goods_vol = goods.goods_vol;
  Screens().ItemGetPopUp(goods, &mail, Text("event_reward_title"), onEnd);
}

}  // namespace

// The `||` stops at the first step that is due, and that step's `next` comes back here and begins
// again at the top. A step must therefore record that it has been dealt with before it calls
// `next`, or the chain would stay on it.
bool muMainMenu::CheckPopupAndDisplay(const Action& onEnd) {
  const Action next = WhileOpen([this, onEnd] { CheckPopupAndDisplay(onEnd); });
  if (RefreshNotices(next) || ShowNotice(next) || AskForAttendance(next) || ShowMonthlyPass(next)) return true;
  // This step takes no `next`. An accepted result re-enters the chain further up, at
  // ProgressMapEffect, which leads back to this method, so the `onEnd` of this pass is not needed
  // for it.
  if (ResendStoredResult()) return true;
  if (onEnd) onEnd();
  return false;
}

bool muMainMenu::RefreshNotices(const Action& next) {
  NoticeInfo& notices = CurrentUser().noticeInfo_;
  if (!notices.IsTimeToRequestNoticeInfo()) return false;
  // Stamped when the request goes out, not when the reply is in, because `next` leads straight
  // back to the test above.
  notices.SetNoticeInfoCheckedTime(Time::UtcNow());
  auto callbacks = DelegateSet<cs_image_notice_info_c>::ErrorNDataDel(&UserInfoManager::UpdateNoticeInfo);
  callbacks.SetCompleteDel(next);
  WWWRequest::Requestimage_notice_info(callbacks);
  return true;
}

// Shows one notice per pass and leaves the rest to the pass that `next` starts. With types 3, 10
// and 12 all unseen and due, 3 is skipped because it is below 10, while 10 and 12 each take a pass
// of their own.
bool muMainMenu::ShowNotice(const Action& next) {
  const NoticeInfo& notices = CurrentUser().noticeInfo_;
  for (const auto& [type, notice] : notices.dicNoticeInfo_) {
    if (type < kFirstMapNoticeType || !notices.isTimeToShow(type)) continue;
    if (notices.isNoticeAlreadyShown(type) || NoticeInfo::IsNotShowAgainToday(type)) continue;
    Screens().OpenServerNoticePopup(&notice, /*ignoreAlreadyShown=*/false, [type, next] {
      // Marked before `next`, since the new pass walks the same list from its beginning and would
      // otherwise meet this notice again.
      CurrentUser().noticeInfo_.SetShownNotice(type);
      next();
    });
    return true;
  }
  return false;
}

bool muMainMenu::AskForAttendance(const Action& next) {
  // The exchange sets the flag and returns its old value, so one screen object asks once in its
  // chain. It is set before the request, so a failed request is not repeated by the pass that
  // `next` starts.
  if (std::exchange(_checkAttendanceEvent, true)) return false;
  auto callbacks = DelegateSet<cs_attendance_event_info_c>::ErrorNDataDel(&UserInfoManager::SetAttendanceEventInfo);
  callbacks.AddCompleteDataDel(Guarded([this, next](const cs_attendance_event_info_c& reply) {
    reply.type == kAttendanceRewardDue ? ShowAttendance(reply, next) : next();
  }));
  // A failed request also has to go on, or the steps behind this one and the walk would not be
  // reached.
  callbacks.SetErrorDel(next);
  WWWRequest::Requestattendance_event_info(callbacks);
  return true;
}

// Outside the chain: the popup opens whatever type the reply has, and `onEnd` is empty because no
// further step waits for it.
void muMainMenu::OnClickAttendanceEventBtn() {
  auto callbacks = DelegateSet<cs_attendance_event_info_c>::ErrorNDataDel(&UserInfoManager::SetAttendanceEventInfo);
  callbacks.AddCompleteDataDel(
      Guarded([this](const cs_attendance_event_info_c& reply) { ShowAttendance(reply, [] {}); }));
  WWWRequest::Requestattendance_event_info(callbacks);
}

void muMainMenu::ShowAttendance(const cs_attendance_event_info_c& reply, Action onEnd) {
  WhenClosed(Screens().OpenPopUpUI(Popup::POP_AttendanceEvent, std::make_shared<AttendanceEventPopupData>(reply)),
             [reply, onEnd = std::move(onEnd)] {
               // Runs on closing, or at once if the popup could not be opened, so the chain goes
               // on in both cases. The lambda holds its own copy of `reply`, as the reference may
               // be gone by the time the player closes the popup.
               CurrentUser().attendanceEventInfo_.SetAlreadyDisplayed();
               ShowAttendanceReward(reply, onEnd);
             });
}

bool muMainMenu::ShowMonthlyPass(const Action& next) {
  MonthlyInfo& monthly = CurrentUser().monthlyInfo;
  if (monthly.cachedMonthlyData && monthly.IsMonthlyTimeout()) {
    // Changed in the cached data before the question opens, so the pass that follows either answer
    // already sees the new value.
    monthly.cachedMonthlyData->guide_flag = 0;
    // `next` waits for the shop to close. The popup's other callback is `next` itself, so both
    // answers lead back into the chain.
    const auto openShop = [next] {
      WhenClosed(Screens().OpenPopUpUI(Popup::POP_RubyShop, std::make_shared<RubyShopData>(ShopTabs::Package)), next);
    };
    Screens().OpenPopUpUI(Popup::POP_TwoBtn, std::make_shared<popTwoBtnData>(
                                                 Text("popup_title01"), Text("store_daily_ruby_04"), openShop, next));
    return true;
  }
  if (!monthly.cachedMonthlyData || !monthly.IsMonthlyGet()) return false;
  monthly.cachedMonthlyData->mail_box_info.clear();
  WhenClosed(Screens().OpenPopUpUI(Popup::POP_MonthlyGet, std::make_shared<popMonthlyGetData>(monthly)), next);
  return true;
}

// ResendStoredResult tests the member, while the stored flag is kept with the saved result. Change
// them together through this method so that they agree.
void muMainMenu::SetStoredResultFlag(int flag) {
  _inGameResultSuccessFlag = flag;
  StoredResult::SetFlag(flag);
}

bool muMainMenu::ResendStoredResult() {
  if (_inGameResultSuccessFlag != 1) return false;
  const StoredResult stored = StoredResult::Load();
  // A result can be sent only with both parts: stage 42 without a start key is given up just like
  // stage 0. The flag is cleared so that a later pass does not pick the same record up again.
  if (stored.stageId <= 0 || stored.startKey.empty()) {
    SetStoredResultFlag(0);
    const std::string report = Format("Game result of local data is error - stageId : {0}, stageStartKey : {1}",
                                      stored.stageId, stored.startKey);
    WWWRequest::Requestcheck_d(std::nullopt, report, "", kBadDataCheck, "");
    return true;
  }

  // The request below is handed the stage but not the start key, so the key is put back first. The
  // last played stage is also what the building effects go by once the result is accepted.
  UserInfoManager::Instance()->SetLastPlayStageID(stored.stageId);
  UserInfoManager::Instance()->SetStageStartKey(stored.startKey);
  const auto onReply = Guarded(
      [this, stored](const cs_game_end_c& reply) { OnStoredResultAccepted(stored.stageId, stored.medalGrade, reply); });
  NetworkManager::Instance()->RequestGameSuccess(stored.score, stored.medalGrade, stored.stageId, stored.pieceFound,
                                                 stored.remainTurn, onReply, nullptr, {},
                                                 {.onCode = StoredResult::DropIfRefused});
  return true;
}

// Recording waits until the stages of the next chapter are known. For stage 20 the chapter of
// stage 21 is looked up: if there is none, or the server has already sent it, `record` runs at
// once, otherwise after the request.
void muMainMenu::OnStoredResultAccepted(int stageId, int grade, const cs_game_end_c& reply) {
  SetStoredResultFlag(0);
  // Captured by value, `reply` included, because `record` may run only after a further request,
  // when the caller's reference is no longer valid.
  const Action record = Guarded([=, this] {
    UserInfoManager::Instance()->OnStageSuccess(stageId, grade, reply);
    // When the first report failed in this run, the map has taken it for a defeat, with nothing to play back.
    SetIsAllMapInitEffectEnd_(false);
    // The buildings were counted before this result was known.
    for (uRestorableMapBuilding* building : mapController_->GetRestorableBuildingObjectListInScroll()) {
      building->UpdateBuildingState(CurrentUser().villageRestoreInfo_.isShouldShowMapRestoreEFfect_);
    }
    WhenClosed(Screens().SimpleOneBtnPopUp(Text("popup_title01"), Text("Save_stage")),
               WhileOpen([this] { ProgressMapEffect(); }));
  });

  const std::optional<int> nextChapter = MasterLookups::ChapterOfStage(stageId + 1);
  if (!nextChapter || CurrentUser().stageInfo_.chapterIdList_RecievedByServer.contains(*nextChapter)) return record();
  auto callbacks = DelegateSet<cs_stage_info_c>::ErrorNDataDel(&UserInfoManager::SetStageInfo);
  callbacks.SetCompleteDel(record);
  WWWRequest::Requeststage_info(callbacks, *nextChapter);
}

}  // namespace Tumbleroo::OutGame
