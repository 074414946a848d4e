// Friends, their hearts and scores, and invitations.
#include "server/pages/page_table.h"

namespace Tumbleroo::Server {
namespace {

// Answers the pages for friends, the hearts and heart requests sent between them, stage scores and
// invitations. A player's account maps a friend's uid to a Friendship, which holds the kind, an
// ended mark and the two times until which gifts and demands must wait. These pages change just
// the player's own side; the other account gets at most a letter. Gifts and demands run through
// WriteToFriends, which watches the waits, and then MailFromFriend, which makes the letter.
// Invitations are counted apart from friendships and pay by steps from the master data.
constexpr size_t kLongestId = 128;

// A letter that the receiver did not ask for is refused, changing nothing, when their mailbox has no room: false.
bool MailFromFriend(const Player& sender, Player& receiver, MailMessage message, const Amount& goods, bool isAsked) {
  const Account& from = sender.account();
  // True counts as delivered: WriteToFriends then starts the wait and lets the made-up friend
  // answer, just as if the letter had been stored.
  if (receiver.account().identity.madeUp) return true;  // Nobody would ever take it.
  Mail mail{message, goods, "", from.uid, from.identity.name, from.identity.picture};
  // An unasked letter can be turned away and the caller is told so. An asked one goes through
  // Deliver, and the result is true without a question about room.
  if (!isAsked) return receiver.DeliverFromPlayer(std::move(mail));
  receiver.Deliver(std::move(mail));
  return true;
}

// This and MailHeart have the signature that WriteToFriends takes as its `mail`. A demand carries
// no goods, a gift one heart.
bool MailHeartDemand(const Player& sender, Player& receiver) {
  return MailFromFriend(sender, receiver, MailMessage::HeartDemand, {}, false);
}

bool MailHeart(const Player& sender, Player& receiver) {
  return MailFromFriend(sender, receiver, MailMessage::HeartGift, {eGoodsType::Heart, 0, 1}, false);
}

// A made-up friend's greeting.
void Greet(const Player& sender, Player& receiver, bool withHeart) {
  // Both greetings count as asked for, so a full mailbox is no reason to refuse them here.
  if (withHeart) return AnswerWithHeart(sender, receiver);
  MailFromFriend(sender, receiver, MailMessage::HeartDemand, {}, true);
}

// An ended friendship is kept only while one of its waits runs.
void ForgetEndedFriendships(Request& request) {
  std::erase_if(request.player().account().friends, [&](const auto& entry) {
    const Friendship& friendship = entry.second;
    // Forgetting sooner would let a player remove a friend and add them again to get rid of the
    // wait. With a gift wait until 5000, a friend removed at 2000 and added again at 3000 still
    // has to wait until 5000.
    return friendship.ended && friendship.nextGiftAt <= request.now && friendship.nextDemandAt <= request.now;
  });
}

// No account keeps more friendships, ended ones included, than a player can make in play.
bool HasRoomForFriend(const Request& request) {
  // With limits of 50 and 100 for the two kinds and 20 random friends, the most is 100 + 20 = 120:
  // an account with 119 entries has room for one more, an account with 120 has none.
  const MST_CONFIG& config = request.config;
  return std::ssize(request.player().account().friends) <
         std::max(config.game_friends, config.game_friends_lumio) + config.random_friends_lumio;
}

// Calls `visit(friend, friendship)` for each friend whose account still exists.
void ForEachFriend(Request& request, const std::function<void(Player&, Friendship&)>& visit) {
  // The loop runs over the account's own map, so `visit` must not erase from it. An account may
  // have been deleted since the friendship began, so the lookup can come back empty and the entry
  // is passed over.
  for (auto& [uid, friendship] : request.player().account().friends) {
    if (friendship.ended) continue;
    if (Player* other = request.Find(uid)) visit(*other, friendship);
  }
}

// The same account can be known by its Facebook id or by its id at the provider; the kind of
// friendship decides which one the game gets.
std::string IdAtProvider(const Player& other, const Friendship& friendship) {
  const Identity& identity = other.account().identity;
  return friendship.kind == FriendKind::Facebook ? identity.facebookId : identity.providerId;
}

friend_list Describe(const Request& request, Player& other, const Friendship& friendship) {
  const Account& account = other.account();
  const OwnedCharacter* character = other.FindCharacter(account.activeCharacter);
  // A wait that is over is sent as kNoTime, never as zero or a negative number of seconds: at
  // 1000, a time of 1000 gives kNoTime.
  const auto waitFor = [&](int64_t time) {
    return time > request.now ? other.SecondsUntil(time) : ServerDefine::kNoTime;
  };
  // A stranger goes by the name of their character.
  const bool isKnown = friendship.kind != FriendKind::Random;
  return {.f_uidx = account.uid,
          .f_playerid = account.identity.playerId,
          .f_idpcode = friendship.kind == FriendKind::Facebook ? "facebook" : account.identity.provider,
          .f_idpid = IdAtProvider(other, friendship),
          .heart_time = waitFor(friendship.nextGiftAt),
          .heart_demand_time = waitFor(friendship.nextDemandAt),
          .stage_max = account.stageMax,
          .char_midx = character ? character->id : 0,
          .char_lv = character ? character->level : 0,
          .stage_acc_gold = other.GoldMedals(),
          .fb_pic_url = isKnown ? request.PictureUrl(account.identity.picture) : "",
          .fb_name = isKnown ? account.identity.name : ""};
}

std::vector<friend_list> DescribeFriends(Request& request, bool random) {
  std::vector<friend_list> friends;
  ForEachFriend(request, [&](Player& other, Friendship& friendship) {
    // Compares two truth values: with `random` false, both Facebook and Lumio friends are taken.
    if ((friendship.kind == FriendKind::Random) == random) friends.push_back(Describe(request, other, friendship));
  });
  return friends;
}

cs_friend_list_c Friends(Request& request, const cs_friend_list_s&) { return {{}, DescribeFriends(request, false)}; }

// The other players among the ids; an id that has no account is passed over.
template <class Form>
std::set<int> FindAccounts(Request& request, const Form& form) {
  // A form without the list counts as an empty one and finds nobody.
  const std::vector<std::string> ids = form.playerid.value_or(std::vector<std::string>());
  Require(std::ssize(ids) <= std::max(request.config.game_friends, request.config.game_friends_lumio),
          Error::ERROR_OVERFLOW);
  // The set drops ids that lead to the same account and puts the uids in ascending order, which is
  // also the order in which callers handle them.
  std::set<int> uids;
  for (const std::string& id : ids) {
    const auto uid = form.isFacebook ? request.store.FindByFacebookId(id) : request.store.FindByPlayerId(id);
    if (uid && *uid != form.uid) uids.insert(*uid);
  }
  return uids;
}

cs_friend_add_c AddFriends(Request& request, const cs_friend_add_s& form) {
  Player& player = request.player();
  // The limit is that of the form's kind, but it is compared with the size of the whole map,
  // random and ended friendships included. Ended ones that no longer matter are therefore cleared
  // out first.
  const int limit = form.isFacebook ? request.config.game_friends : request.config.game_friends_lumio;
  ForgetEndedFriendships(request);
  cs_friend_add_c reply;
  for (int uid : FindAccounts(request, form)) {
    std::map<int, Friendship>& friends = player.account().friends;
    // This must be asked before friends[uid] below, which creates the entry.
    const bool isFirstMeeting = !friends.contains(uid);
    // With a limit of 50 and 49 entries, the first newcomer gets in and the second ends the loop.
    // Someone already in the map needs no new place.
    if (isFirstMeeting && (std::ssize(friends) >= limit || !HasRoomForFriend(request))) break;
    // An ended friendship is taken up again with its old waits, and a random friend who is added
    // by id becomes a friend of the form's kind.
    Friendship& friendship = friends[uid];
    friendship.kind = form.isFacebook ? FriendKind::Facebook : FriendKind::Lumio;
    friendship.ended = false;
    Player& other = *request.Find(uid);
    reply.friend_list.push_back(Describe(request, other, friendship));

    // Made-up friends say hello: most bring a heart, every third would like one.
    // Once in an account's life, also when an ended friendship has been forgotten.
    if (isFirstMeeting && other.account().identity.madeUp && player.ClaimOnce(Format("greeted by {0}", uid)))
      Greet(other, player, uid % 3 != 0);
  }
  return reply;
}

cs_friend_del_c RemoveFriends(Request& request, const cs_friend_del_s& form) {
  std::map<int, Friendship>& friends = request.player().account().friends;
  for (int uid : FindAccounts(request, form)) {
    // The entry is marked and not erased, so that its waits survive. The test keeps the index
    // operator from creating a friendship with someone who was no friend.
    if (friends.contains(uid)) friends[uid].ended = true;
  }
  return {};
}

// A player keeps the same random friends; only vacant places are filled.
cs_random_friend_c RandomFriends(Request& request, const cs_random_friend_s&) {
  Account& account = request.player().account();
  const int wanted = request.config.random_friends_lumio;
  ForgetEndedFriendships(request);
  int vacant = wanted - static_cast<int>(DescribeFriends(request, true).size());
  // The request is large enough to allow for those who will be passed over: with 5 wanted and 12
  // entries it asks for 18. Even if the player and all 12 are among them, 5 new ones remain.
  for (int uid : request.store.StrangersNear(account.stageMax, wanted + static_cast<int>(account.friends.size()) + 1)) {
    if (vacant > 0 && uid != account.uid && (account.friends.contains(uid) || HasRoomForFriend(request)))
      vacant -= account.friends.try_emplace(uid, Friendship{FriendKind::Random}).second;
  }
  return {{}, DescribeFriends(request, true)};
}

// Someone who was never a friend, an ended friendship and a deleted account get the same error.
// The result holds references, so a change to the friendship goes straight into the player's
// account.
std::pair<Player&, Friendship&> FindFriend(Request& request, int uid) {
  std::map<int, Friendship>& friends = request.player().account().friends;
  const auto friendship = friends.find(uid);
  Require(friendship != friends.end() && !friendship->second.ended && request.Find(uid), Error::ERROR_NUMBER);
  return {*request.Find(uid), friendship->second};
}

cs_friend_char_c FriendCharacters(Request& request, const cs_friend_char_s& form) {
  const Player& other = FindFriend(request, form.f_uidx).first;
  cs_friend_char_c reply;
  for (const OwnedCharacter& character : other.account().characters)
    reply.char_info.push_back(other.Describe(character));
  reply.count = static_cast<int>(reply.char_info.size());
  return reply;
}

cs_stage_friend_score_c FriendScores(Request& request, const cs_stage_friend_score_s& form) {
  Require(request.stages.Find(form.stage_idx), Error::ERROR_STAGE);
  cs_stage_friend_score_c reply;
  reply.stage_idx = form.stage_idx;
  ForEachFriend(request, [&](Player& other, Friendship& friendship) {
    const StageRecord record = other.RecordOf(form.stage_idx);
    // A friend without a medal on this stage is left out rather than listed with an empty score.
    if (record.grade == ServerDefine::NoMedal) return;
    reply.friend_ranking_info.push_back(
        {other.account().uid, IdAtProvider(other, friendship), record.score, record.grade});
  });
  // Highest score first. The sort is stable, so equal scores stay in the order of the map, by uid.
  std::ranges::stable_sort(reply.friend_ranking_info, std::greater(), &friend_ranking_info::score);
  return reply;
}

// Sends `mail` to those friends whose wait is over and who have room for it, and starts the wait anew. A made-up
// friend answers with a heart.
void WriteToFriends(Request& request, const std::vector<int>& uids, int64_t Friendship::* nextAt, int waitHours,
                    bool (*mail)(const Player&, Player&)) {
  // `nextAt` picks which of the two waits is tested and set, and `mail` the letter that goes with
  // it, so gifts and demands never hold each other up.
  Require(!uids.empty(), Error::ERROR_NUMBER);
  bool hasWritten = false;
  bool isRefused = false;
  for (int uid : uids) {
    const auto [other, friendship] = FindFriend(request, uid);
    // This also passes over a uid that is listed twice, since its first turn has just set the
    // wait.
    if (friendship.*nextAt > request.now) continue;
    // A refused letter does not start the wait, so the player can try again as soon as the friend
    // has room.
    if (!mail(request.player(), other)) {
      isRefused = true;
      continue;
    }
    friendship.*nextAt = request.now + waitHours * Player::kSecondsPerHour;
    if (other.account().identity.madeUp) AnswerWithHeart(other, request.player());
    hasWritten = true;
  }
  // One written letter makes the request a success. If there was none, a full mailbox is reported
  // before a running wait: with two friends still waiting and one full, the error is
  // ERROR_OVERFLOW.
  Require(hasWritten, isRefused ? Error::ERROR_OVERFLOW : Error::ERROR_NOTIME);
}

cs_friend_heart_c SendHearts(Request& request, const cs_friend_heart_s& form) {
  WriteToFriends(request, form.friend_id, &Friendship::nextGiftAt, request.config.heart_send_cool_time, MailHeart);
  return {};
}

// The game counts both waits by the wait for sending.
cs_friend_heart_demand_c AskForHearts(Request& request, const cs_friend_heart_demand_s& form) {
  WriteToFriends(request, form.friend_id, &Friendship::nextDemandAt, request.config.heart_send_cool_time,
                 MailHeartDemand);
  return {};
}

cs_friend_invite_lumio_c CountLumioInvitation(Request& request, const cs_friend_invite_lumio_s& form) {
  Player& player = request.player();
  // One invitation per request keeps the count from jumping over a step of the ladder below.
  Require(form.invite_count == 1, Error::ERROR_NUMBER);
  Require(player.account().identity.provider == "lumio", Error::ERROR_NOSTATE);
  // The count goes on past the limit; only the heart for each invitation stops there. With a limit
  // of 30, the thirtieth still brings one and the thirty-first does not.
  const int invitations = ++player.account().lumioInvitations;
  if (invitations <= request.config.invite_friends_lumio) {
    player.Deliver({MailMessage::Invitation, {eGoodsType::Heart, 0, 1}});
  }
  for (const MST_LUMIO_INVITE& step : request.master.GetMST_LUMIO_INVITEs()) {
    // Equality pays a step once, at the very invitation that reaches it: a step at 10 pays at the
    // tenth and not at the eleventh.
    if (step.invite_success == invitations) player.Deliver({MailMessage::Invitation, GoodsOf(step)});
  }
  return player.Report<cs_friend_invite_lumio_c>();
}

// Nobody can join from here, so an invitation counts as soon as it is sent: once for each person.
cs_friend_invite_add_c CountFacebookInvitations(Request& request, const cs_friend_invite_add_s& form) {
  std::vector<friend_invite_list>& invited = request.player().account().facebookInvitations;
  Require(!form.friend_.empty(), Error::ERROR_NUMBER);
  for (const std::string& id : form.friend_) {
    Require(!id.empty() && id.size() <= kLongestId, Error::ERROR_NUMBER);
    // A full list ends the loop without an error, and the ids taken so far stay.
    if (std::ssize(invited) >= request.config.invite_friends) break;
    if (std::ranges::count(invited, id, &friend_invite_list::f_fb_id) == 0)
      invited.push_back({id, static_cast<int>(request.now)});
  }
  return {};
}

cs_friend_invite_list_c FacebookInvitations(Request& request, const cs_friend_invite_list_s&) {
  return {{}, request.player().account().facebookInvitations};
}

cs_friend_invite_reward_c RewardInvitations(Request& request, const cs_friend_invite_reward_s& form) {
  Player& player = request.player();
  const MST_INVITE_REWARD step = Require(request.master.GetMST_INVITE_REWARD(form.order), Error::ERROR_NUMBER);
  Require(std::ssize(player.account().facebookInvitations) >= step.invite_success, Error::ERROR_LACK);
  // try_emplace tests and records the claim in one go: for a step that was already taken it
  // inserts nothing and the request is refused. The count is checked before, so a step that is not
  // yet reached is not marked as taken.
  Require(player.account().invitationRewards.try_emplace(step.id, request.now).second, Error::ERROR_ALREADY);
  player.Give(GoodsOf(step));
  return player.Report<cs_friend_invite_reward_c>();
}

cs_friend_invite_reward_info_c InvitationLadder(Request& request, const cs_friend_invite_reward_info_s&) {
  const Account& account = request.player().account();
  cs_friend_invite_reward_info_c reply;
  reply.amount = static_cast<int>(account.facebookInvitations.size());
  // The reply has numbered fields instead of a list. The references let the loop below fill them
  // by position.
  const std::pair<std::string&, int&> slots[] = {{reply.f_fb_id_1, reply.get_time_1},
                                                 {reply.f_fb_id_2, reply.get_time_2},
                                                 {reply.f_fb_id_3, reply.get_time_3},
                                                 {reply.f_fb_id_4, reply.get_time_4},
                                                 {reply.f_fb_id_5, reply.get_time_5}};
  const std::vector<MST_INVITE_REWARD> steps = request.master.GetMST_INVITE_REWARDs();
  // Steps beyond the fifth are not shown, and with fewer steps the remaining fields keep their
  // initial values.
  for (size_t i = 0; i < std::min(steps.size(), std::size(slots)); ++i) {
    const auto& [friendId, takenAt] = slots[i];
    const int needed = steps[i].invite_success;
    // Names the person whose invitation completed the step, whether or not the reward was taken: a
    // step that needs 3 shows the entry at index 2. The lower bound keeps a step that needs 0 from
    // reading before the start.
    if (needed >= 1 && needed <= reply.amount) friendId = account.facebookInvitations[needed - 1].f_fb_id;
    if (account.invitationRewards.contains(steps[i].id))
      takenAt = static_cast<int>(account.invitationRewards.at(steps[i].id));
  }
  return reply;
}

}  // namespace

// Sent as an asked letter, unlike MailHeart, so there is no refusal for the caller to handle.
// Greet uses it for a first hello and WriteToFriends for a made-up friend's reply.
void AnswerWithHeart(const Player& sender, Player& receiver) {
  MailFromFriend(sender, receiver, MailMessage::HeartGift, {eGoodsType::Heart, 0, 1}, true);
}

void AddFriendPages(PageTable& table) {
  table.AddAll(Friends, AddFriends, RemoveFriends, RandomFriends, FriendCharacters, FriendScores, SendHearts,
               AskForHearts, CountLumioInvitation, CountFacebookInvitations, FacebookInvitations, RewardInvitations,
               InvitationLadder);
}

}  // namespace Tumbleroo::Server
