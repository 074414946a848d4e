// The login's start, the account's state and the stage requests.

#include "protocol/network_manager.h"

#include "engine/scene/register.h"
#include "foundation/storage/save_local_util.h"
#include "protocol/client_context.h"
#include "protocol/prompts.h"
#include "protocol/server_state.h"
#include "protocol/www_manager.h"
#include "protocol/www_request.h"
#include "startup/login/sequence.h"
#include "startup/userdata/screen_links.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

using enum SequenceType;

// The login runs these from left to right, and `StartServerLogin` begins at the first entry, so
// the two must agree on SERVERSTATE.
constexpr SequenceType kLoginSteps[] = {
    SERVERSTATE,    DATAPATCHCHECK, JOINCHECK,   SETTING,     PLATFORMFRIEND,   GAMEFRIEND,   CHARACTERINFO,
    CHARACTERPIECE, QUESTINFO,      ITEMINFO,    STAGEINFO,   MAILINFO,         CHECKPUSH,    OPENEVENT,
    ETCINFO,        TUTORIAL,       IMAGENOTICE, MONTHLYINFO, CHARACTERPACKAGE, GAMEDATALOAD, END};

// Empty until `OnCreate` or the first call of `SequenceWrapper()` fills it. The static login
// functions all work on this one runner.
RunLocal<std::optional<SequenceWrapper>> loginRunner;

// Used for log lines only: a null `uinfo` stands for the logged-in player, whose uid is 0 while
// there is no user data.
int UidOf(const IUserInfo* uinfo) { return uinfo ? uinfo->uid : ClientContext::Player().uid; }

/// The callbacks of a request whose reply brings mail.
template <class Reply>
DelegateSet<Reply> MailCallbacks(NetworkManager::Action end, NetworkManager::Action retry) {
  auto callbacks = DelegateSet<Reply>::DefaultErrorParsing();
  // Added data handlers run before the complete callback, so the mail is already stored when `end`
  // runs.
  callbacks.AddCompleteDataDel(
      [](const Reply& reply) { CurrentUser().mailInfo.AddOrUpdateMailInfo(reply.mail_box_info); });
  callbacks.SetCompleteDel(std::move(end));
  callbacks.SetRetryDel(std::move(retry));
  return callbacks;
}

/// Sends a request and waits for its reply, good or bad.
template <class Reply>
Routine Exchange(void (*request)(std::optional<DelegateSet<Reply>>, const IUserInfo*),
                 void (UserInfoManager::*handler)(const Reply&)) {
  // Shared rather than a plain local, because the request keeps its own copies of the callbacks
  // and these may outlive the routine's frame.
  const auto answered = std::make_shared<bool>(false);
  auto callbacks = DelegateSet<Reply>::ErrorNDataDel(handler);
  callbacks.SetCompleteDel([answered] { *answered = true; });
  // A failed request must raise the flag too, or the routine would wait on after an error and
  // whatever follows it would not be sent.
  callbacks.SetErrorDel([answered] { *answered = true; });
  request(callbacks, nullptr);
  co_await Until([answered] { return *answered; });
}

// Turns a list without entries into no list at all, so the result requests can tell "nothing to
// report" from a filled list.
template <class T>
OptionalList<T> NullWhenEmpty(std::vector<T> list) {
  return list.empty() ? std::nullopt : OptionalList<T>(std::move(list));
}

}  // namespace

REGISTER_COMPONENT(NetworkManager, FIELDS(IS_TEST, test_UID));

// The newest component becomes the shared instance, and `emplace` discards an earlier runner, so
// no half-finished login carries over.
void NetworkManager::OnCreate() {
  instance_ = this;
  loginRunner->emplace();
}

// A step that has just begun sends its request in this frame, so that the queue's tick starts at once.
void NetworkManager::OnLateFrame() {
  if (SequenceWrapper().IsEnd()) return;
  SequenceWrapper().UpdateSequenceWrapper();
  if (const Ref<WWWManager> queue = WWWManager::Instance()) queue->SendQueued();
}

// Creates the runner on demand, which lets static callers use it before a component exists.
SequenceWrapper& NetworkManager::SequenceWrapper() {
  auto& runner = *loginRunner;
  return runner ? *runner : runner.emplace();
}

SequenceBase* NetworkManager::CurrentSequence() { return SequenceWrapper().current(); }

// The step list and the callbacks are set before `StartSequence`, so that they are in place when
// the first step begins.
void NetworkManager::StartServerLogin(Action end, StepAction stateplay, StepAction stateend, StepAction stateerror) {
  SequenceWrapper().SetSequenceList({std::begin(kLoginSteps), std::end(kLoginSteps)});
  SequenceWrapper().SetDelegate(std::move(end), std::move(stateplay), std::move(stateend), std::move(stateerror));
  SequenceWrapper().StartSequence(SERVERSTATE);
}

