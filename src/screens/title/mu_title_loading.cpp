// The title's start-up chain, from the version file to the end of the server login.
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/io/kept_file.h"
#include "engine/net/bundle_request.h"
#include "engine/runtime.h"
#include "foundation/resources/asset_bundle_manager.h"
#include "foundation/storage/io_util.h"
#include "foundation/storage/save_local_util.h"
#include "foundation/text/font_manager.h"
#include "foundation/text/string_local_util.h"
#include "foundation/text/string_table.h"
#include "masterdata/data_manager.h"
#include "protocol/network_manager.h"
#include "protocol/www_request.h"
#include "protocol/www_util.h"
#include "screens/figures/story.h"
#include "screens/framework/signal.h"
#include "screens/outgame_ui_manager.h"
#include "screens/title/intro_progress.h"
#include "screens/title/mu_title.h"
#include "startup/device_info_manager.h"
#include "startup/login/sequence.h"
#include "startup/outside_services.h"
#include "startup/userdata/screen_links.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

using LumioPlatform::PlatformManager;
using Funnel = WWWRequest::FTEType;

// Stands in as the patch version whenever the version file does not split into exactly two fields.
constexpr const char* kFallbackPatchVersion = "18";
constexpr int kKorean = 0;
constexpr float kRevealSeconds = 0.5f, kPauseSeconds = 0.5f, kAfterLoginSeconds = 1;

void Report(Funnel step) { WWWRequest::Requestcheck_e(step); }

int LanguageId() { return CurrentUser().settingInfo_.recievedInfo_.lang; }
bool IsInKorea() { return DeviceInfoManager::Instance().cachedCountryCode == "kr"; }

// True from either of two sources: the flag that _coInitFacebook() saved on an earlier start, or
// the login type of this run.
bool IsSocialLogin() {
  return SaveLocalUtil::GetInt(SaveLocalUtil::FacebookLoginState) == 1 ||
         PlatformManager::Instance().LoginType == PlatformManager::eLoginType::Facebook;
}

std::string LoadFailure(const std::string& what) { return StringLocalUtil::FormatText("bundle_update_fail", what); }

/// Takes the player's language, or else English, from the shipped bundle. Answers with what went wrong.
std::optional<std::string> UseShippedStrings(const BundleRequest& request) {
  // The error is looked at before the bundle, so a failed request is reported with its own error
  // text and not as a missing bundle.
  if (!request.error().empty()) return LoadFailure("string error") + request.error() + " url = " + request.url();
  const std::shared_ptr<Bundle> bundle = request.bundle();
  if (!bundle) return LoadFailure("string null") + " string bundle null url = " + request.url();

  // Runs before LanguageId() reads the language from the current user's settings.
  UserInfoManager::Instance()->InitUserinfo();
  auto table = bundle->LoadAsset(String_Table::MakeStringTableName(LanguageId()));
  if (!table) table = bundle->LoadAsset(String_Table::MakeStringTableName(DeviceInfoManager::DefaultLanguageID));
  if (!table) return LoadFailure("string string text asset null url = " + request.url());
  FontManager::Instance->ChangeFont(UserInfoManager::Instance()->languageCode());
  String_Table::Instance().SetData(table);
  return std::nullopt;
}

// Logs the start of a step, and reports just the patch check and the join check to the funnel.
void OnStepStart(const SequenceBase& step) {
  Log::Info("Start : {0}", step.type());
  if (step.type() == SequenceType::DATAPATCHCHECK) Report(Funnel::Patch_Start);
  if (step.type() == SequenceType::JOINCHECK) Report(Funnel::Server_Login_Start);
}

void OnLoginEnd() {
  Log::Info("End Indicator");
  NetworkManager::OnLoginEnd();
}

}  // namespace

// Each step is awaited to its end before the next begins. The texts come before TellOfRepairs(),
// which words its popups from the string table, and StartGame() is reached only after
// ProgressLoading() has seen the login sequence end and the popups go.
Routine muTitle::LoadingProcess() {
  co_await InitVersion();
  co_await InitStringTable();
  co_await FirstLoading();
  co_await TellOfRepairs();
  co_await SecondLoading();
  co_await ProgressLoading();
  StartGame();
}

