// Characters, draws and capsules, and what rubies and gold can buy.
#include "server/pages/page_table.h"

namespace Tumbleroo::Server {
namespace {

// Answers the pages that show characters, puzzles, items and hearts, and those that spend goods on
// draws, capsules and purchases. The three character draws meet in DrawCharacter, which takes the
// price, draws a grade and then a prize of that grade; item and heart purchases meet in Buy. The
// handlers change the request's player, and those that spend or give goods answer with the
// player's report, made after the change so that it shows the result. Master data supplies the
// offers, prices and rates.
constexpr int kGoldBox = 11001;
constexpr int kRubyBox = 12001;
constexpr int kFreeCapsule = 30001;

cs_char_info_c Characters(Request& request, const cs_char_info_s&) {
  const Player& player = request.player();
  cs_char_info_c reply;
  for (const OwnedCharacter& character : player.account().characters)
    reply.char_info.push_back(player.Describe(character));
  reply.count = static_cast<int>(reply.char_info.size());
  return reply;
}

cs_char_piece_info_c Puzzles(Request& request, const cs_char_piece_info_s&) {
  cs_char_piece_info_c reply;
  for (const auto& [id, pieces] : request.player().account().puzzles) reply.char_piece.push_back({id, pieces});
  return reply;
}

// The pick may be confirmed more than once, but not changed.
cs_char_select_c PickStarter(Request& request, const cs_char_select_s& form) {
  Player& player = request.player();
  Require(std::ranges::count(Player::kStarterCharacters, form.char_midx) > 0, Error::ERROR_CHAR);
  const OwnedCharacter* active = player.FindCharacter(player.account().activeCharacter);
  // The account stores the active character's index, while the form names a character's id, hence
  // the lookup. Without an active character any starter is accepted; afterwards only a character
  // with the same id is.
  Require(!active || active->id == form.char_midx, Error::ERROR_ALREADY);
  player.UseCharacter(form.char_midx);
  return player.Report<cs_char_select_c>();
}

// Turns an index from a form into the player's own character and refuses one that the player does
// not have. Pages that take char_idx go through here before they change anything.
OwnedCharacter& Owned(Request& request, int index) {
  OwnedCharacter* character = request.player().FindCharacter(index);
  Require(character != nullptr, Error::ERROR_CHAR);
  return *character;
}

cs_char_change_c ChangeCharacter(Request& request, const cs_char_change_s& form) {
  request.player().account().activeCharacter = Owned(request, form.char_idx).index;
  return {{}, form.char_idx};
}

cs_char_skill_get_c Harvest(Request& request, const cs_char_skill_get_s& form) {
  request.player().Harvest(Owned(request, form.char_idx));
  return request.player().Report<cs_char_skill_get_c>();
}

// Draws a grade and then a character of it. The box's own price is paid unless another is given.
template <class Reply>
Reply DrawCharacter(Request& request, int boxId, std::optional<Amount> price = {}) {
  const mst_character_randombox box = Require(request.master.Getmst_character_randombox(boxId), Error::ERROR_NUMBER);
  // A coupon draw passes its own price; otherwise the box's row tells what is paid.
  request.player().Spend(price.value_or(GoodsOf(box)));

  std::vector<mst_randombox_grade> grades = request.master.Getmst_randombox_grades();
  // The table holds the grades of several boxes, so the other boxes' rows are removed before the
  // draw. The rates that Draw goes by are then this box's own.
  std::erase_if(grades, [&](const mst_randombox_grade& row) { return row.randombox_id != box.randombox_id; });
  const int grade = request.Draw(grades, &mst_randombox_grade::random_rate).random_grade;
  std::vector<mst_randombox_kind> prizes = request.master.Getmst_randombox_kinds();
  std::erase_if(prizes, [&](const mst_randombox_kind& row) {
    // What counts is the currency in the box's row, not what was paid. A coupon used on a box
    // priced in rubies can therefore still bring an only_ruby character, while a box with another
    // price never does.
    return row.char_grade != grade || (row.only_ruby && box.goods_type != eGoodsType::Ruby);
  });
  request.player().Give(ItemOf(request.Draw(prizes, &mst_randombox_kind::item_rate)));
  return request.player().Report<Reply>();
}

cs_char_random_c DrawForGoods(Request& request, const cs_char_random_s& form) {
  return DrawCharacter<cs_char_random_c>(request, form.randombox_id);
}

cs_char_gacha_c DrawFromBox(Request& request, const cs_char_gacha_s& form) {
  return DrawCharacter<cs_char_gacha_c>(request, form.box_id);
}

cs_char_ticket_c DrawForCoupon(Request& request, const cs_char_ticket_s& form) {
  // The number is cast before it is checked. That does no harm, as a value that is neither of the
  // two coupons is refused on the next line.
  const auto coupon = static_cast<eGoodsType>(form.type);
  Require(coupon == eGoodsType::CouponNormal || coupon == eGoodsType::CouponPremium, Error::ERROR_GOODS_TYPE);
  const int box = coupon == eGoodsType::CouponNormal ? kGoldBox : kRubyBox;
  // One coupon takes the place of the box's price: a normal coupon opens box 11001, a premium one
  // box 12001.
  return DrawCharacter<cs_char_ticket_c>(request, box, Amount{coupon, 0, 1});
}

// Takes one kind of goods out of a reply's final totals, for pages where the game does the adding
// itself. The account is not touched. The totals hold the type as a plain number, hence the cast.
void DropTotals(std::vector<final_goods_info>& totals, eGoodsType type) {
  std::erase_if(totals, [type](const final_goods_info& total) { return total.goods_type == static_cast<int>(type); });
}

cs_lucky_capsule_c OpenCapsule(Request& request, const cs_lucky_capsule_s& form) {
  Player& player = request.player();
  const mst_capsule capsule = Require(request.master.Getmst_capsule(form.lucky_capsule_id), Error::ERROR_NUMBER);
  // Only this capsule has a wait. A freeCapsuleAt equal to now is already open, and the next time
  // is counted from this opening, not from when the capsule became free, so waits do not pile up.
  if (capsule.id == kFreeCapsule) {
    Require(player.account().freeCapsuleAt <= request.now, Error::ERROR_NOTIME);
    player.account().freeCapsuleAt = request.now + request.config.free_capsule_time * Player::kSecondsPerHour;
  }
  player.Spend(GoodsOf(capsule));
  std::vector<mst_capsule_rate> prizes = request.master.Getmst_capsule_rates();
  // Prizes are matched by capsule_id, which is not the row's own id, so two capsules with the same
  // capsule_id draw from the same prizes.
  std::erase_if(prizes, [&](const mst_capsule_rate& row) { return row.capsule_id != capsule.capsule_id; });
  player.Give(GoodsOf(request.Draw(prizes, &mst_capsule_rate::normal_rate)));

  auto reply = player.Report<cs_lucky_capsule_c>();
  DropTotals(reply.final_goods_info, eGoodsType::Item);  // The game adds a capsule's items from the gains.
  return reply;
}

cs_item_info_c Items(Request& request, const cs_item_info_s&) {
  cs_item_info_c reply;
  for (const auto& [id, count] : request.player().account().items) reply.item_info.push_back({id, count});
  reply.count = static_cast<int>(reply.item_info.size());
  return reply;
}

// Room is checked before the price is taken, so nobody pays for goods that they cannot hold.
void Buy(Player& player, const Amount& goods, const Amount& price) {
  Require(player.CanHold(goods), Error::ERROR_OVERFLOW);
  player.Spend(price);
  player.Give(goods);
}

cs_item_buy_c BuyItem(Request& request, const cs_item_buy_s& form) {
  const MST_ITEM_SHOP offer = Require(request.master.GetMST_ITEM_SHOP_shop_id(form.shop_idx), Error::ERROR_ITEM);
  // Both arguments are amounts, so their order matters: ItemOf gives what the offer sells, GoodsOf
  // what it costs.
  Buy(request.player(), ItemOf(offer), GoodsOf(offer));
  return request.player().Report<cs_item_buy_c>();
}

cs_heart_buy_c BuyHearts(Request& request, const cs_heart_buy_s& form) {
  const MST_CONFIG& config = request.config;
  // Hearts are sold in these three sizes, and each price is for the whole bundle: 5 hearts cost
  // heart_buy_price rubies in total, and 3 are refused. The check below also guarantees that
  // prices.at finds its entry.
  const std::map<int, int> prices = {
      {1, config.heart_buy_one}, {5, config.heart_buy_price}, {10, config.heart_buy_ten}};
  Require(prices.contains(form.heart), Error::ERROR_NUMBER);
  Buy(request.player(), {eGoodsType::Heart, 0, form.heart}, {eGoodsType::Ruby, 0, prices.at(form.heart)});

  auto reply = request.player().Report<cs_heart_buy_c>();
  DropTotals(reply.final_goods_info, eGoodsType::Heart);  // The game adds the hearts that it bought itself.
  return reply;
}

cs_heart_info_c Hearts(Request& request, const cs_heart_info_s&) { return request.player().Report<cs_heart_info_c>(); }

}  // namespace

// A handler is served only once it is listed here.
void AddCharacterPages(PageTable& table) {
  table.AddAll(Characters, Puzzles, PickStarter, ChangeCharacter, Harvest, DrawForGoods, DrawFromBox, DrawForCoupon,
               OpenCapsule, Items, BuyItem, BuyHearts, Hearts);
}

}  // namespace Tumbleroo::Server
