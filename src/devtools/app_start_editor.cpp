/*
 * Hand-run checks of parsing, the master tables, text formatting and dates, started from buttons
 * in the developer panel. A check takes its input from the string fields typed there or from
 * samples in its body, and most report through the log. The replies for mail, friends and stage
 * scores go into the live user data. The two checks that run SQL share a helper that first
 * recreates the master tables, so later checks in the same run find them without their former
 * rows.
 */
#include "devtools/app_start_editor.h"

#include <cmath>

#include <iconv.h>

#include "engine/base/paths.h"
#include "engine/io/files.h"
#include "engine/io/text_resources.h"
#include "engine/scene/register.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "masterdata/master_database.h"
#include "protocol/packet.h"
#include "startup/userdata/user_info_manager.h"
#include "worldmap/map_layout.h"

namespace Tumbleroo::OutGame {
namespace {

/// Code page 54936.
constexpr const char* kChineseEncoding = "GB18030";

// Shows text as decimal byte values, which makes invisible or wrongly encoded characters visible:
// "AB" gives "65_66_".
std::string BytesOf(std::string_view text) {
  std::string list;
  for (const unsigned char byte : text) list += Format("{0}_", static_cast<int>(byte));
  return list;
}

/// As much of the bytes as is valid in the Chinese encoding.
std::string ReadAsChinese(std::string bytes) {
  // `iconv_open` reports failure as -1 cast to its handle type, not as null, hence the comparison
  // on the next line.
  const iconv_t converter = iconv_open("UTF-8", kChineseEncoding);
  if (reinterpret_cast<intptr_t>(converter) == -1) throw std::runtime_error("This system cannot read GB18030");
  // Twice the input is room enough: a two-byte Chinese character takes three bytes in UTF-8, and
  // ASCII stays at one.
  std::string text(bytes.size() * 2, '\0');
  char *in = bytes.data(), *out = text.data();
  size_t inLeft = bytes.size(), outLeft = text.size();
  // The result is ignored on purpose: on an invalid or cut-off sequence `iconv` stops there, and
  // `outLeft` still tells how much was written. Four bytes holding two characters get a buffer of
  // 8, fill 6, leave 2, and the text is cut to 6.
  iconv(converter, &in, &inLeft, &out, &outLeft);
  iconv_close(converter);
  text.resize(text.size() - outLeft);
  return text;
}

// Drops and recreates the tables before the statement runs, so it cannot collide with rows from
// the content or from an earlier press. An error in the statement is logged and the tables stay
// empty; an error while recreating them goes on to the caller.
void RunOnEmptyTables(const std::string& statement) {
  DataManager::DropAllTables();
  DataManager::CreateAllTables();
  try {
    DataManager::OpenDb()->connection().Run(statement);
  } catch (const std::exception& error) {
    Log::Error("{0}", error.what());
  }
}

// Month and day come without padding, the year with four digits: 5 March 2024 is "3/5/2024".
std::string DateText(DateTime time) {
  const DateTime::Fields at = time.fields();
  return Format("{0}/{1}/{2:0000}", at.month, at.day, at.year);
}

// The pattern picks from hour, minute and second by position, so one that names just {0} and {1}
// shows no seconds.
std::string ClockText(DateTime time, std::string_view pattern = "{0:00}:{1:00}:{2:00}") {
  const DateTime::Fields at = time.fields();
  return Format(pattern, at.hour, at.minute, at.second);
}

std::string FullText(DateTime time) { return DateText(time) + " " + ClockText(time); }

}  // namespace

// The panel finds fields and operations through this list, so a new check needs an entry here to
// get a button. `childparent` and `childtemplate` have types for which the panel draws no control.
REGISTER_COMPONENT(AppStartEditor,
                   FIELDS(teststr, mailjson, friendjson, querystr, editkey, errorjson, stagefriendscorejson,
                          childparent, childtemplate),
                   OPERATIONS(EditorCustomMailInfo, EditorCustomFriend, EditorSetStageScoreInfo, EditorRandomFriend,
                              EditorCSVerionC, EditorPacketError, EditorTestJsonError, EditorEqualPacket,
                              EditorPostData, SqliteQueryTest, EditorDataManagerCustomInit, EditorDataManagerInit,
                              EditorStringTable, CheckMapPieceData, EditorTest, EditorTeststr, EditorEncodingInfo,
                              EditorDic, EditorListNArray, EditorJoin, EditorSubstring, EditorCheckStringFormat,
                              EditorMathf, EditorNow, EditorUTCNOW, EditorDateTimeDay, EditorDateTimeParsing,
                              EditorAddChild, EventTest));

void AppStartEditor::EditorCustomMailInfo() {
  UserInfoManager::Instance()->SetMailInfo(FromJson<cs_mailbox_info_c>(mailjson));
}

void AppStartEditor::EditorCustomFriend() {
  const auto reply = FromJson<cs_friend_list_c>(friendjson);
  Log::Info("{0}", reply.friend_list.size());
  CurrentUser().GameFriendInfo.SetTotalFriendList(reply.friend_list, {});
}

void AppStartEditor::EditorSetStageScoreInfo() {
  UserInfoManager::Instance()->SetStageFriendScoreInfo(FromJson<cs_stage_friend_score_c>(stagefriendscorejson));
}

// This and the next check drop the parsed reply: they are there to see whether the text parses. An
// exception is logged by the panel that called them.
void AppStartEditor::EditorRandomFriend() { FromJson<cs_random_friend_c>(friendjson); }
void AppStartEditor::EditorCSVerionC() { FromJson<cs_version_c>(teststr); }
void AppStartEditor::EditorPacketError() { Log::Info("{0}", FromJson<cs_monthly_info_c>(errorjson).error > 0); }
void AppStartEditor::EditorTestJsonError() { Log::Info(ToJson(FromJson<cs_game_end_c>(teststr))); }

// `first` and `third` share user and page, while `second` differs in the page. The equal pair is
// compared in both directions.
void AppStartEditor::EditorEqualPacket() {
  const DummyUserinfo user(1, 1);
  const PagePacket<cs_stage_info_s> first(user, 1), second(user, 2), third(user, 1);
  Log::Info("{0} {1} {2}", first.Equal(second), first.Equal(third), third.Equal(first));
}

void AppStartEditor::EditorPostData() {
  WebForm form;
  form.AddField("MemberNo", "asdsad");
  form.AddField("gameClientVersion", "123");
  Log::Info(BytesOf(form.Encode()));
}

// The converted text is kept in `querystr`, so the panel then shows the statement that ran. Plain
// ASCII passes through unchanged.
void AppStartEditor::SqliteQueryTest() {
  querystr = ReadAsChinese(querystr);
  Log::Info(querystr);
  RunOnEmptyTables(querystr);
}

void AppStartEditor::EditorDataManagerCustomInit() {
  RunOnEmptyTables("INSERT INTO string_table_CN VALUES ('62', 1, '这是一条测试消息')");
}

void AppStartEditor::EditorStringTable() { Log::Info(StringLocalUtil::GetStrTable(editkey)); }

void AppStartEditor::CheckMapPieceData() {
  // The path of one map piece serves to find the folder in which all of them lie.
  const std::filesystem::path folder =
      Paths::Current().data / TextResourceFile("Common/Prefabs/Map/MapPiece0001").parent_path();
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    if (!file.is_regular_file()) continue;
    Log::Info(file.path().filename().string());
    // An unreadable file counts as an empty one: its name is logged, but no counts follow.
    const std::string text = Files::Read(file.path()).value_or("");
    if (text.empty()) continue;
    // An exception from the parser ends the whole walk, and the last name in the log is then the
    // file that caused it.
    const MapLayout::Layout layout = MapLayout::Parse(text);
    Log::Info("{0} _ {1}", layout.stages.size(), layout.decor.size());
  }
}

