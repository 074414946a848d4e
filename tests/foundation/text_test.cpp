/*
 * Checks how texts are looked up, filled in and replaced when data is missing. Templates with
 * numbered places come from the string table, values come from master data, mails, quests and the
 * current user, and the helpers in StringLocalUtil and Define join them. Several tests put a tiny
 * table in place with SetData so that the expected text can be traced by hand, while others run
 * over the shipped data. The table is a shared instance, so the fixture sets its language before
 * each test.
 */
#include "engine/text/line_break.h"
#include "foundation/define.h"
#include "foundation/resources/asset_bundle_manager.h"
#include "foundation/text/string_local_util.h"
#include "foundation/text/string_table.h"
#include "masterdata/data_manager.h"
#include "masterdata/master_database.h"
#include "startup/userdata/user_info_manager.h"
#include "support/engine_test.h"

namespace Tumbleroo::OutGame {
namespace {

using Text = StringLocalUtil;

class TextTest : public test_support::EngineTest {
 protected:
  TextTest() {
    AssetBundleManager::LoadShippedBundles();
    // Index 1 is English, the language that the other tests expect.
    table.SetStringIndex(1);
  }

  String_Table& table = String_Table::Instance();
};

// Indonesian has two ids: the device's, and the one that earlier versions stored.
TEST_F(TextTest, EachLanguageLoadsItsTableAndAnyOtherFallsBackToEnglish) {
  const std::pair<int, const char*> cases[] = {{0, "우편함"},      {1, "Mailbox"},        {2, "邮箱"},
                                               {3, "信箱"},        {4, "メールボックス"}, {5, "Kotak Surat"},
                                               {6, "Kotak Surat"}, {7, "Mailbox"},        {-1, "Mailbox"}};
  for (const auto& [language, text] : cases) {
    // Emptied first, so that a match can't be a leftover from the language before.
    table.SetData("{}");
    table.SetStringIndex(language);
    EXPECT_EQ(Text::GetStrTable("mailbox_title"), text) << language;
  }
}

// The dictionaries would break "关卡" (stage) in two; its glossary keeps it whole, in that language only.
TEST_F(TextTest, ALanguagesTermsKeepWholeOnALine) {
  using engine::LineBreak::Chance;
  // Entry 2 is the chance of a break before the third character, which lies inside the term.
  const auto insideStage = [] { return engine::LineBreak::Chances(U"过关卡", "sc")[2]; };
  table.SetStringIndex(2);
  // The language passed to Chances is the same both times. Only the table's current language
  // changes, and with it the glossary in use.
  EXPECT_EQ(insideStage(), Chance::Split);
  table.SetStringIndex(1);
  EXPECT_EQ(insideStage(), Chance::Word);
}

TEST_F(TextTest, BadTablesAndTextsNeverBreakAScreen) {
  table.SetData(R"({"level": "Lv.{1}", "9": "", "new_character": "?"})");
  // Each of these is refused as a whole, so the table set above stays in force.
  for (const char* broken : {"", "null", "[]", R"({"level": {}})"}) table.SetData(broken);
  table.SetData(std::nullopt);
  // The template asks for a second value and gets only one. The place is left as it is instead of
  // raising an error.
  EXPECT_EQ(Text::LevelToString(3), "Lv.{1}");
  // A key without a text is shown as itself, and an empty text, as for error 9, counts as missing
  // too.
  EXPECT_EQ(Text::GetStrTable("btn_ok"), "btn_ok");
  EXPECT_EQ(Text::ProcotolError(9), "9");
  // The table has no name for this character, so the text for a new character is used.
  EXPECT_EQ(Text::MIDXToName(201101), "?");
}

TEST_F(TextTest, SkillsAndBonusesAreFilledForTheCharactersLevel) {
  table.SetData(R"json({"two": "{0}|{1}", "three": "{0}|{1}|{2}", "four": "{0}|{1}|{2}|{3}", "hour": "{0}h",
                        "minute": "{0}m", "bonusinfo": "{0}%(+{1}%)", "Hay": "hay", "Gold": "gold"})json");
  mst_character character;
  character.bonus_percent = 3;
  character.lv_up_add_percent = 0.1f;
  character.lv_up_add_skill_percent = 5;
  character.lv_up_add_skilltime = 30;
  character.lv_max = 10;
  mst_character_skill skill;
  skill.percent = 90;
  skill.value = 2;
  skill.cool_time = 6;
  skill.block_kind = eBlockKind::Hay;
  skill.goods_type = eGoodsType::Gold;
  skill.goods_vol = 300;
  skill.item_time = 90;

