#pragma once

#include <span>
#include <string>
#include <string_view>

#include "foundation/prelude.h"

namespace MyData::Data {
enum class eGoodsType : int;
struct mst_character;
struct mst_character_skill;
}  // namespace MyData::Data

namespace Tumbleroo::OutGame {

struct char_info;
struct mail_box_info;

/// Every text the player reads, in the current language.
class StringLocalUtil {
 public:
  /// Loads the table of the player's language from the fetched "string" bundle.
  static void InitStringTable();

  /// The text, or the key itself when there is none.
  static std::string GetStrTable(std::string_view key);
  /// The text of `key` with its placeholders filled: `FormatText("level", 3)`.
  template <class... Args>
  static std::string FormatText(std::string_view key, const Args&... values) {
    return Fill(GetStrTable(key), std::initializer_list<FormatArg>{FormatArg(values)...});
  }
  /// A text that does not fit its values is logged and shown as it is: a bad translation must not break a screen.
  static std::string Fill(const std::string& text, std::span<const FormatArg> values);

  static std::string BouusTitle() { return GetStrTable("bonustitle"); }
  static std::string SkillTittle() { return GetStrTable("skilltitle"); }
  static std::string BonusPopup() { return GetStrTable("bonuspopup"); }
  /// A character's name.
  static std::string MIDXToName(int midx);
  static std::string LevelToString(int lv) { return FormatText("level", lv); }
  static std::string LevelNMaxToString(int lv, int max) { return FormatText("levelnmax", lv, max); }
  static std::string MaxLevelToString(int max) { return FormatText("maxlevel", max); }
  static std::string CountNMaxToString(int cur, int max) { return FormatText("countnmax", cur, max); }
  static std::string PercentToString(int percent) { return FormatText("percent", percent); }
  static std::string PercentToString(float percent) { return FormatText("percent", percent); }
  /// Two units of a time, such as hours and minutes, with a blank between them where the language sets its words
  /// apart: "2시간 30분" and "2h 30m", but "2時間30分".
  static std::string JoinUnits(const std::string& larger, const std::string& smaller);
  /// Days, hours, minutes and seconds.
  static std::string PackageLimitTIme(int totaltime);
  /// The player's text for a server error code.
  static std::string ProcotolError(int error);

  // Descriptions of a character. Without the player's own record they describe level 1.
  static std::string BonusInfo(const MyData::Data::mst_character& tabledata, const char_info* chardata);
  static std::string SkillInfo(const MyData::Data::mst_character& charTableData, const char_info* charinfo);
  static std::string SkillDesc(const MyData::Data::mst_character_skill& skilldata,
                               const MyData::Data::mst_character& chardata, const char_info* charinfo);

  /// "You got ...", with a line about the mailbox when the goods went there. Empty for a character.
  static std::string GoodsGetDescString(MyData::Data::eGoodsType type, int price, int volume,
                                        const mail_box_info* mailInfo = nullptr);
  /// The same for a `GoodsData`, or any record with its three fields.
  static std::string GoodsGetDescString(const auto& data, const mail_box_info* mailInfo = nullptr) {
    return GoodsGetDescString(static_cast<MyData::Data::eGoodsType>(data.goods_type), data.goods_price, data.goods_vol,
                              mailInfo);
  }
  /// The name and the amount.
  static std::string GetGoodsBaseText(MyData::Data::eGoodsType goodsType, int goodsPrice, int goodsVolume);

  static constexpr const char* ReleaseVersion = "1";
  /// The title replaces these two from the version file.
  static inline RunLocal<std::string> ServerPatchVersion{[] { return "17"; }};
  static inline RunLocal<std::string> JenkinsVersion{[] { return "1"; }};
  /// "117"
  static std::string Version() { return Format("{0}{1}", ReleaseVersion, *ServerPatchVersion); }
  /// "0.1.17"; requests carry it as the client's version.
  static std::string ViewVersion() { return Format("0.{0}.{1}", ReleaseVersion, *ServerPatchVersion); }

  // Sprite names.
  static std::string ConvertRubyIconSPName(int rubyindex) { return Format("icon_ruby_{0:00}", rubyindex); }
  /// The large icon of that name; gold when there is none.
  static std::string Convert100IconSPName(std::string_view iconname);
  /// Empty for an unknown item.
  static std::string ConvertItemIDToSPName(int itemmidx);
};

}  // namespace Tumbleroo::OutGame