// The text is kept as typed, while the saved number falls back to 0 if it does not parse: "123"
// saves 123, "abc" saves 0.
void NetworkManager::SetTEST_UID(std::string uid) {
  test_UID = std::move(uid);
  SaveLocalUtil::SaveValue(SaveLocalUtil::UID, ParseInt(test_UID).value_or(0));
}

// Without `compleat` nothing is sent. Otherwise it is called only after the reply has come and the
// last notice has been closed.
void NetworkManager::RequestServerConnect(Action compleat, Action retry) {
  if (!compleat) return Log::Error("Error : compleat is null");

  auto callbacks = DelegateSet<cs_version_c>::DefaultErrorParsing();
  callbacks.AddCompleteDataDel(Guarded([this, compleat = std::move(compleat)](const cs_version_c& reply) {
    Log::Info("Server state {0} : {1} : {2}", reply.error, reply.con_url, reply.ab_down_url);
    CurrentUser().noticeInfo_.UpdateNoticeInfo(reply.notice_list);
    StartRoutine(ShowNotices(reply.notice_list, compleat));
  }));
  // This packet keeps the text callback for a reply that lacks an address.
  callbacks.SetErrorStringDel([](const std::string&) { Prompts::TellAndQuit("error01"); });
  callbacks.SetRetryDel(std::move(retry));

  // The callbacks go into the packet before it is queued, so they are there whenever the queue
  // sends it.
  const auto packet = std::make_shared<ServerStatePacket>();
  packet->SetDelegateSet(callbacks);
  WWWManager::Instance()->AddRequestQueue(packet);
}

// Both parameters are taken by value, because the routine suspends and outlives the reply that
// held the list. With no notices, `compleat` runs without any wait.
Routine NetworkManager::ShowNotices(std::vector<notice_list> notices, Action compleat) {
  for (const notice_list& notice : notices) {
    // Each notice gets a flag of its own, so the loop moves on only when the popup now showing is
    // closed.
    const auto closed = std::make_shared<bool>(false);
    Prompts::Current().ShowNoticeOnTitle(notice, [closed] { *closed = true; });
    co_await Until([closed] { return *closed; });
  }
  compleat();
}

// On success the mail is stored first, then the monthly data, and `end` runs last.
void NetworkManager::MonthlyInfo(Action end, Action retry) {
  auto callbacks = MailCallbacks<cs_monthly_info_c>(std::move(end), std::move(retry));
  callbacks.AddCompleteDataDel([](const cs_monthly_info_c& reply) { CurrentUser().monthlyInfo.SetMonthlyData(reply); });
  WWWRequest::Requestmonthly_info(callbacks);
}

// The reply needs no handler beyond the mail one. Both arguments may be empty, as they are after a
// stage result, and are then skipped.
void NetworkManager::CheckPushItem(Action end, Action retry) {
  WWWRequest::Requestpush_gift(MailCallbacks<cs_push_gift_c>(std::move(end), std::move(retry)));
}

// The caller's callbacks are passed on unchanged, so default error handling applies only if the
// caller has put it in them.
void NetworkManager::RequestSaveSettingInfo(const cs_settings_info_c& setting, DelegateSet<cs_settings_set_c> deldata,
                                            const IUserInfo* uinfo) {
  Log::Info("RequestSaveSettingInfo() - uid : {0}", UidOf(uinfo));
  WWWRequest::Requestsettings_set(std::move(deldata), setting.music, setting.sound, setting.lang, setting.push,
                                  setting.lumio_alert, setting.random_friend, uinfo);
}

void NetworkManager::RequestBuyItem(int shopidx, DelegateSet<cs_item_buy_c> deldata, const IUserInfo* uinfo) {
  Log::Info("RequestBuyItem() - uid : {0}", UidOf(uinfo));
  WWWRequest::Requestitem_buy(std::move(deldata), shopidx, uinfo);
}

void NetworkManager::CheckAndRequestDailyPacket() {
  const DateTime::Fields now = Time::UtcNow().fields();
  // If the last day was 4, a call on the 5th at 00:00:30 starts the requests and one at 00:01:00
  // does not. The initial 0 matches no day of a month, so the first check depends on the time
  // alone.
  if (now.day != lastEventInfoRecievedDay_ && now.hour == 0 && now.minute == 0) StartRoutine(RequestDailyPackets());
}

Routine NetworkManager::RequestDailyPackets() {
  co_await Exchange(WWWRequest::Requestattendance_event_info, &UserInfoManager::SetAttendanceEventInfo);
  co_await Exchange(WWWRequest::Requestdaily_attendance, &UserInfoManager::SetLoginRewardInfo);
  // Reached once both exchanges have been answered, even if with errors; a failed fetch is
  // therefore not repeated on the same day.
  lastEventInfoRecievedDay_ = Time::UtcNow().fields().day;
}

