/*
 * Takes the app from its first scene to its screens and back to the start. Start loads the outgame
 * scene and opens the intro; LoadAndOpenMainUI later does the same for a screen that the caller
 * picks. Each frame runs the developer switches, looks for the end of the start-up and passes on
 * the escape key. The exception listener and the wake setting are borrowed: SetLogLevel and Init
 * take them over, and OnDeactivate puts them back. ResetApp tears the objects down before it loads
 * the start scene.
 */
#include "startup/app_controller.h"

#include "engine/base/diagnostics.h"
#include "engine/input/input.h"
#include "engine/io/bundle_cache.h"
#include "engine/runtime.h"
#include "engine/scene/register.h"
#include "engine/scene/scenes.h"
#include "foundation/app_settings.h"
#include "foundation/storage/save_local_util.h"
#include "platform/local_platform.h"
#include "protocol/network_manager.h"
#include "protocol/www_manager.h"
#include "protocol/www_request.h"
#include "screens/outgame_ui_manager.h"
#include "startup/platform_manager.h"
#include "startup/stage_manager.h"
#include "startup/userdata/master_lookups.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {

using LumioPlatform::PlatformManager;

namespace {

constexpr const char* kStartScene = "AppStart";

/// With `atOnce`, the scene changes at the end of this frame rather than the next.
Routine LoadOutgameScene(bool atOnce = false) {
  atOnce ? Scenes::Load(AppController::outgameUIScene) : Scenes::LoadInBackground(AppController::outgameUIScene);
  co_await Until([] { return !Scenes::IsLoading(); });
}

DelegateSet<cs_stage_info_c> IntoStageInfo() {
  return DelegateSet<cs_stage_info_c>::ErrorNDataDel(&UserInfoManager::SetStageInfo);
}

}  // namespace

REGISTER_COMPONENT(AppController);

void AppController::Init() {
  Time::SetScale(1);
  cachedSleep = std::exchange(Application::Current().keepScreenAwake, true);
}

void AppController::OnBegin() { StartRoutine(Start()); }

Routine AppController::Start() {
  // In test mode the start waits here until a test user id has been entered.
  co_await Until([] { return !NetworkManager::Instance()->IS_TEST || !NetworkManager::Instance()->test_UID.empty(); });
  // The managers' scene shows nothing, so the title's follows it in the first frame.
  co_await LoadOutgameScene(/*atOnce=*/true);
  Screens().OpenMainUI(eOutGameMainUIType::MU_Intro);
}

void AppController::OnFrame() {
  if (AppSettings::Current().developer) ApplyTestSetting();
  if (!startNoted_) NoteTheStartsEnd();
  // In other scenes the key is left alone.
  if (Input::KeyPressed(Key::Escape) && Scenes::ActiveName() == outgameUIScene) OutGameUIManager::OnEscapeOutGameUI();
}

void AppController::OnApplicationPause(bool paused) {
  // The base call tells the subscribers; without it this override would cut them off.
  AppEventComponent::OnApplicationPause(paused);
  paused ? PlatformManager::Instance().PausePlatform() : PlatformManager::Instance().ResumePlatform();
  // A pause brings back the setting found at Init, and a resume keeps the screen awake again.
  Application::Current().keepScreenAwake = !paused || cachedSleep;
  Log::Info("SleepTimeout : {0}", Application::Current().keepScreenAwake ? -1 : -2);
}

void AppController::SetLogLevel() {
  if (!AppSettings::Current().developer) Log::SetLevel(Log::Level::Error);
  // Only the first call stores the earlier listener. A second one would store the handler set
  // below, which would then call itself without end.
  if (!*isSetLog) *earlierListener = Diagnostics::Current().onException;
  Diagnostics::Current().onException = [](const std::string& what) {
    CaptureLogThread01(what, Scenes::ActiveName());
    if (*earlierListener) (*earlierListener)(what);
  };
  *isSetLog = true;
}

void AppController::CaptureLogThread01(const std::string& condition, const std::string& stacktrace) {
  WWWRequest::Requestcheck_d(Format("Exception {0} : {1}", condition, stacktrace));
}

void AppController::OnDeactivate() {
  // The flag is cleared along with the listener, so a second call leaves alone whatever was
  // installed in between.
  if (std::exchange(*isSetLog, false)) Diagnostics::Current().onException = std::exchange(*earlierListener, nullptr);
  Application::Current().keepScreenAwake = cachedSleep;
}

// The benchmark of the start-up waits for this line.
void AppController::NoteTheStartsEnd() {
  const auto screens = OutGameUIManager::Instance();
  // The start counts as over once the main menu is up, nothing covers or blocks it, and no request
  // is running. The null test comes first because the screens may not exist yet.
  if (!screens || screens->MainKind() != eOutGameMainUIType::MU_MainMenu || screens->IsInputBlockerEnabled() ||
      screens->IsIndicatorShown() || screens->CurPopUpUI_ || screens->CurSubUI_ || !WWWManager::Instance() ||
      !WWWManager::Instance()->IsIdle()) {
    return;
  }
  startNoted_ = true;
  Log::Info("The map takes input, {0:0.00} s after the start", Time::RealNow());
}

RoutineHandle AppController::LoadAndOpenMainUI(eOutGameMainUIType type, std::shared_ptr<OutGameUIOptionBase> option) {
  return StartRoutine(Co_LoadAndOpenMainUI(type, std::move(option)));
}

