/*
 * Manual tests for notifications, downloads, asset bundles, mail texts and times, each a component
 * to place in a scene. Some draw buttons through `OnGUI`, others act when they begin or on each
 * frame. Network work runs in routines that wait for a request to finish without blocking the
 * frame, and then log the outcome. The bundle test keeps what it loaded in its members until its
 * clear button drops it.
 */
#include "devtools/device_tests.h"

#include "devtools/platform_tests.h"
#include "engine/io/bundle_cache.h"
#include "engine/net/bundle_request.h"
#include "engine/scene/register.h"
#include "engine/scene/scenes.h"
#include "foundation/resources/asset_bundle_manager.h"
#include "foundation/storage/save_local_util.h"
#include "foundation/text/string_local_util.h"
#include "foundation/text/string_table.h"
#include "foundation/util.h"
#include "platform/sdk_extras.h"
#include "platform/services.h"
#include "protocol/server_state.h"
#include "protocol/www_request.h"
#include "protocol/www_util.h"
#include "startup/userdata/user_clock.h"

namespace Tumbleroo {
namespace {

using namespace OutGame;

constexpr int kLanguageFiles = 6;
constexpr size_t kMailParameters = 4;
constexpr int kHour = UserClock::kSecondsPerHour;

/// By key, the sample arguments of each mail text.
std::map<int, std::vector<const char*>> MailSamples() {
  // Keys without arguments are listed too, because the mail test goes through this map to decide
  // which texts to show.
  std::map<int, std::vector<const char*>> samples;
  const auto add = [&](std::initializer_list<int> keys, const std::vector<const char*>& arguments) {
    for (int key : keys) samples[key] = arguments;
  };
  add({800, 803, 855, 856, 860, 863, 864, 867}, {});
  add({801, 802, 850, 851, 852, 853, 854, 859, 868}, {"goods"});
  add({804, 805}, {"nickname"});
  add({806}, {"nickname", "goods"});
  add({807, 857, 858, 861}, {"goodsvolume"});
  add({862, 865, 869}, {"msgvalue"});
  return samples;
}

}  // namespace

REGISTER_COMPONENT(NotificationTest);

void NotificationTest::OnGUI(DebugGui& gui) {
  // Leave the game during the wait: regaining the focus calls `CancelAll` below.
  if (gui.Button("Press, and wait ten seconds")) {
    platform::LocalNotification{.uniqueId = 12,
                                .localPushId = 102,
                                .delayMilliseconds = 10000,
                                .title = "Tumbleroo",
                                .message = "Hert Full",
                                .ticker = "Ticker",
                                .largeIcon = "app_icon",
                                .smallIcon = "notify_icon_small",
                                .color = 0x808080,
                                .activity = "tumbleroo"}
        .Schedule();
  }
  // Masked, so that the full token does not end up in the log.
  if (gui.Button("Show Token ")) Log::Info("Token : {0}", Masked(platform::PushService::Current().Token()));
}

void NotificationTest::OnApplicationFocus(bool focused) {
  Log::Info("Focus : {0}", focused);
  if (focused) platform::LocalNotification::CancelAll();
}

REGISTER_COMPONENT(TextureDownloadTest, FIELDS(testNow_, tex_, path));

void TextureDownloadTest::OnFrame() {
  // `Take` clears the flag as it reads it, so one tick in the panel starts one download, not one
  // per frame.
  if (Take(testNow_)) StartRoutine(Co_OpenServerNoticePopup(*WWWUtil::ServerDNS + path));
}

// The address is taken by value because the routine outlives the call: the caller passes a
// temporary, and a reference to it would dangle after the first wait.
Routine TextureDownloadTest::Co_OpenServerNoticePopup(std::string url) {
  const WebRequest download = WebRequest::Get(url);
  co_await Until([&] { return download.IsDone(); });
  const Image picture = Image::FromBytes(download.body());
  if (picture) {
    Log::Info("Co_OpenServerNoticePopup() - Success : width:{0}, height:{1}", picture.size().x, picture.size().y);
  } else {
    Log::Info("Error downloading image: {0}", download.error());
  }
  tex_->sprite = picture ? picture : Image("white");
  // Comes after the new picture is set, so that the size is fitted to that one.
  tex_->MakePixelPerfect();
}

REGISTER_COMPONENT(LocalTimeTest);

// Adds 15 hours to midnight and should log "10.13.2016 15:00:00".
void LocalTimeTest::OnBegin() {
  const std::optional<DateTime> start = DateTime::Parse("2016-10-13 00:00:00");
  if (!start) return;
  const DateTime::Fields at = start->AddSeconds(int64_t{15} * kHour).fields();
  Log::Info("{0:00}.{1:00}.{2} {3:00}:{4:00}:{5:00}", at.month, at.day, at.year, at.hour, at.minute, at.second);
}

// The request is made on the first call and kept, so asking again returns the same one instead of
// sending another.
WebRequest& PacketTest::GetWWW() {
  Log::Info("Get Packet Test");
  if (!www) www = WebRequest::Get(*WWWUtil::ServerDNS + "/sleep.php");
  return *www;
}

void PacketTest::OnSuccess(const std::string& text) {
  EndAction();
  Log::Info("PacketTest sucess : {0}", text);
}

REGISTER_COMPONENT(handshakertest);

void handshakertest::OnGUI(DebugGui& gui) {
  if (gui.Button("cs_string_url", DebugGui::kTallButton)) {
    *StringLocalUtil::JenkinsVersion = "1";
    *StringLocalUtil::ServerPatchVersion = "24";
    StartRoutine(DBCheck());
  }
  if (gui.Button("bundle db download", DebugGui::kTallButton)) StartRoutine(BundleDBDownload());
  // Lets go of the loaded bundles and the manifest before the cache is cleared. The saved keys go
  // as well, not just the downloads.
  if (gui.Button("clear all cacheing", DebugGui::kTallButton)) {
    manifestbundle = bundle = nullptr;
    assetBundleManifest.reset();
    SaveLocalUtil::DeleteAllKey();
    BundleCache::Shared().Clear();
  }
}

Routine handshakertest::DBCheck() {
  // The packet lives in the routine's frame, which keeps the reference to its request valid across
  // the wait.
  DBPathPacket packet;
  const WebRequest& request = packet.GetWWW();
  co_await Until([&] { return request.IsDone(); });
  if (request.error().empty()) {
    // Takes out byte-order marks, which a text file served as the reply may carry and which would
    // otherwise become part of the text.
    packet.OnSuccess(ReplaceAll(request.body(), "\uFEFF", ""));
  } else {
    Log::Info("DB Error : {0}", request.error());
    WWWRequest::Requestcheck_d("DB Error : " + request.error());
  }
}

// Two steps in a fixed order: the manifest comes first, because it holds the hash under which the
// database bundle is looked up in the cache or downloaded. A failure in the first step is logged
// and ends the routine.
Routine handshakertest::BundleDBDownload() {
  const BundleRequest list = BundleRequest::Get(*WWWUtil::ServerAssetBundleUrl + WWWUtil::GetAssetBundleName(),
                                                AssetBundleManager::kManifestLimits);
  co_await Until([&] { return list.IsDone(); });
  if (!list.error().empty()) co_return Log::Info(list.error());
  manifestbundle = list.bundle();
  // A download can succeed and still hold no bundle, hence a check apart from the one for errors.
  if (!manifestbundle) co_return Log::Info("Not assetbundle");
  assetBundleManifest = BundleManifest::Load(*manifestbundle);
  if (!assetBundleManifest) co_return Log::Info("Not Manifest");

  const BundleRequest database = BundleRequest::FromCacheOrDownload(
      *WWWUtil::ServerAssetBundleUrl + "db", assetBundleManifest->HashOf("db"), AssetBundleManager::LimitsOf("db"));
  co_await Until([&] { return database.IsDone(); });
  bundle = database.bundle();
  Log::Info(bundle ? bundle->name() : database.error());
}

REGISTER_COMPONENT(mailtest, FIELDS(indexer));

void mailtest::OnBegin() { String_Table::Instance().SetStringIndex(indexer); }

void mailtest::OnGUI(DebugGui& gui) {
  if (gui.Button("Next")) {
    // Wraps round after the last language: from 5 the next is (5 + 1) % 6 = 0.
    indexer = (indexer + 1) % kLanguageFiles;
    OnBegin();
  }
  for (const auto& [key, samples] : MailSamples()) {
    // Not every message is in use, and some take more values than their samples.
    const std::string name = std::to_string(key);
    std::vector<FormatArg> arguments(samples.begin(), samples.end());
    // Pads to four, so that a text with more places than samples still has a value for them:
    // "goods" becomes "goods", "?", "?", "?".
    arguments.resize(kMailParameters, FormatArg("?"));
    gui.Label(String_Table::Instance().IsKey(name)
                  ? StringLocalUtil::Fill(StringLocalUtil::GetStrTable(name), arguments)
                  : name);
  }
}

REGISTER_COMPONENT(QVR_TEST, OPERATIONS(EditorComplatePla11y, A));

void QVR_TEST::OnFrame() {
  // Counts down from one hour in whole seconds: 75.9 seconds in, the cast gives 75, and 3525
  // seconds are left, logged as 0:58:45.
  const TimeSpan left{kHour - static_cast<int>(Time::RealNow())};
  Log::Debug("{0}:{1}:{2}", left.Hours(), left.Minutes(), left.Seconds());
}

// Clears the picture of each sprite found. The old ones are not kept, so nothing here can bring
// them back.
void QVR_TEST::A() {
  for (Sprite* sprite : Scenes::FindAll<Sprite>()) sprite->sprite = {};
}

}  // namespace Tumbleroo
