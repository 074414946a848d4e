/*
 * Pins the format of the messages exchanged with the server. A handwritten table lists, page by
 * page, the form fields and reply keys in their order, and the first test compares it with what
 * the declared packet types really write. The remaining tests follow single messages: how values
 * are encoded into a form, how a form is read back, which error a bad field raises, and how much
 * irregularity a JSON reply may contain. Nothing is sent; the tests work on forms and texts in
 * memory.
 */
#include <gmock/gmock.h>

#include "engine/net/web_request.h"
#include "protocol/packets/pages.h"

namespace Tumbleroo::OutGame {
namespace {

// Names are joined by single spaces and compared as one text, so their order counts as much as
// their presence.
struct PageLayout {
  std::string page;
  // The field names in the order they are sent.
  std::string form;
  std::string reply;  // The keys after "error".
};

// What deployed servers expect, written out so that a slip in pages.def cannot go unnoticed.
const PageLayout kLayouts[] = {
    {"cs_version", "version os nation lang", "con_url ab_down_url notice_list"},
    {"cs_string_url", "version os", "ab_down_url"},
    {"cs_lumio_login",
     "uid create playerid idpid zat idpcode c_ver os nation lang push fb_pic_url fb_name utc os_info dev_info dev_id",
     "ukey uid fb_name char_idx ruby gold heart heart_time heart_charge_time stage_max stage_fail stage_cur "
     "tutorial_clear_flag ticket_normal ticket_premium ticket_capsule free_capsule_time unlimit_heart_time "
     "specialprice_buy_info sp_1 sp_2 sp_3 sp_4 sp_5 review first_login idpstatus lumio_invite_count total_gold"},
    {"cs_lumio_idp_change",
     "uid create playerid idpid zat idpcode c_ver os nation lang push fb_pic_url fb_name utc os_info dev_info dev_id "
     "pre_uid pre_playerid pre_idpid pre_idpcode",
     "ukey uid fb_name char_idx ruby gold heart heart_time heart_charge_time stage_max stage_fail stage_cur "
     "tutorial_clear_flag ticket_normal ticket_premium ticket_capsule free_capsule_time unlimit_heart_time "
     "specialprice_buy_info sp_1 sp_2 sp_3 sp_4 sp_5 review first_login change_flag idpstatus total_gold"},
    {"cs_lumio_withdraw", "uid ukey playerid idpid zat idpcode", "idpstatus withdraw_etime playerid idpid"},
    {"cs_lumio_withdraw_cancel", "uid ukey playerid idpid zat idpcode", "idpstatus playerid idpid"},
    {"cs_check_d", "ukey uid code uuid check playerid", ""},
    {"cs_check_e", "ukey uid code uuid check playerid", ""},
    {"cs_login",
     "uid c_ver os nation fb_login_flag gg_login_flag ios_login_flag push fb_id gg_id ios_id fb_pic_url fb_name utc "
     "os_info dev_info dev_id",
     "ukey uid nick char_idx ruby gold heart heart_time heart_charge_time stage_max stage_fail stage_cur fb_login_flag "
     "gg_login_flag ios_login_flag tutorial_clear_flag ticket_normal ticket_premium ticket_capsule free_capsule_time "
     "unlimit_heart_time facebook_first specialprice_buy_info sp_1 sp_2 sp_3 review"},
    {"cs_enter", "push c_ver os nation utc os_info dev_info dev_id",
     "uid ukey nick char_idx ruby gold heart heart_charge_time heart_time stage_max stage_fail stage_cur "
     "tutorial_clear_flag ticket_normal ticket_premium ticket_capsule free_capsule_time unlimit_heart_time "
     "facebook_first specialprice_buy_info"},
    {"cs_account_info", "uid ukey",
     "nick char_idx ruby gold heart heart_time heart_charge_time stage_max stage_fail stage_cur"},
    {"cs_withdraw", "uid ukey", ""},
    {"cs_facebook_is", "fb_id", "flag uidx"},
    {"cs_facebook_link_state", "uid ukey fb_id", "done uidx"},
    {"cs_facebook_login", "uid ukey fb_id fb_pic_url fb_name", "first mail_box_info"},
    {"cs_facebook_logout", "uid ukey", ""},
    {"cs_google_is", "gg_id", "flag uidx"},
    {"cs_google_link_state", "uid ukey gg_id", "done uidx"},
    {"cs_google_login", "uid ukey gg_id", "uidx first"},
    {"cs_google_logout", "uid ukey", ""},
    {"cs_apple_is", "apple_id", "flag uidx"},
    {"cs_apple_link_state", "uid ukey apple_id", "done uidx"},
    {"cs_apple_login", "uid ukey apple_id", "uidx"},
    {"cs_apple_logout", "uid ukey", ""},
    {"cs_settings_info", "uid ukey", "music sound lang push lumio_alert random_friend"},
    {"cs_settings_set", "uid ukey music sound lang push lumio_alert random_friend", ""},
    {"cs_tutorial_info", "ukey uid", "tutorial_list"},
    {"cs_tutorial_clear_req", "ukey uid tuto_id", "tutorial_list"},
    {"cs_etc_info", "ukey uid", "ad_cnt ad_remain_time ad_next_remain_time package_remain_time"},
    {"cs_image_notice_info", "uid ukey", "notice_list"},
    {"cs_review_set", "uid ukey", ""},
    {"cs_monthly_info", "uid ukey", "end_time mail_box_info guide_flag end_time_2 guide_flag_2"},
    {"cs_package_character_info", "uid ukey", "package_id_list"},
    {"cs_ad_reward", "ukey uid", "ad_cnt ad_remain_time ad_next_remain_time final_goods_info get_goods_info"},
    {"cs_game_start", "ukey uid stage_idx item_info",
     "add_turn stage_idx start_key final_goods_info quest_info special_char_drop heart heart_time heart_charge_time "
     "stage_fail sb_drop_flag"},
    {"cs_game_end",
     "ukey uid stage_idx start_key clear_flag score grade quest_block_info special_char_drop remain_turn "
     "fail_remain_mission",
     "stage_max quest_info final_goods_info char_info stage_info village_restore_info char_piece char_piece_idx "
     "e1_clear_flag heart heart_time heart_charge_time clear_goods_info mail_box_info stage_fail sb_info"},
    {"cs_game_use_item", "ukey uid item_info", "quest_info final_goods_info"},
    {"cs_game_consecutively", "ukey uid stage_idx start_key add_turn", "add_turn final_goods_info"},
    {"cs_stage_info", "ukey uid chapter_index", "stage_max stage_cur stage_info village_restore_info max_open_flag"},
    {"cs_stage_friend_score", "ukey uid stage_idx", "stage_idx friend_ranking_info"},
    {"cs_friend_list", "uid ukey", "friend_list"},
    {"cs_friend_add", "platform_name uid ukey playerid", "friend_list"},
    {"cs_friend_del", "platform_name uid ukey playerid", ""},
    {"cs_random_friend", "ukey uid", "friend_list"},
    {"cs_friend_char", "uid ukey f_uidx", "count char_info"},
    {"cs_friend_heart", "uid ukey friend_id", ""},
    {"cs_friend_heart_demand", "uid ukey friend_id", ""},
    {"cs_friend_invite_lumio", "uid ukey invite_count", "mail_box_info"},
    {"cs_friend_invite_add", "uid ukey friend", ""},
    {"cs_friend_invite_reward", "uid ukey order", "final_goods_info char_info get_goods_info"},
    {"cs_friend_invite_reward_info", "uid ukey",
     "amount f_fb_id_1 get_time_1 f_fb_id_2 get_time_2 f_fb_id_3 get_time_3 f_fb_id_4 get_time_4 f_fb_id_5 get_time_5"},
    {"cs_friend_invite_list", "uid ukey", "friend_invite_list"},
    {"cs_char_info", "ukey uid", "count char_info"},
    {"cs_char_piece_info", "uid ukey", "char_piece"},
    {"cs_char_select", "ukey uid char_midx", "char_info"},
    {"cs_char_change", "ukey uid char_idx", "char_idx"},
    {"cs_char_random", "uid ukey randombox_id", "final_goods_info char_info"},
    {"cs_char_ticket", "uid ukey type", "final_goods_info char_info"},
    {"cs_char_gacha", "uid ukey box_id", "final_goods_info char_info"},
    {"cs_char_skill_get", "ukey uid char_idx", "final_goods_info char_info mail_box_info"},
    {"cs_lucky_capsule", "uid ukey lucky_capsule_id",
     "final_goods_info get_goods_info char_info mail_box_info piece fix_char_midx"},
    {"cs_item_info", "ukey uid", "count item_info"},
    {"cs_item_buy", "uid ukey shop_idx", "final_goods_info"},
    {"cs_heart_buy", "ukey uid heart", "final_goods_info heart"},
    {"cs_heart_info", "uid ukey", "heart heart_time"},
    {"cs_mailbox_info", "ukey uid", "mail_box_info"},
    {"cs_mailbox_acquire", "ukey uid seq",
     "del_seq final_goods_info char_info char_piece char_piece_idx unlimit_heart_time get_goods_info"},
    {"cs_quest_info", "ukey uid", "quest_info"},
    {"cs_quest_reward", "ukey uid quest_idx",
     "req_quest_idx quest_info final_goods_info char_info char_piece char_piece_idx get_goods_info"},
    {"cs_village_reward_req", "ukey uid chapter build_num",
     "chapter build_num char_piece char_info quest_info char_piece_idx final_goods_info get_goods_info"},
    {"cs_open_event", "ukey uid", "mail_box_info"},
    {"cs_lumio_reservation", "ukey uid", "mail_box_info"},
    {"cs_push_gift", "uid ukey", "mail_box_info"},
    {"cs_attendance_event_info", "uid ukey", "type event_id num mail_box_info"},
    {"cs_daily_attendance", "uid ukey", "type mail_box_info"},
};

// Derives the layout from a default-constructed form and reply instead of from the declarations,
// so it shows what is really written. This relies on fields being written even when they hold
// default values.
template <class Form>
PageLayout LayoutOf() {
  std::vector<std::string> form, reply;
  // cs_friend_add and cs_friend_del write playerid or sns_uid depending on the platform. A default
  // form is not a Facebook one, which is why the table lists playerid for both.
  const WebForm written = Form().ToForm();
  for (const auto& field : written.fields()) form.push_back(field.first);
  const Value json = ToValue(typename Form::Reply());
  // Replies begin with the key error. Skipping it keeps the table shorter, and a reply with no
  // other key gives an empty text.
  for (const auto& member : json.members() | std::views::drop(1)) reply.push_back(member.key);
  return {std::string(Form::kPageName), Join(form, " "), Join(reply, " ")};
}

// Builds a form as if it had been received, with the fields in the order given. Names and values
// are not checked, so the tests can leave out fields or fill them with nonsense.
WebForm FormOf(std::initializer_list<WebForm::Field> fields) {
  WebForm form;
  for (const auto& [name, value] : fields) form.AddField(name, value);
  return form;
}

// The user is 1234 and the ukey 77. Two different numbers make a swap of the two fields visible in
// the encoded forms.
const DummyUserinfo kSender(1234, 77);

TEST(WireFormat, EveryPageKeepsItsFieldOrder) {
  std::map<std::string, PageLayout> declared;
// Each declared page adds one entry: PAGE(heart_info, ...) stores LayoutOf<cs_heart_info_s>()
// under "cs_heart_info". The macro has to be defined before the include that expands it.
#define PAGE(name, ...) declared["cs_" #name] = LayoutOf<cs_##name##_s>();
#include "protocol/packets/expand.inc"

  // Catches a page that was declared but not added to the table, which the loop below would never
  // visit. It has to come before the loop, because looking up an unknown page there adds an entry
  // to the map.
  EXPECT_EQ(declared.size(), std::size(kLayouts));
  for (const PageLayout& expected : kLayouts) {
    // A page that is no longer declared yields an empty layout here and fails the comparison. For
    // the others, this checks that the packet's own page name agrees with the name it was declared
    // under.
    EXPECT_EQ(declared[expected.page].page, expected.page);
    EXPECT_EQ(declared[expected.page].form, expected.form) << expected.page;
    EXPECT_EQ(declared[expected.page].reply, expected.reply) << expected.page;
  }
}

TEST(WireFormat, FormsEncodeNumbersTextsAndLists) {
  const std::vector<std::string> ids = {"a", "b"};
  // Lists become JSON text first and are percent-encoded afterwards, so an empty list is %5B%5D,
  // while an absent one is the bare word null. The start key k&y needs its ampersand escaped as
  // %26, or the server would see two fields. The flag of the friend forms selects both the
  // platform name and the key of the list: playerid for false, sns_uid for true.
  const std::pair<WebForm, std::string> cases[] = {
      {cs_game_start_s(kSender, 7, {}).ToForm(), "ukey=77&uid=1234&stage_idx=7&item_info=%5B%5D"},
      {cs_game_use_item_s(kSender, {{120010, 1}}).ToForm(),
       "ukey=77&uid=1234&item_info=%5B%7B%22item_midx%22%3A120010%2C%22vol%22%3A1%7D%5D"},
      {cs_game_end_s(kSender, 3, "k&y", 1, 900, 2, std::nullopt, 0, -4, std::nullopt).ToForm(),
       "ukey=77&uid=1234&stage_idx=3&start_key=k%26y&clear_flag=1&score=900&grade=2&quest_block_info=null"
       "&special_char_drop=0&remain_turn=-4&fail_remain_mission=null"},
      {cs_friend_heart_s(kSender, {5}).ToForm(), "uid=1234&ukey=77&friend_id=%5B5%5D"},
      {cs_friend_add_s(kSender, ids, false).ToForm(),
       "platform_name=lumio&uid=1234&ukey=77&playerid=%5B%22a%22%2C%22b%22%5D"},
      {cs_friend_del_s(kSender, std::nullopt, true).ToForm(), "platform_name=facebook&uid=1234&ukey=77&sns_uid=null"},
      {cs_facebook_is_s(kSender, "é").ToForm(), "fb_id=%C3%A9"},
  };
  // The whole text is compared, so order, separators and escapes all count. The accented letter
  // shows that text is encoded byte by byte: its two UTF-8 bytes become %C3%A9.
  for (const auto& [form, text] : cases) EXPECT_EQ(form.Encode(), text);
}

TEST(WireFormat, FormsAreReadBack) {
  cs_friend_add_s add;
  // The platform name decides which list is read: for facebook it is sns_uid, whose values end up
  // in playerid, the same member that serves the other platform. The negative ukey shows that the
  // sign is accepted.
  add.ReadForm(FormOf({{"platform_name", "facebook"}, {"uid", "4"}, {"ukey", "-9"}, {"sns_uid", R"(["x"])"}}));
  EXPECT_TRUE(add.isFacebook);
  EXPECT_EQ(add.uid, 4);
  EXPECT_EQ(add.ukey, -9);
  EXPECT_EQ(add.playerid, std::vector<std::string>{"x"});
}

TEST(WireFormat, ABadFieldIsNamed) {
  // Fields are read in their order and the first bad one ends the reading. The second and third
  // forms contain nothing but ukey, yet the message is about its value and not about the absent
  // uid. 99999999999 consists of digits only but does not fit the field, and gets the same message
  // as 1x. In the last form the list is valid JSON, but its element is a number where an item is
  // expected.
  const std::pair<WebForm, std::string> cases[] = {
      {FormOf({{"ukey", "1"}, {"uid", "1"}, {"item_info", "[]"}}), "stage_idx is missing"},
      {FormOf({{"ukey", "1x"}}), "ukey is not a whole number"},
      {FormOf({{"ukey", "99999999999"}}), "ukey is not a whole number"},
      {FormOf({{"ukey", "1"}, {"uid", "1"}, {"stage_idx", "1"}, {"item_info", "[3]"}}), "item_info is not a"},
  };
  for (const auto& [form, problem] : cases) {
    // Every case reads into a new packet, so no value from an earlier form can hide a missing
    // field. Only part of the message is compared, which leaves its ending free.
    EXPECT_THAT([&] { cs_game_start_s().ReadForm(form); },
                testing::ThrowsMessage<DataError>(testing::HasSubstr(problem)));
  }
}

TEST(WireFormat, RepliesAreReadLeniently) {
  // One reply combines several irregularities: no error key, a null text, an unknown key, a null
  // list entry and a number written as text. None of them may make the reading fail.
  const auto reply = FromJson<cs_version_c>(
      R"({"con_url": "a", "ab_down_url": null, "unknown": 1, "notice_list": [null, {"msg_type": "3"}]})");
  // An absent error key reads as 0, so a reply that does not mention an error carries no error
  // code.
  EXPECT_EQ(reply.error, 0);
  EXPECT_EQ(reply.con_url, "a");
  // A null text becomes an empty string, the value that the field has by default.
  EXPECT_EQ(reply.ab_down_url, "");
  // The null entry is dropped and not turned into an empty notice, so one element remains. Its "3"
  // is read as the number 3, and the fields it does not mention keep their defaults.
  EXPECT_EQ(reply.notice_list, std::vector{notice_list{.msg_type = 3}});
}

}  // namespace
}  // namespace Tumbleroo::OutGame
