/*
 * Plays the title screen as a user would, from the consent boxes to the first stage, through a
 * driver that presses buttons by name and runs the game until a text or screen appears. Results
 * are read back from the visible texts, the outbox, the stored preferences and the request counts
 * of the embedded server. Tests that need another country, language, data folder or server set
 * options before their first call of driver(). SpoiledBundles gives the last three tests a private
 * data folder, where a single bundle can be broken and put back while the game runs.
 */
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include "drive/menu_commands.h"
#include "engine/base/paths.h"
#include "engine/io/prefs.h"
#include "engine/runtime.h"
#include "engine/scene/scenes.h"
#include "foundation/text/string_local_util.h"
#include "platform/local_platform.h"
#include "screens/first_run/first_run.h"
#include "screens/outgame_ui_manager.h"
#include "screens/title/mu_title.h"
#include "server/game_server.h"
#include "startup/userdata/user_info_manager.h"
#include "support/game_test.h"

namespace Tumbleroo::OutGame {
namespace {

using testing::Contains;
using testing::HasSubstr;
using Main = eOutGameMainUIType;

class Title : public test_support::GameTest {
 protected:
  // Dereferences the embedded server, so it is only for tests whose game runs one. The database
  // test starts its own server and never calls this.
  Server::GameServer& server() { return *driver().game().embeddedServer(); }
  static const std::vector<std::string>& outbox() { return platform::LocalPlatform::Current().outbox; }
  // A substring of a single visible text is enough. This lets tests look for a fragment, or for a
  // lone "[" that would betray unparsed colour markup.
  bool Shows(const std::string& text) { return testing::Matches(Contains(HasSubstr(text)))(driver().VisibleTexts()); }
  void AwaitText(const std::string& text) {
    driver().RunUntil(text, [&] { return Shows(text); });
  }
  // The manager is checked first because it may not exist while the title is still up. The short
  // circuit keeps Screens() from being called too early.
  void Await(Main kind) {
    driver().RunUntil(EnumName(kind), [kind] { return OutGameUIManager::Instance() && Screens().MainKind() == kind; });
  }
  // Ticks both consent boxes before choosing the provider, whose name is also the name of its
  // button. Call it on a fresh title only, since a second press on a box unticks it.
  void SignIn(const std::string& provider = "Guest") {
    driver().Press("AgreeTerms");
    driver().Press("AgreePush");
    driver().Press(provider);
  }
  // Adds to the notices already announced and sends the whole list again, so three calls leave
  // three notices on the server in the order of the calls.
  void Announce(int type) {
    notice_list notice;
    notice.msg_type = type;
    notice.msg = "Hear ye";
    notice.start_day = "2030-01-01";
    // The maintenance popup counts down to this moment: with 00:04:30 left, the clock stands at
    // 12:00:30.
    notice.end_day = "2030-06-01 12:05:00";
    notice.link_url = "https://tumbleroo.example/new";
    notices.push_back(notice);
    server().SetNotices(notices);
  }

