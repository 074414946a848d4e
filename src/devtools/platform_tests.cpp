/*
 * Runs two developer screens, one for the publisher's platform and one for the social login, both
 * redrawn pass by pass in OnGUI. LumioTester builds its panels in OnBegin, lets the category row
 * choose one of them and shows the account, the device and the last packet beside it. It learns of
 * packets through callbacks that it installs on the shared WWWManager. LumioFBTest hangs on one
 * flag, which the session callbacks write and OnGUI reads to choose between the login button and
 * the friend requests.
 */
#include "devtools/platform_tests.h"

#include <map>

#include "engine/scene/register.h"
#include "platform/sdk_extras.h"
#include "protocol/www_manager.h"
#include "protocol/www_util.h"
#include "startup/device_info_manager.h"
#include "startup/platform_manager.h"

namespace Tumbleroo {
namespace {

using namespace platform;
using LumioPlatform::PlatformManager;
using OutGame::WWWUtil;

// An empty id sends the request without an exclusion. Otherwise the id goes out as a JSON list of
// one: "81007" becomes ["81007"].
void LoadInvitable(const std::string& excludedId) {
  StringMap<std::string> parameters;
  if (!excludedId.empty()) parameters["excluded_ids"] = ToJson(std::vector{excludedId});
  QZFacebook::ExecuteGraphRequest("/me/invitable_friends?fields=id,name,picture.width(64).height(64)&limit=20",
                                  parameters, [](const QZResult& result, const Value& reply) {
                                    if (!result.isSuccess()) return;
                                    Log::Info("resultData : {0}", ToJson(reply));
                                    Log::Info("Invite Friend Count : {0}",
                                              FromValue<std::vector<Value>>(reply["data"]).size());
                                  });
}

}  // namespace

REGISTER_COMPONENT(LumioTester, FIELDS(gameserver), OPERATIONS(EditorTest, EditorQZResulrCode));

void LumioTester::OnBegin() {
  Instance = this;
  // A server set in the component's field wins; the front host is used when that field is empty.
  if (gameserver.empty()) gameserver = WWWUtil::FrontServerUrl();
  lumiotest = MakeLumioPanels();
  // `category` and `lumiotest` must keep the same order and length, because OnGUI uses the index
  // chosen in the one to reach into the other.
  for (const auto& panel : lumiotest) category.push_back(panel->Name);

  OutGame::WWWManager& queue = *OutGame::WWWManager::Instance();
  queue.AddCallbackError([](const std::string&) {});
  queue.AddCallbackFailed([] {});
  // Holding the packet itself, not a copy, lets DrawState show the result that is stored in it
  // after the request has started.
  queue.SetCallbackStart(Guarded([this](const OutGame::WWWPacketDeco& entry) { lastWWW = entry._packetData; }));
  queue.SetCallbackEnd([] {});
  // OnNext is called straight away, so a wait goes on without any input on this screen.
  queue.SetCallbackWait([](const OutGame::CorutineWait& wait) { wait.OnNext(); });
}

void LumioTester::OnGUI(DebugGui& gui) {
  // The names are filled in by OnBegin; before that there is no panel to choose.
  if (category.empty()) return;
  gui.Space(kTopSpace);
  gui.BeginColumns(0.5f);
  gui.Label("Server IP : " + gameserver);
  // The callback carries its own copy of the address as it was at the press. The server is
  // switched when the platform's start answers, not at the press itself.
  if (gui.Button("Lumio SDK Start", DebugGui::kTallButton))
    PlatformManager::Instance().StartPlatform(
        [address = gameserver](const auto&) { WWWUtil::ChangeServerIP(address); });
  gui.Space(kSessionSpace);
  if (PlatformManager::Instance().IsIDPLogin) DrawSession(gui);

  gui.Label("Category");
  gui.ChooseInRow(category, categoryIndex, DebugGui::kButton);
  // The index starts at -1, which means that no category has been chosen yet and must not reach
  // the vector.
  if (categoryIndex >= 0) lumiotest[categoryIndex]->OnDrawGUI(gui);
  LumioTestBase::OnDrawLastResult(gui);

  gui.NextColumn();
  DrawState(gui);
  gui.Button("Push Toke ");
  gui.EndColumns();
}

void LumioTester::DrawSession(DebugGui& gui) {
  PlatformManager& accounts = PlatformManager::Instance();
  if (accounts.IsGoogleLogin()) {
    gui.Button("Google Logout");
    if (gui.Button("Google Show Achi")) ShowSdkView("achievements", [](const QZResult&, const std::string&) {});
    // The stand-in keeps no achievements, so both lists are empty.
    for (const char* caption : {"Google Load Ach", "Google Load AchDesc"}) {
      if (gui.Button(caption)) Log::Info("Achievements : ");
    }
  } else {
    gui.Button("Google Login");
  }
  if (gui.Button("Logout")) accounts.Logout(nullptr);
  if (gui.Button("UnRegister")) accounts.UnRegister(nullptr);
}

void LumioTester::DrawState(DebugGui& gui) const {
  const PlatformManager& accounts = PlatformManager::Instance();
  // Shown in fields, so that a developer can copy them; what is typed there is dropped at the next pass.
  const auto show = [&gui](std::string text) { gui.TextField(text); };
  gui.Label("Lumio Last Result");
  // No success together with code 0 is what counts as "no result yet". A success with code 0 is
  // shown, and so is a failure with any other code.
  if (const auto& last = *PlatformManager::LastResult; last.isSuccess || last.code != 0) {
    show(Format("Code : {0}\nDescription : {1}\nMessage : {2}\nIsSucess : {3}", last.code, last.description,
                last.message, last.isSuccess));
  }
  if (accounts.IsIDPLogin) {
    // The fields can be copied from, so tokens appear by length: one of 40 characters reads "(40
    // characters)".
    show("AccessToken : " + Masked(accounts.AccessToken()));
    show("Player ID : " + accounts.PlayerID());
    show("idpCode : " + accounts.IdpCode());
    show("idpUserId : " + accounts.IdpUserID());
    show("idpAccessToken : " + Masked(""));  // The stand-in's providers hand out none.
  }
  // This hangs on the kind of login and not on IsIDPLogin, so it is decided apart from the block
  // above.
  if (accounts.LoginType == PlatformManager::eLoginType::Lumio) {
    const auto& device = OutGame::DeviceInfoManager::Instance();
    show("DeviceId : " + device.cachedDeviceId);
    show("LanguageCode : " + device.cachedLanguageCode);
    show("OSName : " + device.cachedOSName);
  }
  if (!lastWWW) return;
  // A packet that yields no form is shown with an empty one, so the page's address still appears.
  const std::string form = lastWWW->MakeWWWForm().value_or(WebForm()).Encode();
  show(WWWUtil::MakeServerUrl(lastWWW->PageName()) + "?" + WWWUtil::MaskSecrets(form));
  if (!lastWWW->cachedResult.empty()) show(WWWUtil::MaskSecrets(lastWWW->cachedResult));
}

void LumioTester::EditorTest() {
  using Table = std::map<std::string, Value>;
  // Pointers into typeid results may be kept in a list, since those objects live until the program
  // ends. The text of name() differs between compilers and may be mangled.
  for (const std::type_info* type :
       {&typeid(Table), &typeid(std::map<std::string, Table>), &typeid(std::vector<Table>), &typeid(Table[1])})
    Log::Info("{0}", type->name());
}

void LumioTester::EditorQZResulrCode() {
  for (QZResultCode code : {QZResultCode::NotExistData, QZResultCode::AlreadyUsedIDPAccount})
    Log::Info("{0} : {1}", EnumName(code), static_cast<int>(code));
}

REGISTER_COMPONENT(LumioFBTest);

void LumioFBTest::OnBegin() {
  // A session that is already authorized sets the flag here, and the login button is then skipped.
  QZSession::Start(Guarded([this](const QZResult&, bool authorized) { islogin = authorized; }));
}

void LumioFBTest::OnGUI(DebugGui& gui) {
  if (!islogin) {
    if (!gui.Button("Login FB")) return;
    QZSessionForCustomUI::Login(QZIdpCode::Facebook,
                                Guarded([this](const QZResult& result) { islogin = result.isSuccess(); }));
    return;
  }
  // The three buttons share one caption; from top to bottom they exclude the ids in the order of
  // this list.
  for (const char* excluded : {"81007", "81008", "opaque-invitable-token"}) {
    if (gui.Button("Load Invite FriendList exclude json")) LoadInvitable(excluded);
  }
  if (gui.Button("Load Invite FriendList")) LoadInvitable("");
  if (gui.Button("Load Game FriendList")) {
    QZPlayer::LoadFriendPlayers([](const QZResult&, const std::optional<std::vector<QZPlayer>>& players) {
      // A missing list and an empty one both log 0 here.
      Log::Info("Game Friend Count : {0}", players ? players->size() : 0);
    });
  }
  // A failed logout leaves the flag set, so the friend buttons stay.
  if (gui.Button("Logout"))
    QZSessionForCustomUI::Logout(Guarded([this](const QZResult& result) { islogin = !result.isSuccess(); }));
}

}  // namespace Tumbleroo
