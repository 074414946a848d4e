/*
 * Plays through mail, gifts, draws and friendships against a running server, and checks its
 * replies and at times the stored account. A test first puts the account into the state it needs
 * with Set, Arrange or MailOf, then sends requests as the player "me" with Ask or as another
 * client with Send. Waits are passed with Skip, so the order of requests and skips is part of what
 * is tested. Many requests are sent twice, because the second reply shows whether the first was
 * remembered. Both suite names stand for the same fixture, and each test gets a fresh one.
 */
#include "platform/local_accounts.h"
#include "server/server_test.h"

namespace Tumbleroo::Server {
namespace {

using enum eGoodsType;
using namespace testing;
using RewardTest = ServerTest;
using FriendTest = ServerTest;

// Looks at the kind of letter and not at its goods, so it is paired with IsGoods where both
// matter.
auto IsMail(MailMessage message) { return Field(&mail_box_info::msg_idx, static_cast<int>(message)); }

TEST_F(RewardTest, MailIsTakenOnceAndOnlyWhenItFits) {
  const int seq = MailOf({Heart, 0, 11});
  EXPECT_EQ(Ask<cs_mailbox_acquire_s>(seq).error, Code(Error::ERROR_OVERFLOW));
  // The refused letter is still there: 4 hearts and the 11 in it make 15, which just fits.
  Set(Heart, 4);
  EXPECT_THAT(Ask<cs_mailbox_acquire_s>(seq).final_goods_info, ElementsAre(IsGoods(Heart, 0, 15)));
  const cs_mailbox_acquire_c again = Ask<cs_mailbox_acquire_s>(seq);
  // A letter already taken is named again in del_seq, while a number that was not handed out yet
  // gets a different error.
  EXPECT_EQ(std::pair(again.error, again.del_seq), std::pair(221, seq));
  EXPECT_EQ(Ask<cs_mailbox_acquire_s>(seq + 1).error, Code(Error::ERROR_MAILBOX_NONE_EXIST));

  MailOf({Gold, 0, 1});
  // end_date is used as the seconds left, and the letter is gone as soon as exactly that many have
  // passed.
  server->Skip(Ask<cs_mailbox_info_s>().mail_box_info.at(0).end_date);
  EXPECT_THAT(Ask<cs_mailbox_info_s>().mail_box_info, IsEmpty());
}

TEST_F(RewardTest, EveryKindOfMailHasAText) {
  // A new kind of mail without a text in the master data fails here under its own name.
  for (MailMessage message : EnumValues<MailMessage>()) {
    EXPECT_TRUE(master.GetDescription_Mail(static_cast<int>(message))) << EnumName(message);
  }
}

TEST_F(RewardTest, PiecesComeOneToAReplyAndASpecialPuzzleStartsAgain) {
  constexpr int kMaple = 211101;
  const int pieces = master.Getmst_character(kMaple)->piece_vol;
  // All the pieces go out in one delivery. Taking a letter gives one piece and leaves the rest
  // under the next number, which is why the loop can count up from the first.
  const int firstSeq = MailOf({CharSpecialPiece, kMaple, pieces + 1});
  for (int taken = 1; taken <= pieces + 1; ++taken) {
    const cs_mailbox_acquire_c reply = Ask<cs_mailbox_acquire_s>(firstSeq + taken - 1);
    ASSERT_THAT(reply.char_piece, SizeIs(1));
    // The picture starts over once it is full: with 4 pieces, the five letters show 1, 2, 3, 4 and
    // then 1 piece. Only the fourth reply, which completes it, has the index 2.
    EXPECT_EQ(std::ranges::count(reply.char_piece[0].piece, '1'), (taken - 1) % pieces + 1);
    EXPECT_EQ(reply.char_piece_idx, taken == pieces ? 2 : 0);
  }
  EXPECT_THAT(Ask<cs_mailbox_info_s>().mail_box_info, IsEmpty());
}

TEST_F(RewardTest, OneTimeAndDailyGiftsKeepToTheirRhythm) {
  EXPECT_THAT(Ask<cs_open_event_s>().mail_box_info, SizeIs(3));
  EXPECT_THAT(Ask<cs_lumio_reservation_s>().mail_box_info, IsEmpty());
  // The first round finds one gift due in each request, and the second, on the same day, finds
  // none.
  for (const size_t due : {1, 0}) {
    EXPECT_THAT(Ask<cs_push_gift_s>().mail_box_info, SizeIs(due));
    EXPECT_THAT(Ask<cs_daily_attendance_s>().mail_box_info, SizeIs(due));
  }
  // It is noon in Greenwich, and midnight twelve zones further east.
  cs_lumio_login_s traveller = LoginForm(me, "lumio");
  traveller.utc = 12;
  // The login is sent by hand to carry the time zone, so the new key has to be stored here or the
  // next Ask would go out with the old one.
  me.ukey = Send(traveller).ukey;
  EXPECT_EQ(Ask<cs_daily_attendance_s>().type, 1);
  // This gift was not given to the guest above; it comes once the player has logged in with
  // "lumio".
  EXPECT_THAT(Ask<cs_lumio_reservation_s>().mail_box_info, SizeIs(1));
  // Leaving the eastern zone again must not make the same day, or the gift for one time, pay
  // twice.
  Login(me, "lumio");
  EXPECT_EQ(Ask<cs_daily_attendance_s>().type, 0);
  EXPECT_THAT(Ask<cs_lumio_reservation_s>().mail_box_info, IsEmpty());
  EXPECT_THAT(Ask<cs_open_event_s>().mail_box_info, IsEmpty());
}

TEST_F(RewardTest, AttendanceGoesThroughTheCalendarsByDaysPlayed) {
  std::vector<mst_attendance_event> days = master.Getmst_attendance_events();
  // The first day is added once more at the end, so the loop also proves that the calendars start
  // over after the last one.
  days.push_back(days.front());
  for (const mst_attendance_event& day : days) {
    // The first request of a day brings its goods as a letter; the second names the same day but
    // is not new and brings none. Each also holds for an empty list, so one matcher serves both.
    for (const int isNew : {1, 0}) {
      const cs_attendance_event_info_c reply = Ask<cs_attendance_event_info_s>();
      ASSERT_EQ(std::tuple(reply.type, reply.event_id, reply.num), std::tuple(isNew, day.event_id, day.day_id));
      EXPECT_THAT(reply.mail_box_info,
                  AllOf(SizeIs(isNew), Each(IsGoods(day.goods_type, day.goods_price, day.goods_vol))));
    }
    // Three days pass, yet the next entry is the following one: days without a visit are not
    // counted.
    server->Skip(3 * kDay);
  }
}

TEST_F(RewardTest, AMonthlyPassPaysDailyAndItsEndIsAnnouncedOnce) {
  const mst_product_daily_all pass = master.Getmst_product_daily_all(1).value();
  // Gives both end times, the number of letters and whether both guide flags are set. Asking is
  // not neutral: it pays out the letter of the day and uses up the announcement, so the number of
  // calls matters.
  const auto state = [&] {
    const cs_monthly_info_c reply = Ask<cs_monthly_info_s>();
    return std::vector{reply.end_time, reply.end_time_2, static_cast<int>(reply.mail_box_info.size()),
                       reply.guide_flag && reply.guide_flag_2 ? 1 : 0};
  };
  EXPECT_THAT(state(), ElementsAre(-1, -1, 0, 0));
  Ask<cs_mailbox_acquire_s>(MailOf({PackageItem, pass.product_id, 1}));
  // The day of purchase counts as the first. A pass of 30 days shows 29, pays its last letter at 0
  // after 29 days, and turns to -1 with the announcement one day later.
  EXPECT_THAT(state(), ElementsAre(pass.day - 1, -1, 1, 0));
  EXPECT_THAT(state(), ElementsAre(pass.day - 1, -1, 0, 0));
  server->Skip((pass.day - 1) * kDay);
  // One letter arrives although many days have passed, so days without a visit are not paid
  // afterwards.
  EXPECT_THAT(state(), ElementsAre(0, -1, 1, 0));
  server->Skip(kDay);
  EXPECT_THAT(state(), ElementsAre(-1, -1, 0, 1));
  EXPECT_THAT(state(), ElementsAre(-1, -1, 0, 0));
}

TEST_F(RewardTest, ASpecialPackageUnpacksAndCountsAsOwned) {
  // The package is one the server offers at this time; at() throws, and so fails the test, if it
  // offers none.
  const int package = Ask<cs_etc_info_s>().package_remain_time.at(0).package_id;
  const cs_mailbox_acquire_c reply = Ask<cs_mailbox_acquire_s>(MailOf({SpecialPackage, package, 1}));
  EXPECT_THAT(reply.char_info, SizeIs(1));
  EXPECT_THAT(reply.final_goods_info, SizeIs(1));
  EXPECT_THAT(Ask<cs_package_character_info_s>().package_id_list, ElementsAre(package));
}

TEST_F(RewardTest, DrawsFollowTheirTablesAndTheSeed) {
  // Gives the client exactly twenty coupons and keeps the characters in the order drawn. The
  // twenty-first draw must fail, which shows that each one costs a coupon.
  const auto drawTwenty = [&](const Client& client, eGoodsType coupon) {
    server->Arrange(client.uid, [&](Player& player) { player.SetCount(coupon, 0, 20); });
    std::vector<int> drawn;
    drawn.reserve(20);
    for (int i = 0; i < 20; ++i)
      drawn.push_back(Send(cs_char_ticket_s(client, static_cast<int>(coupon))).char_info.at(0).char_midx);
    EXPECT_EQ(Send(cs_char_ticket_s(client, static_cast<int>(coupon))).error, Code(Error::ERROR_LACK));
    return drawn;
  };
  const std::vector<int> premium = drawTwenty(me, CouponPremium);
  for (const char_info& owned : Ask<cs_char_info_s>().char_info) {
    // This character was chosen on joining and not drawn, so the rules below do not apply to it.
    if (owned.char_midx == kPip) continue;
    EXPECT_GE(master.Getmst_character(owned.char_midx)->grade, 3);
    // A repeated character raises the level of the one owned: drawn three times, it is a single
    // entry at level 3.
    EXPECT_EQ(owned.lv, std::ranges::count(premium, owned.char_midx));
  }
  // The same seed as at the start gives the same twenty characters to another player, so the draws
  // hang on the seed and not on who draws. Another seed has to give others.
  Restart();
  EXPECT_EQ(drawTwenty(Join("twin", "guest"), CouponPremium), premium);
  Restart(2);
  EXPECT_NE(drawTwenty(Join("cousin", "guest"), CouponPremium), premium);

  const int price = master.Getmst_character_randombox(11001)->goods_vol;
  // Player and key are still valid after both restarts. The gold is one short of two draws: at a
  // price of 100, 199 leaves 99, and the second draw is refused.
  Set(Gold, 2 * price - 1);
  EXPECT_THAT(Ask<cs_char_random_s>(11001).final_goods_info, ElementsAre(IsGoods(Gold, 0, price - 1)));
  EXPECT_EQ(Ask<cs_char_random_s>(11001).error, Code(Error::ERROR_GOLD));
  EXPECT_EQ(Ask<cs_char_change_s>(2).char_idx, 2);
  EXPECT_EQ(Login(me).char_idx, 2);
}

TEST_F(RewardTest, EveryCapsuleHasSomethingToShow) {
  EXPECT_EQ(Ask<cs_lucky_capsule_s>(30001).error, 0);
  EXPECT_EQ(Ask<cs_lucky_capsule_s>(30001).error, Code(Error::ERROR_NOTIME));
  // The login reply tells how many seconds are left until the next free capsule, and after just
  // that long it is given.
  server->Skip(Login(me).free_capsule_time);
  EXPECT_EQ(Ask<cs_lucky_capsule_s>(30001).error, 0);

  Set(Ruby, 10'000);
  for (int i = 0; i < 60; ++i) {
    const cs_lucky_capsule_c reply = Ask<cs_lucky_capsule_s>(33001);
    // The test has to stop on an empty list, because its first entry is read below.
    ASSERT_THAT(reply.get_goods_info, Not(IsEmpty()));
    EXPECT_THAT(reply.final_goods_info, Each(Field(&final_goods_info::goods_type, Ne(static_cast<int>(Item)))));
    // Pieces are sent exactly when the capsule held a piece of a special character, neither
    // without one nor left out with one.
    EXPECT_EQ(!reply.piece.empty(), reply.get_goods_info[0].goods_type == static_cast<int>(CharSpecialPiece));
  }
}

TEST_F(RewardTest, ProductionWaitsAndOverflowsIntoTheMailbox) {
  constexpr int kLily = 209101;
  const mst_character lily = master.Getmst_character(kLily).value();
  // The master data counts minutes and the replies count seconds.
  const int interval = master.Getmst_character_skill(lily.skill1_id)->item_time * 60;
  // Two of the same character make one entry at level 2, so the list below has only this one
  // beside the character chosen on joining, which produces nothing and shows -1.
  Arrange([](Player& player) { player.Give({Character, kLily, 2}); });
  EXPECT_THAT(Ask<cs_char_info_s>().char_info,
              ElementsAre(Field(&char_info::skill1_time, -1), Field(&char_info::skill1_time, interval)));
  EXPECT_EQ(Ask<cs_char_skill_get_s>(1).error, Code(Error::ERROR_CHAR));
  EXPECT_EQ(Ask<cs_char_skill_get_s>(2).error, Code(Error::ERROR_NOTIME));

  server->Skip(interval);
  const cs_char_skill_get_c reply = Ask<cs_char_skill_get_s>(2);
  EXPECT_THAT(reply.final_goods_info, ElementsAre(IsGoods(Heart, 0, 6)));
  // The first wait lasts the full interval, the next is shorter by one step for the second level.
  // With 60 minutes and a step of 5, that is 3600 seconds and then 3300.
  EXPECT_EQ(reply.char_info.at(0).skill1_time, interval - lily.lv_up_add_skilltime * 60);
  server->Skip(interval);
  // At 15 hearts there is no room for one more, so the product is sent as a letter instead of
  // being lost or refused.
  Set(Heart, 15);
  EXPECT_THAT(Ask<cs_char_skill_get_s>(2).mail_box_info,
              ElementsAre(AllOf(IsMail(MailMessage::Overflow), IsGoods(Heart, 0, 1))));
}

TEST_F(FriendTest, MadeUpFriendsHaveCharactersScoresAndPictures) {
  const LocalAccounts::Person& amara = LocalAccounts::kPeople[0];
  // One id that belongs to a made-up player, one that belongs to nobody and an empty one: the last
  // two are passed over without spoiling the first.
  const std::vector<std::string> facebookIds = {std::string(amara.facebookId), "nobody", ""};
  const std::vector<friend_list> added = Ask<cs_friend_add_s>(facebookIds, true).friend_list;
  ASSERT_THAT(added, SizeIs(1));
  EXPECT_EQ(added[0].f_idpid, amara.facebookId);
  EXPECT_EQ(added[0].fb_pic_url, LocalAccounts::PictureUrl(server->url(), amara.picture));
  EXPECT_EQ(added[0].heart_time, -1);
  EXPECT_THAT(Ask<cs_friend_char_s>(added[0].f_uidx).char_info,
              Contains(Field(&char_info::char_midx, added[0].char_midx)));
  EXPECT_THAT(Ask<cs_stage_friend_score_s>(1).friend_ranking_info,
              ElementsAre(Field(&friend_ranking_info::score, Gt(0))));
  // stage_max is the stage the friend has reached but not yet cleared, so there is no score for
  // it.
  EXPECT_THAT(Ask<cs_stage_friend_score_s>(added[0].stage_max).friend_ranking_info, IsEmpty());

  const std::vector<friend_list> strangers = Ask<cs_random_friend_s>().friend_list;
  EXPECT_THAT(strangers, AllOf(SizeIs(config.random_friends_lumio),
                               Each(Field(&friend_list::f_uidx, Not(AnyOf(me.uid, added[0].f_uidx))))));
  // Asking again gives the same strangers, and being suggested does not make them friends: the
  // friend list still holds only the one added.
  EXPECT_EQ(Ask<cs_random_friend_s>().friend_list, strangers);
  EXPECT_EQ(Ask<cs_friend_list_s>().friend_list, added);
  Ask<cs_friend_del_s>(facebookIds, true);
  EXPECT_THAT(Ask<cs_friend_list_s>().friend_list, IsEmpty());
  EXPECT_GT(Ask<cs_friend_char_s>(added[0].f_uidx).error, 0);

  // Once the waits of an ended friendship are over it is forgotten, but a made-up friend greets only once.
  const size_t letters = server->Read(me.uid).mailbox.size();
  server->Skip(config.heart_send_cool_time * kHour);
  EXPECT_THAT(Ask<cs_friend_add_s>(facebookIds, true).friend_list, SizeIs(1));
  EXPECT_EQ(server->Read(me.uid).mailbox.size(), letters);
}

TEST_F(FriendTest, OnlyAWebAddressOfModestLengthIsKeptAndHandedOnAsAPicture) {
  // The repeated letters alone reach the limit, so the address is over it whatever surrounds them.
  const std::string tooLong = "https://pictures.example/" + std::string(kLongestPictureAddress, 'p') + ".png";
  const std::string ownPicture = LocalAccounts::PictureUrl(server->url(), "hugo");
  // What a player gives; what is kept and shown to friends; what a letter kept from before shows, since the server
  // keeps its made-up players' pictures by name.
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"https://pictures.example/me.jpg", "https://pictures.example/me.jpg", "https://pictures.example/me.jpg"},
      {"HTTP://pictures.example/me.png", "HTTP://pictures.example/me.png", "HTTP://pictures.example/me.png"},
      {"file:///dev/zero", "", ""},
      {"file:///etc/passwd", "", ""},
      {"ftp://pictures.example/me.png", "", ""},
      {tooLong, "", ""},
      {"hugo", "", ownPicture},
  };
  for (const auto& [given, kept, fromLetter] : cases) {
    Client other;
    other.playerId = "pictured-" + std::to_string(&given - &std::get<0>(cases[0]));
    other.token = "secret-access-token-of-" + other.playerId;
    cs_lumio_login_s form = LoginForm(other);
    form.fb_pic_url = given;
    const cs_lumio_login_c login = Send(form);
    ASSERT_EQ(login.error, 0) << given;
    EXPECT_EQ(server->Read(login.uid).identity.picture, kept) << given;

    // Send leaves the client as it is, so the id is stored by hand for the letter below.
    other.uid = login.uid;
    const std::vector<friend_list> added = Ask<cs_friend_add_s>(std::vector{other.playerId}, false).friend_list;
    ASSERT_THAT(added, SizeIs(1)) << given;
    EXPECT_EQ(added[0].fb_pic_url, kept) << given;

    // The address is put into the letter as given, past the check at login, so this tests the
    // check made when mail is shown. Clearing the mailbox first leaves this letter as the only
    // one.
    Arrange([&](Player& player) {
      player.account().mailbox.clear();
      player.Deliver({MailMessage::HeartGift, {Heart, 0, 1}, "", other.uid, "Sender", given});
    });
    EXPECT_THAT(Ask<cs_mailbox_info_s>().mail_box_info, ElementsAre(Field(&mail_box_info::fb_pic_url, fromLetter)))
        << given;
  }
}

// A name that stacks hundreds of accents on one letter would be drawn over everything around it on other players'
// screens, so each letter keeps only as many as real names need.
TEST_F(FriendTest, ANameKeepsTheMarksThatRealNamesStackAndNoMore) {
  const auto marks = [](int count) {
    std::string stacked;
    for (int i = 0; i < count; ++i) stacked += "\u0301";
    return stacked;
  };
  // Marks are counted anew for each letter: in the second row the Z loses the one over the limit,
  // while the e keeps its three. In the last row, each byte that is not valid UTF-8 becomes one
  // replacement character.
  const std::pair<std::string, std::string> cases[] = {
      {"Z" + marks(500), "Z" + marks(kMostMarksOnALetter)},
      {"Z" + marks(kMostMarksOnALetter + 1) + "oe" + marks(3), "Z" + marks(kMostMarksOnALetter) + "oe" + marks(3)},
      {"Nguye\u0302\u0303n", "Nguye\u0302\u0303n"},
      {"\u0e2a\u0e38\u0e48\u0e21", "\u0e2a\u0e38\u0e48\u0e21"},
      {"\u0915\u094d\u0937\u0924\u094d\u0930\u093f\u092f", "\u0915\u094d\u0937\u0924\u094d\u0930\u093f\u092f"},
      {"\U0001f3f4\U000e0067\U000e0062\U000e0073\U000e0063\U000e0074\U000e007f",
       "\U0001f3f4\U000e0067\U000e0062\U000e0073\U000e0063\U000e0074\U000e007f"},
      {"A\xff\xfe", "A\ufffd\ufffd"},
  };
  for (const auto& [given, kept] : cases) {
    Client other;
    other.playerId = "named-" + std::to_string(&given - &cases[0].first);
    other.token = "secret-access-token-of-" + other.playerId;
    cs_lumio_login_s form = LoginForm(other);
    form.fb_name = given;
    const cs_lumio_login_c login = Send(form);
    ASSERT_EQ(login.error, 0) << other.playerId;
    EXPECT_EQ(login.fb_name, kept) << other.playerId;
    const std::vector<friend_list> added = Ask<cs_friend_add_s>(std::vector{other.playerId}, false).friend_list;
    ASSERT_THAT(added, SizeIs(1)) << other.playerId;
    EXPECT_EQ(added[0].fb_name, kept) << other.playerId;
  }
}

TEST_F(FriendTest, HeartsTravelBetweenPlayersOnceInEachWait) {
  const Client other = Join("other", "guest");
  // The player's own id is among them and must be passed over, so one friend is added and not two.
  const std::vector<std::string> ids = {other.playerId, me.playerId};
  const std::vector<int> uids = {other.uid};
  EXPECT_THAT(Ask<cs_friend_add_s>(ids, false).friend_list, SizeIs(1));
  // Naming a friend twice is no error, but only one gift arrives, as the mailbox below shows.
  EXPECT_EQ(Ask<cs_friend_heart_s>(std::vector{other.uid, other.uid}).error, 0);
  EXPECT_EQ(Ask<cs_friend_heart_demand_s>(uids).error, 0);
  Ask<cs_friend_del_s>(ids, false);
  // Ending the friendship and making it again does not shorten the wait: no time has passed, so
  // all of it is left.
  EXPECT_EQ(Ask<cs_friend_add_s>(ids, false).friend_list.at(0).heart_time, config.heart_send_cool_time * kHour);
  EXPECT_EQ(Ask<cs_friend_heart_s>(uids).error, Code(Error::ERROR_NOTIME));

  const std::vector<mail_box_info> mail = Send(cs_mailbox_info_s(other)).mail_box_info;
  ASSERT_THAT(mail, ElementsAre(IsGoods(Heart, 0, 1), IsMail(MailMessage::HeartDemand)));
  EXPECT_EQ(std::tuple(mail[0].tab, mail[0].f_uidx, mail[0].nick), std::tuple(1, me.uid, "Name of me"));
  // Taking the letter that asks for a heart sends one back, which the next request delivers a
  // single time.
  Send(cs_mailbox_acquire_s(other, mail[1].seq));
  EXPECT_THAT(Ask<cs_push_gift_s>().mail_box_info, Contains(IsMail(MailMessage::HeartGift)).Times(1));
  EXPECT_THAT(Ask<cs_push_gift_s>().mail_box_info, IsEmpty());

  server->Skip(config.heart_send_cool_time * kHour);
  EXPECT_EQ(Ask<cs_friend_heart_s>(uids).error, 0);
}

// A full mailbox makes room by its oldest letters without goods; one full of goods refuses letters from players, and
// the refusal changes neither the receiver nor the sender's wait.
TEST_F(FriendTest, AFullMailboxKeepsEveryGiftAndARefusedLetterCostsNothing) {
  const Client first = Join("first", "guest");
  const Client second = Join("second", "guest");
  const std::vector<std::string> myId = {me.playerId};
  const std::vector<int> myUid = {me.uid};
  Send(cs_friend_add_s(first, myId, false));
  Send(cs_friend_add_s(second, myId, false));
  // Fills the mailbox to its limit with gold as the oldest letter, then as many letters without
  // goods as asked, then gifts. With a limit of 100 and 2 bare letters, there are 97 gifts.
  const auto fill = [&](int bare) {
    Arrange([&](Player& player) {
      player.account().mailbox.clear();
      player.Deliver({MailMessage::FromOperator, {Gold, 0, 7}});
      for (size_t i = 1; i < Player::kMostLetters; ++i)
        player.Deliver(std::cmp_less_equal(i, bare) ? Mail{MailMessage::HeartDemand, {}, "", first.uid}
                                                    : Mail{MailMessage::HeartGift, {Heart, 0, 1}, "", first.uid});
    });
  };
  const auto gifts = [&] {
    return std::ranges::count_if(server->Read(me.uid).mailbox, [](const Mail& mail) { return mail.goods.count > 0; });
  };

  fill(2);
  // The gift pushes out one bare letter, the first request for a heart the other, and the second
  // request pushes out the first. One bare letter is left and the gold, though oldest, stays.
  EXPECT_EQ(Send(cs_friend_heart_s(first, myUid)).error, 0);
  EXPECT_EQ(Send(cs_friend_heart_demand_s(first, myUid)).error, 0);
  EXPECT_EQ(Send(cs_friend_heart_demand_s(second, myUid)).error, 0);
  const Account account = server->Read(me.uid);
  EXPECT_EQ(account.mailbox.size(), Player::kMostLetters);
  EXPECT_EQ(account.mailbox.front().goods, (Amount{Gold, 0, 7}));
  EXPECT_EQ(std::ranges::count(account.mailbox, MailMessage::HeartDemand, &Mail::message), 1) << "the newest";

  fill(0);
  const std::string full = Snapshot();
  EXPECT_EQ(Send(cs_friend_heart_s(second, myUid)).error, Code(Error::ERROR_OVERFLOW));
  EXPECT_EQ(Snapshot(), full);
  EXPECT_EQ(Send(cs_friend_list_s(second)).friend_list.at(0).heart_time, ServerDefine::kNoTime);
  // Taking a single letter makes room for the gift that was just refused.
  Ask<cs_mailbox_acquire_s>(server->Read(me.uid).mailbox.back().seq);
  EXPECT_EQ(Send(cs_friend_heart_s(second, myUid)).error, 0);

  // What the player asked for or earned goes in whatever the mailbox holds.
  Ask<cs_friend_add_s>(std::vector{second.playerId}, false);
  Ask<cs_friend_heart_demand_s>(std::vector{second.uid});
  Send(cs_mailbox_acquire_s(second, Send(cs_mailbox_info_s(second)).mail_box_info.at(0).seq));
  Arrange([](Player& player) { player.Deliver({MailMessage::StageClear, {Ruby, 0, 1}}); });
  // The mailbox was full of goods again after the last gift; the heart asked for and the ruby
  // earned come on top.
  EXPECT_EQ(gifts(), Player::kMostLetters + 2);
  EXPECT_EQ(server->Read(me.uid).mailbox.at(Player::kMostLetters).senderUid, second.uid);
}

TEST_F(FriendTest, FriendshipsStayWithinWhatAPlayerCanMake) {
  const Client other = Join("other", "guest");
  // A player may change between the two kinds of login, so the higher limit counts, and suggested
  // strangers come on top: 50, 100 and 20 make 120.
  const int most = std::max(config.game_friends, config.game_friends_lumio) + config.random_friends_lumio;
  const auto befriendAll = [&](bool ended, int64_t nextGiftAt) {
    Arrange([&](Player& player) {
      for (int uid = 1'000'000; std::ssize(player.account().friends) < most; ++uid)
        player.account().friends[uid] = {FriendKind::Lumio, nextGiftAt, 0, ended};
    });
  };
  befriendAll(false, 0);
  EXPECT_THAT(Ask<cs_friend_add_s>(std::vector{other.playerId}, false).friend_list, IsEmpty());
  EXPECT_THAT(Ask<cs_random_friend_s>().friend_list, IsEmpty());

  Arrange([](Player& player) { player.account().friends.clear(); });
  // Friendships that have ended still take up places while their wait runs, here for one hour
  // after the account was made.
  befriendAll(true, server->Read(me.uid).createdAt + kHour);
  EXPECT_THAT(Ask<cs_friend_add_s>(std::vector{other.playerId}, false).friend_list, IsEmpty()) << "waits still run";
  server->Skip(kHour);
  EXPECT_THAT(Ask<cs_friend_add_s>(std::vector{other.playerId}, false).friend_list, SizeIs(1));
  // The ended ones were dropped to make room, and only the new friend is left.
  EXPECT_THAT(server->Read(me.uid).friends, SizeIs(1));
}

TEST_F(FriendTest, InvitationsClimbTheirLadders) {
  const MST_INVITE_REWARD second = master.GetMST_INVITE_REWARDs().at(1);
  // The same friend twice counts once, so the second step is still out of reach; "b" then makes
  // two, and "a" is again not counted.
  Ask<cs_friend_invite_add_s>(std::vector<std::string>{"a", "a"});
  EXPECT_EQ(Ask<cs_friend_invite_reward_s>(second.id).error, Code(Error::ERROR_LACK));
  Ask<cs_friend_invite_add_s>(std::vector<std::string>{"a", "b"});
  EXPECT_THAT(Ask<cs_friend_invite_reward_s>(second.id).get_goods_info,
              ElementsAre(IsGoods(second.goods_type, 0, second.goods_vol)));
  EXPECT_EQ(Ask<cs_friend_invite_reward_s>(second.id).error, Code(Error::ERROR_ALREADY));
  const cs_friend_invite_reward_info_c ladder = Ask<cs_friend_invite_reward_info_s>();
  // The steps are claimed separately: the second has its time set while the first, passed over,
  // still shows 0.
  EXPECT_EQ(std::tuple(ladder.amount, ladder.get_time_1, ladder.get_time_2 != 0, ladder.f_fb_id_2),
            std::tuple(2, 0, true, "b"));

  const MST_LUMIO_INVITE first = master.GetMST_LUMIO_INVITEs().front();
  Login(me, "lumio");
  // One invitation pays a heart for itself and also reaches the first step of this ladder.
  EXPECT_THAT(Ask<cs_friend_invite_lumio_s>(1).mail_box_info,
              ElementsAre(IsGoods(Heart, 0, 1), IsGoods(first.goods_type, 0, first.goods_vol)));
  EXPECT_EQ(Login(me, "lumio").lumio_invite_count, 1);
}

}  // namespace
}  // namespace Tumbleroo::Server