Routine muTitle::InitVersion() {
  Report(Funnel::LocalVersionLoad_Start);
  const WebRequest request =
      WebRequest::Get(WWWUtil::chageURLWithNoSSL(IOUtil::pathForStreamingAssetsFile("version_info.txt")));
  co_await Until([&] { return request.IsDone(); });
  // A failed read is logged and the start-up goes on; it does not ask the player to retry, as
  // InitStringTable() does.
  if (!request.error().empty()) Log::Warning("Read Version Error : {0}", request.error());
  *StringLocalUtil::ServerPatchVersion = kFallbackPatchVersion;
  // "1.4|25" sets JenkinsVersion to "1.4" and ServerPatchVersion to "25". With one field or three,
  // the patch version stays at the fallback and JenkinsVersion is left as it was.
  if (const auto fields = Split(request.body(), '|'); fields.size() == 2) {
    *StringLocalUtil::JenkinsVersion = fields[0];
    *StringLocalUtil::ServerPatchVersion = fields[1];
  }
  _versionLB->text = "ver " + StringLocalUtil::ViewVersion() + *StringLocalUtil::JenkinsVersion;
}

Routine muTitle::InitStringTable() {
  Report(Funnel::LocalStringLoad_Start);
  AssetBundleManager::AssetBundleUnloadTrue();
  const std::string url = WWWUtil::chageURLWithNoSSL(IOUtil::pathForStreamingAssetBundleFile("string"));
  // Each turn makes a fresh request. The loop ends only when a table has been set, since the
  // title's later popups take their texts from it.
  while (true) {
    const BundleRequest request = BundleRequest::Get(url, AssetBundleManager::LimitsOf("string"));
    co_await Until([&] { return request.IsDone(); });
    const std::optional<std::string> failure = UseShippedStrings(request);
    if (!failure) co_return;
    co_await RetryOrQuit(*failure);
  }
}

// Comes back only after OK; cancel quits the application. The message is taken by value, so the
// coroutine keeps its own copy while it is suspended.
Routine muTitle::RetryOrQuit(std::string message) {
  // The blind is still down, and would hide the question.
  Screens().BlindTexture_()->SetAlpha(0);
  const Signal retry;
  OpenPopup(StringLocalUtil::GetStrTable("popup_title01"), message, retry.Raiser(), Application::Quit);
  co_await retry.Raised();
}

// Switches the title object off for the rest of the frame and on again while the blind still
// covers it. Then the blind fades for half a second, the title animation runs to its end, and
// another half second passes.
Routine muTitle::FirstLoading() {
  _titleObj->SetActive(false);
  co_await EndOfFrame();
  _titleObj->SetActive(true);
  co_await Screens().BlindTexture_()->Co_StartDisapear(nullptr, kRevealSeconds);
  const Signal shown;
  _uiTitleAnimation->StartAnimation(shown.Raiser());
  co_await shown.Raised();
  co_await Seconds(kPauseSeconds);
}

// Shows at most one popup for each outcome, however many files share it. Three restored files and
// one lost file give two popups, the restored one first.
Routine muTitle::TellOfRepairs() {
  const std::vector<FileRepair> repairs = Repairs::Take();
  for (const auto [outcome, key] : {std::pair(FileRepair::Outcome::Restored, "file_restored"),
                                    std::pair(FileRepair::Outcome::StartedAfresh, "file_lost")}) {
    if (std::ranges::find(repairs, outcome, &FileRepair::outcome) == repairs.end()) continue;
    // A new signal for each turn: the second popup must wait for its own OK, and opening it
    // earlier would hide the first before it was read.
    const Signal closed;
    OpenPopup(StringLocalUtil::GetStrTable("popup_title01"), StringLocalUtil::GetStrTable(key), closed.Raiser());
    co_await closed.Raised();
  }
}