void NetworkManager::RequestGameStart(int stageidx, std::vector<item_info> items,
                                      std::optional<DelegateSet<cs_game_start_c>> deldata, const IUserInfo* uinfo) {
  Log::Info("RequestGameStart() - uid : {0}", UidOf(uinfo));
  if (!deldata) deldata = DelegateSet<cs_game_start_c>::DefaultErrorParsing();
  // This handler joins the end of the list: the caller's data handlers run before it, and the
  // caller's complete callback after it, when the start data is already stored.
  deldata->AddCompleteDataDel(
      [](const cs_game_start_c& reply) { UserInfoManager::Instance()->SetGameStartData(reply); });
  WWWRequest::Requestgame_start(std::move(deldata), stageidx, std::move(items), uinfo);
}

std::optional<DelegateSet<cs_game_end_c>> NetworkManager::ResultCallbacks(int stageindex, ResultAction complate,
                                                                          ErrorAction error, ResultTrouble trouble) {
  const int started = UserInfoManager::Instance()->LastPlayStageId;
  // If stage 12 was started and a result for 13 arrives, `error` gets the text and `onDismissed`
  // runs at once, as there is no popup to close. `onCode` stays silent, and the empty return tells
  // the caller to send nothing.
  if (stageindex != started) {
    Log::Error("Stage Index Is Not Matching : {0}_{1}", started, stageindex);
    if (error) error("다른 번호의 스테이지 입니다.");
    if (trouble.onDismissed) trouble.onDismissed();
    return std::nullopt;
  }
  auto callbacks = DelegateSet<cs_game_end_c>::DefaultErrorParsing();
  callbacks.AddCompleteDataDel(std::move(complate));
  callbacks.SetErrorStringDel(std::move(error));
  // On an error the order is `error`, the default handling, then this code, and `onDismissed` when
  // the popup closes. A null reply has no code of its own, so `kUnreadableReply` stands in for it.
  callbacks.AddErrorClassDel([onCode = std::move(trouble.onCode)](const cs_game_end_c* reply) {
    if (onCode) onCode(reply ? reply->error : BaseProtocolClient::kUnreadableReply);
  });
  callbacks.SetRetryDel(std::move(trouble.onDismissed));
  // Runs after `complate` and the other data handlers, so gifts are fetched only once the result
  // has been processed.
  callbacks.SetCompleteDel(Guarded([this] { CheckPushItem(); }));
  return callbacks;
}

void NetworkManager::RequestGameSuccess(int score, int cleargrade, int stageindex, int specialdrop, int remainturn,
                                        ResultAction complate, ErrorAction error,
                                        std::vector<quest_block_info> useblocks, ResultTrouble trouble) {
  Log::Info("RequestGameSuccess");
  auto callbacks = ResultCallbacks(stageindex, std::move(complate), std::move(error), std::move(trouble));
  // Must come before the steps below, so that a result for the wrong stage neither marks a special
  // stage nor reports a first clear.
  if (!callbacks) return;

  UserInfoManager& user = *UserInfoManager::Instance();
  if (specialdrop == 1) user.AddSpecialGetStage(stageindex);
  if (stageindex == 1) WWWRequest::Requestcheck_e(WWWRequest::FTEType::Stage1_Clear);
  if (stageindex == 3) WWWRequest::Requestcheck_e(WWWRequest::FTEType::Stage3_Clear);
  // Follows `complate`, which was added earlier. A `stage_max` of 0 evaluates no chapter.
  callbacks->AddCompleteDataDel([](const cs_game_end_c& reply) {
    if (reply.stage_max >= 1) ScreenLinks::EvaluateChapterAchievement(reply.stage_max);
  });
  WWWRequest::Requestgame_end(callbacks, stageindex, user.StageStartKey, ServerDefine::Cleared, score, cleargrade,
                              NullWhenEmpty(std::move(useblocks)), specialdrop, remainturn, std::nullopt,
                              WWWRequest::kEndless);
}

void NetworkManager::RequestGameFail(int stageindex, int clearflag, ResultAction complate, ErrorAction error,
                                     std::vector<fail_remain_mission> failremainmission, ResultTrouble trouble) {
  Log::Info("RequestGameFail");
  const auto callbacks = ResultCallbacks(stageindex, std::move(complate), std::move(error), std::move(trouble));
  if (!callbacks) return;
  // `clearflag` goes out as the caller gave it. Score, grade, special drop and remaining turns are
  // sent as 0, and the missions take the place that the used blocks have in a success.
  WWWRequest::Requestgame_end(callbacks, stageindex, UserInfoManager::Instance()->StageStartKey, clearflag,
                              /*_score=*/0, /*_grade=*/0, std::nullopt, /*_special_char_drop=*/0, /*_remain_turn=*/0,
                              NullWhenEmpty(std::move(failremainmission)), WWWRequest::kEndless);
}

}  // namespace Tumbleroo::OutGame
