#pragma once

#include <optional>
#include <string>

#include "foundation/prelude.h"

namespace MyData::Data {
enum class eGoodsType : int;
enum class eMailMsgParameter : int;
struct MST_QUEST;
}  // namespace MyData::Data

namespace Tumbleroo::OutGame {

struct mail_box_info;

/// What the out-game screens share about goods, quests and mail: limits, icons, names and texts.
class Define {
 public:
  using eGoodsType = MyData::Data::eGoodsType;
  NESTED_ENUM(QuestDisplayState, None, New, Progress, TimeAlmostEnd, Complete);

  /// The hearts that recharge by themselves; the user data has a higher limit of its own for hearts that are given.
  static constexpr int MAX_HEART = 5;
  // String keys.
  static constexpr const char* csMailAdress_ = "csMailAdress";
  static constexpr const char* alternativeQuestNPCNameStringID_ = "quest_npc";

  static std::string GooglePlayMarketURL();
  static std::string AppStoreMarketURL();

  /// Nothing for a kind without a maximum.
  static std::optional<int> MaxGoods(eGoodsType type);
  /// Whether the player's amount, changed by `value`, stays between 0 and the kind's maximum.
  static bool IsCheckGoods(eGoodsType checktype, int value);

  /// Empty for a kind without an icon.
  static std::string GetGoodsSpriteName(eGoodsType type, int goodsPrice, int goodsVol = 0);
  /// The same for a `GoodsData`, or any record with its fields.
  static std::string GetGoodsSpriteName(const auto& data) {
    return GetGoodsSpriteName(static_cast<eGoodsType>(data.goods_type), data.goods_price);
  }
  static std::string GetItemSpriteName(int itemmidx);
  /// The name of the kind stands in for a character or item that the master data does not know.
  static std::string GetGoodsName(eGoodsType type, int goodsPrice, int goodsVol = 0);
  /// The first thing inside a package; empty for other goods.
  static std::string GetUnpackedGoodsDesc(eGoodsType type, int goodsPrice);

  static std::string GetQuestGoalDesc(const MyData::Data::MST_QUEST& quest);
  /// No goal has an icon.
  static std::string GetQuestGoalIconSpriteName(const MyData::Data::MST_QUEST& /*quest*/) { return ""; }

  // These three take a `QuestInfo` of the user data.
  static QuestDisplayState GetQuestDisplayState(const auto& questInfo) {
    return DisplayStateOf(questInfo.questID_, static_cast<int>(questInfo.questState_),
                          static_cast<int>(questInfo.questType_), questInfo.endTime_);
  }
  static std::string GetQuestIconStateTagSpriteName(const auto& questInfo) {
    return TagOf(GetQuestDisplayState(questInfo)).sprite;
  }
  static std::string GetQuestIconStateTagText(const auto& questInfo) {
    return TagOf(GetQuestDisplayState(questInfo)).text;
  }

  /// The message's number stands in for a message that the master data does not know.
  static std::string GetMailMessageText(const mail_box_info& mailInfo);
  static std::string GetMailParameterText(const mail_box_info& mailInfo, MyData::Data::eMailMsgParameter paramType);

 private:
  struct QuestTag {
    const char* sprite;
    const char* text;
  };

  static QuestDisplayState DisplayStateOf(int id, int state, int type, double endTime);
  static QuestTag TagOf(QuestDisplayState state);
};

}  // namespace Tumbleroo::OutGame
