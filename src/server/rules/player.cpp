// The player's time, goods and mail.
#include "server/rules/player.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "engine/net/web_request.h"
#include "platform/local_accounts.h"

namespace Tumbleroo::Server {
namespace {

using enum eGoodsType;

constexpr int kStartingRubies = 50;
constexpr int kStartingGold = 2000;
constexpr int kStartingItems = 2;

// The most that a player can hold, for the kinds that are counted.
std::optional<int> LimitOf(eGoodsType type) {
  // A kind that is missing here has no limit, and Give refuses it unless it has a case of its own.
  static constexpr std::pair<eGoodsType, int> kLimits[] = {
      {Ruby, 999999},     {Gold, 999999},      {Heart, 15},          {CapsuleTicket, 999},
      {CouponNormal, 99}, {CouponPremium, 99}, {CouponClassFix, 99}, {Item, 999}};
  for (const auto& [kind, limit] : kLimits) {
    if (kind == type) return limit;
  }
  return std::nullopt;
}

Error ShortageOf(eGoodsType type) {
  static constexpr std::pair<eGoodsType, Error> kShortages[] = {{Ruby, Error::ERROR_RUBY},
                                                                {Gold, Error::ERROR_GOLD},
                                                                {Heart, Error::ERROR_HEART},
                                                                {Item, Error::ERROR_GAME_ITEM}};
  for (const auto& [kind, error] : kShortages) {
    if (kind == type) return error;
  }
  return Error::ERROR_LACK;
}

template <class Key>
int CountIn(const std::map<Key, int>& counts, Key key) {
  // Looks up with find, since the index operator would add a zero entry to the account.
  const auto found = counts.find(key);
  return found == counts.end() ? 0 : found->second;
}

}  // namespace

bool IsPictureAddress(std::string_view address) {
  return address.size() <= kLongestPictureAddress && engine::IsWebAddress(address);
}

std::string BoundedName(std::string_view name) {
  static constexpr std::string_view kReplacement = "\uFFFD";
  std::string bounded;
  bounded.reserve(name.size());
  int marks = 0;
  const auto length = static_cast<int32_t>(name.size());
  for (int32_t at = 0; at < length;) {
    const int32_t start = at;
    UChar32 character = 0;
    // Moves `at` past one character, or past a broken sequence, for which `character` becomes
    // negative.
    U8_NEXT(name.data(), at, length, character);  // NOLINT(bugprone-inc-dec-in-conditions): ICU's own step
    if (character < 0) {
      bounded += kReplacement;
      // The replacement stands as a new letter, so marks after it are counted from zero.
      marks = 0;
      continue;
    }
    // Controls and direction overrides would turn the words around the name when it is drawn for others.
    if (u_charType(character) == U_CONTROL_CHAR || u_hasBinaryProperty(character, UCHAR_BIDI_CONTROL)) continue;
    // What extends the letter before it, as the rules of grapheme clusters say.
    const auto kind =
        static_cast<UGraphemeClusterBreak>(u_getIntPropertyValue(character, UCHAR_GRAPHEME_CLUSTER_BREAK));
    const bool isMark = kind == U_GCB_EXTEND || kind == U_GCB_SPACING_MARK || kind == U_GCB_ZWJ;
    // Of ten marks in a row the first eight stay. Controls skipped above do not touch the count,
    // so putting them between marks does not restart it.
    marks = isMark ? marks + 1 : 0;
    if (marks <= kMostMarksOnALetter) bounded += name.substr(start, at - start);
  }
  return bounded;
}

std::string Circumstances::PictureUrl(const std::string& picture) const {
  const bool isAddress = picture.find("://") != std::string::npos;
  if (!isAddress) return LocalAccounts::PictureUrl(serverUrl, picture);
  return IsPictureAddress(picture) ? picture : "";
}

Player::Player(Account account, const Circumstances& world) : account_(std::move(account)), world_(world) {
  RechargeHearts();
  // An expiry of 0 means that the mail never expires; one that falls exactly on `now` is already
  // over.
  std::erase_if(account_.mailbox, [&](const Mail& mail) { return mail.expiresAt != 0 && mail.expiresAt <= world.now; });
  ExpireQuests();
  // Comes last, so that the report tells only what happens after the account has been caught up.
  ForgetChanges();
}

void Player::Begin() {
  account_.createdAt = account_.heartRechargeFrom = world_.now;
  account_.currencies = {{Ruby, kStartingRubies}, {Gold, kStartingGold}, {Heart, kRechargedHearts}};
  for (const MST_ITEM& item : world_.master.GetMST_ITEMs()) {
    // Items with a `random_id` are opened for a drawn content when given, so they are not part of
    // the start.
    if (item.random_id == 0) account_.items[item.id] = kStartingItems;
  }
}

int Player::Today() const {
  // The day turns at midnight in the player's zone: at 54000 seconds, 15:00 UTC on day 0, an
  // offset of 9 hours gives 86400 / 86400, so day 1.
  return static_cast<int>((world_.now + account_.identity.utcOffsetHours * kSecondsPerHour) / DateTime::kSecondsPerDay);
}

int Player::SecondsLeftToday() const {
  // Turns the start of the next local day back into UTC, the reverse of the sum in Today.
  return SecondsUntil((Today() + 1) * DateTime::kSecondsPerDay - account_.identity.utcOffsetHours * kSecondsPerHour);
}

int Player::SecondsUntil(int64_t time) const {
  // Clamped while still 64 bits wide, so a distant time becomes the largest int rather than
  // wrapping.
  return static_cast<int>(std::clamp<int64_t>(time - world_.now, 0, std::numeric_limits<int>::max()));
}

// The insertion succeeds only when the name has no entry yet, which makes the test and the record
// one step.
bool Player::ClaimOnce(const std::string& gift) { return account_.giftDays.try_emplace(gift, Today()).second; }

bool Player::ClaimDaily(const std::string& gift) {
  if (ClaimOnce(gift)) return true;
  int& lastDay = account_.giftDays[gift];
  // A recorded day later than today refuses too, so a changed zone or a clock put back does not
  // make the gift due twice.
  if (lastDay >= Today()) return false;
  lastDay = Today();
  return true;
}

int Player::Count(eGoodsType type, int id) const {
  return type == Item ? CountIn(account_.items, id) : CountIn(account_.currencies, type);
}

void Player::SetCount(eGoodsType type, int id, int count) {
  (type == Item ? account_.items[id] : account_.currencies[type]) = count;
  // Kinds other than items are noted under id 0, so each appears once in the set of totals.
  ReportTotal(type, type == Item ? id : 0);
}

bool Player::CanHold(const Amount& amount) const {
  const std::optional<int> limit = LimitOf(amount.type);
  // Subtracts from the limit rather than adding to the count, which could overflow. With 12 of 15
  // hearts held, 3 more fit and 4 do not.
  return !limit || amount.count <= *limit - Count(amount.type, amount.id);
}

void Player::Give(const Amount& amount) {
  if (amount.type == None || amount.count <= 0) return;
  // The amount is not split: with 10 hearts held, a gift of 6 goes to the mailbox whole.
  if (!CanHold(amount)) return Deliver({MailMessage::Overflow, amount});
  switch (amount.type) {
    case Item: return GiveItem(amount);
    case CharacterPiece:
    case CharSpecialPiece: return GivePieces(amount);
    // The product and package cases return, because their contents come back through Give one by
    // one and are noted there. Cases that break are noted once, at the end.
    case PackageItem:
      for (int i = 0; i < amount.count; ++i) GiveProduct(amount.id);
      return;
    case SpecialPackage:
      for (int i = 0; i < amount.count; ++i) GivePackage(amount.id);
      return;
    case Character:
      for (int i = 0; i < amount.count; ++i) GiveCharacter(amount.id);
      break;
    case Exp: GiveExperience(amount.count); break;
    case InfiniteHeart:  // Counted in minutes.
      // Adds to the time still running: 30 minutes given while 10 are left make 40.
      account_.unlimitedHeartsUntil =
          std::max(account_.unlimitedHeartsUntil, world_.now) + int64_t{amount.count} * kSecondsPerMinute;
      break;
    default:
      // Without a limit CanHold lets any amount pass, so a kind that nothing here can store is
      // stopped at this point.
      Require(LimitOf(amount.type).has_value(), Error::ERROR_GOODS_TYPE);
      SetCount(amount.type, 0, Count(amount.type) + amount.count);
  }
  changes_.gains.push_back(amount);
}

void Player::GiveItem(const Amount& amount) {
  const MST_ITEM item = Require(world_.master.GetMST_ITEM_id(amount.id), Error::ERROR_ITEM);
  if (item.random_id == 0) {
    SetCount(Item, item.id, Count(Item, item.id) + amount.count);
    changes_.gains.push_back(amount);
    return;
  }
  std::vector<MST_ITEM_RANDOM> contents = world_.master.GetMST_ITEM_RANDOMs();
  std::erase_if(contents, [&](const MST_ITEM_RANDOM& row) { return row.random_id != item.random_id; });
  // Each one is drawn separately, and its content goes through Give, so it may overflow into the
  // mailbox or be opened in turn.
  for (int i = 0; i < amount.count; ++i) Give(ItemOf(world_.Draw(contents, &MST_ITEM_RANDOM::item_rate)));
}

void Player::GiveProduct(int productId) {
  for (const mst_product_all& row : world_.master.Getmst_product_all_product_id(productId)) Give(ItemOf(row));
  for (const mst_product_daily_all& pass : world_.master.Getmst_product_daily_alls()) {
    if (pass.product_id != productId) continue;
    int& lastDay = account_.passes[productId];
    // A pass that has run out counts from yesterday, so that today is its first day: 30 days
    // bought on day 100 last through day 129. One that still runs to day 110 is extended to 140.
    lastDay = std::max(lastDay, Today() - 1) + pass.day;
  }
}

void Player::GivePackage(int packageId) {
  for (const mst_package_all& row : world_.master.Getmst_package_all_package_id(packageId)) Give(ItemOf(row));
  // The contents are given on each purchase, but the package is listed as owned once.
  if (std::ranges::count(account_.ownedPackages, packageId) == 0) account_.ownedPackages.push_back(packageId);
}

void Player::Spend(const Amount& price) {
  if (price.type == None) return;
  const int held = Count(price.type, price.id);
  // Throws before anything is taken, so a refusal leaves the count alone.
  Require(held >= price.count, ShortageOf(price.type));
  SetCount(price.type, price.id, held - price.count);
}

void Player::RechargeHearts() {
  // At least 1, since the interval is a divisor below.
  const int64_t interval = std::max(world_.config.heart_charge_time, 1);
  int64_t& from = account_.heartRechargeFrom;
  int& hearts = account_.currencies[Heart];
  // Hearts can be given beyond the recharge limit; the inner max then keeps the upper bound at 0,
  // as clamp needs bounds in order. The lower bound covers a clock put back.
  const int64_t earned = std::clamp<int64_t>((world_.now - from) / interval, 0, std::max(kRechargedHearts - hearts, 0));
  // With an interval of 600 seconds, 1500 passed and 2 hearts held, 2 are earned; `from` moves on
  // by 1200 and the other 300 seconds count towards the next heart.
  hearts += static_cast<int>(earned);
  // The wait begins anew while nothing recharges, and when the clock has been put back.
  from = hearts >= kRechargedHearts ? world_.now : std::min(from + earned * interval, world_.now);
}

int Player::SecondsToNextHeart() const {
  if (Count(Heart) >= kRechargedHearts) return 0;
  return SecondsUntil(account_.heartRechargeFrom + world_.config.heart_charge_time);
}

bool Player::MakeRoomForLetter() {
  std::vector<Mail>& mailbox = account_.mailbox;
  if (mailbox.size() < kMostLetters) return true;
  const auto isBare = [](const Mail& mail) { return mail.goods.type == None || mail.goods.count <= 0; };
  // Usually 1, but more when earned mail has pushed the mailbox past the limit: 203 letters give
  // 4.
  size_t excess = mailbox.size() + 1 - kMostLetters;
  // Counted before anything is erased, so that a refusal drops nothing. It also guarantees that
  // the loop below finds enough letters before the end.
  if (static_cast<size_t>(std::ranges::count_if(mailbox, isBare)) < excess) return false;
  // The mailbox is in the order of delivery.
  for (auto mail = mailbox.begin(); excess > 0;) {
    if (!isBare(*mail)) {
      ++mail;
      continue;
    }
    mail = mailbox.erase(mail);
    --excess;
  }
  return true;
}

bool Player::DeliverFromPlayer(Mail mail) {
  if (!MakeRoomForLetter()) return false;
  Deliver(std::move(mail));
  return true;
}

void Player::Deliver(Mail mail) {
  // The result is ignored on purpose of the rule that earned mail always goes in. After
  // DeliverFromPlayer there is room already, and this changes nothing.
  MakeRoomForLetter();
  const int days = mail.senderUid != 0 ? world_.config.msg_friend_time : world_.config.msg_reward_time;
  // The number only grows, so it stays unique in the mailbox even after letters are erased.
  mail.seq = ++account_.lastMailSeq;
  // What was earned but could not be held waits for as long as it takes.
  if (mail.message != MailMessage::Overflow && days > 0) mail.expiresAt = world_.now + days * DateTime::kSecondsPerDay;
  // Notes the number before the mail is moved away.
  changes_.mail.insert(mail.seq);
  account_.mailbox.push_back(std::move(mail));
}

mail_box_info Player::Announce(Mail& mail) {
  mail.announced = true;
  // A mail that never expires has an `end_date` of 0, as SecondsUntil gives for a time of 0.
  return {.tab = mail.senderUid != 0 ? ServerDefine::kFriendMailTab : 0,
          .seq = mail.seq,
          .nick = mail.senderName,
          .msg_idx = static_cast<int>(mail.message),
          .goods_type = static_cast<int>(mail.goods.type),
          .goods_price = mail.goods.id,
          .goods_vol = mail.goods.count,
          .end_date = SecondsUntil(mail.expiresAt),
          .fb_pic_url = world_.PictureUrl(mail.senderPicture),
          .msg = mail.text,
          .f_uidx = mail.senderUid};
}

std::vector<final_goods_info> Player::ChangedTotals() const {
  std::vector<final_goods_info> totals;
  totals.reserve(changes_.totals.size());
  // Only the kinds were noted; the counts are read now, so several changes to one kind give one
  // entry with its final total.
  for (const auto& [type, id] : changes_.totals)
    totals.push_back(ToElement<final_goods_info>({type, id, Count(type, id)}));
  return totals;
}

std::vector<get_goods_info> Player::Gains() const {
  std::vector<get_goods_info> gains;
  gains.reserve(changes_.gains.size());
  for (const Amount& amount : changes_.gains) gains.push_back(ToElement<get_goods_info>(amount));
  return gains;
}

std::vector<mail_box_info> Player::AnnounceNewMail() {
  std::vector<mail_box_info> announced;
  // Goes through the mailbox rather than the noted numbers, so a letter that has since been
  // dropped to make room is not announced.
  for (Mail& mail : account_.mailbox) {
    if (changes_.mail.contains(mail.seq)) announced.push_back(Announce(mail));
  }
  return announced;
}

}  // namespace Tumbleroo::Server
