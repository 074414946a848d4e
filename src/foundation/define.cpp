/*
 * Turns ids and numbers from the server and the master data into the limits, icon names and texts
 * shown for goods, quests and mails. One constant table gives goods types their limits and icons,
 * while names come from the string table, for characters and items by way of their master data
 * rows. A mail message combines these: its row names up to four parameters, each becomes a text,
 * and the texts are filled into the message. A missing row leads to a plainer or empty text, not
 * to an exception.
 */
#include "foundation/define.h"

#include "foundation/app_settings.h"
#include "foundation/text/string_local_util.h"
#include "foundation/upper_layers.h"
#include "masterdata/data_manager.h"
#include "masterdata/sqlite.h"
#include "protocol/packets/elements.h"
#include "protocol/packets/server_define.h"

namespace Tumbleroo::OutGame {
namespace {

using Text = StringLocalUtil;

constexpr double kAlmostEndSeconds = 3600;
constexpr std::array kQuestTypesWithoutGoalText = {8600, 8800, 8900};

// No `maximum` means that the amount is unlimited, and an empty `sprite` that the type has no icon
// of its own.
struct GoodsDefinition {
  eGoodsType type;
  std::optional<int> maximum;
  const char* sprite;
};

constexpr GoodsDefinition kGoods[] = {
    {eGoodsType::Ruby, 999999, "icon_100_ruby"},
    {eGoodsType::Gold, 999999, "icon_100_gold"},
    {eGoodsType::Heart, Define::MAX_HEART, "icon_100_heart"},
    {eGoodsType::InfiniteHeart, std::nullopt, "icon_100_heart_infinity"},
    {eGoodsType::CapsuleTicket, 999, "icon_ticket_capsule"},
    {eGoodsType::CouponNormal, 99, "icon_ticket_normal"},
    {eGoodsType::CouponPremium, 99, "icon_ticket_premium"},
    {eGoodsType::CouponClassFix, 99, ""},
    {eGoodsType::Character, 999, ""},
    {eGoodsType::Item, 99, ""},  // Each item has an icon of its own.
    {eGoodsType::PackageItem, std::nullopt, "img_package_01"},
    {eGoodsType::CharacterPiece, std::nullopt, "icon_100_puzzle1"},
    {eGoodsType::CharSpecialPiece, std::nullopt, "icon_100_puzzle2"},
    {eGoodsType::SpecialPackage, std::nullopt, "img_package_02"},
};

GoodsDefinition DefinitionOf(eGoodsType type) {
  const auto* goods = std::ranges::find(kGoods, type, &GoodsDefinition::type);
  // A type that is not in the table counts as unlimited and without an icon, so callers need no
  // check of their own.
  return goods == std::end(kGoods) ? GoodsDefinition{type, std::nullopt, ""} : *goods;
}

// The ids come from the server, which may know goods that this client's master data does not.
void LogUnknownGoods(eGoodsType type, int id) { Log::Warning("The master data has no {0} {1}", type, id); }

// Describes the first row only, even when the package holds more. Without rows, the unknown id is
// logged and the text is empty.
std::string FirstContent(const auto& rows, eGoodsType type, int id) {
  if (!rows.empty()) return Text::GetGoodsBaseText(rows[0].item_type, rows[0].item_price, rows[0].item_vol);
  LogUnknownGoods(type, id);
  return "";
}

}  // namespace

std::string Define::GooglePlayMarketURL() { return AppSettings::Current().androidStoreUrl; }
std::string Define::AppStoreMarketURL() { return AppSettings::Current().iosStoreUrl; }

std::optional<int> Define::MaxGoods(eGoodsType type) { return DefinitionOf(type).maximum; }

// Tells whether the player's amount stays within its bounds after a change by `value`, which may
// be negative. With 98 normal coupons, 1 more is accepted and 2 more are refused, as 100 exceeds
// 99; taking 4 from 3 is refused as well. The sum is taken in 64 bits so that it cannot overflow.
bool Define::IsCheckGoods(eGoodsType checktype, int value) {
  const int64_t amount = int64_t{UpperLayers::PlayerGoodsCount(static_cast<int>(checktype))} + value;
  const std::optional<int> maximum = MaxGoods(checktype);
  return amount >= 0 && (!maximum || amount <= *maximum);
}

std::string Define::GetGoodsSpriteName(eGoodsType type, int goodsPrice, int /*goodsVol*/) {
  // For an item, goodsPrice is not a price but the item's id.
  return type == eGoodsType::Item ? GetItemSpriteName(goodsPrice) : DefinitionOf(type).sprite;
}

std::string Define::GetItemSpriteName(int itemmidx) { return Text::ConvertItemIDToSPName(itemmidx); }

// What goodsPrice means depends on the type: the id of a character, item, product or package, or
// the number put before the name of a CouponClassFix. A case that finds no name of its own breaks
// out of the switch and gets the general name of its type from the last line.
std::string Define::GetGoodsName(eGoodsType type, int goodsPrice, int /*goodsVol*/) {
  switch (type) {
    case eGoodsType::CouponClassFix: return Format("{0} {1}", goodsPrice, Text::GetStrTable("CouponClassFix"));
    case eGoodsType::Character:
      if (const auto row = DataManager::Getmst_character(goodsPrice)) return Text::GetStrTable(row->char_name_id);
      LogUnknownGoods(type, goodsPrice);
      break;
    case eGoodsType::Item:
      if (const auto rows = DataManager::GetMST_ITEM_id(goodsPrice); !rows.empty()) {
        return Text::GetStrTable(rows[0].item_name_id);
      }
      LogUnknownGoods(type, goodsPrice);
      break;
    case eGoodsType::PackageItem: return Text::GetStrTable(Format("product{0}", goodsPrice));
    case eGoodsType::SpecialPackage: return Text::GetStrTable(Format("package_{0}", goodsPrice));
    case eGoodsType::CharacterPiece:
    case eGoodsType::CharSpecialPiece:
      // For 7, the text of "char_7" is put into that of "restore_10". An id of 0 or less belongs
      // to no single character and gets the general name.
      if (goodsPrice > 0) return Text::FormatText("restore_10", Text::GetStrTable(Format("char_{0}", goodsPrice)));
      break;
    default: break;
  }
  return Text::GetStrTable(EnumName(type));
}

// Only the two package types have contents to describe; other types give an empty text.
std::string Define::GetUnpackedGoodsDesc(eGoodsType type, int goodsPrice) {
  if (type == eGoodsType::PackageItem) {
    return FirstContent(DataManager::Getmst_product_all_product_id(goodsPrice), type, goodsPrice);
  }
  if (type == eGoodsType::SpecialPackage) {
    return FirstContent(DataManager::Getmst_package_all_package_id(goodsPrice), type, goodsPrice);
  }
  return "";
}

std::string Define::GetQuestGoalDesc(const MST_QUEST& quest) {
  return std::ranges::count(kQuestTypesWithoutGoalText, quest.quest_type) ? "" : Text::GetStrTable(quest.quest_goal_id);
}

// The order of the checks decides what is shown when several apply. A completed quest stays
// Complete however little time is left, and an event quest close to its end is shown as such even
// if it is new.
Define::QuestDisplayState Define::DisplayStateOf(int id, int state, int type, double endTime) {
  const auto questState = static_cast<ServerDefine::QuestState>(state);
  if (questState == ServerDefine::QuestState::Complete) return QuestDisplayState::Complete;
  if (questState != ServerDefine::QuestState::Progress) return QuestDisplayState::None;
  const bool timed = static_cast<ServerDefine::QuestType>(type) == ServerDefine::QuestType::Event;
  // Applies with 3599 seconds left but not with 3600, and also once the end has passed. For other
  // quest types endTime is ignored.
  if (timed && endTime - Time::RealNow() < kAlmostEndSeconds) return QuestDisplayState::TimeAlmostEnd;
  return UpperLayers::IsNewQuest(id) ? QuestDisplayState::New : QuestDisplayState::Progress;
}

Define::QuestTag Define::TagOf(QuestDisplayState state) {
  // In the order of the states. The texts are the same in every language.
  constexpr QuestTag kTags[] = {{"", ""},
                                {"icon_quest_01", "신규"},
                                {"icon_quest_02", "진행"},
                                {"icon_quest_03", "마감임박!!"},
                                {"icon_quest_04", "완료"}};
  // The state's number is the index, so a new state needs a row at the same place in the table.
  return kTags[static_cast<int>(state)];
}

// The message number serves twice, as the id of the row that names the parameters and as the key
// of the text they go into.
std::string Define::GetMailMessageText(const mail_box_info& mailInfo) {
  std::string key = std::to_string(mailInfo.msg_idx);
  std::optional<Description_Mail> row;
  try {
    row = DataManager::GetDescription_Mail(mailInfo.msg_idx);
  } catch (const MyData::SqliteError& error) {
    Log::Warning("The mail message {0} cannot be read: {1}", key, error.what());
  }
  if (!row) return key;
  std::vector<FormatArg> values;
  for (const eMailMsgParameter parameter : {row->parameter1, row->parameter2, row->parameter3, row->parameter4}) {
    // An unused parameter leaves no gap. If parameter1 is None and parameter2 is NickName, the
    // nickname is the first value, and the text must count its values accordingly.
    if (parameter != eMailMsgParameter::None) values.emplace_back(GetMailParameterText(mailInfo, parameter));
  }
  return Text::Fill(Text::GetStrTable(key), values);
}

std::string Define::GetMailParameterText(const mail_box_info& mailInfo, eMailMsgParameter paramType) {
  // For mails too, goods_price is passed on as the id that GetGoodsName and GetUnpackedGoodsDesc
  // expect for types such as items and packages.
  const auto type = static_cast<eGoodsType>(mailInfo.goods_type);
  switch (paramType) {
    case eMailMsgParameter::NickName: return mailInfo.nick;
    case eMailMsgParameter::Goods: return Text::GetGoodsBaseText(type, mailInfo.goods_price, mailInfo.goods_vol);
    case eMailMsgParameter::GoodsVolume: return std::to_string(mailInfo.goods_vol);
    case eMailMsgParameter::GoodsName: return GetGoodsName(type, mailInfo.goods_price);
    case eMailMsgParameter::UnpackedItem: return GetUnpackedGoodsDesc(type, mailInfo.goods_price);
    case eMailMsgParameter::MsgValue: return mailInfo.msg;
    // A parameter kind that is not handled above still yields a value, though an empty one, so the
    // values after it keep their positions.
    default: return "";
  }
}

}  // namespace Tumbleroo::OutGame
