#include <thread>

#include "engine/io/bundle_cache.h"
#include "engine/io/files.h"
#include "foundation/resources/asset_bundle_manager.h"
#include "foundation/storage/io_util.h"
#include "foundation/text/string_local_util.h"
#include "protocol/prompts.h"
#include "protocol/www_util.h"
#include "support/claimed_bundle.h"
#include "support/engine_test.h"
#include "support/scripted_server.h"

namespace Tumbleroo::OutGame {
namespace {

using Bundles = AssetBundleManager;
using Reply = test_support::ScriptedServer::Reply;

// Keeps the title's popups and ignores the rest.
struct TitlePopups : Prompts {
  void ShowOnTitle(const std::string& text, Action onOk, Action onCancel) override {
    ++shown;
    shownText = text;
    Confirm = std::move(onOk);
    Cancel = std::move(onCancel);
  }
  void ShowBusy(bool) override {}
  void ShowMessage(const std::string&) override {}
  void SetCloseAction(Action) override {}
  void Ask(const std::string&, const std::string&, const std::string&, Action, Action) override {}
  void OpenShop(Shop) override {}
  void ShowGift(const mail_box_info&) override {}
  void ShowNoticeOnTitle(const notice_list&, Action) override {}
  void Quit() override {}
  void Restart() override {}

  size_t shown = 0;
  std::string shownText;
  Action Confirm, Cancel;
};

// The scripted failures below spend a round of tries each.
static_assert(BundleRequest::kTries == 3);

// The server has a newer "stage" bundle than the shipped one.
class AssetBundleTest : public test_support::EngineTest {
 protected:
  void StartLogin(const std::function<void()>& atStart = {}) {
    Restart();
    if (atStart) atStart();
    Object::Create("Bundles").Add<AssetBundleManager>();
    auto popups = std::make_unique<TitlePopups>();
    prompts = popups.get();
    Prompts::Replace(std::move(popups));
    *WWWUtil::ServerAssetBundleUrl = server.Url("/");
    const BundleRequest shipped =
        BundleRequest::Get(IOUtil::pathForStreamingAssetBundleFile("Android"), Bundles::kManifestLimits);
    RunFrames();
    const std::optional<BundleManifest> local = BundleManifest::Load(*shipped.bundle());
    BundleManifest cdn = local.value();
    cdn.SetHash("stage", BundleHashOf(newStages));
    Bundles::Init();
    Bundles::InitManifest(local, cdn);
    Bundles::RequestAllAssetBundle();
  }

  void ExpectAllLoaded() {
    ASSERT_TRUE(RunUntil([] { return !Bundles::IsPatching() && !Bundles::IsLoading(); }));
    EXPECT_EQ(Bundles::Progress(), 1);
    EXPECT_EQ(Bundles::LoadStageTextAsset("Stage1"), "patched");
    EXPECT_TRUE(Bundles::LoadTextAsset(AssetBundleType::DB, "SqliteData"));
    EXPECT_TRUE(Bundles::LoadStringTableData("string_table_EN"));
  }

