/*
 * Drives the developer scenes, their tools and the developer keys of a stage inside the running
 * game. `ScriptedGui` stands in for the debug controls: a drawing pass presses the control with a
 * wanted caption and writes down what is shown. `DevSceneTest` opens a scene, takes steps written
 * as text and gathers what was shown, logged and sent; `DevScriptTest` runs a table of such
 * scripts, and the remaining tests cover what a script cannot express. The stage tests compare a
 * player's session with a developer's.
 */
#include "devtools/app_start_editor.h"
#include "devtools/dev_tool.h"
#include "devtools/device_tests.h"
#include "devtools/game_hooks.h"
#include "devtools/map_tools.h"
#include "devtools/master_data_tooling.h"
#include "devtools/object_tests.h"
#include "devtools/platform_tests.h"
#include "engine/input/input.h"
#include "engine/scene/component_type.h"
#include "engine/scene/layering.h"
#include "engine/scene/scenes.h"
#include "foundation/storage/save_local_util.h"
#include "masterdata/data_manager.h"
#include "platform/local_platform.h"
#include "platform/lumio.h"
#include "protocol/server_state.h"
#include "protocol/www_util.h"
#include "screens/title/title_panels.h"
#include "support/inline_template.h"
#include "support/stage_test.h"
#include "worldmap/map_chapter_lock.h"

namespace Tumbleroo {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

/// One pass of the controls: it takes the button or choice with one caption, and notes all that is shown.
struct ScriptedGui : DebugGui {
  // An empty caption makes a pass that presses nothing and just reads the controls.
  explicit ScriptedGui(std::string caption) : wanted(std::move(caption)) {}

  void Label(const std::string& text) override { shown += text + "\n"; }
  void Flag(const std::string& caption, bool on) override { Label(caption + (on ? " on" : " off")); }
  bool Button(const std::string& caption, float, bool enabled) override {
    Label(caption);
    // `exchange` lets the first enabled match through and refuses later ones, so two controls with
    // the same caption are not both pressed in one pass. A disabled match does not set `found`, so
    // the step then fails as if the control were not there.
    return enabled && caption == wanted && !std::exchange(found, true);
  }
  void Choose(std::span<const std::string> captions, int& selected) override {
    for (int i = 0; i < std::ssize(captions); ++i) {
      // Choices go through `Button` and so follow the same rule of one press per pass. The height
      // of 0 has no effect, as `Button` ignores it.
      if (Button(captions[i], 0, true)) selected = i;
    }
  }

  void ChooseInRow(std::span<const std::string> captions, int& selected, float height) override {
    rowHeights.push_back(height);
    Choose(captions, selected);
  }

  std::string wanted, shown;
  bool found = false;
  std::vector<float> rowHeights;
};

class DevSceneTest : public test_support::GameTest {
 protected:
  // The options are set before the driver runs, and the second that follows gives the scene time
  // to open before the first step.
  void Open(const std::string& scene) {
    options.developer = true;
    options.scene = scene;
    driver().RunSeconds(1);
  }

  /// A step is a caption, "key x", "wait", "Class.operation" or "Class.field=value".
  void Take(const std::string& step) {
    if (step.starts_with("key ")) {
      // The key is the last character of the step, so "key v" feeds `v`.
      Input::FeedKey(Key{step.back()});
    } else if (step == "wait") {
      driver().RunSeconds(10);
    } else if (const size_t dot = step.find('.'); dot != step.npos) {
      // Steps with a dot are split at the first one, so a caption that contains a dot cannot be
      // pressed through `Take`.
      Set(step.substr(0, dot), step.substr(dot + 1));
    } else {
      ScriptedGui gui(step);
      DevTool::DrawAll(gui);
      // A failed assertion only leaves `Take` itself. A caller that must stop there wraps the call
      // in `ASSERT_NO_FATAL_FAILURE`.
      ASSERT_TRUE(gui.found) << "no control " << step << " among\n" << gui.shown;
    }
    // Each step is followed by a second of play in which its effects and replies can arrive; a
    // "wait" therefore takes eleven seconds.
    driver().RunSeconds(1);
  }

