// The screens outside the puzzle: their state, the way in, and the monkey.
#include "drive/menu_commands.h"

#include "drive/stage_play.h"
#include "engine/base/diagnostics.h"
#include "engine/base/random.h"
#include "engine/input/collider.h"
#include "engine/input/pointer.h"
#include "engine/runtime.h"
#include "engine/scene/scenes.h"
#include "engine/scene/screen.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/text/string_local_util.h"
#include "platform/local_platform.h"
#include "protocol/www_manager.h"
#include "screens/outgame_ui_manager.h"
#include "screens/tutorial/outgame_tutorial_manager.h"
#include "server/game_server.h"
#include "server/rules/player.h"
#include "startup/device_info_manager.h"

namespace drive {

using namespace Tumbleroo;
using namespace Tumbleroo::OutGame;

namespace {

constexpr int kLoginFrameLimit = 10 * Driver::kDefaultFrameLimit;
/// The map counts as idle when nothing has happened on it for longer than any pause between its effects.
constexpr int kIdleFrames = 120;
constexpr int kMostMonkeyPauseFrames = 20;
/// A player who is told a few times why the title will not let them in stops tapping, and so does the driver.
constexpr int kMostRefusedLogins = 4;

/// How a login is going, so that one the game refuses ends with the reason rather than being tapped again for ever.
struct LoginAttempt {
  std::string button;
  /// The messages that the title showed and the driver closed, each counted once however long it takes to leave.
  int refusals = 0;
  std::string lastMessage;
  Ref<uOutGamePopUpUIBase> lastPopup;
};

/// Notes a message that stands between the title and the map; throws once there have been too many.
void NoteRefusal(Driver& driver, LoginAttempt& attempt) {
  attempt.lastMessage = Join(driver.VisibleTexts(), " / ");
  if (++attempt.refusals > kMostRefusedLogins)
    throw std::runtime_error(
        Format("the title refused the login {0} times, the last with: {1}", attempt.refusals, attempt.lastMessage));
}

bool IsBlocked() {
  const auto screens = OutGameUIManager::Instance();
  return screens && (screens->IsInputBlockerEnabled() || screens->IsIndicatorShown());
}

template <class Kind>
Value KindName(Kind (OutGameUIManager::*layer)() const) {
  const Kind kind = OutGameUIManager::Instance() ? (Screens().*layer)() : Kind::None;
  return kind == Kind::None ? Value() : Value(EnumName(kind));
}

/// Taps the first of these that is within reach.
bool PressAny(Driver& driver, std::initializer_list<std::string> names) {
  for (const std::string& name : names) {
    if (const Object* found = driver.FindPressable(name)) return driver.Press(*found), true;
  }
  return false;
}

/// Follows a tutorial's pointer, or else taps its text away.
void FollowTutorial(Driver& driver) {
  std::vector<Placed> placed;
  CollectPlaced(placed);
  for (auto entry = placed.rbegin(); entry != placed.rend(); ++entry) {
    const Object& object = entry->item->object();
    if (object.Get<PointerHandler>() && driver.FindPressable(object.name) == &object) return driver.Press(object);
  }
}

/// Gives the next step time to appear, and otherwise closes what stands in its way.
void AwaitTutorial(Driver& driver) {
  for (int frame = 0; frame < kIdleFrames; ++frame) {
    if (!OutGameTutorialManager::IsTutorialRunning() || Screens().IsTutorialInputBlockerEnabled()) return;
    driver.RunFrames();
  }
  PressAny(driver, {"Confirm", "Close"});
}

/// The title's popup for data that could not be loaded offers another round of tries; a driver that took it would
/// fetch for ever, so the login fails there with the popup's text.
void FailOnDataThatCannotBeLoaded(const Driver& driver) {
  const std::string pattern = StringLocalUtil::GetStrTable("bundle_update_fail");
  const std::string opening = pattern.substr(0, pattern.find("{0}"));
  if (opening.empty() || !driver.FindPressable("TwoButtons/Confirm")) return;
  for (const std::string& text : driver.VisibleTexts()) {
    if (text.starts_with(opening)) throw std::runtime_error("the login shows \"" + text + "\"");
  }
}

/// Does the one thing that brings the player nearer to an idle map. False when there was nothing to do or wait for.
bool Advance(Driver& driver, LoginAttempt& attempt) {
  // The window would be gone, and a game told to quit only shows its title again.
  if (Application::Current().quitRequested)
    throw std::runtime_error("the game quit on the way to the map" +
                             (attempt.lastMessage.empty() ? "" : " after saying: " + attempt.lastMessage));
  if (!OutGameUIManager::Instance() || IsBlocked() || !WWWManager::Instance()->IsIdle()) return true;
  if (Screens().IsTutorialInputBlockerEnabled()) return FollowTutorial(driver), true;
  // Between a tutorial's steps the back key is ignored, and a screen that is left too soon would never get its step.
  if (OutGameTutorialManager::IsTutorialRunning() && Scenes::ActiveName() != "Game") return AwaitTutorial(driver), true;
  // The login's one question is whether to keep an account that is being withdrawn; only a yes leads on.
  if (Screens().MainKind() == eOutGameMainUIType::MU_Intro && Screens().PopupKind() == eOutGamePopUpUIType::POP_TwoBtn)
    return PressAny(driver, {"Confirm"}), true;
  if (Screens().MainKind() == eOutGameMainUIType::MU_Intro && Screens().CurPopUpUI_ &&
      attempt.lastPopup.get() != Screens().CurPopUpUI_.get()) {
    attempt.lastPopup = Screens().CurPopUpUI_;
    NoteRefusal(driver, attempt);
  }
  if (Screens().CurPopUpUI_ || Screens().CurSubUI_) return driver.Back(), true;
  if (Scenes::ActiveName() == "Game") {
    StageResult() ? driver.Back() : Autoplay(driver);
    return true;
  }
  switch (Screens().MainKind()) {
    case eOutGameMainUIType::MU_Intro:
      if (driver.FindPressable("AgreePush")) {
        driver.Press("AgreePush");
        driver.Press("AgreeTerms");
        driver.RunUntil("the consent panel to leave", [&] { return !Scenes::FindObject("Policy"); });
      }
      FailOnDataThatCannotBeLoaded(driver);
      // The title's own messages: one that only tells, such as of a repaired file, is confirmed; one that offers to
      // try again is a refusal.
      if (PressAny(driver, {"OneButton/Confirm"})) return true;
      if (driver.FindPressable("TwoButtons/Confirm")) NoteRefusal(driver, attempt);
      PressAny(driver, {"TwoButtons/Confirm", attempt.button});
      return true;
    case eOutGameMainUIType::MU_FirstOpening: return PressAny(driver, {"Skip"}), true;
    case eOutGameMainUIType::MU_CharacterSelect:
      if (!PressAny(driver, {"Next"}) && PressAny(driver, {"Left"})) driver.Press("Confirm");
      return true;
    default: return Screens().MainKind() != eOutGameMainUIType::MU_MainMenu;
  }
}

/// A point on something that takes taps, or now and then anywhere.
Vec2 MonkeyPoint(RandomGenerator& chance) {
  Rect area = Screen::Bounds();
  std::vector<Placed> placed;
  CollectPlaced(placed);
  std::vector<Rect> targets;
  for (const Placed& entry : placed) {
    if (!dynamic_cast<Collider*>(entry.item)) continue;
    const Rect box = entry.transform.Apply(entry.item->LocalBounds()).Intersection(entry.clip).Intersection(area);
    if (!box.IsEmpty() && Pointer::HitTest(placed, box.center()) == entry.item) targets.push_back(box);
  }
  if (!targets.empty() && chance.Range(0, 4) > 0) area = chance.Pick(targets);
  return area.min + area.size() * Vec2(chance.Unit(), chance.Unit());
}

void Monkey(Driver& driver, const Arguments& args, Value&) {
  // A generator of its own, so that the monkey's choices do not disturb the game's.
  RandomGenerator chance(RandomGenerator(Random::Generator()).Next());
  size_t exceptionsBefore = Diagnostics::Current().exceptions.size();
  for (int left = args.Int(0); left > 0; --left) {
    driver.RunUntil("input to be unblocked", [] { return !IsBlocked(); });
    const Vec2 point = MonkeyPoint(chance);
    if (const int choice = chance.Range(0, 10); choice == 0) {
      driver.Back();
    } else if (choice < 4) {
      driver.Drag(point,
                  point + DirectionOf(90.0f * static_cast<float>(chance.Range(0, 4))) * chance.Range(60.0f, 240.0f));
    } else {
      driver.Tap(point);
    }
    driver.RunFrames(chance.Range(1, kMostMonkeyPauseFrames));
    // The command's answer reports the exception, which a restart would forget.
    if (Diagnostics::Current().exceptions.size() > exceptionsBefore) return;
    if (!Application::Current().quitRequested) continue;
    driver.Restart();
    exceptionsBefore = 0;
  }
}

const StateFields kFields([](Value& state) {
  state.Set("main", KindName(&OutGameUIManager::MainKind));
  state.Set("sub", KindName(&OutGameUIManager::SubKind));
  state.Set("popup", KindName(&OutGameUIManager::PopupKind));
  state.Set("blocked", IsBlocked());
});

const Command kCommands[] = {
    {"login [PROVIDER]",
     [](Driver& driver, const Arguments& args, Value&) { LogIn(driver, args.size() ? args.Text(0) : "guest"); }},
    {"map STAGE [PROVIDER]",
     [](Driver& driver, const Arguments& args, Value&) {
       LogInAtStage(driver, args.Int(0), args.size() > 1 ? args.Text(1) : "guest");
     }},
    {"monkey N", Monkey},
};

}  // namespace

void LogIn(Driver& driver, std::string_view provider) {
  const StringMap<std::string> buttons{{"guest", "Guest"}, {"lumio", "Lumio"}, {"facebook", "Facebook"}};
  const auto button = buttons.find(provider);
  if (button == buttons.end()) throw std::runtime_error("the provider is guest, lumio or facebook");
  // The title offers Lumio only in Korea, and Facebook only elsewhere.
  std::string& country = platform::LocalPlatform::Current().countryCode;
  if (provider == "lumio") country = "kr";
  if (provider == "facebook" && country == "kr") country = "us";
  DeviceInfoManager::Instance().cachedCountryCode = country;

  int idleFrames = 0;
  LoginAttempt attempt{.button = button->second};
  const auto isIdle = [&] { return (idleFrames = Advance(driver, attempt) ? 0 : idleFrames + 1) > kIdleFrames; };
  driver.RunUntil("the map to be idle", isIdle, kLoginFrameLimit);
}

void LogInAtStage(Driver& driver, int stageId, std::string_view provider) {
  Server::GameServer* server = driver.game().embeddedServer();
  if (!server) throw std::runtime_error("an account can be arranged only on the embedded server");
  server->ArrangeNewAccounts([stageId](Server::Player& player) {
    player.UseCharacter(ResourceManager::kDefaultCharacter);
    player.OpenUpTo(stageId);
    player.FinishTutorials();
  });
  LogIn(driver, provider);
}

}  // namespace drive
