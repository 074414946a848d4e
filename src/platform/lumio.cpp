/*
 * Plays the publisher's SDK from the memory kept on this device. Operations with a callback go
 * through Answer, which does their work on a later frame, so the login is checked when the answer
 * falls due and not when the call is made. The login lies in two kinds of key: the code of the
 * current provider, and an account for each provider under "account:" and its code. LogIn, LogOut
 * and Store change these, and the rest reads them afresh through CurrentProvider and AccountWith.
 */
#include "platform/lumio.h"

#include <algorithm>

#include "engine/base/format.h"
#include "platform/facebook.h"
#include "platform/local_accounts.h"
#include "platform/local_platform.h"

namespace platform {
namespace {

using namespace engine;
using namespace Tumbleroo::LocalAccounts;

constexpr std::string_view kLoggedInWith = "loggedInWith";
constexpr std::string_view kSocialName = "Robin";

// Stored as JSON under "account:guest", "account:lumio" and so on. The picture's address is not
// among the profile's recorded fields, so it is lost here and has to be filled in after reading.
struct Account {
  QZPlayer player;
  std::string accessToken;
  RECORD(Account, player, accessToken);
};

// A stored account always has its id and token; one without them is damage, and would be refused at every login.
void CheckAccount(const Value& value) {
  // Null must pass: Connect and Unregister give an account up by storing null under its key, not
  // by removing the key.
  const std::optional<Account> account = FromValue<std::optional<Account>>(value);
  if (account && (account->player.playerId.empty() || account->accessToken.empty()))
    throw DataError("an account without its id or token");
}

// Declared while the program's globals are set up, so the shapes are known before a login is read.
// DeclareShape returns true, so the && reaches all three. The colon ending "account:" makes that
// shape cover the key of every provider.
[[maybe_unused]] const bool kShapesDeclared = LocalPlatform::DeclareShape(kLoggedInWith, LocalPlatform::TextOrNull) &&
                                              LocalPlatform::DeclareShape("deviceId", LocalPlatform::TextOrNull) &&
                                              LocalPlatform::DeclareShape("account:", CheckAccount);

LocalPlatform& Local() { return LocalPlatform::Current(); }
// The code serves both as the end of the account's key and as the profile's idpCode, so
// AppleGameCenter is "applegamecenter" in both. IsLumio and ProfileOf spell out "lumio" and depend
// on this lower case.
std::string CodeOf(QZIdpCode provider) { return ToLower(EnumName(provider)); }
std::string CurrentProvider() { return Local().Recall(kLoggedInWith).AsText(); }

std::optional<Account> AccountWith(const std::string& provider) {
  return FromValue<std::optional<Account>>(Local().Recall("account:" + provider));
}

void Store(const std::string& provider, const std::optional<Account>& account) {
  Local().Remember("account:" + provider, ToValue(account));
}

/// Twelve digits.
std::string MakeId() {
  // Twelve hex digits stay below 2^48, so they fit. The remainder runs from 0 to 899,999,999,999,
  // and adding the smallest keeps the first digit from being 0: "00000000000a" becomes
  // 100000000010.
  constexpr uint64_t kSmallest = 100'000'000'000;
  return std::to_string(kSmallest + std::stoull(MakeToken().substr(0, 12), nullptr, 16) % (9 * kSmallest));
}

void LogIn(QZIdpCode provider, Account account) {
  const std::string code = CodeOf(provider);
  // A new account has an empty code and a guest's has "guest", so both get a fresh profile here,
  // with messages allowed. An account that comes back to its own provider keeps its user id and
  // its message choice. The player id and token stay as they are in either case.
  if (account.player.idpProfile.idpCode != code) {
    const bool social = provider == QZIdpCode::Lumio || provider == QZIdpCode::Facebook;
    account.player.idpProfile = {code, MakeId(), std::string(social ? kSocialName : "")};
  }
  // The account is stored before the login points to it, so the current code does not name an
  // account that is yet to be written.
  Store(code, account);
  Local().Remember(kLoggedInWith, code);
  // Set for every provider, so that logging in with another one also ends the Facebook login.
  Facebook::SetLoggedIn(provider == QZIdpCode::Facebook);
}

// The account itself stays, and the next Login with that provider finds the same player.
void LogOut() {
  Local().Remember(kLoggedInWith, {});
  Facebook::SetLoggedIn(false);
}

/// Does `work` on a later frame, unless a failure was injected, and passes the result on.
void Answer(std::string_view operation, std::function<QZResultCode()> work, QZCallback end) {
  Local().Answer(operation, [work = std::move(work), end = std::move(end)](const Mishap* mishap) {
    // An injected failure replaces the work, so nothing is stored or sent. Its code is passed on
    // as it is, such as 1003 for AlreadyUsedIDPAccount, and 0 becomes Failure.
    const QZResult result{!mishap ? work() : mishap->code != 0 ? QZResultCode{mishap->code} : QZResultCode::Failure};
    if (end) end(result);
  });
}

QZResultCode Always() { return QZResultCode::Success; }
// When nobody is logged in the current code is empty and matches no provider, so this refuses then
// too.
QZResultCode OnlyWith(QZIdpCode provider) {
  return CurrentProvider() == CodeOf(provider) ? Always() : QZResultCode::NotAuthorized;
}

QZIdpProfile ProfileOf(const Person& person) {
  return {"lumio", std::string(person.lumioId), std::string(person.name),
          PictureUrl(Local().serverUrl, person.picture)};
}

void SendMessage(std::string_view operation, const QZIdpProfile& to, const std::string& templateId,
                 const QZLumioTalkMessage::Arguments& arguments, QZCallback end) {
  // The line is put together now, because the references may be gone by the frame of the answer.
  // Whether it is sent is decided then, by the login of that moment.
  const auto send = [line = Format("message {0} to {1} {2}", templateId, to.idpUserId, ToJson(arguments))] {
    const QZResultCode code = OnlyWith(QZIdpCode::Lumio);
    if (code == QZResultCode::Success) Local().Send(line);
    return code;
  };
  Answer(operation, send, std::move(end));
}

}  // namespace

std::optional<QZLocalPlayer> QZLocalPlayer::Current() {
  std::optional<Account> account = AccountWith(CurrentProvider());
  if (!account) return std::nullopt;
  QZIdpProfile& profile = account->player.idpProfile;
  // Made at each reading from the current server address, as it is not stored with the account.
  if (profile.IsLumio()) profile.thumbnailImageUrl = PictureUrl(Local().serverUrl, kOwnPicture);
  return QZLocalPlayer{account->player};
}

// Unlike Pause and Resume, this needs a callback that can be called: Answer's test for an empty
// one sees just the lambda around it.
void QZSession::Start(std::function<void(const QZResult&, bool)> end) {
  Answer("Start", Always,
         [end = std::move(end)](const QZResult& result) { end(result, result.isSuccess() && IsLoggedIn()); });
}

void QZSession::Pause(QZCallback end) { Answer("Pause", Always, std::move(end)); }
void QZSession::Resume(QZCallback end) { Answer("Resume", Always, std::move(end)); }
bool QZSession::IsLoggedIn() { return !CurrentProvider().empty(); }
std::string QZSession::AccessToken() { return AccountWith(CurrentProvider()).value_or(Account()).accessToken; }

void QZSessionForCustomUI::Login(QZIdpCode provider, QZCallback end) {
  const auto login = [provider] {
    // The device's account with this provider is used again if there is one. Otherwise a player id
    // and token are made, and LogIn adds the profile.
    LogIn(provider, AccountWith(CodeOf(provider)).value_or(Account{{MakeId()}, MakeToken()}));
    return QZResultCode::Success;
  };
  Answer("Login", login, std::move(end));
}

void QZSessionForCustomUI::Connect(QZIdpCode provider, QZCallback end) {
  const auto connect = [provider] {
    const std::string guest = CodeOf(QZIdpCode::Guest);
    if (CurrentProvider() != guest) return QZResultCode::NotAuthorized;
    // Tested before anything changes, so a refused guest stays logged in and neither player is
    // lost.
    if (AccountWith(CodeOf(provider))) return QZResultCode::AlreadyUsedIDPAccount;
    // The guest's player id and token move over, while LogIn replaces the profile. The guest's
    // copy is given up last, so the player is stored under one key or the other throughout.
    LogIn(provider, AccountWith(guest).value());
    Store(guest, std::nullopt);
    return QZResultCode::Success;
  };
  Answer("Connect", connect, std::move(end));
}

void QZSessionForCustomUI::Logout(QZCallback end) {
  Answer("Logout", [] { return LogOut(), Always(); }, std::move(end));
}

void QZSessionForCustomUI::Unregister(QZCallback end) {
  // The order matters: LogOut clears the current code, which Store needs to find the account to
  // give up.
  Answer("Unregister", [] { return Store(CurrentProvider(), std::nullopt), LogOut(), Always(); }, std::move(end));
}

void QZPlayer::LoadFriendPlayers(std::function<void(const QZResult&, std::optional<std::vector<QZPlayer>>)> end) {
  Answer("LoadFriendPlayers", Always, [end = std::move(end)](const QZResult& result) {
    // A failure gives no list at all. A player of another provider than Lumio gets success with an
    // empty list.
    if (!result.isSuccess()) return end(result, std::nullopt);
    std::vector<QZPlayer> friends;
    for (const Person& person : kPeople) {
      if (person.role == Role::Friend && CurrentProvider() == CodeOf(QZIdpCode::Lumio)) {
        friends.push_back({std::string(person.playerId), ProfileOf(person)});
      }
    }
    end(result, friends);
  });
}

void QZLumioProfile::LoadInvitableFriendProfiles(
    int /*recommendLimit*/, int offset, int limit,
    std::function<void(const QZResult&, int, std::vector<QZLumioProfile>)> end) {
  Answer(
      "LoadInvitableFriendProfiles", [] { return OnlyWith(QZIdpCode::Lumio); },
      [offset, limit, end = std::move(end)](const QZResult& result) {
        std::vector<QZLumioProfile> profiles;
        int total = 0;
        for (const Person& person : kPeople) {
          if (!result.isSuccess() || person.role != Role::Invitable) continue;
          // The count goes up for each invitable person, even once the page is full, so it ends as
          // the total. With six people, offset 2 and limit 3, those counted 0 and 1 are skipped, 2
          // to 4 are taken, and the total is 6. After a failure it stays 0.
          if (total++ >= offset && std::ssize(profiles) < limit) profiles.push_back({ProfileOf(person)});
        }
        end(result, total, profiles);
      });
}

void QZLumioTalkMessage::SendNewInviteMessage(const QZIdpProfile& to, const std::string& templateId,
                                              const Arguments& arguments, QZCallback end) {
  SendMessage("SendNewInviteMessage", to, templateId, arguments, std::move(end));
}

void QZLumioTalkMessage::SendNewGameMessage(const QZIdpProfile& to, const std::string& templateId,
                                            const Arguments& arguments, QZCallback end) {
  SendMessage("SendNewGameMessage", to, templateId, arguments, std::move(end));
}

void QZLumioTalkMessage::ShowAllowMessageSettingView(std::function<void(const QZResult&, bool)> end) {
  const auto flip = [] {
    std::optional<Account> account = AccountWith(CurrentProvider());
    if (!account) return QZResultCode::NotAuthorized;
    account->player.idpProfile.isAllowedMessage ^= true;
    Store(CurrentProvider(), account);
    return QZResultCode::Success;
  };
  Answer("ShowAllowMessageSettingView", flip, [end = std::move(end)](const QZResult& result) {
    // Read back from the store, so after an injected failure the caller gets the unchanged choice,
    // and false when nobody is logged in.
    const auto player = QZLocalPlayer::Current();
    end(result, player && player->idpProfile.isAllowedMessage);
  });
}

void QZFacebook::ShowGameRequestDialog(const GameRequest& request,
                                       std::function<void(const QZResult&, const std::vector<std::string>&)> end) {
  Answer(
      "ShowGameRequestDialog", [] { return OnlyWith(QZIdpCode::Facebook); },
      [request, end = std::move(end)](const QZResult& result) {
        // Noted on the answer's frame and just on success, as "game request to 12,34" for the
        // recipients 12 and 34. After a failure the caller gets an empty list.
        if (result.isSuccess()) Local().Send("game request to " + Join(request.recipients, ","));
        end(result, result.isSuccess() ? request.recipients : std::vector<std::string>());
      });
}

void QZFacebook::ExecuteGraphRequest(const std::string& path, const StringMap<std::string>& parameters,
                                     std::function<void(const QZResult&, const Value&)> end) {
  Answer(
      "ExecuteGraphRequest", [] { return OnlyWith(QZIdpCode::Facebook); },
      [path, parameters, end = std::move(end)](const QZResult& result) {
        Value reply = result.isSuccess() ? Facebook::Graph(path) : Value();
        // The parameter is itself JSON text. With ["7"], an entry whose id is "7" is taken out of
        // the reply's data and one with "8" stays.
        if (const auto excluded = parameters.find("excluded_ids"); excluded != parameters.end() && reply.Find("data")) {
          const Value ids = ParseJson(excluded->second);
          std::erase_if(reply.Find("data")->items(),
                        [&](const Value& entry) { return std::ranges::count(ids.items(), entry["id"]) > 0; });
        }
        end(result, reply);
      });
}

std::string QZSystem::LanguageCode() { return Local().languageCode; }
std::string QZSystem::CountryCode() { return Local().countryCode; }

std::string QZSystem::DeviceId() {
  // Made at the first asking and remembered, so later runs give the same id.
  if (Local().Recall("deviceId").IsNull()) Local().Remember("deviceId", MakeToken());
  return Local().Recall("deviceId").AsText();
}

}  // namespace platform