  static void Set(const std::string& className, const std::string& member) {
    // The list needs a name of its own, because `find` on a temporary would return an iterator
    // that cannot be dereferenced. A tool of the given class must be in the open scene.
    const std::vector<DevTool*> tools = Scenes::FindAll<DevTool>();
    DevTool& tool = **std::ranges::find(tools, className, [](DevTool* each) { return each->componentType().name; });
    // Without an equals sign the member is an operation to call. With one, the text after the
    // first sign is JSON, so a string needs its own quotes: `path="/none"` sets the field `path`
    // to /none.
    const size_t equals = member.find('=');
    if (equals == member.npos) return CallOperation(tool.object(), member);
    const FieldInfo& field = *tool.componentType().FindField(member.substr(0, equals));
    field.read(ParseJson(member.substr(equals + 1)), field.address(tool), ReadContext());
  }

  /// What the controls show, what was logged and what left the device.
  std::string Outcome() {
    // The controls are drawn before the log is read, so lines logged while drawing are part of the
    // outcome too.
    ScriptedGui gui("");
    DevTool::DrawAll(gui);
    return gui.shown + log.text() + Join(platform::LocalPlatform::Current().outbox, "\n") +
           Join(driver().VisibleTexts(), "\n");
  }

  // As a member of the fixture it captures from before the scene opens until the test is over.
  Log::Capture log;
};

// The steps run in order, while the outcomes are pieces of text that may turn up anywhere in
// `Outcome`.
struct Script {
  std::string scene;
  std::vector<std::string> steps, outcomes;
};

class DevScriptTest : public DevSceneTest, public testing::WithParamInterface<Script> {};

TEST_P(DevScriptTest, DoesItsJob) {
  Open(GetParam().scene);
  // A step without its control ends the script at once, since the later steps build on it. The
  // outcomes below are checked one by one, so a failure lists all that are absent.
  for (const std::string& step : GetParam().steps) ASSERT_NO_FATAL_FAILURE(Take(step));
  const std::string outcome = Outcome();
  for (const std::string& expected : GetParam().outcomes) EXPECT_THAT(outcome, HasSubstr(expected));
}

// Several scripts may use one scene, and each gets a fresh fixture. A script can also prove that
// something lasts: the one for `SingletonTest` sets 7, loads a scene and still expects "Value :
// 7".
const Script kScripts[] = {
    {"LumioTest",
     {"Lumio SDK Start", "Login", "Login Lumio", "Friend", "Get SDK Friend Info", "Show Friend"},
     {"Amara", "idpCode : lumio", "OSName : "}},
    {"LumioTest",
     {"Lumio SDK Start", "Login", "Login Guest", "Lumio UI Connect", "Custom Lumio Connect", "Invite",
      "Refresh Invite Friend", "Send Invite Message"},
     {"view connect", "Greta"}},
    {"LumioTest", {"Lumio SDK Start", "Login", "Login Google", "Google Login", "UnRegister"}, {"Login Guest"}},
    {"LumioTest",
     {"Lumio SDK Start", "Login", "Login Guest", "Custom Facebook Connect", "Logout", "Login Facebook"},
     {"idpCode : facebook"}},
    {"LumioFBTest",
     {"Login FB", "Load Invite FriendList exclude json", "Load Invite FriendList", "Load Game FriendList", "Logout"},
     {"Invite Friend Count : 6", "Game Friend Count : 0", "Login FB"}},
    {"NotificationTest",
     {"Press, and wait ten seconds", "Show Token ", "wait"},
     {"notification Hert Full", " characters)"}},
    {"TextureDownloadTest",
     {"TextureDownloadTest.testNow_=true", "TextureDownloadTest.path=\"/none\"", "TextureDownloadTest.testNow_=true"},
     {"Success : width:", "Error downloading image: "}},
    {"TimeTest", {"QVR_TEST.A", "QVR_TEST.EditorComplatePla11y"}, {"10.13.2016 15:00:00", "0:59:58", "testc"}},
    {"HandshakeTest", {"cs_string_url", "bundle db download", "clear all cacheing"}, {"\ndb\n"}},
    {"AssetBundleTest",
     {"Down Load Root AssetBundle", "db", "Load Select Manifest", "Load Select Manifest", "SqliteData", "Load Asset",
      "stage", "Load Asset"},
     {"Load AssetBundle Complete", "Already DownLoad", "is not loaded"}},
    {"MailTest", {"mailtest.indexer=5", "Next"}, {"nickname"}},
    {"FontTest",
     {"Change", "FontChangeTest.changeFont_=true"},
     {"Current Language : Korean", "동물", "We found :2 labels."}},
    {"SingletonTest",
     {"SingletonTest.value_=7", "SingletonTest.changeValue_=true", "SingletonTest.loadScene_=true",
      "SingletonTest.showValue_=true"},
     {"Value : 7"}},
    {"MapEffectTest",
     {"ChapterOpenEffect.testNow_=true", "mapBossEffectTest.testNow_=true",
      "ChapterOpeningDialogueTest.test_setChapterId=true"},
     {"StartChapterOpenEffect() start"}},
    {"OutGameObjectTest",
     {"key v", "key c", "key c", "key v", "key g", "key t", "key l", "key r", "key o", "wait", "key i"},
     {"no test character yet", "Treasure Box Open!!", "TitleAnimation End!!"}},
    {"AppStart",
     {"AppStartEditor.EditorEqualPacket", "AppStartEditor.EventTest", "AppStartEditor.EditorJoin",
      "AppStartEditor.EditorDic", "AppStartEditor.CheckMapPieceData", "AppStartEditor.EditorDateTimeDay",
      "AppStartEditor.errorjson=\"{\\\"error\\\":3}\"", "AppStartEditor.EditorPacketError"},
     {"False True True", "Call\n", "1.2.3", "2 str", "7 _ ", "1/1/0001 00:00:00"}},
    {"AppStart",
     {R"(AppStartEditor.teststr="AB")", "AppStartEditor.EditorTest", "AppStartEditor.EditorTeststr",
      "AppStartEditor.EditorPostData", "AppStartEditor.EditorEncodingInfo", "AppStartEditor.EditorListNArray",
      "AppStartEditor.EditorSubstring", "AppStartEditor.EditorCheckStringFormat", "AppStartEditor.EditorMathf",
      "AppStartEditor.EditorNow", "AppStartEditor.EditorUTCNOW", "AppStartEditor.EditorDateTimeParsing",
      R"(AppStartEditor.editkey="item_120020")", "AppStartEditor.EditorStringTable",
      R"(AppStartEditor.teststr="{\"stage_fail\":77}")", "AppStartEditor.EditorCSVerionC",
      "AppStartEditor.EditorTestJsonError"},
     {"65_66_", "77_101_109_", "GB18030", R"(["123","321"])", "[FA781EFF] \n", "second before first", "4\n4\n4\n3\n",
      R"("stage_fail":77)"}},
};
// Test names must be unique, so the place in the table is added to the scene: the first is
// LumioTest0, and the only script of LumioFBTest is LumioFBTest4.
INSTANTIATE_TEST_SUITE_P(Scenes, DevScriptTest, testing::ValuesIn(kScripts),
                         [](const auto& run) { return Format("{0}{1}", run.param.scene, run.index); });

TEST_F(DevSceneTest, TheTesterListsThreePanelsAndShowsRequestsOnlyOnceOneHasRun) {
  Open("LumioTest");
  ScriptedGui first("");
  DevTool::DrawAll(first);
  EXPECT_THAT(first.shown, HasSubstr("Category\nLogin\nFriend\nInvite\nLumio Last Result\n"));
  // No panel has been chosen yet, so no login button shows, and a question mark would betray the
  // address of a request.
  EXPECT_THAT(first.shown, AllOf(Not(HasSubstr("Message")), Not(HasSubstr("Login Lumio")), Not(HasSubstr("?"))));
  // The captions of the panels stand in one row of buttons, each a tenth of the screen high.
  EXPECT_THAT(first.rowHeights, testing::ElementsAre(DebugGui::kButton));

  for (const char* step : {"Lumio SDK Start", "Login", "Login Lumio", "Invite", "Send Invite Message", "Back"})
    Take(step);
  EXPECT_THAT(Outcome(), AllOf(HasSubstr("Refresh Invite Friend"), HasSubstr("오늘 초대가능 수 : ")));
  Take("Login");
  Take("Server Login");
  // The question mark that was absent at first now follows the address, as a request has run.
  EXPECT_THAT(Outcome(), HasSubstr("/cs_lumio_login.php?"));
}

// The panels that the tester does not list still work, drawn by hand.
TEST_F(DevSceneTest, TheOtherPanelsCallTheirServices) {
  Open("LumioTest");
  for (const char* step : {"Lumio SDK Start", "Login", "Login Lumio"}) Take(step);
  // These panels belong to the test and not to the scene, so `press` has to draw them itself
  // instead of going through `DevTool::DrawAll`.
  const auto panels = MakeOtherLumioPanels();
  // It mirrors `Take` for the panels, with a new pass for each caption and a second to let the
  // service answer.
  const auto press = [&](const std::string& caption) {
    ScriptedGui gui(caption);
    for (const auto& panel : panels) panel->OnDrawGUI(gui);
    ASSERT_TRUE(gui.found) << "no control " << caption << " among\n" << gui.shown;
    driver().RunSeconds(1);
  };
  for (const char* caption :
       {"Change Lumio AllowMessage", "Load Friend", "Start Promotion", "End Promotion", "Open CS", "Open Notice",
        "Open Community", "Show Coupon Popup", "Push State Change", "Refresh Push State"})
    ASSERT_NO_FATAL_FAILURE(press(caption));
  // A last pass without a caption reads what the panels show after all the presses. The last
  // result is drawn into the same text, and `Outcome` adds what was logged and sent.
  ScriptedGui gui("");
  for (const auto& panel : panels) panel->OnDrawGUI(gui);
  LumioTestBase::OnDrawLastResult(gui);
  EXPECT_THAT(
      gui.shown + Outcome(),
      AllOf(HasSubstr("AllowMessage State : "), HasSubstr("Friend Count : 6"), HasSubstr("Community DeepLink : "),
            HasSubstr("Push State on"), HasSubstr("Score : \n0\n"), HasSubstr("Not Suport"),
            HasSubstr("isSuccess : True"), HasSubstr("view end promotion"), HasSubstr("view coupon")));
  Take("LumioTester.EditorQZResulrCode");
  Take("LumioTester.EditorTest");
  EXPECT_THAT(log.text(), HasSubstr("NotExistData : 1004"));
}

TEST_F(DevSceneTest, TheServerLoginShowsNeitherTheSessionKeyNorTheToken) {
  Open("LumioTest");
  for (const char* step : {"Lumio SDK Start", "Login", "Login Guest", "Server Login"}) Take(step);
  const auto user = OutGame::serverInfo::Instance();
  // The login has to have succeeded, or the session key and the token would be absent simply
  // because there were none.
  ASSERT_TRUE(user->IsLogin);
  EXPECT_THAT(Outcome(), AllOf(HasSubstr("cs_lumio_login"), Not(HasSubstr(std::to_string(user->ukey))),
                               Not(HasSubstr(platform::QZSession::AccessToken()))));
}

TEST_F(DevSceneTest, TheEditorAppliesTypedRepliesAndRunsTypedSql) {
  options.developer = true;
  Do("map 3");
  auto& editor = *Scenes::Find<OutGame::AppStartEditor>();
  editor.friendjson = R"({"friend_list": [{"fb_name": "Ann"}, {"fb_name": "Bo"}]})";
  editor.EditorRandomFriend();
  editor.EditorCustomFriend();
  // The list has two friends, and their number is logged on a line of its own.
  EXPECT_THAT(log.text(), HasSubstr("\n2\n"));

  // An empty object is the barest reply there is: the two operations below have to get by without
  // any of its fields.
  editor.mailjson = editor.stagefriendscorejson = "{}";
  editor.EditorCustomMailInfo();
  editor.EditorSetStageScoreInfo();
  editor.EditorAddChild();
  VeyDebugView::Instance()->OnClickDebug();
  // The label is read after two frames, which give the opened debug view time to fill it. The
  // trace must name the requests and yet leave out the access token.
  driver().RunFrames(2);
  const std::string trace = editor.object().Find("Trace")->Require<Label>().text;
  EXPECT_THAT(trace, AllOf(HasSubstr("cs_"), Not(HasSubstr(platform::QZSession::AccessToken()))));

  editor.EditorDataManagerCustomInit();
  EXPECT_THAT(log.text(), HasSubstr("no such table: string_table_CN"));
  // After the custom initialisation the lookup by stage index finds no rows, and it returns an
  // empty result instead of throwing.
  EXPECT_TRUE(DataManager::Getmst_stage_stage_index(3).empty());
  editor.querystr = "DROP TABLE mst_stage";
  editor.SqliteQueryTest();
  // Deleting from a table that exists would succeed, so the throw shows that the typed statement
  // did drop it from the database that `OpenDb` gives.
  EXPECT_ANY_THROW(DataManager::OpenDb()->connection().Run("DELETE FROM mst_stage"));
}

TEST_F(DevSceneTest, AMapMarkFollowsItsSelectionAndHidesWithoutOne) {
  options.developer = true;
  Do("map 3");
  const auto* stage = Scenes::Find<OutGame::MapStageInfo>();
  auto& mark = test_support::MakeFromYaml("uMapToolStageSelectMark: {}").Require<OutGame::uMapToolStageSelectMark>();
  // The mark starts without a selection, so that the check after the next call proves that
  // choosing a stage also shows it again.
  mark.SetSelectedStage(nullptr);
  EXPECT_FALSE(mark.object().IsActiveSelf());
  mark.SetSelectedStage(stage);
  EXPECT_TRUE(mark.object().IsActiveSelf());
  EXPECT_EQ(mark.object().WorldPosition(), stage->object().WorldPosition());
}

TEST_F(DevSceneTest, ATriggerDuringTheLockEffectStartsItOverFromTheLockedLook) {
  Open("MapEffectTest");
  // A reference to the panel's own value, so each check below reads the current alpha without
  // finding the lock again.
  const float& alpha = Scenes::Find<OutGame::MapChapterLock>()->object().Require<Panel>().alpha;
  // Each step runs a second on.
  Take("ChapterOpenEffect.testNow_=true");
  Take("ChapterOpenEffect.testNow_=true");
  // Two seconds have passed since the first trigger but one since the second, and the lock is
  // still fully opaque. Three seconds after the second trigger it has gone.
  EXPECT_EQ(alpha, 1) << "the first effect would be fading out by now, had it gone on";
  driver().RunSeconds(2);
  EXPECT_EQ(alpha, 0);
}

TEST_F(DevSceneTest, AFontSampleStopsAtItsFirstAndLastLine) {
  Open("FontTest");
  fonttester::FontTestData sample{.lbTarget = Scenes::Find<Label>(), .textTarget = {"n", "a\nb"}};
  sample.Init();
  // The first text is the name of the sample and the second holds its lines, split at the line
  // break: `Init` shows the name and line "a".
  EXPECT_EQ(sample.lbTarget->text, "n : a");
  sample.SetPrev();
  // Going back from the first line stays there. The label now joins name and line with a backslash
  // and an n, two characters and not a line break.
  EXPECT_EQ(sample.lbTarget->text, "n\\na");
  sample.SetNext();
  // The first call moves to "b" and the second has nowhere to go, so the label stays on the last
  // line.
  sample.SetNext();
  EXPECT_EQ(sample.lbTarget->text, "n\\nb");
}

TEST_F(DevSceneTest, TheWidgetTriggersClickAndPlay) {
  Open("WidgetTest");
  Take("ButtonTest.testNow_=true");
  Take("uTweenTester.playForward_=true");
  // `Take` has already run a second after each trigger; by the end of these frames the switch is
  // on, the slider stands at 200 and the carrier has the building's position.
  driver().RunFrames(5);
  EXPECT_TRUE(Scenes::FindObject("Switch")->Find("On")->IsActive());
  EXPECT_EQ(Scenes::FindObject("Slider")->position.x, 200);
  EXPECT_EQ(Scenes::FindObject("Carrier")->position, Scenes::FindObject("Building")->position);
}

using StageHooksTest = test_support::StageTest;

// `options.developer` is left unset here. The same F1 that ends a stage for a developer must leave
// the player in the scene "Game" even after two seconds.
TEST_F(StageHooksTest, APlayerReachesNoKeyAndNoTestItem) {
  Start("b b c b / c d k r");
  EXPECT_FALSE(driver().FindPressable("ItemSwitch"));
  EXPECT_FALSE(Scenes::Find<OutGame::AppStartEditor>());
  Input::FeedKey(Key::F1);
  driver().RunSeconds(2);
  EXPECT_EQ(Scenes::ActiveName(), "Game");
}

TEST_F(StageHooksTest, ADeveloperMakesSpecialsForFreeAndEndsTheStageByKey) {
  options.developer = true;
  Start("b b c b / c d k H");
  driver().Press("ItemSwitch");
  // Without an item it just taps the cell, using whatever item is still chosen. Cells count from
  // 1, with x along a row and y for the row as written in `Start`.
  const auto use = [&](const char* item, int x, int y) {
    if (item) driver().Press(item);
    driver().Tap(cell(x, y).position());
    driver().RunFrames(5);
  };
  driver().Press("Test1");
  // This cell holds `H`, the obstacle. The item is not used up on it, so the next tap can spend
  // the same one on `d` without pressing Test4 again.
  use("Test4", 4, 2);
  EXPECT_EQ(game().selectItemId, 4) << "an obstacle keeps the item chosen";
  use(nullptr, 2, 2);
  use("Test5", 3, 2);
  // Test4 has turned `d` into `d*` and Test5 has turned `k` into `@`. The second use leaves no
  // item chosen.
  EXPECT_EQ(Blocks(), "b b c b / c d* @ .");
  EXPECT_EQ(game().selectItemId, 0);

  Input::FeedKey(Key::F2);
  driver().RunUntil("the map", [] { return Scenes::ActiveName() == "OutgameUI"; });
}

TEST_F(StageHooksTest, TheClearKeyEndsTheStageOnce) {
  options.developer = true;
  Start("b b c b / c d k r");
  // The capture begins after `Start`, so it holds just what the key presses and the way back to
  // the map log.
  const Log::Capture log;
  // The presses are a frame apart, so the second arrives while the stage is already ending.
  for (int press = 0; press < 2; ++press) {
    Input::FeedKey(Key::F1);
    driver().RunFrames();
  }
  driver().RunUntil("the map", [] { return Scenes::ActiveName() == "OutgameUI"; });
  EXPECT_THAT(log.text(), HasSubstr("Test_Success()"));
  // First and last occurrence coincide when there is one. The check above is needed as well, since
  // both searches would also agree if the text were not there at all.
  EXPECT_EQ(log.text().find("Test_Success()"), log.text().rfind("Test_Success()"));
}

TEST_F(DevSceneTest, ThePolicyPreviewRecordsNoConsentAndItsLogoutEndsOnlyALiveSession) {
  using OutGame::muTitlePolicyUI;
  // The panel does not exist until its scene has loaded, so a null result means waiting on, not
  // failure.
  driver().RunUntil("the consent panel", [] {
    const auto* panel = Scenes::Find<muTitlePolicyUI>();
    return panel && panel->object().IsActive();
  });
  auto& panel = *Scenes::Find<muTitlePolicyUI>();
  for (const char* box : {"AgreeTerms", "AgreePush"}) driver().Press(box);
  driver().RunUntil("the consent", [] { return muTitlePolicyUI::CheckAlreadyRead(); });
  // The first consent has been given and stored. Deleting its key makes `CheckAlreadyRead` false
  // again, so a consent recorded by the preview would show.
  OutGame::SaveLocalUtil::DeleteKey(OutGame::SaveLocalUtil::AppPolicyState);

  panel.EditorShow();
  driver().RunSeconds(1);
  ASSERT_TRUE(panel.object().IsActive());
  for (const char* box : {"AgreeTerms", "AgreePush"}) driver().Press(box);
  driver().RunSeconds(1);
  EXPECT_FALSE(panel.object().IsActive());
  EXPECT_FALSE(muTitlePolicyUI::CheckAlreadyRead()) << "a preview has no player to consent";

  // Nobody is logged in yet, so this logout has no session to end. The same call after the guest
  // login below must end one.
  panel.EditorLumioLogout();
  bool loggedIn = false;
  // The callback writes to a local by reference, so the test has to wait for the answer before it
  // returns.
  platform::QZSessionForCustomUI::Login(platform::QZIdpCode::Guest,
                                        [&](const platform::QZResult& result) { loggedIn = result.isSuccess(); });
  driver().RunUntil("the platform login", [&] { return loggedIn; });
  panel.EditorLumioLogout();
  driver().RunUntil("the platform logout", [] { return !platform::QZSession::IsLoggedIn(); });
}

TEST_F(DevSceneTest, ABareRequestIsMadeOnceUntilClearedAndTellsEveryListener) {
  options.developer = true;
  driver().RunSeconds(1);
  PacketTest packet;
  const WebRequest* first = &packet.GetWWW();
  // A copy of the text, as the request it comes from may not outlive `Clear`. The new request is
  // compared by address text too: a new object could lie where the old one was, so comparing
  // pointers would prove nothing.
  const std::string address = first->url();
  EXPECT_EQ(address, *OutGame::WWWUtil::ServerDNS + "/sleep.php");
  EXPECT_EQ(&packet.GetWWW(), first);
  packet.Clear();
  EXPECT_EQ(packet.GetWWW().url(), address);

  int told = 0;
  // The listeners add 1 and 10, so 11 means that each was told once; had the second replaced the
  // first, the sum would be 10.
  packet.AddEndAction([&] { ++told; });
  packet.AddEndAction([&] { told += 10; });
  // Called directly, so the test depends on no answer from a server.
  packet.OnSuccess("slept");
  EXPECT_EQ(told, 11);
  EXPECT_THAT(log.text(), AllOf(HasSubstr("Get Packet Test"), HasSubstr("PacketTest sucess : slept")));
}

TEST_F(DevSceneTest, ASheetToolTakesItsLayoutFromItsTemplate) {
  options.developer = true;
  driver().RunSeconds(1);
  // Three fields are given and the rest left out, so one object shows both the values taken from a
  // template and a default that stays.
  auto& preference = test_support::MakeFromYaml(
                         "Preference: {queryFileExtension_: sql, tableExcelDataStartRow_: 9, "
                         "enumTypeTemplate_: \"enum {0}\"}")
                         .Require<MyData::Preference>();
  EXPECT_EQ(preference.queryFileExtension_, "sql");
  EXPECT_EQ(preference.tableExcelDataStartRow_, 9);
  EXPECT_EQ(preference.GetEnumTypeStringFormat(), "enum {0}");
  EXPECT_EQ(preference.tableExcelColumnNameRow_, 5) << "what the template leaves keeps its default";
  const std::filesystem::path inserts = MyData::Preference::QueryDirectoryFullPath("Insert");
  EXPECT_TRUE(inserts.is_absolute());
  // `generic_string` writes forward slashes on each platform, so one expected text will do.
  EXPECT_THAT(inserts.generic_string(),
              HasSubstr("/content/2_Etc/MyData/MyResources/Generated/Table/SqliteQuery/Insert/"));
}

TEST(SheetOfTexts, KeepsTheFirstTextOfACellAndPrintsEveryRow) {
  MyData::StringTable sheet("sample");
  // The arguments are row and column, both from 0. The second call finds the cell taken and
  // returns false, leaving "a" in place, and the swapped pair (3, 2) is a different cell, which is
  // empty.
  EXPECT_TRUE(sheet.AddCell(2, 3, "a"));
  EXPECT_FALSE(sheet.AddCell(2, 3, "b"));
  EXPECT_EQ(sheet.GetCell(3, 2), std::nullopt);
  // The text covers rows 0 to 2 and columns 0 to 3, up to the farthest cell. Each cell ends with a
  // tab, even the last of its row, so an empty row prints as four tabs.
  EXPECT_EQ(sheet.ToString(), "\t\t\t\t\n\t\t\t\t\n\t\t\ta\t\n");
}

}  // namespace
}  // namespace Tumbleroo