void AppStartEditor::EditorTest() { Log::Info(BytesOf(teststr)); }
void AppStartEditor::EditorTeststr() { Log::Info("{0}", teststr.empty()); }

void AppStartEditor::EditorEncodingInfo() {
  Log::Info("Chinese Simplified ({0}); body, header and web name: {0}", kChineseEncoding);
}

void AppStartEditor::EditorDic() {
  const std::string json = ToJson(StringMap<std::string>{{"1", "str"}, {"2", "str2"}});
  Log::Info(json);
  const auto table = FromJson<StringMap<std::string>>(json);
  Log::Info("{0} {1}", table.size(), table.at("1"));
}

void AppStartEditor::EditorListNArray() {
  Log::Info(ToJson(std::vector<std::string>{"123", "321"}));
  Log::Info(ToJson(std::array<std::string, 2>{"123", "321"}));
}

void AppStartEditor::EditorJoin() { Log::Info(Join(std::vector<std::string>{"1", "2", "3"}, ".")); }

// Cuts before "(+", which leaves the first placeholder, both colour marks and the trailing space.
// Without a match `find` would give `npos`, and the whole sample would remain.
void AppStartEditor::EditorSubstring() {
  constexpr std::string_view kSample = "[644632FF]{0}%[FA781EFF] (+{1}%)";
  Log::Info(kSample.substr(0, kSample.find("(+")));
}

// The samples are themselves the format strings; the last one swaps the order and gives "second
// before first".
void AppStartEditor::EditorCheckStringFormat() {
  for (const char* sample : {"{0}", "{0} and {1}", "{1} before {0}"}) Log::Info(sample, "first", "second");
}

// The first three values round up to 4, while 3.0 is already whole and stays 3.
void AppStartEditor::EditorMathf() {
  Log::Info("{0}", 3.3333333f);
  for (const float value : {3.3333333f, 3.1f, 3.2f, 3.0f}) Log::Info("{0}", std::ceil(value));
}

// The first line shows the same date twice, since `DateText` leaves out the time of day.
void AppStartEditor::EditorNow() {
  const DateTime now = Time::LocalNow();
  Log::Info("{0} {1}", DateText(now.Date()), DateText(now));
  Log::Info("{0} {1} {2}", now.fields().year, now.fields().month, now.fields().day);
}

void AppStartEditor::EditorUTCNOW() { Log::Info(FullText(Time::UtcNow())); }

void AppStartEditor::EditorDateTimeDay() {
  for (const DateTime time : {DateTime(), Time::UtcNow(), Time::UtcNow().Date()}) Log::Info(FullText(time));
}

// At 09:05:07 this logs "09:05", "09:05:07" and "09_05_07".
void AppStartEditor::EditorDateTimeParsing() {
  for (const char* pattern : {"{0:00}:{1:00}", "{0:00}:{1:00}:{2:00}", "{0:00}_{1:00}_{2:00}"})
    Log::Info(ClockText(Time::LocalNow(), pattern));
}

// On the first press neither removal has a handler to find. On later presses they clear the one
// left by the press before, so the event does not gather a handler per press.
void AppStartEditor::EventTest() {
  call.Remove(this, "CallTest");
  call.Remove(this, "CallTest");
  call.Add(this, [] { Log::Info("Call"); }, "CallTest");
  call();
}

}  // namespace Tumbleroo::OutGame