  // Each level above the first adds 5 to the percentage and takes 30 minutes off the time. At
  // level 2, 90 becomes 95 percent and 1h 30m becomes 1h. At level 9 the sum would be 90 + 8 x 5 =
  // 130 percent and 90 - 8 x 30 = -150 minutes, but 100 percent and 30m are shown. A type that is
  // not supported gives its number in a fixed text, except 3000, which gives nothing.
  const std::tuple<int, const char*, int, const char*> cases[] = {{1001, "two", 1, "gold|300(1h 30m)"},
                                                                  {1001, "two", 2, "gold|300(1h)"},
                                                                  {1001, "two", 9, "gold|300(30m)"},
                                                                  {2101, "three", 2, "95|hay|2"},
                                                                  {2104, "two", 1, "90|2"},
                                                                  {2501, "two", 1, "hay|2"},
                                                                  {3001, "four", 9, "6|100|hay|2"},
                                                                  {3301, "three", 1, "6|90|2"},
                                                                  {3000, "two", 1, ""},
                                                                  {2999, "two", 1, "아직 지원안해유 : 2999"}};
  char_info owned;
  for (const auto& [type, key, level, expected] : cases) {
    skill.skill_type = type;
    skill.skill_name_id = key;
    owned.lv = level;
    EXPECT_EQ(Text::SkillDesc(skill, character, &owned), expected);
  }
  // Three levels above the first add 3 x 0.1 = 0.3 percent. Without an owned character there is no
  // level, and the added part is left out.
  owned.lv = 4;
  EXPECT_EQ(Text::BonusInfo(character, &owned), "3%(+0.3%)");
  EXPECT_EQ(Text::BonusInfo(character, nullptr), "3%");
  // Units stand apart where the language sets its words apart.
  skill.skill_type = 1001;
  skill.skill_name_id = "two";
  owned.lv = 1;
  // Only the table's texts differ between the two cases, so the space between the units can depend
  // on nothing else.
  for (const auto& [hour, minute, expected] : {std::tuple{"{0}시간", "{0}분", "gold|300(1시간 30분)"},
                                               std::tuple{"{0}時間", "{0}分", "gold|300(1時間30分)"}}) {
    table.SetData(std::string(R"({"two": "{0}|{1}", "Gold": "gold", "hour": ")") + hour + R"(", "minute": ")" + minute +
                  R"("})");
    EXPECT_EQ(Text::SkillDesc(skill, character, &owned), expected);
  }
}

TEST_F(TextTest, EveryShippedSkillAndMailTextCanBeFilled) {
  // A brace left over is a place that was not filled, and an underscore points to a key shown in
  // place of its text.
  const auto filled = testing::Not(testing::ContainsRegex("[{_]"));
  for (const mst_character& character : DataManager::Getmst_characters()) {
    EXPECT_THAT(Text::SkillInfo(character, nullptr), filled);
  }
  mail_box_info mail;
  mail.goods_type = static_cast<int>(eGoodsType::PackageItem);
  mail.goods_price = 500201;
  for (const Description_Mail& message : DataManager::GetDescription_Mails()) {
    mail.msg_idx = message.msg_index;
    EXPECT_THAT(Define::GetMailMessageText(mail), filled);
  }
}

