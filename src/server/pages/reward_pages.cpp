// The mailbox, quests, and the gifts that come with time.
#include "server/pages/page_table.h"

namespace Tumbleroo::Server {
namespace {

constexpr const char* kAdvertDay = "adverts";
// The special packages are offered in rounds of this length, counted from the day on which the account was made.
constexpr int64_t kSaleRoundSeconds = 7 * DateTime::kSecondsPerDay;

// The last day counts in full, as a day is added to it and the end is exclusive: a lastDay of
// 2026-03-07 still holds at 23:59:59 on the 7th.
bool IsBetween(const Request& request, const std::string& firstDay, const std::string& lastDay) {
  const DateTime now = DateTime::FromUnix(request.now);
  return ParseDateTime(firstDay) <= now && now < ParseDateTime(lastDay).AddDays(1);
}

cs_mailbox_info_c Mailbox(Request& request, const cs_mailbox_info_s&) {
  Player& player = request.player();
  cs_mailbox_info_c reply;
  for (Mail& mail : player.account().mailbox) reply.mail_box_info.push_back(player.Announce(mail));
  return reply;
}

// A number outside 1 to lastMailSeq is refused outright. One in that range without a mail counts
// as already taken: with lastMailSeq 7 and mail 5 gone, asking for 5 gets a normal report with
// ERROR_MAILBOX_SEQ and del_seq 5, while 8 is refused.
cs_mailbox_acquire_c TakeMail(Request& request, const cs_mailbox_acquire_s& form) {
  Player& player = request.player();
  std::vector<Mail>& mailbox = player.account().mailbox;
  Require(form.seq > 0 && form.seq <= player.account().lastMailSeq, Error::ERROR_MAILBOX_NONE_EXIST);
  const auto found = std::ranges::find(mailbox, form.seq, &Mail::seq);
  const bool isGone = found == mailbox.end();
  if (!isGone) {
    const Mail mail = *found;  // NOLINT(performance-unnecessary-copy-initialization): it outlives its erasure.
    // Tested before the erasure, so that a mail whose goods don't fit stays in the mailbox.
    Require(player.CanHold(mail.goods), Error::ERROR_OVERFLOW);
    mailbox.erase(found);
    player.Give(mail.goods);
    if (mail.message == MailMessage::HeartDemand) {
      // The roles turn round here: whoever takes the demand sends the heart, and the asker
      // receives it. If the asker isn't found, the mail is used up all the same.
      if (Player* asker = request.Find(mail.senderUid)) AnswerWithHeart(player, *asker);
    }
  }
  auto reply = player.Report<cs_mailbox_acquire_c>();
  reply.del_seq = form.seq;
  if (isGone) reply.error = static_cast<int>(Error::ERROR_MAILBOX_SEQ);
  return reply;
}

cs_quest_info_c Quests(Request& request, const cs_quest_info_s&) {
  request.player().StartDueQuests();
  return {{}, request.player().DescribeQuests()};
}

cs_quest_reward_c RewardQuest(Request& request, const cs_quest_reward_s& form) {
  request.player().RewardQuest(form.quest_idx);
  auto reply = request.player().Report<cs_quest_reward_c>();
  reply.req_quest_idx = form.quest_idx;
  return reply;
}

cs_open_event_c WelcomeGift(Request& request, const cs_open_event_s&) {
  Player& player = request.player();
  for (const MST_BOOKING_REWARD& row : request.master.GetMST_BOOKING_REWARDs()) {
    // The claim is made per row, so a row added to the table later still reaches players who
    // claimed the older ones.
    if (!player.ClaimOnce(Format("welcome {0}", row.id))) continue;
    for (const Amount& gift : {Amount{row.goods_type_1, row.goods_price_1, row.goods_vol_1},
                               Amount{row.goods_type_2, row.goods_price_2, row.goods_vol_2},
                               Amount{row.goods_type_3, row.goods_price_3, row.goods_vol_3}}) {
      if (gift.type != eGoodsType::None) player.Deliver({static_cast<MailMessage>(row.mail_id), gift});
    }
  }
  return player.Report<cs_open_event_c>();
}

cs_lumio_reservation_c LumioGift(Request& request, const cs_lumio_reservation_s&) {
  Player& player = request.player();
  // The provider is tested first, so that other accounts don't use up the claim. One claim covers
  // all rows.
  if (player.account().identity.provider == "lumio" && player.ClaimOnce("lumio")) {
    for (const MST_LUMIO_RESERVATION& row : request.master.GetMST_LUMIO_RESERVATIONs()) {
      player.Deliver({MailMessage::Reservation, GoodsOf(row)});
    }
  }
  return player.Report<cs_lumio_reservation_c>();
}

// The game asks after every stage, so this also brings whatever mail has arrived unseen, such as friends' hearts.
cs_push_gift_c DailyPost(Request& request, const cs_push_gift_s&) {
  Player& player = request.player();
  for (const MST_DAILYRUBY_REWARD& row : request.master.GetMST_DAILYRUBY_REWARDs()) {
    // The dates are tested before the claim, so a row outside its dates claims nothing.
    if (!IsBetween(request, row.start_date, row.end_date) || !player.ClaimDaily(Format("post {0}", row.id))) continue;
    player.Deliver({static_cast<MailMessage>(row.mail_id), ItemOf(row)});
  }
  cs_push_gift_c reply;
  for (Mail& mail : player.account().mailbox) {
    if (!mail.announced) reply.mail_box_info.push_back(player.Announce(mail));
  }
  return reply;
}

// The calendars follow each other in the order of the table, and then begin again.
cs_attendance_event_info_c Attend(Request& request, const cs_attendance_event_info_s&) {
  Player& player = request.player();
  const std::vector<mst_attendance_event> days = request.master.Getmst_attendance_events();
  // Returns before the daily claim, so that an empty table doesn't use up the day.
  if (days.empty()) return {};
  const bool isNewDay = player.ClaimDaily("attendance");
  // Only days on which the player came are counted, so a missed day skips no gift. The floor of 1
  // keeps the index below from starting under 0 when the count is still 0.
  const int attended = std::max(player.account().attendedDays += isNewDay, 1);
  // With 14 rows, the 14th day gives index 13, and the 15th gives 14 % 14 = 0, the first row
  // again.
  const mst_attendance_event& day = days[(attended - 1) % days.size()];
  if (isNewDay) player.Deliver({MailMessage::Attendance, GoodsOf(day), std::to_string(day.day_id)});

  auto reply = player.Report<cs_attendance_event_info_c>();
  reply.type = isNewDay;
  reply.event_id = day.event_id;
  reply.num = day.day_id;
  return reply;
}

cs_daily_attendance_c DailyLoginGift(Request& request, const cs_daily_attendance_s&) {
  Player& player = request.player();
  const bool isNewDay = player.ClaimDaily("login");
  if (isNewDay) {
    player.Deliver(
        {MailMessage::DailyLogin, GoodsOf(Require(request.master.GetMST_DAILY_REWARD(1), Error::ERROR_MST_INFO))});
  }
  auto reply = player.Report<cs_daily_attendance_c>();
  reply.type = isNewDay;
  return reply;
}

// The days that a pass has left after today, or none when it is not running. A running pass mails its reward.
int RunPass(Player& player, const mst_product_daily_all& pass) {
  const std::map<int, int>& passes = player.account().passes;
  const auto held = passes.find(pass.product_id);
  // The map holds the number of the pass's last day, which still counts: with a last day of 100,
  // day 98 leaves 2, day 100 leaves 0 and can still mail the reward, and day 101 gives kNoTime.
  if (held == passes.end() || held->second < player.Today()) return ServerDefine::kNoTime;
  if (player.ClaimDaily(Format("pass {0}", pass.product_id))) {
    player.Deliver({MailMessage::MonthlyPass, {pass.da_item_type, pass.da_item_price, pass.da_item_vol}});
  }
  return held->second - player.Today();
}

cs_monthly_info_c MonthlyPasses(Request& request, const cs_monthly_info_s&) {
  Player& player = request.player();
  std::vector<int> daysLeft;
  for (const mst_product_daily_all& pass : request.master.Getmst_product_daily_alls())
    daysLeft.push_back(RunPass(player, pass));
  // The reply has two places, filled in the order of the table; a place without a pass gets
  // kNoTime.
  daysLeft.resize(2, ServerDefine::kNoTime);

  auto reply = player.Report<cs_monthly_info_c>();
  reply.end_time = daysLeft[0];
  reply.end_time_2 = daysLeft[1];
  // The game tells the player once, when the last pass has ended.
  if (std::ranges::max(daysLeft) == ServerDefine::kNoTime && !player.account().passes.empty()) {
    // Emptying the passes is what makes the flags go out once, as the next request finds none.
    // This needs kNoTime to be below 0, or a pass on its last day would count as ended.
    player.account().passes.clear();
    reply.guide_flag = reply.guide_flag_2 = 1;
  }
  return reply;
}

cs_package_character_info_c OwnedPackages(Request& request, const cs_package_character_info_s&) {
  return {{}, request.player().account().ownedPackages};
}

// The day's first call resets the count, so no timer is needed. The stored field may still hold an
// earlier day's count until then, so read it through here.
int& AdvertsToday(Player& player) {
  if (player.ClaimDaily(kAdvertDay)) player.account().advertsToday = 0;
  return player.account().advertsToday;
}

template <class Reply>
Reply ReportAdverts(Player& player) {
  auto reply = player.Report<Reply>();
  reply.ad_cnt = AdvertsToday(player);
  reply.ad_remain_time = player.SecondsLeftToday();
  reply.ad_next_remain_time = player.SecondsUntil(player.account().nextAdvertAt);
  return reply;
}

cs_etc_info_c AdvertsAndSales(Request& request, const cs_etc_info_s&) {
  auto reply = ReportAdverts<cs_etc_info_c>(request.player());
  const int64_t age = std::max<int64_t>(request.now - request.player().account().createdAt, 0);
  for (const mst_package_price& package : request.master.Getmst_package_prices()) {
    if (!IsBetween(request, package.start_date, package.end_date)) continue;
    // An account 10 days old is 3 days into its second round and has 4 days left. At the exact
    // turn of a round the full 7 days are given, not 0.
    reply.package_remain_time.push_back(
        {package.package_id, static_cast<int>(kSaleRoundSeconds - age % kSaleRoundSeconds)});
  }
  return reply;
}

cs_ad_reward_c RewardAdvert(Request& request, const cs_ad_reward_s&) {
  Player& player = request.player();
  Require(player.account().nextAdvertAt <= request.now, Error::ERROR_NOTIME);
  // The count goes up before the comparison: with a limit of 5, the fifth advert passes and the
  // sixth is refused. The waiting time is tested first, so a request that comes too early isn't
  // counted.
  Require(++AdvertsToday(player) <= request.config.ad_times_limit, Error::ERROR_OVERFLOW);
  player.account().nextAdvertAt = request.now + request.config.ad_waiting_minute * Player::kSecondsPerMinute;
  player.Give(GoodsOf(request.Draw(request.master.Getmst_ad_rewards(), &mst_ad_reward::item_rate)));
  return ReportAdverts<cs_ad_reward_c>(player);
}

}  // namespace

// A handler has a page only if it is listed here. AddAll leaves the need for a session to the base
// of each form.
void AddRewardPages(PageTable& table) {
  table.AddAll(Mailbox, TakeMail, Quests, RewardQuest, WelcomeGift, LumioGift, DailyPost, Attend, DailyLoginGift,
               MonthlyPasses, OwnedPackages, AdvertsAndSales, RewardAdvert);
}

}  // namespace Tumbleroo::Server