  std::string newStages = Bundle::Pack({{"Stage1.txt", "patched"}});
  test_support::ScriptedServer server;
  TitlePopups* prompts = nullptr;
};

TEST_F(AssetBundleTest, OnlyAChangedBundleIsDownloadedAndOnlyOnce) {
  server.Serve("/stage", newStages);
  StartLogin();
  EXPECT_TRUE(Bundles::IsPatching());
  ExpectAllLoaded();
  StartLogin();
  ExpectAllLoaded();
  EXPECT_EQ(server.Requests().size(), 1u);

  // Unless the cached copy is damaged meanwhile.
  Files::WriteAtomically(home.path() / "cache/bundles" / ("stage-" + BundleHashOf(newStages)), "rot");
  StartLogin();
  ExpectAllLoaded();
  EXPECT_EQ(server.Requests().size(), 2u);
}

// As the game does at its start, the cached copy is read ahead of the login; damaged after that, it is fetched again.
TEST_F(AssetBundleTest, ABundleReadAheadAndThenDamagedIsFetchedAgain) {
  server.Serve("/stage", newStages);
  StartLogin();
  ExpectAllLoaded();
  StartLogin(Bundles::ReadAhead);
  ExpectAllLoaded();
  EXPECT_EQ(server.Requests().size(), 1u);

  StartLogin([this] {
    Bundles::ReadAhead();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // Most likely read by then; either way it is damaged.
    Files::WriteAtomically(home.path() / "cache/bundles" / ("stage-" + BundleHashOf(newStages)), "rot");
  });
  ExpectAllLoaded();
  EXPECT_EQ(server.Requests().size(), 2u);
}

// The bundles on the disk, shipped or in the cache, are read at once and take one frame together.
TEST_F(AssetBundleTest, BundlesOnTheDiskLoadInOneFrame) {
  server.Serve("/stage", newStages);
  StartLogin();
  ExpectAllLoaded();
  StartLogin();
  int frames = 0;
  for (; frames < 60 && (Bundles::IsPatching() || Bundles::IsLoading()); ++frames) RunFrames();
  EXPECT_EQ(frames, 1);
  ExpectAllLoaded();
}

// Every way of failing counts as a try; once the tries are spent, the popup asks, and confirming starts them anew.
TEST_F(AssetBundleTest, ABadDownloadIsTriedAgainThenAsksOnceAndConfirmingTriesAgain) {
  constexpr size_t kTries = BundleRequest::kTries;
  server.Script("/stage", {Reply::CutOff(newStages), Reply::Ok(Bundle::Pack({{"Stage1", "forged"}})),
                           Reply::Status(503), Reply::Status(404), Reply::Ok(newStages)});
  StartLogin();
  RunSeconds(2);
  ASSERT_EQ(prompts->shown, 1u);
  EXPECT_EQ(prompts->shownText, StringLocalUtil::FormatText("bundle_update_fail", "stage"));
  EXPECT_EQ(server.Requests().size(), kTries);
  EXPECT_FALSE(Bundles::GetAssetBundle("stage"));
  EXPECT_FALSE(BundleCache::Shared().Contains("stage", BundleHashOf(newStages)));
  prompts->Confirm();
  ExpectAllLoaded();
  EXPECT_EQ(prompts->shown, 1u);
  EXPECT_EQ(server.Requests().size(), kTries + 2);
}

// A bundle over what its kind may hold is fetched its number of tries, and then waits for the player: never for ever.
TEST_F(AssetBundleTest, ABundleOverItsLimitEndsInThePopupAfterItsTries) {
  newStages = Bundle::Pack({{"Stage1.txt", std::string(Bundles::LimitsOf("stage").assetBytes + 1, '\n')}});
  server.Serve("/stage", newStages);
  StartLogin();
  RunSeconds(10);
  EXPECT_EQ(prompts->shown, 1u);
  EXPECT_EQ(prompts->shownText, StringLocalUtil::FormatText("bundle_update_fail", "stage"));
  EXPECT_EQ(server.Requests().size(), size_t{BundleRequest::kTries});
  EXPECT_FALSE(Bundles::GetAssetBundle("stage"));
  EXPECT_TRUE(Bundles::IsPatching());
}

// Each kind holds many times what ships (the stages: 1,000 chapters of today's), and refuses an asset that claims more
// than the largest that its kind may need, before inflating anything.
TEST(BundleLimits, EachKindHoldsWhatItCanShipAndRefusesAnAssetBeyondIt) {
  constexpr double kGrowth = 10, kChapters = 1000, kShippedChapters = 3;
  struct Case {
    const char* name;
    double times;
  };
  for (const Case c : {Case{"db", kGrowth}, {"string", kGrowth}, {"stage", kChapters / kShippedChapters}}) {
    SCOPED_TRACE(c.name);
    const BundleLimits limits = Bundles::LimitsOf(c.name);
    const std::string file = Files::Read(Paths::Current().data / "AssetBundle" / c.name).value();
    const auto shipped = Bundle::Open(file);
    ASSERT_TRUE(shipped);
    double inflated = 0, largest = 0;
    for (const std::string& path : shipped->assetPaths()) {
      const auto size = static_cast<double>(shipped->LoadAsset(path).value().size());
      inflated += size;
      largest = std::max(largest, size);
    }
    EXPECT_GE(static_cast<double>(limits.fileBytes), static_cast<double>(file.size()) * c.times);
    EXPECT_GE(static_cast<double>(limits.inflatedBytes), inflated * c.times);
    EXPECT_GE(static_cast<double>(limits.assetBytes), largest * kGrowth);

    EXPECT_TRUE(Bundle::Open(test_support::BundleClaiming(limits.assetBytes), c.name, limits));
    EXPECT_FALSE(Bundle::Open(test_support::BundleClaiming(limits.assetBytes + 1), c.name, limits));
  }
}

TEST_F(AssetBundleTest, CancellingQuitsAndARestartForgetsTheHeldFetch) {
  server.Script("/stage", {Reply::Status(404), Reply::Status(404), Reply::Status(404), Reply::Ok(newStages)});
  StartLogin();
  RunSeconds(1);
  ASSERT_EQ(prompts->shown, 1u);
  prompts->Cancel();
  EXPECT_TRUE(Application::Current().quitRequested);

  Bundles::RequestAllAssetBundle();
  ExpectAllLoaded();
}

TEST_F(AssetBundleTest, ProgressStaysWithinOneAndLoadsMayEndLater) {
  server.Serve("/stage", newStages);
  StartLogin();
  ASSERT_TRUE(RunUntil([] {
    EXPECT_LE(Bundles::Progress(), 1);
    return !Bundles::IsPatching() && !Bundles::IsLoading();
  }));

  std::vector<std::string> ends;
  const auto record = [&](auto* load) { ends.push_back(load ? load->GetAsset().value() : "unknown"); };
  Bundles::LoadAsyncAssetFromAssetBundle(AssetBundleType::Stage, "Stage1", record);
  Bundles::LoadAsyncAssetFromAssetBundle(AssetBundleType::Stage, "Stage0815", record);
  RunFrames(5);
  EXPECT_THAT(ends, testing::ElementsAre("unknown", "patched"));
}

}  // namespace
}  // namespace Tumbleroo::OutGame