TEST_F(TextTest, GoodsAreNamedEvenWhenTheirIdIsUnknown) {
  // Amounts are grouped by thousands.
  EXPECT_EQ(Text::GetGoodsBaseText(eGoodsType::Gold, 0, 12000), "Gold x12,000");
  EXPECT_EQ(Define::GetGoodsName(eGoodsType::CharacterPiece, 201101), "Pip's Puzzle Piece");
  EXPECT_EQ(Define::GetGoodsName(eGoodsType::Character, 201101), "Pip");
  // Id 5 belongs to no character, so the general word for the kind is used. Packages and
  // descriptions give an empty text instead.
  EXPECT_EQ(Define::GetGoodsName(eGoodsType::Character, 5), "Hero");
  EXPECT_EQ(Define::GetGoodsName(eGoodsType::Item, 5), "Item");
  EXPECT_EQ(Define::GetUnpackedGoodsDesc(eGoodsType::SpecialPackage, 5), "");
  EXPECT_EQ(Text::GoodsGetDescString(eGoodsType::Character, 201101, 1), "");
  EXPECT_EQ(Define::GetGoodsSpriteName(eGoodsType::Item, 120010), "btn_item4");
}

TEST_F(TextTest, AMailGetsAllFourOfItsParameters) {
  MasterDatabase* database =
      DataManager::OpenDB(AssetBundleManager::LoadTextAsset(AssetBundleType::DB, "SqliteData").value());
  // The numbers choose which part of the mail goes into each place: here 1 is the sender's nick, 3
  // the amount, 4 the name of the goods and 6 the mail's own message. There is no WHERE, so all
  // rows change.
  database->connection().Run(
      "UPDATE Description_Mail SET parameter1 = 1, parameter2 = 3, parameter3 = 4, parameter4 = 6");
  table.SetData(R"({"800": "{0} {1} {2} {3}", "Ruby": "rubies"})");
  mail_box_info mail;
  mail.msg_idx = 800;
  mail.nick = "Hazel";
  mail.goods_type = static_cast<int>(eGoodsType::Ruby);
  mail.goods_vol = 5;
  // The braces must come out untouched: an inserted value is not searched for places again.
  mail.msg = "{enjoy}";
  EXPECT_EQ(Define::GetMailMessageText(mail), "Hazel 5 rubies {enjoy}");
  mail.msg_idx = 1;
  EXPECT_EQ(Define::GetMailMessageText(mail), "1");

  // A row that cannot be read is no row: the mail list shows the number, as for an unknown message.
  database->connection().Run("UPDATE Description_Mail SET parameter2 = NULL WHERE msg_index = 800");
  mail.msg_idx = 800;
  EXPECT_EQ(Define::GetMailMessageText(mail), "800");
}

TEST_F(TextTest, QuestTagsAndGoodsLimitsFollowTheUserData) {
  // The user data that CurrentUser() returns further down lives in this component, so it has to
  // exist first.
  Object::Create("User").Add<UserInfoManager>();
  QuestInfo quest;
  quest.questID_ = 7;
  quest.questState_ = ServerDefine::QuestState::Progress;
  quest.questType_ = ServerDefine::QuestType::Event;
  quest.endTime_ = Time::RealNow() + 3600;
  EXPECT_EQ(Define::GetQuestIconStateTagSpriteName(quest), "icon_quest_02");
  // The subscript alone creates the entry, and being listed there is what marks quest 7 as new.
  CurrentUser().questInfo_.dicNewQuestInfo_[7];
  EXPECT_EQ(Define::GetQuestIconStateTagSpriteName(quest), "icon_quest_01");
  // One second under an hour counts as ending soon, and that tag wins over the one for a new
  // quest.
  quest.endTime_ -= 1;
  EXPECT_EQ(Define::GetQuestIconStateTagSpriteName(quest), "icon_quest_03");
  quest.questState_ = ServerDefine::QuestState::Rewarded;
  EXPECT_EQ(Define::GetQuestIconStateTagText(quest), "");

  // Five more hearts is the largest change that fits for this user; six goes over the limit, and
  // taking one away fails as well.
  for (const auto& [change, fits] : {std::pair(-1, false), {5, true}, {6, false}}) {
    EXPECT_EQ(Define::IsCheckGoods(eGoodsType::Heart, change), fits);
  }
}

}  // namespace
}  // namespace Tumbleroo::OutGame