// The option is taken by value because the routine goes on after the caller has returned.
Routine AppController::Co_LoadAndOpenMainUI(eOutGameMainUIType type, std::shared_ptr<OutGameUIOptionBase> option) {
  if (Scenes::ActiveName() != outgameUIScene) {
    co_await LoadOutgameScene();
    Log::Info("BLINDTEXT: AppController.Co_LoadAndOpenMainUI 2");
    Screens().BlindTexture_()->SetActive(true);
  }
  // The screen manager may not be up yet when the scene has loaded, so this waits until it is
  // active.
  co_await Until([] { return OutGameUIManager::Instance() && OutGameUIManager::Instance()->IsActiveAndEnabled(); });
  Screens().OpenMainUI(type, option);
}

// The screens go first, and at once: they read the user data on every frame and as they close.
void AppController::ResetApp() {
  // Destroying the controller runs OnDeactivate, which clears the flag, so it is read beforehand
  // and reporting is switched on again below.
  const bool wasReporting = *isSetLog;
  // Loops over a copy, because destroying a root changes the list.
  for (Object* root : std::vector(Scenes::Roots())) {
    // Roots kept across scenes survive this pass, except one that holds the screens.
    if (!root->IsKeptAcrossScenes() || root->GetInChildren<OutGameUIManager>()) root->DestroyNow();
  }
  if (Instance) Instance->object().DestroyNow();
  if (wasReporting) SetLogLevel();
  Scenes::Load(kStartScene);
}

void AppController::ResetPlayerInfo() {
  SaveLocalUtil::DeleteAllKey();
  ResetApp();
  // The new scene arrives at the end of the frame, so these are still the old roots, including the
  // kept ones that ResetApp spared.
  for (Object* root : std::vector(Scenes::Roots())) root->DestroyNow();
}

void AppController::ApplyTestSetting() {
  TestSetting& test = testSetting_;
  // Reads a switch and clears it in one step, so it acts once and not on each frame.
  const auto take = [](bool& flag) { return std::exchange(flag, false); };
  if (take(test.requestChapterInfoFromServer_)) WWWRequest::Requeststage_info(IntoStageInfo(), test.requestChapterId);
  if (take(test.testRequestImageNotice_)) {
    WWWRequest::Requestimage_notice_info(
        DelegateSet<cs_image_notice_info_c>::ErrorNDataDel([](const cs_image_notice_info_c& reply) {
          if (!reply.notice_list.empty()) Screens().OpenServerNoticePopup(&reply.notice_list.front(), false, nullptr);
        }));
  }
  if (take(test.changeTimeScale_)) Time::SetScale(test.timeScale_);
  if (take(test.isSuccess_)) Test_Success();
  if (take(test.isFail_)) Test_Fail();
  if (take(test.clearAllPlayerPref_)) SaveLocalUtil::DeleteAllKey();
  if (take(test.cleanCache_)) BundleCache::Shared().Clear();
  if (take(test.sendReviewRequestToServer_)) {
    WWWRequest::Requestreview_set(DelegateSet<cs_review_set_c>::ErrorNDataDel([](const cs_review_set_c&) {
      UserInfoManager::Instance()->SetReviewInfo(1);
      Screens().ClosePopUpUI();
      platform::OpenUrl(AppSettings::Current().androidStoreUrl);
    }));
  }
  take(test.setNullAllTexture_);
}

void AppController::Test_Success() {
  Log::Info("Test_Success()");
  // Copied now, because the selection may have changed by the time the reply comes.
  const int stage = StageManager::Instance()->CurSelectedStageID, grade = testSetting_.successGrade_;
  const auto onReply = [stage, grade](const cs_game_end_c& reply) {
    // The reply is captured by value, as this may run after the callback that received it has
    // ended.
    const auto finish = [stage, grade, reply] {
      UserInfoManager::Instance()->OnStageSuccess(stage, grade, reply);
      StageManager::Instance()->OnStageSuccess(true);
    };
    // If stage 20 ends its chapter, stage 21 lies in the next one. When that chapter has not been
    // received, its stages are requested first and the success is handled afterwards; otherwise,
    // or when there is no next chapter, it is handled at once.
    const std::optional<int> nextChapter = MasterLookups::ChapterOfStage(stage + 1);
    if (!nextChapter || CurrentUser().stageInfo_.chapterIdList_RecievedByServer.contains(*nextChapter)) return finish();
    DelegateSet<cs_stage_info_c> callbacks = IntoStageInfo();
    callbacks.SetCompleteDel(finish);
    WWWRequest::Requeststage_info(callbacks, *nextChapter);
  };
  NetworkManager::Instance()->RequestGameSuccess(testSetting_.successScore_, grade, stage, 0, 0, onReply, nullptr);
}

void AppController::Test_Fail() {
  Log::Info("Test_Fail()");
  const auto onReply = [](const cs_game_end_c& reply) {
    StageManager::Instance()->OnStageFail();
    UserInfoManager::Instance()->OnStageFail(reply);
  };
  NetworkManager::Instance()->RequestGameFail(StageManager::Instance()->CurSelectedStageID, 0, onReply, nullptr);
}

}  // namespace Tumbleroo::OutGame