// A player who is not logged in goes through OfferLogin(), which asks for consent itself. One who
// is logged in is asked here only if the login is not social, the country is Korea, the language
// is Korean and no consent has been saved.
Routine muTitle::SecondLoading() {
  Report(Funnel::Policy_N_Login_Start);
  if (!PlatformManager::Instance().IsIDPLogin) {
    co_await OfferLogin();
  } else if (!IsSocialLogin() && IsInKorea() && LanguageId() == kKorean && !muTitlePolicyUI::CheckAlreadyRead()) {
    co_await AskForConsent();
  }
  // Asked again here and not remembered from above, because OfferLogin() may just have made this a
  // Facebook login.
  if (IsSocialLogin()) co_await _coInitFacebook();
  HideLoginButtons();

  Report(Funnel::CSVersion_Start);
  TrackAttributionEvent("server_login");
  // Starts the server login without waiting for it; ProgressLoading() does the waiting. The last
  // handler uses this title and is therefore guarded, while the other two are free functions that
  // need no object.
  NetworkManager::StartServerLogin(OnLoginEnd, OnStepStart,
                                   Guarded([this](const SequenceBase& step) { OnStepEnd(step); }));
}

// Goes on when the policy panel has slid out, which is later than the second tick.
Routine muTitle::AskForConsent() {
  const Signal given;
  _policy->ShowPolicy(given.Raiser());
  co_await given.Raised();
}

// Outside Korea consent is asked in every language, inside Korea only in Korean: with country "us"
// the panel shows, with "kr" and another language it does not. A consent saved earlier is not
// looked at here.
Routine muTitle::OfferLogin() {
  Log::Info("Show Login");
  if (!IsInKorea() || LanguageId() == kKorean) co_await AskForConsent();
  // The country alone picks the provider, so exactly one of these two buttons is switched on.
  _lumioLogin->SetActive(IsInKorea());
  _facebookLogin->SetActive(!IsInKorea());
  (IsInKorea() ? objLumioApple : objFaceApple)->SetActive(false);
  // The login buttons work outside this routine, so it watches the login flag. After an attempt
  // that leaves the flag unset, it keeps waiting and the player can press again.
  co_await Until([] { return PlatformManager::Instance().IsIDPLogin; });
  co_await Seconds(kAfterLoginSeconds);
}

Routine muTitle::_coInitFacebook() {
  // FBinit has to succeed before FBLogin is called. A failure goes to WWWFailed() and leaves the
  // signal unraised, so the start-up does not go past this point.
  for (const auto operation : {&PlatformManager::FBinit, &PlatformManager::FBLogin}) {
    const Signal done;
    (PlatformManager::Instance().*
     operation)(Guarded([this, goOn = done.Raiser()](bool succeeded) { succeeded ? goOn() : WWWFailed(); }));
    co_await done.Raised();
  }
  // Saved only after both calls have succeeded; from then on IsSocialLogin() is true on later
  // starts too.
  SaveLocalUtil::SaveValue(SaveLocalUtil::FacebookLoginState, 1);
}

// Runs after each step of the server login. The master data is opened after DATAPATCH and after
// DATALOAD, and the map chapter is read after GAMEDATALOAD, from the stage the user's character
// stands on.
void muTitle::OnStepEnd(const SequenceBase& step) {
  Log::Info("End : {0}", step.type());
  if (step.type() == SequenceType::DATAPATCH || step.type() == SequenceType::DATALOAD) OpenMasterData();
  if (step.type() == SequenceType::GAMEDATALOAD)
    ScreenLinks::ReadMapChapterOf(CurrentUser().stageInfo_.CharStandingStageID());
}

void muTitle::OpenMasterData() {
  Report(Funnel::LoadSqlite_Start);
  // What was open before is cleared first, because this method can run more than once in a login.
  DataManager::ClearDB();
  const auto image = AssetBundleManager::LoadTextAsset(AssetBundleType::DB, "SqliteData");
  if (!DataManager::OpenDB(image.value_or("")))
    OpenPopup(StringLocalUtil::GetStrTable("popup_title01"), LoadFailure("db"), Application::Quit);
  StringLocalUtil::InitStringTable();
}

// Holds the chain until the server login has ended, then until the progress display has finished
// if it is still patching.
Routine muTitle::ProgressLoading() {
  _progressObj->object().SetActive(true);
  co_await Until([] { return NetworkManager::SequenceWrapper().IsEnd(); });
  if (_progressObj->IsPatchIng) co_await _progressObj->WaitForEnd;
  _progressObj->object().SetActive(false);
  co_await Seconds(kPauseSeconds);
  // The title's popups end with the title, so one that is open is answered first.
  co_await Until([this] { return !(_curPopup && _curPopup->IsShow) && !_quitPopup->IsShow; });
}

}  // namespace Tumbleroo::OutGame