  std::vector<notice_list> notices;
};

TEST_F(Title, ConsentNeedsBothBoxesAndALoginIsRemembered) {
  driver().Press("Terms");
  EXPECT_THAT(outbox(), Contains("open https://tumbleroo.example/terms"));
  EXPECT_TRUE(Shows(StringLocalUtil::GetStrTable("web_page_opened")));
  EXPECT_TRUE(Shows("ver 0.1.181"));
  // The push box is a toggle that confirms each change with a dated message: the first press
  // allows, the second refuses.
  driver().Press("AgreePush");
  AwaitText("allowed on 2030-06-01");
  driver().Press("AgreePush");
  AwaitText("refused");
  // Terms are now ticked and push is not. Two seconds pass to show that one box alone does not
  // record the consent.
  driver().Press("AgreeTerms");
  driver().RunSeconds(2);
  EXPECT_FALSE(muTitlePolicyUI::CheckAlreadyRead());
  driver().Press("AgreePush");
  driver().Press("Facebook");
  EXPECT_TRUE(muTitlePolicyUI::CheckAlreadyRead());
  AwaitText("100%");
  Await(Main::MU_FirstOpening);
  EXPECT_EQ(Prefs::GetInt("FacebookLoginState"), 1);

  // Nothing is pressed after the restart, so the stored login must carry the player through. A
  // player count of one shows that the old account was used and no second one made.
  driver().Restart();
  Await(Main::MU_FirstOpening);
  EXPECT_EQ(server().PlayerUids().size(), 1u);
}

TEST_F(Title, InKoreaAForeignerSkipsConsentAndAGuestIsWarned) {
  options.country = "kr";
  options.language = "id";
  // Pressed without SignIn, as no consent boxes stand in the way for this country and language.
  driver().Press("Guest");
  AwaitText("Progres tamu");
  // Leaving the warning must not log in: the provider buttons are looked for again, and the guest
  // login is then taken a second time and confirmed.
  driver().Back();
  driver().RunSeconds(1);
  EXPECT_TRUE(driver().FindPressable("Lumio"));
  EXPECT_FALSE(driver().FindPressable("Facebook"));
  driver().Press("Guest");
  driver().Press("Confirm");
  Await(Main::MU_FirstOpening);
  EXPECT_EQ(Prefs::GetInt("setting:lang"), 6);
}

TEST_F(Title, NoticesThatLetTheLoginGoOn) {
  // One notice for each way of showing it: type 1 gets a single button, type 4 two buttons, and 9
  // is a type the title does not know, which it reports by number.
  for (const int type : {1, 4, 9}) Announce(type);
  SignIn();
  driver().Press("OneButton/Confirm");
  driver().Press("TwoButtons/Confirm");
  EXPECT_THAT(outbox(), Contains("open https://tumbleroo.example/new"));
  // Confirm on the two-button notice opens its link but does not settle the notice. Cancel must
  // still be there a second later to move on to the next one.
  driver().RunSeconds(1);
  driver().Press("TwoButtons/Cancel");
  AwaitText("Not Define Msg_Type : 9");
  driver().Back();
  Await(Main::MU_FirstOpening);
}

TEST_F(Title, MaintenanceCountsDownKeepsOtherPopupsAwayAndQuits) {
  Announce(2);
  SignIn();
  AwaitText("Hear ye\n00:04:30");
  // A failure reported now would normally bring up its own popup. The maintenance text checked
  // below must survive it.
  Scenes::Find<muTitle>()->WWWFailed();
  // 300 seconds is more than the 270 left, so the countdown has to stop at zero and not run below
  // it.
  driver().Skip(300);
  EXPECT_TRUE(Shows("Hear ye\n00:00:00"));
  driver().Press("Confirm");
  EXPECT_TRUE(Application::Current().quitRequested);
}

TEST_F(Title, AFailedRequestOrSocialLoginEndsInAPopupThatQuits) {
  // The first pass fails a server request after a normal sign-in. The second fails a social login
  // that starts by itself from the stored state. Both must end in the same text and the same quit.
  for (const bool social : {false, true}) {
    if (social) {
      Prefs::SetInt("FacebookLoginState", 1);
      driver().Restart();
      // The empty result stands for a login that brought nothing back.
      platform::LocalPlatform::Current().Inject("FacebookLogIn", {});
    } else {
      server().InjectFault({.target = "cs_version", .times = Server::Fault::kAlways});
      SignIn();
    }
    driver().Press("OneButton/Confirm", drive::Driver::kDefaultFrameLimit);
    EXPECT_TRUE(Shows(StringLocalUtil::GetStrTable("error01")));
    EXPECT_TRUE(Application::Current().quitRequested);
  }
}

TEST_F(Title, TheBackKeyAsksBeforeQuittingAndASecondPressCountsForNothing) {
  AwaitText("Welcome!");
  // The first Back opens the question and the second closes it again, so pressing the key twice
  // does not quit.
  for (const bool asked : {true, false}) {
    driver().Back();
    driver().RunSeconds(0.5);
    EXPECT_EQ(Shows("Leave Tumbleroo?"), asked);
  }
  int answers = 0;
  // Both actions raise the same counter, so a second answer of either kind would show up as 2.
  Scenes::Find<muTitle>()->OpenPopup("", "", [&] { ++answers; }, [&] { ++answers; });
  auto* popup = Scenes::Find<muTitleTwoBtnPopup>();
  // Calling the handlers directly goes round the buttons, which might already be out of reach
  // after the first answer.
  popup->OnConfirm();
  popup->OnConfirm();
  popup->OnCancel();
  EXPECT_EQ(answers, 1);
}

TEST_F(Title, TheSparePanelsLogInAndConfirm) {
  AwaitText("Welcome!");
  int ended = 0;
  auto* title = Scenes::Find<muTitle>();
  // The panels are chained: the end of the permission panel opens the login panel, and only the
  // end of that one counts. Press Understood first, or there is no Google button to find.
  title->object().GetInChildren<muTitlePermission>()->ShowPermission([&] { title->ShowLoginUI([&] { ++ended; }); });
  driver().Press("Understood");
  driver().Press("Google");
  driver().RunUntil("the panel to leave", [&] { return ended == 1; });
  EXPECT_EQ(LumioPlatform::PlatformManager::Instance().LoginType, muTitle::eLoginType::Google);
}

TEST_F(Title, TheFirstRunTellsTheStoryTakesThePickAndStartsOneStage) {
  SignIn();
  for (const char* line : {"sunny morning", "grumpy beasts", "not one house", "brave friends"}) {
    AwaitText(line);
    driver().Press("Next");
  }
  Await(Main::MU_CharacterSelect);
  EXPECT_TRUE(Prefs::HasKey("UID_createTime"));
  // Confirm is pressed before either side is picked. The request count of 1 further down shows
  // that this press sent nothing.
  driver().Press(*driver().FindPressable("Confirm"));
  // Picking the other side must replace the first pick, text included: only the words of the right
  // one may remain.
  driver().Press("Left");
  driver().Press("Right");
  EXPECT_TRUE(Shows("clever plan") && !Shows("Nuts"));
  driver().Press("Confirm");
  AwaitText("A fine choice");
  // The guide takes the place of the one not chosen, who steps aside, and covers neither.
  const Object& pick = Scenes::Find<muCharacterSelect>()->object();
  // Gives the fade time to finish, since the alpha values are compared exactly.
  driver().RunSeconds(0.5);
  EXPECT_EQ(pick.Find("Left")->Require<Panel>().alpha, 0);
  EXPECT_EQ(pick.Find("Right")->Require<Panel>().alpha, 1);
  EXPECT_NEAR(pick.Find("Greeting/Box/Bram")->WorldPosition().x, pick.Find("Left")->WorldPosition().x, 1);
  EXPECT_EQ(server().RequestCount("cs_char_select"), 1);
  EXPECT_EQ(UserInfoManager::Instance()->SearchIDXToMIDX(UserInfoManager::Instance()->SelectCharIDX), 202101);
  // The line is written out bit by bit. Waiting for "three" or a bracket catches it halfway, when
  // raw colour markup would be visible and "Ready?" must not be there yet.
  driver().RunUntil("the coloured words", [&] { return Shows("[") || Shows("three"); });
  EXPECT_FALSE(Shows("[") || Shows("Ready?"));

  // The place is noted once because the taps below may land after the button has gone, when
  // looking it up again would find nothing.
  const Vec2 next = driver().FindPressable("Next")->WorldPosition();
  // The first tap completes the line being written. Later taps move on, and however many land
  // before the scene changes, only one stage may be started.
  driver().Tap(next);
  EXPECT_TRUE(Shows("Ready?"));
  for (int taps = 0; taps < 10 && Scenes::ActiveName() != "Loading"; ++taps) driver().Tap(next);
  EXPECT_EQ(Scenes::ActiveName(), "Loading");
  EXPECT_EQ(server().RequestCount("cs_game_start"), 1);
}

/// The compiled content, linked file by file, with the shipped bundles in a folder of their own.
class SpoiledBundles {
 public:
  // Reads the current data path, so build it while that still points at the real content.
  SpoiledBundles() {
    const std::filesystem::path real = Paths::Current().data;
    for (const auto& entry : std::filesystem::directory_iterator(real)) {
      // The bundle folder is not linked as a whole: removing a file through such a link would
      // delete the shipped bundle itself.
      if (entry.path().filename() != "AssetBundle")
        std::filesystem::create_symlink(entry, Folder() / entry.path().filename());
    }
    std::filesystem::create_directory(Bundles());
    for (const auto& entry : std::filesystem::directory_iterator(real / "AssetBundle"))
      std::filesystem::create_symlink(entry, Bundles() / entry.path().filename());
  }
  const std::filesystem::path& Folder() const { return folder_.path(); }
  std::filesystem::path Bundles() const { return Folder() / "AssetBundle"; }
  /// Swaps a bundle for bytes that are no archive, or gives it back.
  void Spoil(const std::string& name) const {
    // The link has to go before writing. Opening it for output would follow it and overwrite the
    // shipped file.
    std::filesystem::remove(Bundles() / name);
    std::ofstream(Bundles() / name) << "no archive";
  }
  // The caller passes the real folder, noted before the game was pointed at this copy.
  void Mend(const std::string& name, const std::filesystem::path& real) const {
    // A link cannot be created over an existing file, so the spoiled one is removed first.
    std::filesystem::remove(Bundles() / name);
    std::filesystem::create_symlink(real / "AssetBundle" / name, Bundles() / name);
  }

