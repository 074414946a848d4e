/*
 * Builds the table from which the login's runner takes its steps, and defines step classes for it.
 * A plain step sends a request or starts a network flow in `Begin` and passes `Finish` and `Retry`
 * as callbacks, so the answer itself ends or reruns it. Others are polled through `PerCheckState`
 * and end when a file, the bundles or the clock is ready. The callbacks point at the step objects,
 * so the table has to outlive the requests under way.
 */
#include "startup/login/steps.h"

#include "engine/net/web_request.h"
#include "foundation/resources/asset_bundle_manager.h"
#include "foundation/storage/io_util.h"
#include "foundation/text/string_local_util.h"
#include "protocol/network_manager.h"
#include "protocol/www_request.h"
#include "protocol/www_response.h"
#include "startup/userdata/master_lookups.h"
#include "startup/userdata/screen_links.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

using enum SequenceType;

/// One request into one handler of the user data.
template <class Reply>
class SequenceFetch : public SequenceBase {
 public:
  using Request = void (*)(std::optional<DelegateSet<Reply>>, const IUserInfo*);
  using Handler = void (UserInfoManager::*)(const Reply&);

  // The reply type ties the request to its handler, so a pair that does not belong together fails
  // to compile.
  SequenceFetch(SequenceType type, std::string message, Request request, Handler handler)
      : SequenceBase(type, std::move(message)), request_(request), handler_(handler) {}

 private:
  void Begin() override {
    auto callbacks = DelegateSet<Reply>::ErrorNDataDel(handler_);
    callbacks.SetCompleteDel(Finish());
    callbacks.SetRetryDel(Retry());
    request_(callbacks, nullptr);
  }

  Request request_;
  Handler handler_;
};

using SequenceSettingInfo = SequenceFetch<cs_settings_info_c>;
using SequenceCharInfo = SequenceFetch<cs_char_info_c>;
using SequenceCharPieceInfo = SequenceFetch<cs_char_piece_info_c>;
using SequenceQuestInfo = SequenceFetch<cs_quest_info_c>;
using SequenceItemInfo = SequenceFetch<cs_item_info_c>;
using SequenceMailInfo = SequenceFetch<cs_mailbox_info_c>;
using SequenceEtcInfo = SequenceFetch<cs_etc_info_c>;
using SequenceTutorialInfo = SequenceFetch<cs_tutorial_info_c>;
using SequenceImageNoticeInfo = SequenceFetch<cs_image_notice_info_c>;
using SequenceCharPackageInfo = SequenceFetch<cs_package_character_info_c>;

/// One flow of the network manager.
template <void (NetworkManager::*flow)(NetworkManager::Action end, NetworkManager::Action retry)>
class SequenceFlow : public SequenceBase {
 public:
  using SequenceBase::SequenceBase;

 private:
  void Begin() override { ((*NetworkManager::Instance()).*flow)(Finish(), Retry()); }
};

using SequenceServerCheck = SequenceFlow<&NetworkManager::RequestServerConnect>;
using SequenceCheckPush = SequenceFlow<&NetworkManager::CheckPushItem>;
using SeuqneceMonthlyInfo = SequenceFlow<&NetworkManager::MonthlyInfo>;

/// Waits until the bundles are there.
class SequenceBundleWait : public SequenceBase {
 public:
  using SequenceBase::SequenceBase;
  // The patch step and the load step share this test, so the patch step too holds on while bundles
  // are loading. `Begin` does nothing here, as `SequenceDataPatchCheck` has already requested the
  // bundles.
  void PerCheckState() override { IsEnd = !AssetBundleManager::IsPatching() && !AssetBundleManager::IsLoading(); }
};

using SequenceDataPacth = SequenceBundleWait;
using SequenceDataLoad = SequenceBundleWait;

// These do nothing and never end; no list uses them.
using SequenceInviteFriend = SequenceBase;
using SequenceWait = SequenceBase;
using SequenceDataPatchEnd = SequenceBase;

/// Reads the build number and the patch version that were shipped with the game.
class SequenceIntro : public SequenceBase {
 public:
  SequenceIntro() : SequenceBase(INTROSTATE) {}

  void PerCheckState() override {
    if (!file_ || !file_->IsDone()) return;
    if (!file_->error().empty()) Log::Error("Read Version Error : {0}", file_->error());
    *StringLocalUtil::ServerPatchVersion = kPatchVersionWhenUnreadable;
    // Exactly two parts are accepted: "350|21" gives build "350" and patch version "21", while
    // "350" alone leaves the fallback set above and the build number as it was. Trimming keeps a
    // line break at the end out of the version.
    if (const std::vector<std::string> parts = Split(Trim(file_->body()), '|'); parts.size() == 2) {
      *StringLocalUtil::JenkinsVersion = parts[0];
      *StringLocalUtil::ServerPatchVersion = parts[1];
    }
    // The step object stays in the table, so the finished request is dropped here, and the check
    // above returns early until `Begin` makes another.
    file_.reset();
    SetNext();
  }

