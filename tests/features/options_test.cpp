/*
 * Drives the options screen and checks where a choice ends up: on the device, in the game's user
 * data or in the server's account. Counting the save requests shows which presses send nothing.
 * Changing the language, linking, logging out and withdrawing lead back to the title, so those
 * cases wait for it and log in again before they compare the account.
 */
#include "engine/ui/button.h"
#include "features/social_fixture.h"
#include "foundation/app_settings.h"
#include "foundation/storage/save_local_util.h"
#include "platform/local_platform.h"
#include "startup/platform_manager.h"

namespace Tumbleroo::OutGame {
namespace {

using LumioPlatform::PlatformManager;

class OptionsTest : public SocialFixture {
 protected:
  // The game's own copy of the settings, by reference, so writing to it changes what the screen
  // reads. Account().options is the server's copy, and the two agree only after a save.
  static cs_settings_info_c& Settings() { return CurrentUser().settingInfo_.recievedInfo_; }
  static bool IsOn(const std::string& row) { return Part(row + "/Switch").Require<Toggle>().IsOn(); }
  // During a restart there may be no UI manager yet, so its instance is tested before Screens() is
  // asked. The steps that lead here use the driver's plain Press, without the settling second,
  // except for the buttons that only open a question.
  void WaitForTitle() {
    driver().RunUntil("the title", [] {
      return OutGameUIManager::Instance() && Screens().MainKind() == eOutGameMainUIType::MU_Intro;
    });
  }
};

TEST_F(OptionsTest, SoundStaysOnTheDeviceAndARefusedSaveIsTakenBack) {
  LogIn();
  Press("Options");
  // Taken before the first switch: none of the presses up to the comparison may send a save,
  // neither the music switch nor the choices that are answered with a message or not at all.
  const int saves = server().RequestCount("cs_settings_set");
  Press("Music/Switch");
  // The default of 1 means that a missing entry would fail here; only a stored 0 passes.
  EXPECT_EQ(SaveLocalUtil::GetInt("setting:music", 1), 0);
  Press("RandomFriends/Switch");
  Dismiss("setting_15_on");
  Press("Messages/Switch");
  Dismiss("setting_16_on");
  EXPECT_FALSE(IsOn("Messages"));
  Press("Language1");
  EXPECT_EQ(Screens().PopupKind(), Popup::None);
  EXPECT_EQ(server().RequestCount("cs_settings_set"), saves);

  const bool push = IsOn("Push");
  // The fault answers one save with an error. The switch then falls back on screen and in the
  // settings, and the next press goes through, so the server ends with the opposite of the first
  // state.
  server().InjectFault(Server::Fault::ErrorCode("cs_settings_set", 1));
  Press("Push/Switch");
  Press("Confirm");
  EXPECT_EQ(IsOn("Push"), push);
  EXPECT_EQ(Settings().push, push);

  Press("Push/Switch");
  EXPECT_EQ(Screens().PopupKind(), Popup::None);
  EXPECT_EQ(Account().options.push, !push);
  EXPECT_EQ(Account().options.music, 0);

  Press("Help");
  EXPECT_THAT(Outbox().back(), HasSubstr("eng_customer_center.html?MemberNo=" + TextOf("PlayerId")));
}

// Help and how-to-play leave the game for the browser, so the screen says so, and where the page is when it cannot.
TEST_F(OptionsTest, APageOpenedInTheBrowserIsToldOnScreen) {
  LogIn();
  Press("Options");
  Press("Help");
  EXPECT_THAT(Texts(), Contains(Text("web_page_opened")));
  driver().RunSeconds(3.5);
  EXPECT_THAT(Texts(), Not(Contains(Text("web_page_opened")))) << "the line goes by itself";

  // A browser that reports failure stands in for one press. It is cleared again straight after,
  // before the text is checked.
  platform::LocalPlatform::Current().browser = [](const std::string&) { return false; };
  Press("HowToPlay");
  platform::LocalPlatform::Current().browser = nullptr;
  EXPECT_THAT(Texts(), Contains(StringLocalUtil::FormatText("web_page_failed", AppSettings::Current().fanPageUrl)));
}

TEST_F(OptionsTest, TheLanguageListStopsAtItsEndAndAChangeRestartsTheGame) {
  LogIn();
  // Set before the screen is opened, which then ticks the matching button. Id and button number
  // differ here: id 6 belongs to Language5, while Language4 has id 4.
  Settings().lang = 6;
  Press("Options");
  // An Indonesian device's language is ticked on its own button, which the list shows.
  ASSERT_TRUE(Part("Chosen").IsActive());
  EXPECT_EQ(Part("Chosen").position, Part("Language5").position);
  const int saves = server().RequestCount("cs_settings_set");
  // Pressing the language that is already ticked neither asks nor saves.
  Press("Language5");
  EXPECT_EQ(Screens().PopupKind(), Popup::None);
  EXPECT_EQ(server().RequestCount("cs_settings_set"), saves);
  // Nine presses are more than enough to reach the end of the list. The tenth must leave it where
  // it is, within half a unit.
  for (int i = 0; i < 9; ++i) Press("LaterLanguages");
  const Vec2 end = Part("Languages").position;
  Press("LaterLanguages");
  EXPECT_NEAR(Part("Languages").position.x, end.x, 0.5f);

  Press("Language4");
  driver().Press("Confirm");
  WaitForTitle();
  drive::LogIn(driver());
  EXPECT_EQ(Settings().lang, 4);
  EXPECT_EQ(Account().options.lang, 4);

  // Indonesian keeps the device's id for it.
  Press("Options");
  Press("Language5");
  driver().Press("Confirm");
  WaitForTitle();
  drive::LogIn(driver());
  EXPECT_EQ(Account().options.lang, 6);
}

TEST_F(OptionsTest, RandomFriendsComeAndGoWithTheirSwitch) {
  LogIn("lumio");
  Press("Options");
  // The count with random friends switched on. Switching them off must lower it at once, without a
  // new login, and switching them on must bring back the same number.
  const size_t withStrangers = CurrentUser().GameFriendInfo.GetFriends().size();
  Press("RandomFriends/Switch");
  Dismiss("setting_15_lumio_off");
  EXPECT_LT(CurrentUser().GameFriendInfo.GetFriends().size(), withStrangers);
  EXPECT_EQ(Account().options.randomFriends, 0);
  Press("RandomFriends/Switch");
  Dismiss("setting_15_lumio_on");
  EXPECT_EQ(CurrentUser().GameFriendInfo.GetFriends().size(), withStrangers);
}

TEST_F(OptionsTest, ALinkedGuestKeepsTheAccountThroughALogout) {
  LogIn();
  // The uid is what identifies the account: linking changes the provider of its identity but not
  // the uid, and a later login with that provider must find the same one.
  const int uid = Account().uid;
  Press("Options");
  driver().Press("Link");
  WaitForTitle();
  drive::LogIn(driver(), "facebook");
  EXPECT_EQ(Account().uid, uid);
  EXPECT_EQ(Account().identity.provider, "facebook");

  Press("Options");
  Press("LogOut");
  driver().Press("Confirm");
  WaitForTitle();
  EXPECT_FALSE(PlatformManager::Instance().IsIDPLogin);
  drive::LogIn(driver(), "facebook");
  EXPECT_EQ(Account().uid, uid);
}

TEST_F(OptionsTest, AWithdrawalCanBeCancelledAtTheNextLogin) {
  LogIn("lumio");
  const int uid = Account().uid;
  Press("Options");
  Press("Withdraw");
  driver().Press("Confirm");
  WaitForTitle();
  // Nobody is logged in at the title, so the account is read by the uid that was kept from before.
  EXPECT_GT(server().Read(uid).withdrawsAt, 0);

  // Only the first step of the login is taken by hand, to stop at the question. drive::LogIn then
  // carries on from there, and the withdrawal is lifted by the time it is done.
  driver().Press("Lumio", drive::Driver::kDefaultFrameLimit);
  driver().RunUntil("the question", [] { return Screens().PopupKind() == Popup::POP_TwoBtn; });
  EXPECT_EQ(TextOf("Message"), Text("setting_19_delete_cancel"));
  drive::LogIn(driver(), "lumio");
  EXPECT_EQ(Account().uid, uid);
  EXPECT_EQ(Account().withdrawsAt, 0);
}

}  // namespace
}  // namespace Tumbleroo::OutGame
