// The texts of `StringLocalUtil` that describe characters and goods, and so read the records of the layers above.
#include "engine/base/saturating.h"
#include "foundation/define.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "protocol/packets/elements.h"
#include "startup/userdata/character_info.h"

namespace Tumbleroo::OutGame {
namespace {

using Text = StringLocalUtil;

// Starts each skill's line, and also the text for a character without skills.
constexpr const char* kSkillLineColor = "[000000FF]";
constexpr int kOverflowMailMessage = 859;

// The round values are borders between groups and not skills themselves: 1001 to 1999 are
// production skills, told apart by range alone, while the start, score and repeat skills are
// matched by their exact number.
enum SkillType {
  ProductionBase = 1000,
  StartBase = 2000,
  StartBlocks = 2101,
  StartTurns = 2102,
  StartScore = 2103,
  StartBossAttack = 2104,
  BlockScore = 2501,
  ClearScore = 2601,
  RepeatBase = 3000,
  RepeatBlocks = 3001,
  RepeatRemoval = 3101,
  RepeatTurns = 3201,
  RepeatScore = 3202,
  RepeatSpare = 3203,
  RepeatBossAttack = 3301,
  End = 4000,
};

// What a production skill makes, followed by how long that takes in brackets.
std::string ProductionDesc(const mst_character_skill& skill, const mst_character& character, int levelsGained) {
  // Each level gained takes lv_up_add_skilltime minutes off: 120 minutes with a step of 5 and 4
  // levels gained leave 100. The saturating arithmetic keeps extreme table values from wrapping
  // round.
  const int shortened =
      SubtractSaturated(skill.item_time, MultiplySaturated(character.lv_up_add_skilltime, levelsGained));
  Log::Debug("Production minutes : {0}", shortened);
  // One level's step is also the shortest time: with 30 levels gained, 120 - 150 would be -30, and
  // 5 is shown instead.
  const int minutes = std::max(shortened, character.lv_up_add_skilltime);
  // For an item, goods_price holds the item's id and not a price, so 110010 looks up
  // "item_110010". Other goods are looked up by the name of their enum member.
  const std::string goodsKey =
      skill.goods_type == eGoodsType::Item ? Format("item_{0}", skill.goods_price) : EnumName(skill.goods_type);

  // A unit of zero is left out: 125 minutes give 2 hours and 5 minutes, 120 give the hours alone,
  // and 45 the minutes alone.
  const std::string hours = minutes / 60 > 0 ? Text::FormatText("hour", minutes / 60) : "";
  const std::string rest = minutes % 60 > 0 ? Text::FormatText("minute", minutes % 60) : "";
  return Text::FormatText(skill.skill_name_id, Text::GetStrTable(goodsKey), skill.goods_vol) + "(" +
         Text::JoinUnits(hours, rest) + ")";
}

}  // namespace

std::string StringLocalUtil::BonusInfo(const mst_character& tabledata, const char_info* chardata) {
  const float levelBonus = tabledata.lv_up_add_percent * static_cast<float>(LevelsGained(tabledata, chardata));
  std::string text = GetStrTable("bonusinfo");
  // Without a level bonus the template is cut at "(+", before filling, so "{0}% (+{1}%)" keeps
  // only its first part. A translation that lacks the marker stays whole, since find then returns
  // npos.
  if (levelBonus == 0) text = text.substr(0, text.find("(+"));
  return Fill(text, std::array<FormatArg, 2>{tabledata.bonus_percent, levelBonus});
}

std::string StringLocalUtil::SkillInfo(const mst_character& charTableData, const char_info* charinfo) {
  std::string text;
  for (const int id : {charTableData.skill1_id, charTableData.skill2_id, charTableData.skill3_id}) {
    // An id of 0 or less marks an unused slot; an id without a record is passed over as well.
    if (id <= 0) continue;
    if (const auto skill = DataManager::Getmst_character_skill(id)) {
      text += kSkillLineColor + SkillDesc(*skill, charTableData, charinfo) + "\n";
    }
  }
  return text.empty() ? kSkillLineColor + GetStrTable("skill_0") : text;
}

// Picks the text by skill type. The borders are sorted out first, so that the range test for
// production skills and the switch see only numbers inside a group.
std::string StringLocalUtil::SkillDesc(const mst_character_skill& skilldata, const mst_character& chardata,
                                       const char_info* charinfo) {
  const int type = skilldata.skill_type;
  if (type <= ProductionBase || type == StartBase || type == RepeatBase || type >= End) return "";
  if (type < StartBase) return ProductionDesc(skilldata, chardata, LevelsGained(chardata, charinfo));

  const std::string& key = skilldata.skill_name_id;
  // Grows with the levels gained and stops at 100: a base of 30 with 2.5 a level gives 40 after 4
  // levels, while a base of 90 would reach 110 after 8 and shows 100.
  const float chance = std::min(
      chardata.lv_up_add_skill_percent * static_cast<float>(LevelsGained(chardata, charinfo)) + skilldata.percent,
      100.0f);
  // Looked up on demand, so skills that concern no block don't have a missing block name reported.
  const auto blockName = [&] { return GetStrTable(EnumName(skilldata.block_kind)); };
  switch (type) {
    case StartBlocks: return FormatText(key, chance, blockName(), skilldata.value);
    case StartTurns:
    case StartScore:
    case StartBossAttack:
    case ClearScore: return FormatText(key, chance, skilldata.value);
    case BlockScore: Log::Debug(GetStrTable(key)); return FormatText(key, blockName(), skilldata.value);
    case RepeatBlocks:
    // The order of the values is a contract with the translations: for repeating skills {0} is the
    // cooldown and {1} the chance, whereas for the start skills {0} is the chance.
    case RepeatRemoval: return FormatText(key, skilldata.cool_time, chance, blockName(), skilldata.value);
    case RepeatTurns:
    case RepeatScore:
    case RepeatSpare:
    case RepeatBossAttack: return FormatText(key, skilldata.cool_time, chance, skilldata.value);
    // A number inside the groups without a case of its own, such as 2105, shows this fixed Korean
    // notice with the number, whatever the language.
    default: return Format("아직 지원안해유 : {0}", type);
  }
}

std::string StringLocalUtil::GoodsGetDescString(eGoodsType type, int price, int volume, const mail_box_info* mailInfo) {
  if (type == eGoodsType::None || type == eGoodsType::Character || !IsEnumMember(type)) return "";
  const char* key = type == eGoodsType::InfiniteHeart ? "get_item_hearttime" : "get_goods";
  std::string text = FormatText(key, GetGoodsBaseText(type, price, volume));
  if (!mailInfo) return text;
  // Given a mail, a second line follows: one message index selects the text for a full store,
  // every other one the hint to look into the mailbox.
  return text + "\n" + GetStrTable(mailInfo->msg_idx == kOverflowMailMessage ? "send_mail_max" : "check_maill");
}

// Unlike GoodsGetDescString, this also names characters, without an amount.
std::string StringLocalUtil::GetGoodsBaseText(eGoodsType goodsType, int goodsPrice, int goodsVolume) {
  if (goodsType == eGoodsType::None || !IsEnumMember(goodsType)) return "";
  const std::string name = Define::GetGoodsName(goodsType, goodsPrice, goodsVolume);
  const std::string amount = FormatValue(goodsVolume, "N0");
  switch (goodsType) {
    case eGoodsType::Cash:
    case eGoodsType::Ruby:
    case eGoodsType::Gold:
    case eGoodsType::Heart:
    // Here the amount is {0} and the name {1}; the texts for timed hearts and items take them the
    // other way round.
    case eGoodsType::Exp: return FormatText("base_goods", amount, name);
    case eGoodsType::InfiniteHeart: return FormatText("base_item_hearttime", name, amount);
    case eGoodsType::Character: return FormatText("base_char", name);
    default: return FormatText("base_item", name, amount);
  }
}

}  // namespace Tumbleroo::OutGame