 private:
  static constexpr const char* kPatchVersionWhenUnreadable = "18";

  void Begin() override { file_ = WebRequest::Get(IOUtil::pathForStreamingAssetsFile("version_info.txt")); }

  std::optional<WebRequest> file_;
};

/// Fetches the records of the player's chapter and of the one before it.
class SequenceStageInfo : public SequenceBase {
 public:
  SequenceStageInfo() : SequenceBase(STAGEINFO, "스테이지 정보") {}

 private:
  void Begin() override {
    // A stage without a chapter counts as chapter 1. For chapter 5 the requests are 4, then 5; for
    // chapter 1 the lower bound leaves a single request.
    lastOpenedChapterID_ = MasterLookups::ChapterOfStage(CurrentUser().stageInfo_.lastOpenedStageID_).value_or(1);
    curRequestChapterID_ = std::max(lastOpenedChapterID_ - 1, 1);
    RequestChapter();
  }

  void RequestChapter() {
    auto callbacks = DelegateSet<cs_stage_info_c>::ErrorNDataDel(&UserInfoManager::SetStageInfo);
    callbacks.AddCompleteDataDel([this](const cs_stage_info_c& reply) { OnChapter(reply); });
    callbacks.SetRetryDel(Retry());
    WWWRequest::Requeststage_info(callbacks, curRequestChapterID_);
  }

  void OnChapter(const cs_stage_info_c& reply) {
    // The counter ends one past the last opened chapter: after the reply for 5 it is 6. With the
    // flag at 1, chapter 6 is then fetched ahead, unless it lies beyond `LastChapter`. A retry
    // after `SetNext` does nothing, because `Retry` tests `IsEnd`.
    if (++curRequestChapterID_ <= lastOpenedChapterID_) return RequestChapter();
    if (reply.max_open_flag == 1) {
      StandOnLastClearedStage();
      // The login goes on without waiting for this one.
      if (curRequestChapterID_ <= MasterLookups::LastChapter()) RequestChapter();
    } else {
      Log::Info("Recieve StageInfo End");
    }
    SetNext();
  }

  static void StandOnLastClearedStage() {
    UserStageInfo& stages = CurrentUser().stageInfo_;
    // With stage 21 last opened, the standing stage is 20; with stage 1 it stays 1.
    const int stage = std::max(stages.lastOpenedStageID_ - 1, 1);
    stages.SetCharStandingStageID(stage);
    // If no record of that stage has been stored, the former cleared stage stays in place.
    if (stages.dicStageInfo_.contains(stage)) stages.curClearedStageInfo_ = stages.GetStageInfo(stage);
  }

  int lastOpenedChapterID_ = 1;
  int curRequestChapterID_ = 1;
};

/// Collects the rewards for pre-registering and for the opening event.
class SequenceOpenEvent : public SequenceBase {
 public:
  SequenceOpenEvent() : SequenceBase(OPENEVENT, "오픈이벤트") {}

 private:
  void Begin() override {
    // Both requests run at once and the later answer ends the step. A retry of either one sends
    // both again, so the flags are cleared here; one left true would let a single answer end the
    // new run.
    reservationDone_ = eventDone_ = false;
    WWWRequest::Requestlumio_reservation(Callbacks<cs_lumio_reservation_c>(reservationDone_));
    WWWRequest::Requestopen_event(Callbacks<cs_open_event_c>(eventDone_));
  }

  template <class Reply>
  DelegateSet<Reply> Callbacks(bool& done) {
    auto callbacks = DelegateSet<Reply>::None();
    callbacks.AddCompleteDataDel([this, &done](const Reply& reply) {
      CurrentUser().mailInfo.AddOrUpdateMailInfo(reply.mail_box_info);
      done = true;
      if (reservationDone_ && eventDone_) SetNext();
    });
    callbacks.SetRetryDel(Retry());
    return callbacks;
  }

  bool reservationDone_ = false;
  bool eventDone_ = false;
};

/// Starts the tutorials and takes the connection popups over from the title.
class SequenceGameDataLoad : public SequenceBase {
 public:
  SequenceGameDataLoad() : SequenceBase(GAMEDATALOAD, "게임 정보 로드중") {}

