#include <thread>

#include "engine/io/bundle_cache.h"
#include "engine/io/files.h"
#include "foundation/resources/asset_bundle_manager.h"
#include "foundation/storage/io_util.h"
#include "protocol/prompts.h"
#include "protocol/www_util.h"
#include "support/engine_test.h"
#include "support/scripted_server.h"

namespace Tumbleroo::OutGame {
namespace {

using Bundles = AssetBundleManager;
using Reply = test_support::ScriptedServer::Reply;

// Keeps the title's popups and ignores the rest.
struct TitlePopups : Prompts {
  void ShowOnTitle(const std::string&, Action onOk, Action onCancel) override {
    ++shown;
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
  Action Confirm, Cancel;
};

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
        BundleRequest::Get(IOUtil::pathForStreamingAssetBundleFile("Android"), Bundles::kManifestInflatedBytes);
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

  const std::string newStages = Bundle::Pack({{"Stage1.txt", "patched"}});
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

TEST_F(AssetBundleTest, ABadDownloadAsksOnceAndConfirmingTriesAgain) {
  server.Script("/stage", {Reply::CutOff(newStages), Reply::Ok(Bundle::Pack({{"Stage1", "forged"}})),
                           Reply::Status(503), Reply::Ok(newStages)});
  StartLogin();
  for (size_t failures = 1; failures <= 3; ++failures) {
    RunSeconds(1);
    ASSERT_EQ(prompts->shown, failures);
    EXPECT_FALSE(Bundles::GetAssetBundle("stage"));
    EXPECT_FALSE(BundleCache::Shared().Contains("stage", BundleHashOf(newStages)));
    prompts->Confirm();
  }
  ExpectAllLoaded();
}

TEST_F(AssetBundleTest, CancellingQuitsAndARestartForgetsTheHeldFetch) {
  server.Script("/stage", {Reply::Status(404), Reply::Ok(newStages)});
  StartLogin();
  RunSeconds(1);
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
