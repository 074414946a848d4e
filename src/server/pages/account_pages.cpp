// Login, linking and withdrawal, and the account's standing state.
#include "platform/local_accounts.h"
#include "server/pages/page_table.h"

namespace Tumbleroo::Server {
namespace {

// Answers the pages for login, linking a guest to a provider, withdrawal, options, tutorials and
// the review mark. Login and Link share one path: CheckLoginForm looks at the raw form, CheckToken
// compares the token with the account's digest, TakeProfile writes the form into the identity, and
// Welcome opens a session and builds the reply. That order matters, because the later steps trust
// what the earlier ones have checked. The remaining pages work on the request's own player. A
// withdrawal merely sets a time; a later login that finds it passed deletes the account.
constexpr size_t kLongestField = 1024;
constexpr int kWestmostZone = -12;
constexpr int kEastmostZone = 14;
constexpr int kSpecialPriceOffers = 6;
constexpr const char* kSocialLoginGift = "social login";
constexpr std::string_view kGuest = "guest";
constexpr std::string_view kProviders[] = {kGuest, "lumio", "facebook", "google", "applegamecenter", "signinwithapple"};

// `Form` is the login form or the link form, here and below.
template <class Form>
void CheckLoginForm(const Form& form) {
  Require(!form.playerid.empty(), Error::ERROR_EMPTY);
  // The two ids are checked as one joined text, so an empty idpid passes, while a space, a control
  // character or a byte outside ASCII in either is refused.
  Require(std::ranges::all_of(form.playerid + form.idpid, [](char c) { return c > ' ' && c <= '~'; }),
          Error::ERROR_SPECIALCHAR);
  // This comes before the account is looked up, so a token that is too short never becomes the
  // digest of a new account.
  Require(form.zat.size() >= LocalAccounts::kMinAccessTokenLength, Error::ERROR_NOT_LOGIN);
  Require(std::ranges::count(kProviders, form.idpcode) > 0, Error::ERROR_TYPE);
  Require(form.create >= ServerDefine::LoginKnownDevice && form.create <= ServerDefine::LoginLink, Error::ERROR_NUMBER);
  // Whole hours, both ends included: 14 passes, 15 is refused.
  Require(form.utc >= kWestmostZone && form.utc <= kEastmostZone, Error::ERROR_NUMBER);
  for (const std::string* text : {&form.playerid, &form.idpid, &form.fb_name, &form.fb_pic_url}) {
    Require(text->size() <= kLongestField, Error::ERROR_OVERFLOW);
  }
}

// The account keeps a digest of the token and not the token itself, so the form's token is matched
// against that.
void CheckToken(const Player& player, const std::string& token) {
  Require(MatchesDigest(token, player.account().identity.tokenDigest), Error::ERROR_NOT_LOGIN);
}

// Replaces the whole profile with the form's, so a name or picture address that is missing this
// time is also blank in the account afterwards. Callers check the form and the token first.
template <class Form>
void TakeProfile(Request& request, Player& player, const Form& form) {
  Identity& identity = player.account().identity;
  identity.playerId = form.playerid;
  identity.provider = form.idpcode;
  identity.providerId = form.idpid;
  identity.facebookId = form.idpcode == "facebook" ? form.idpid : "";
  identity.name = BoundedName(form.fb_name);
  identity.picture = IsPictureAddress(form.fb_pic_url) ? form.fb_pic_url : "";
  identity.utcOffsetHours = form.utc;
  // The guest test stands first so that a guest's login does not use up the claim; the gift is
  // still there when the guest links a provider later.
  if (form.idpcode != kGuest && player.ClaimOnce(kSocialLoginGift)) {
    player.Deliver({MailMessage::AccountLink, {eGoodsType::Ruby, 0, request.config.login_reward}});
  }
}

// Suspension outranks a pending withdrawal. A withdrawsAt of 0 means that none was asked for.
int StatusOf(const Account& account) {
  if (account.suspended) return ServerDefine::IdpSuspended;
  return account.withdrawsAt != 0 ? ServerDefine::IdpWithdrawalPending : ServerDefine::IdpNormal;
}

bool HasCleared(const Account& account, const mst_tutorial& tutorial) {
  return std::ranges::count(account.clearedTutorials, tutorial.tuto_id) > 0;
}

// The standing state that login, link and account info have in common; Reply may be any reply type
// with these fields. Report makes the reply first, and the fields here are set on top of it.
template <class Reply>
Reply Summary(Player& player) {
  const Account& account = player.account();
  auto reply = player.Report<Reply>();
  reply.char_idx = account.activeCharacter;
  reply.ruby = player.Count(eGoodsType::Ruby);
  reply.gold = player.Count(eGoodsType::Gold);
  reply.stage_max = account.stageMax;
  reply.stage_cur = account.currentStage;
  reply.stage_fail = player.Failures(account.currentStage);
  return reply;
}

// Opens a session, so it must come after CheckToken. It also comes after TakeProfile, so that the
// name in the reply is the one just sent.
template <class Reply>
Reply Welcome(Request& request, Player& player) {
  const Account& account = player.account();
  auto reply = Summary<Reply>(player);
  reply.uid = account.uid;
  reply.ukey = request.OpenSession(player);
  reply.fb_name = account.identity.name;
  reply.tutorial_clear_flag = std::ranges::all_of(request.master.Getmst_tutorials(),
                                                  [&](const mst_tutorial& row) { return HasCleared(account, row); });
  reply.ticket_normal = player.Count(eGoodsType::CouponNormal);
  reply.ticket_premium = player.Count(eGoodsType::CouponPremium);
  reply.ticket_capsule = player.Count(eGoodsType::CapsuleTicket);
  reply.free_capsule_time = player.SecondsUntil(account.freeCapsuleAt);
  // Nothing is sold for money here, so every special-price offer is still open.
  for (int offer = 0; offer < kSpecialPriceOffers; ++offer) reply.specialprice_buy_info.push_back({offer, 1});
  reply.review = account.reviewed;
  // True as long as giftDays has no entry under the gift's key, however often the account has
  // logged in.
  reply.first_login = !account.giftDays.contains(kSocialLoginGift);
  reply.idpstatus = StatusOf(account);
  reply.total_gold = player.GoldMedals();
  return reply;
}

cs_lumio_login_c Login(Request& request, const cs_lumio_login_s& form) {
  CheckLoginForm(form);
  const std::optional<int> uid = request.store.FindByPlayerId(form.playerid);
  Player& player = uid ? *request.Find(*uid) : request.CreateAccount(form.playerid);
  // Only a new account takes its digest from the form. For an existing one the check below
  // compares with the digest already stored.
  if (!uid) player.account().identity.tokenDigest = Digest(form.zat);
  CheckToken(player, form.zat);

  // The deadline itself counts as passed: with withdrawsAt at 1000, a login at 999 goes on as
  // usual and shows the withdrawal as pending, while one at 1000 deletes the account. The reply
  // then carries no session key, and returning here keeps `player` from being used after its
  // account is gone.
  if (const int64_t withdrawsAt = player.account().withdrawsAt; uid && withdrawsAt != 0 && withdrawsAt <= request.now) {
    request.DeleteAccount(*uid);
    cs_lumio_login_c gone;
    gone.stage_max = 1;
    gone.idpstatus = ServerDefine::IdpDeleted;
    return gone;
  }
  TakeProfile(request, player, form);
  // The hook is optional. It runs between the profile and the welcome, so what it changes in the
  // new account already shows in the reply.
  if (!uid && request.bulletin.arrangeNewAccount) request.bulletin.arrangeNewAccount(player);
  auto reply = Welcome<cs_lumio_login_c>(request, player);
  reply.lumio_invite_count = player.account().lumioInvitations;
  return reply;
}

// Turns a guest's account into a provider's account. The uid and the token digest stay; the player
// id and the rest of the profile are replaced.
cs_lumio_idp_change_c Link(Request& request, const cs_lumio_idp_change_s& form) {
  CheckLoginForm(form);
  Require(form.idpcode != kGuest, Error::ERROR_TYPE);
  Player* player = request.Find(ParseInt(form.pre_uid).value_or(0));
  Require(player != nullptr, Error::ERROR_NOT_LOGIN);
  CheckToken(*player, form.zat);

  const Identity& identity = player->account().identity;
  // A link that has already gone through may be sent again, for instance when its reply was lost.
  // It would fail the checks below, since the provider is no longer guest, so it skips them and
  // gets the same kind of reply.
  const bool isLinkedAlready = identity.playerId == form.playerid && identity.provider == form.idpcode;
  if (!isLinkedAlready) {
    Require(identity.playerId == form.pre_playerid, Error::ERROR_NOT_LOGIN);
    Require(identity.provider == kGuest, Error::ERROR_ALREADY_2);
    const int uid = player->account().uid;
    // The new player id may be unused or the account's own. When account 5 is linked, a result of
    // none or 5 passes, and 7 is refused because the id belongs to someone else.
    Require(request.store.FindByPlayerId(form.playerid).value_or(uid) == uid, Error::ERROR_FB_ALREADY);
  }
  TakeProfile(request, *player, form);
  auto reply = Welcome<cs_lumio_idp_change_c>(request, *player);
  reply.change_flag = 1;
  return reply;
}

// Shared by asking and cancelling: a time sets the withdrawal and 0 clears it. The form must name
// the player's own id and carry the token. The status is read after the change, so it shows the
// new state.
template <class Form>
typename Form::Reply SetWithdrawal(Request& request, const Form& form, int64_t withdrawsAt) {
  Account& account = request.player().account();
  Require(form.playerid == account.identity.playerId, Error::ERROR_NOT_LOGIN);
  CheckToken(request.player(), form.zat);
  account.withdrawsAt = withdrawsAt;
  typename Form::Reply reply;
  reply.idpstatus = StatusOf(account);
  reply.playerid = account.identity.playerId;
  reply.idpid = account.identity.providerId;
  return reply;
}

// The reply gives the length of the wait and not its end: 24 hours in the configuration give 24 *
// kSecondsPerHour. Asking again starts the wait anew from now.
cs_lumio_withdraw_c Withdraw(Request& request, const cs_lumio_withdraw_s& form) {
  const int graceSeconds = request.config.withdraw_hour_lumio * Player::kSecondsPerHour;
  auto reply = SetWithdrawal(request, form, request.now + graceSeconds);
  reply.withdraw_etime = graceSeconds;
  return reply;
}

cs_lumio_withdraw_cancel_c CancelWithdrawal(Request& request, const cs_lumio_withdraw_cancel_s& form) {
  return SetWithdrawal(request, form, 0);
}

cs_account_info_c AccountInfo(Request& request, const cs_account_info_s&) {
  auto reply = Summary<cs_account_info_c>(request.player());
  reply.nick = request.player().account().identity.name;
  return reply;
}

cs_settings_info_c ReadOptions(Request& request, const cs_settings_info_s&) {
  const Options& options = request.player().account().options;
  return {{}, options.music, options.sound, options.lang, options.push, options.lumioAlert, options.randomFriends};
}

cs_settings_set_c SaveOptions(Request& request, const cs_settings_set_s& form) {
  for (int flag : {form.music, form.sound, form.push, form.lumio_alert, form.random_friend}) {
    Require(flag == 0 || flag == 1, Error::ERROR_NUMBER);
  }
  Require(request.master.Getlanguage_id(form.lang), Error::ERROR_NUMBER);
  // The options are replaced together and filled by position, so this list must follow the field
  // order of Options.
  request.player().account().options = {form.music, form.sound,       form.lang,
                                        form.push,  form.lumio_alert, form.random_friend};
  return {};
}

// Lists the master table's tutorials, uncleared ones included, with a flag for each.
std::vector<tutorial_list> Tutorials(Request& request) {
  std::vector<tutorial_list> tutorials;
  for (const mst_tutorial& row : request.master.Getmst_tutorials()) {
    tutorials.push_back({row.tuto_id, HasCleared(request.player().account(), row)});
  }
  return tutorials;
}

cs_tutorial_info_c TutorialInfo(Request& request, const cs_tutorial_info_s&) { return {{}, Tutorials(request)}; }

cs_tutorial_clear_req_c ClearTutorial(Request& request, const cs_tutorial_clear_req_s& form) {
  const mst_tutorial tutorial = Require(request.master.Getmst_tutorial(form.tuto_id), Error::ERROR_NUMBER);
  Account& account = request.player().account();
  // Clearing a tutorial twice is accepted but leaves one entry.
  if (!HasCleared(account, tutorial)) account.clearedTutorials.push_back(tutorial.tuto_id);
  return {{}, Tutorials(request)};
}

cs_review_set_c SetReviewed(Request& request, const cs_review_set_s&) {
  request.player().account().reviewed = true;
  return {};
}

}  // namespace

void AddAccountPages(PageTable& table) {
  table.AddAll(Login, Link, Withdraw, CancelWithdrawal, AccountInfo, ReadOptions, SaveOptions, TutorialInfo,
               ClearTutorial, SetReviewed);

  // These hand out or change an account without the platform's token, so they are not served.
  for (const char* page : {"cs_login", "cs_enter", "cs_withdraw"}) table.AddRetired(page);
  // Three providers times four actions make twelve names, such as cs_google_link_state.
  for (const char* provider : {"facebook", "google", "apple"}) {
    for (const char* action : {"is", "link_state", "login", "logout"}) {
      table.AddRetired(Format("cs_{0}_{1}", provider, action));
    }
  }
}

}  // namespace Tumbleroo::Server