 private:
  void Begin() override {
    ScreenLinks::InitTutorial();
    // Clearing has to come first, or it would remove the callbacks that the next line registers.
    WWWManager::Instance()->ClearCallback();
    WWWResponse::RegistWWWCallback();
    SetNext();
  }
};

/// Lingers, so that the player sees the progress bar full.
class SequenceEnd : public SequenceBase {
 public:
  SequenceEnd() : SequenceBase(END, "완료") {}
  void PerCheckState() override { IsEnd = Time::Now() >= EndTime; }

 private:
  static constexpr double kLingerSeconds = 1;

  void Begin() override {
    Log::Info("Chosen character : {0}", UserInfoManager::Instance()->SelectCharMIDX);
    // Begun at 40.0 seconds, the step ends on the first frame at 41.0 or later.
    EndTime = Time::Now() + kLingerSeconds;
  }

  double EndTime = 0;
};

template <class Step, class... Arguments>
Step& Add(SequenceWrapper::Table& table, Arguments&&... arguments) {
  auto step = std::make_unique<Step>(std::forward<Arguments>(arguments)...);
  // The reference stays good after the pointer has moved into the table, because the object itself
  // stays where it is. A second step of the same type would replace the first and leave its
  // reference dangling.
  Step& added = *step;
  table[added.type()] = std::move(step);
  return added;
}

}  // namespace

// The order of these lines does not set the order of the login, which comes from the runner's
// list. For a kind without an object here `GetSequenceType` gives null, and a list that reaches it
// finishes there as if complete.
SequenceWrapper::Table SequenceWrapper::InitSequenceTable() {
  using Send = WWWRequest;
  using User = UserInfoManager;
  Table table;
  Add<SequenceIntro>(table);
  Add<SequenceServerCheck>(table, SERVERSTATE, "서버 확인중");
  Add<SequenceDataPatchCheck>(table);
  Add<SequenceDataPacth>(table, DATAPATCH, "데이타 패치");
  Add<SequenceDataLoad>(table, DATALOAD, "데이타 로딩중");
  Add<SequenceJoinCheck>(table);
  Add<SequenceSettingInfo>(table, SETTING, "설정 정보", Send::Requestsettings_info, &User::SetSettingInfo);
  // The platform step is made first, as an argument, because the game friend step asks it whether
  // its list is complete.
  Add<SequenceGameFriend>(table, Add<SequencePlatformFriend>(table));
  Add<SequenceCharInfo>(table, CHARACTERINFO, "케릭터 정보", Send::Requestchar_info, &User::SetCharacterInfo);
  Add<SequenceCharPieceInfo>(table, CHARACTERPIECE, "케릭터 정보", Send::Requestchar_piece_info,
                             &User::SetCharacterPieceInfo);
  Add<SequenceQuestInfo>(table, QUESTINFO, "퀘스트 정보", Send::Requestquest_info, &User::SetQuestInfo);
  Add<SequenceItemInfo>(table, ITEMINFO, "아이템 정보", Send::Requestitem_info, &User::SetItemInfo);
  Add<SequenceStageInfo>(table);
  Add<SequenceMailInfo>(table, MAILINFO, "우편함 정보", Send::Requestmailbox_info, &User::SetMailInfo);
  Add<SequenceCheckPush>(table, CHECKPUSH, "푸시상품 체크");
  Add<SequenceOpenEvent>(table);
  Add<SequenceEtcInfo>(table, ETCINFO, "기타 정보", Send::Requestetc_info, &User::SetEtcInfo);
  Add<SequenceTutorialInfo>(table, TUTORIAL, "튜토리얼 정보", Send::Requesttutorial_info, &User::SetTutorialInfo);
  Add<SequenceImageNoticeInfo>(table, IMAGENOTICE, "이미지 공지 정보", Send::Requestimage_notice_info,
                               &User::UpdateNoticeInfo);
  Add<SeuqneceMonthlyInfo>(table, MONTHLYINFO, "월정액 정보 로드중");
  Add<SequenceCharPackageInfo>(table, CHARACTERPACKAGE, "케릭터패키지정보", Send::Requestpackage_character_info,
                               &User::SetCharacterPackageInfo);
  Add<SequenceGameDataLoad>(table);
  Add<SequenceEnd>(table);
  Add<SequenceInviteFriend>(table, INVITEFRIEND, "초대정보 확인중");
  Add<SequenceWait>(table, WAIT, "대기");
  Add<SequenceDataPatchEnd>(table, DATAPATCHEND, "데이타 처리 완료");
  return table;
}

}  // namespace Tumbleroo::OutGame