 private:
  test_support::TempFolder folder_;
};

TEST_F(Title, AShippedStringBundleThatCannotBeReadAsksToRetryAndTheRetryReadsItAgain) {
  const std::filesystem::path real = Paths::Current().data;
  const SpoiledBundles data;
  data.Spoil("string");
  options.data = data.Folder();
  driver().RunUntil("the popup", [&] { return Shows("string"); });
  // The texts themselves live in the spoiled bundle, so the popup may show a bare key or a
  // placeholder instead of a sentence.
  EXPECT_TRUE(Shows("bundle_update_fail") || Shows("string null"));
  driver().Press("Confirm");
  driver().RunSeconds(1);
  EXPECT_TRUE(Shows("string")) << "still spoiled, so asked again";
  // Mended without a restart, so the next Confirm passes only if the retry reads the file again
  // and does not reuse the earlier failure.
  data.Mend("string", real);
  driver().Press("Confirm");
  AwaitText("Welcome!");
  EXPECT_FALSE(Application::Current().quitRequested);
}

TEST_F(Title, AShippedDatabaseThatCannotBeReadIsAskedAboutUntilItCan) {
  const std::filesystem::path real = Paths::Current().data;
  // The server keeps its sound copy of the master data.
  Server::GameServer own({.dataFolder = real});
  // The server must be up before its address goes into the options.
  own.AwaitStart();
  const SpoiledBundles data;
  data.Spoil("db");
  options.data = data.Folder();
  options.server = own.url();
  // Read once the texts are loaded.
  const auto failure = [] { return StringLocalUtil::FormatText("bundle_update_fail", "db"); };
  SignIn();
  driver().RunUntil("the popup", [&] { return Shows(failure()); });
  driver().Press("Confirm");
  // Asks for a pressable Confirm as well as the text, so that words left on a popup that is
  // closing do not count as the new one.
  driver().RunUntil("the popup again", [&] { return driver().FindPressable("Confirm") && Shows(failure()); });
  data.Mend("db", real);
  driver().Press("Confirm");
  AwaitText("sunny morning");
  EXPECT_FALSE(Application::Current().quitRequested);
}

// The stages can be had from nowhere: each round of tries ends in the popup, and the driver's login, which confirms the
// title's other questions, stops at this one instead of fetching for ever.
TEST_F(Title, DataThatCannotBeFetchedEndsTheDriversLoginAtThePopup) {
  const SpoiledBundles data;
  data.Spoil("stage");
  options.data = data.Folder();
  // The login has to give up by throwing, with the popup's words in the message. Returning
  // normally is recorded as a failure.
  try {
    drive::LogIn(driver(), "guest");
    ADD_FAILURE() << "logged in";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr(StringLocalUtil::FormatText("bundle_update_fail", "stage")));
  }
  // The popup is still on screen, so the login stopped at it without answering.
  EXPECT_TRUE(Shows(StringLocalUtil::FormatText("bundle_update_fail", "stage")));
}

}  // namespace
}  // namespace Tumbleroo::OutGame
